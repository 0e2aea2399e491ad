#include "shell/MessageWinRoutines.h"

#include <utility>

namespace MessageWinRoutines {

namespace {
std::function<void(qint32)> g_showReminderHook;
} // namespace

void ShowReminder(qint32 Index)
{
    if (g_showReminderHook) {
        g_showReminderHook(Index);
        return;
    }
    // The sound, the toolbar line and the message windows are delivered here once they exist.
}

void setShowReminderHook(std::function<void(qint32 Index)> hook)
{
    g_showReminderHook = std::move(hook);
}

} // namespace MessageWinRoutines
