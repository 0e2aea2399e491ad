#pragma once

#include "links/MenuTimer.h"

// What the link menus need of the program around them: the toolbar's two menu timers, its
// activity record and fade settings, the program's own windows that link commands open, and
// the timers of the menu windows. The shell hands one in when it opens the top menu; it outlives
// every menu window.
class LinksHost
{
public:
    virtual ~LinksHost() = default;

    // The toolbar's 600 ms one-shot timer that hides the whole cascade (Win98HideForms).
    // Enabling it while it runs keeps its schedule.
    virtual void setWin98HideFormsEnabled(bool on) = 0;
    // Starts the toolbar's 100 ms one-shot timer that unloads every menu window
    // (UnloadFormsTimer).
    virtual void enableUnloadFormsTimer() = 0;
    // Counts the moment as user activity for the toolbar's auto-hide.
    virtual void MouseOver() = 0;
    // The settings that decide fades: both must be set for a menu window to fade.
    virtual bool globalUseTransparency() const = 0;
    virtual bool isWindowsXP() const = 0;

    // The program's windows that link commands open ("config:…", "help:…"). Each shows a shared
    // window modeless, except the About box, which returns when the user has closed it.
    virtual void showReminderEditor() = 0;
    virtual void showLinksEditor() = 0;
    virtual void showProgramSetup() = 0;
    virtual void showNotesEditor() = 0;
    virtual void showSetupWizard() = 0;
    // The help viewer on "contents.html"; placed by the toolbar only when it is not on screen.
    virtual void showHelpContents() = 0;
    virtual void showAboutBox() = 0;

    // The timers of the menu windows.
    virtual MenuTimerSource& menuTimers() = 0;
};
