#include "shell/MessageWinRoutines.h"

namespace MessageWinRoutines {

void ShowMessageWindow(qint32 SlotIndex)
{
    Q_UNUSED(SlotIndex);
    // The message windows beside the toolbar show the reminder here once they exist.
}

void ShowCenteredWindow(qint32 SlotIndex, qint16 MinimizeApps)
{
    Q_UNUSED(SlotIndex);
    Q_UNUSED(MinimizeApps);
    // The centred window shows the reminder here once it exists.
}

} // namespace MessageWinRoutines
