#pragma once

#include "links/LinksHost.h"

#include <QPointer>

class MainForm;

// The toolbar's side of the link menus: its menu timers and activity record, the fade settings,
// and the program's windows that link commands open.
class LinksHost_Shell : public LinksHost
{
public:
    explicit LinksHost_Shell(MainForm& toolbar);

    void setWin98HideFormsEnabled(bool on) override;
    void enableUnloadFormsTimer() override;
    void MouseOver() override;
    bool globalUseTransparency() const override;
    bool isWindowsXP() const override;

    void showReminderEditor() override;
    void showLinksEditor() override;
    void showProgramSetup() override;
    void showNotesEditor() override;
    void showSetupWizard() override;
    void showHelpContents() override;
    void showAboutBox() override;

    MenuTimerSource& menuTimers() override { return m_timers; }

private:
    QPointer<MainForm> m_toolbar;
    PlatformMenuTimerSource m_timers;
};
