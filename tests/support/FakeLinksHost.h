#pragma once

#include "FakeMenuTimers.h"
#include "links/LinksHost.h"
#include "links/Module1_LinksMenus.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

// The toolbar's side of the link menus for tests: its two menu timers run on FakeMenuTimers and
// do what the toolbar's do (Win98HideForms hides the top menu, UnloadFormsTimer unloads every
// menu window); the commands' windows are recorded in `log`, and `duringAboutBox` runs inside
// the About box, as timers would while it waits for the user.
class FakeLinksHost : public LinksHost
{
public:
    explicit FakeLinksHost(FakeMenuTimers& timers) : m_timers(timers)
    {
        win98HideForms = timers.makeTimer(600, [this] {
            win98HideForms->setEnabled(false);
            if (LinksMenuProtocol* menu = Module1::Main_LinksMenu.data())
                menu->HideForm();
        });
        unloadFormsTimer = timers.makeTimer(100, [this] {
            Module1::Unload_All_LinksMenus();
            unloadFormsTimer->setEnabled(false);
        });
    }

    void setWin98HideFormsEnabled(bool on) override { win98HideForms->setEnabled(on); }
    void enableUnloadFormsTimer() override { unloadFormsTimer->setEnabled(true); }
    void MouseOver() override { ++mouseOvers; }
    bool globalUseTransparency() const override { return useTransparency; }
    bool isWindowsXP() const override { return windowsXP; }

    void showReminderEditor() override { record("reminder editor"); }
    void showLinksEditor() override { record("links editor"); }
    void showProgramSetup() override { record("program setup"); }
    void showNotesEditor() override { record("notes editor"); }
    void showSetupWizard() override { record("setup wizard"); }
    void showHelpContents() override { record("help contents"); }
    void showAboutBox() override
    {
        record("about box");
        if (duringAboutBox)
            duringAboutBox();
    }

    MenuTimerSource& menuTimers() override { return m_timers; }

    bool useTransparency = false;
    bool windowsXP = true;
    int mouseOvers = 0;
    QStringList log;
    // Each command's window, with how many menu windows were registered and how many visible
    // when it opened.
    struct Opened
    {
        QString window;
        qint32 registered = 0;
        int visible = 0;
    };
    QList<Opened> opened;
    std::function<void()> duringAboutBox;
    std::unique_ptr<MenuTimer> win98HideForms;
    std::unique_ptr<MenuTimer> unloadFormsTimer;

private:
    void record(const QString& window)
    {
        int visible = 0;
        for (qint32 i = 0; i < Module1::LinksMenu_Count; ++i) {
            const LinksMenuProtocol* m = Module1::LinksMenu_List[size_t(i)].data();
            if (m && m->Visible())
                ++visible;
        }
        opened.append({window, Module1::LinksMenu_Count, visible});
        log.append(window);
    }

    FakeMenuTimers& m_timers;
};

} // namespace testsupport
