/*
 * Carries the alert deliveries' outside calls to the reminder delivery, the shared options menus
 * and the toolbar, through the installed host or, with none installed, the program's own.
 */
#include "shell/AlertHost.h"

#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/frmContainer.h"
#include "shell/frmImportantRWin.h"

#include <QPointer>

#include <utility>

namespace MessageWinRoutines {

namespace {

class ShellAlertHost : public AlertHost
{
public:
    void showReminder(qint32 Index) override { deliverReminder(Index); }

    void runWindowOptionsMenu(qint32 SlotIndex, frmImportantRWin* Window, QPoint At) override
    {
        if (!Window)
            return;
        // The window may go while the menu is open (the desktop closes it): its "X" is then
        // skipped.
        const QPointer<frmImportantRWin> guarded(Window);
        // Both ids are copied now, so only the click still needs the window.
        frmContainer::RWinCaller caller;
        caller.r_ID = Window->r_ID;
        caller.r_ID2 = Window->r_ID2;
        caller.wbButton3_Click = [guarded] {
            if (guarded)
                guarded->wbButton3_Click();
        };
        frmContainer::instance().showWindowOptions(std::move(caller), SlotIndex, At);
    }

    void runTickerOptionsMenu(qint32 TickerIndex) override
    {
        frmContainer::instance().showTickerOptions(TickerIndex);
    }

    void showToolbar() override
    {
        // With no toolbar form, nothing happens.
        if (MainForm* form = toolbar())
            form->AutoHide_ShowProc(false);
    }
};

// Not owned: an installed host must outlive its use here.
AlertHost* g_installed = nullptr;

} // namespace

AlertHost& shellAlertHost()
{
    static ShellAlertHost host;
    return host;
}

AlertHost& alertHost()
{
    return g_installed ? *g_installed : shellAlertHost();
}

// Nested installs are undone in reverse order by passing back what was returned: the first install
// returns nullptr, and passing that restores the program's own host.
AlertHost* setAlertHost(AlertHost* host)
{
    AlertHost* previous = g_installed;
    g_installed = host;
    return previous;
}

} // namespace MessageWinRoutines
