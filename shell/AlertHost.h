#pragma once

#include <QPoint>
#include <QtGlobal>

class frmImportantRWin;

namespace MessageWinRoutines {

// What the alert deliveries call beyond their own tables: the delivery of a due reminder, the
// reminder options menu (from a message window and from the toolbar line) and bringing the
// toolbar back. The program uses its own host (shellAlertHost(), in AlertHost_Shell.cpp); a test
// installs a double for its lifetime with setAlertHost.
class AlertHost
{
public:
    virtual ~AlertHost() = default;
    // Delivers the reminder of ReminderTable slot Index now (what ShowReminder does).
    virtual void showReminder(qint32 Index) = 0;
    // A message window's "Options": the options menu at At for the reminder in slot SlotIndex.
    virtual void runWindowOptionsMenu(qint32 SlotIndex, frmImportantRWin* Window, QPoint At) = 0;
    // The right click on the toolbar line: the options menu for TickerQueue place TickerIndex.
    virtual void runTickerOptionsMenu(qint32 TickerIndex) = 0;
    // A line starts: a hidden or shrunk toolbar comes back (with its fade).
    virtual void showToolbar() = 0;
};

// The host in use: the one installed last, otherwise the program's own.
AlertHost& alertHost();
// The program's own host: the real delivery, the menus of frmContainer, the toolbar's
// AutoHide_ShowProc.
AlertHost& shellAlertHost();
// Installs `host` (nullptr: the program's own) and returns the one installed before.
AlertHost* setAlertHost(AlertHost* host);

} // namespace MessageWinRoutines
