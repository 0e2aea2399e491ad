/*
 * Stands between the shell's alert calls and the host that carries them out, so a test can
 * intercept one kind of call and leave the others working. Each override looks at its own
 * std::function at the moment of the call, so a test may set or clear it midway.
 */
#pragma once

#include "shell/AlertHost.h"

#include <QPoint>

#include <functional>

class frmImportantRWin;

namespace alerttest {

// Installed as the alert host for its lifetime. A call whose function a test has set goes to
// that function (to record it); the others go to the program's own host.
class AlertHostDouble : public MessageWinRoutines::AlertHost
{
public:
    // What setAlertHost returns is handed back to it by the destructor, so nested doubles must end
    // in reverse order of construction.
    AlertHostDouble() : m_previous(MessageWinRoutines::setAlertHost(this)) {}
    ~AlertHostDouble() override { MessageWinRoutines::setAlertHost(m_previous); }
    // A copy's destructor would reinstall the previous host while the original is still in use.
    AlertHostDouble(const AlertHostDouble&) = delete;
    AlertHostDouble& operator=(const AlertHostDouble&) = delete;

    std::function<void(qint32 Index)> onShowReminder;
    std::function<void(qint32 SlotIndex, frmImportantRWin* Window, QPoint At)> onWindowOptionsMenu;
    std::function<void(qint32 TickerIndex)> onTickerOptionsMenu;
    std::function<void()> onShowToolbar;

    void showReminder(qint32 Index) override
    {
        // A set function replaces the real call; both never run.
        if (onShowReminder)
            onShowReminder(Index);
        else
            real().showReminder(Index);
    }
    void runWindowOptionsMenu(qint32 SlotIndex, frmImportantRWin* Window, QPoint At) override
    {
        if (onWindowOptionsMenu)
            onWindowOptionsMenu(SlotIndex, Window, At);
        else
            real().runWindowOptionsMenu(SlotIndex, Window, At);
    }
    void runTickerOptionsMenu(qint32 TickerIndex) override
    {
        if (onTickerOptionsMenu)
            onTickerOptionsMenu(TickerIndex);
        else
            real().runTickerOptionsMenu(TickerIndex);
    }
    void showToolbar() override
    {
        if (onShowToolbar)
            onShowToolbar();
        else
            real().showToolbar();
    }

private:
    // Not m_previous: with nested doubles, an unset call bypasses the outer one.
    static MessageWinRoutines::AlertHost& real() { return MessageWinRoutines::shellAlertHost(); }
    MessageWinRoutines::AlertHost* m_previous;
};

} // namespace alerttest
