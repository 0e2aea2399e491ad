// What a taskbar and a notification area see of the program on a real X server with a window
// manager: every window carries the taskbar state its Part gives it, and a toolbar hidden in the
// notification area (an XEmbed one or a StatusNotifier one) comes back when the area goes away or
// a second start asks for it.
#include "StatusNotifierStandIn.h"
#include "ToolbarOnXFixture.h"
#include "editing/gui/frmRE_FunctionEdit.h"
#include "links/gui/LinksMenuV2.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/QtTray.h"
#include "platform/gui/WindowSystem.h"
#include "shell/frmHTMLview.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmMissedReminders.h"
#include "shell/frmTextbox.h"
#include "widgets/frmCalendar.h"
#include "widgets/frmClock.h"
#include "widgets/frmTooltip.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using desktoptest::xid;

// The stand-in StatusNotifier area on the test's session bus, on a thread of its own: Qt's tray
// icon asks it questions while the test's thread waits for the answers.
class StandInArea
{
public:
    StandInArea()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([this] {
            watcher = new desktoptest::StatusNotifierWatcherStandIn;
            m_ok = watcher->start(QStringLiteral("stand-in watcher"));
        });
    }
    ~StandInArea()
    {
        run([this] {
            if (m_ok)
                watcher->goAway();
            delete watcher;
        });
        m_thread.quit();
        m_thread.wait();
    }

    bool ok() const { return m_ok; }
    // The area's program ends, and its name on the bus with it.
    void goAway()
    {
        run([this] { watcher->goAway(); });
        m_ok = false;
    }
    // The area's program starts again.
    void comeBack()
    {
        run([this] { m_ok = watcher->start(QStringLiteral("stand-in watcher")); });
    }
    void setHostRegistered(bool registered)
    {
        run([this, registered] { watcher->setHostRegistered(registered); });
    }

    desktoptest::StatusNotifierWatcherStandIn* watcher = nullptr;

private:
    void run(const std::function<void()>& f)
    {
        QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    bool m_ok = false;
};

class TaskbarOnX : public desktoptest::ToolbarOnXFixture
{
protected:
    TaskbarOnX()
    {
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        MessageWinRoutines::resetMessageWindows();
    }

    ~TaskbarOnX() override
    {
        frmRE_FunctionEdit::Unload();
        frmClock::instance().Close();
        frmReminderEdit::Unload();
        frmMissedReminders::Unload();
        frmTextbox::Unload();
        MessageWinRoutines::resetMessageWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RemindersModule::resetReminderTable();
        if (tray)
            xs.destroyWindow(tray);
    }

    bool skipsTaskbarAndPager(QWidget* w)
    {
        return xs.hasNetWmState(xid(w), "_NET_WM_STATE_SKIP_TASKBAR") &&
               xs.hasNetWmState(xid(w), "_NET_WM_STATE_SKIP_PAGER");
    }

    // The real notification-area service. Qt, and the service with it, choose the kind of area
    // the icon goes to at its first question.
    void useRealTray() { services.services().tray = std::make_unique<platform::QtTray>(); }

    // An X notification area of the test's own, seen by the real service.
    void startXTray()
    {
        tray = xs.startTray();
        ASSERT_TRUE(waitFor([] { return platform::services().tray->isAvailable(); }))
            << "the notification area is not seen";
    }

    void hideInTray()
    {
        QTest::mouseClick(form->wbButton1, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, 7));
        ASSERT_TRUE(waitFor([&] { return !form->isVisible() && !xs.isViewable(xid(form.get())); }));
        ASSERT_TRUE(platform::services().tray->isShown());
    }

    // Back in full, kept above, over the other program's window raised over it.
    void expectBackAbove()
    {
        ASSERT_TRUE(waitFor([&] { return backInFull(); })) << "the toolbar did not come back";
        EXPECT_TRUE(waitFor([&] { return xs.hasNetWmState(xid(form.get()), "_NET_WM_STATE_ABOVE"); }));
        xs.raise(other);
        ASSERT_TRUE(xs.syncWithWindowManager());
        EXPECT_TRUE(waitFor([&] { return xs.stackedAbove(xid(form.get()), other); }))
            << "the other window covers the toolbar";
    }

    xcb_window_t tray = 0;
};

// Every window of ours, shown by the road the program shows it, carries the taskbar and pager
// state its Part gives it, once the window manager has answered everything asked at the show, and
// again when it is shown once more after a hide (the window manager drops the states as it
// withdraws a window): the toolbar (hidden in the notification area and back), the message
// windows, the text box, a link menu, the calendar, the clock, the action dialog and a help
// tooltip ask for neither a taskbar button nor a pager entry; the missed-reminders list and every
// window the user opens as a window of its own are among the managed windows a taskbar shows
// (_NET_CLIENT_LIST) with neither skip state. Where the window manager shows a taskbar of its own
// (icewm), it has a button for exactly those.
TEST_F(TaskbarOnX, EveryWindowCarriesTheTaskbarStateItsPartGives)
{
    services.tray.available = true;
    NotesModule::resetNotesGlobals();
    Settings::Global_Autohide_Enabled = false;
    services.clock.set(2026, 3, 18, 11, 0, 0);
    const auto reminderIn = [](int slot, qint16 type) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = slot + 1;
        r->rs_Reminder_Type = type;
        r->rs_Minimize_Apps = 0;
        RemindersModule::ReminderTable[size_t(slot)] = {-1, 0, r};
        return r;
    };
    const auto messageWindow = [](int slot) -> QWidget* {
        for (const auto& e : MessageWinRoutines::MessageWindowTable)
            if (e.InUse != 0 && e.rs_ID == slot + 1)
                return e.Window;
        return nullptr;
    };
    // The reminder editor, which opens the pickers and the action dialog.
    const auto openEditor = [&] {
        if (frmReminderEdit::instance() && frmReminderEdit::instance()->isVisible())
            return;
        QTest::mouseClick(form->wbButton5, Qt::LeftButton);
        ASSERT_NE(frmReminderEdit::instance(), nullptr);
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(xid(frmReminderEdit::instance())); }));
        ASSERT_TRUE(xs.syncWithWindowManager());
    };
    const auto editor = [] { return frmReminderEdit::instance(); };
    std::unique_ptr<LinksMenuV2> menu;
    std::unique_ptr<frmTooltip> tooltip;
    const auto framed = [this](Ours which) { return [this, which] { return ourWindow(which).show(); }; };
    const auto unload = [this](Ours which) { return [this, which] { ourWindow(which).unload(); }; };

    const struct
    {
        const char* name;
        bool inTaskbar;
        std::function<QWidget*()> show;
        // Hides the window and shows it again by the program's road; a plain hide and show
        // unless told.
        std::function<void(QWidget*)> again = {};
        std::function<void()> close = {};
        // What must stand before the window is shown (its opener).
        std::function<void()> before = {};
        // A box: `show` opens it and returns once it is answered; it is looked at while it waits.
        bool box = false;
    } rows[] = {
        {"the toolbar", false,
         [&] {
             startToolbar();
             return form.get();
         },
         [&](QWidget*) {
             for (int cycle = 0; cycle < 2; ++cycle) {
                 if (cycle > 0) {
                     EXPECT_TRUE(waitFor([&] { return skipsTaskbarAndPager(form.get()); })) << "back once";
                 }
                 QTest::mouseClick(form->wbButton1, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, 7));
                 ASSERT_TRUE(waitFor([&] { return !xs.isViewable(xid(form.get())); }));
                 form->TrayIcon_Event(platform::Tray::Event::Click);
                 ASSERT_TRUE(waitFor([&] { return backInFull(); }));
             }
         }},
        {"a message window", false,
         [&] {
             reminderIn(0, 1);
             MessageWinRoutines::ShowReminder(0);
             return messageWindow(0);
         }},
        {"the centred message window", false,
         [&] {
             reminderIn(1, 2);
             MessageWinRoutines::ShowReminder(1);
             return static_cast<QWidget*>(MessageWinRoutines::centeredWindow());
         }},
        {"the text box", false,
         [] {
             frmTextbox::toggleVisible();
             return static_cast<QWidget*>(frmTextbox::loaded());
         }},
        {"a link menu",
         false,
         [&] {
             menu = std::make_unique<LinksMenuV2>(form->linksHost(), nullptr);
             menu->move(100, 100);
             menu->show();
             return menu.get();
         },
         {},
         [&] { menu.reset(); }},
        {"the missed-reminders list",
         true,
         [&] {
             // A daily reminder of 09:00 that yesterday's run delivered: missed today at 11:00.
             std::shared_ptr<ReminderClass> r = reminderIn(3, 1);
             r->rs_Enabled = -1;
             r->rs_REveryDay = -1;
             r->AddNewHourSetup(-1, 9 * 60, 9 * 60, 0);
             r->rs_DayCreated = TimeRoutines::GetTodayDayNumber() - 30;
             r->rs_LastExecutedDate = TimeRoutines::GetTodayDayNumber() - 1;
             EXPECT_TRUE(frmMissedReminders::ShowIfAnyMissed());
             return static_cast<QWidget*>(frmMissedReminders::instance());
         },
         {},
         [] { frmMissedReminders::Unload(); }},
        {"the help viewer", true, framed(Ours::HelpViewer), {}, unload(Ours::HelpViewer)},
        {"the setup dialog", true, framed(Ours::SetupDialog), {}, unload(Ours::SetupDialog)},
        {"the setup wizard",
         true,
         framed(Ours::SetupWizard),
         {},
         [&] {
             ourWindow(Ours::SetupWizard).unload();
             // Opened by the setup wizard as it closes.
             frmHTMLview::Unload();
         }},
        {"the add-reminder wizard",
         true,
         framed(Ours::AddReminderWizard),
         {},
         unload(Ours::AddReminderWizard)},
        {"the notes editor", true, framed(Ours::NotesEditor), {}, unload(Ours::NotesEditor)},
        {"the links editor", true, framed(Ours::LinksEditor), {}, unload(Ours::LinksEditor)},
        {"the reminder editor", true, framed(Ours::ReminderEditor)},
        {"the calendar",
         false,
         [&] {
             editor()->calendar().openFor(editor(), editor()->frameGeometry().topLeft() + QPoint(480, 100),
                                          {});
             return static_cast<QWidget*>(&editor()->calendar());
         },
         {},
         [&] { editor()->calendar().Unload(); },
         openEditor},
        {"the clock",
         false,
         [&] {
             frmClock::instance().Show(editor(), editor()->frameGeometry().topLeft() + QPoint(300, 200));
             return frmClock::instance().window();
         },
         {},
         [] { frmClock::instance().Close(); },
         openEditor},
        {"the action dialog",
         false,
         [&] {
             reminderIn(2, 1);
             return static_cast<QWidget*>(frmRE_FunctionEdit::Open(editor(), 2, 0));
         },
         {},
         [] { frmRE_FunctionEdit::Unload(); },
         openEditor},
        {"a help tooltip",
         false,
         [&] {
             tooltip = std::make_unique<frmTooltip>(editor());
             tooltip->Set_Text_and_Size(QStringLiteral("A help text"), 300, false);
             tooltip->move(editor()->frameGeometry().topLeft() + QPoint(100, 100));
             tooltip->show();
             return tooltip.get();
         },
         {},
         [&] { tooltip.reset(); },
         openEditor},
        {"a message box over the reminder editor",
         false,
         [] {
             platform::services().dialogs->msgBox(QStringLiteral("Save changes ?"),
                                                  platform::vbYesNo + platform::vbQuestion);
             return nullptr;
         },
         {},
         {},
         [&] {
             services.services().dialogs = platform::makeQtDialogs();
             services.services().fileDialogs = platform::makeQtFileDialogs();
             openEditor();
             platform::requestActivation(editor());
             ASSERT_TRUE(waitFor([&] { return editor()->isActiveWindow(); }));
         },
         true},
        {"a file dialog over the reminder editor",
         false,
         [&] {
             platform::FileOpenRequest request;
             request.owner = editor();
             request.title = QStringLiteral("Open");
             platform::services().fileDialogs->getOpenFile(request);
             return nullptr;
         },
         {},
         {},
         openEditor,
         true},
        {"the About box over the toolbar",
         false,
         [] {
             Module1::Show_AboutBox();
             return nullptr;
         },
         {},
         {},
         [&] {
             frmReminderEdit::Unload();
             platform::requestActivation(form.get());
             ASSERT_TRUE(waitFor([&] { return form->isActiveWindow(); }));
         },
         true},
        // Nothing of ours to belong to: the box is reached from the taskbar.
        {"a box while no window of ours is on the screen",
         true,
         [] {
             platform::services().dialogs->noticeBox(QStringLiteral("Could not save"),
                                                     platform::vbExclamation);
             return nullptr;
         },
         {},
         {},
         [&] {
             form->hide();
             ASSERT_TRUE(
                 waitFor([&] { return !xs.isViewable(xid(form.get())) && !QApplication::activeWindow(); }));
         },
         true},
    };
    // Once the window manager has taken the window up: the states and the taskbar's buttons as
    // the window's Part gives them (`buttons`: the taskbar's before the window showed).
    const auto expectAsItsPartGives = [&](QWidget* w, bool inTaskbar, std::optional<int> buttons) {
        const uint32_t id = xid(w);
        // What the window manager and its taskbar show of the window.
        const auto seen = [&] {
            const std::vector<uint32_t> list = xs.clientList();
            std::string shown = xs.isViewable(id) && xs.wmState(id) == 1 ? "managed" : "not managed";
            if (std::find(list.begin(), list.end(), id) != list.end())
                shown += ", listed";
            if (xs.hasNetWmState(id, "_NET_WM_STATE_SKIP_TASKBAR"))
                shown += ", skip taskbar";
            if (xs.hasNetWmState(id, "_NET_WM_STATE_SKIP_PAGER"))
                shown += ", skip pager";
            if (buttons)
                shown += ", " + std::to_string(xs.taskbarButtons().value_or(-1) - *buttons) + " button";
            return shown;
        };
        const std::string expected = std::string("managed, listed") +
                                     (inTaskbar ? "" : ", skip taskbar, skip pager") +
                                     (!buttons    ? ""
                                      : inTaskbar ? ", 1 button"
                                                  : ", 0 button");
        EXPECT_TRUE(waitFor([&] { return seen() == expected && (!inTaskbar || xs.isFramed(id)); })) << seen();
        // Neither the window manager's late answers nor what the program asks once the window is
        // exposed change it.
        EXPECT_TRUE(desktoptest::staysOnceAnswered(
            xs, [&] { return seen() == expected; },
            [&] { return w->windowHandle() && w->windowHandle()->isExposed(); }))
            << seen();
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.before)
            row.before();
        ASSERT_FALSE(HasFailure());
        const std::optional<int> buttons = xs.taskbarButtons();
        if (row.box) {
            desktoptest::LookAtEachBox looker(
                [&](QDialog* box) { expectAsItsPartGives(box, row.inTaskbar, buttons); });
            row.show();
            EXPECT_EQ(looker.looked, 1) << "the box was not shown";
            if (HasFailure())
                return;
            continue;
        }
        QWidget* w = row.show();
        ASSERT_NE(w, nullptr);
        {
            SCOPED_TRACE("shown");
            expectAsItsPartGives(w, row.inTaskbar, buttons);
        }
        if (row.again) {
            row.again(w);
        } else {
            w->hide();
            ASSERT_TRUE(waitFor([&] { return !xs.isViewable(xid(w)) && xs.wmState(xid(w)) != 1; }))
                << "not withdrawn";
            w->show();
        }
        ASSERT_FALSE(HasFatalFailure());
        {
            SCOPED_TRACE("shown again");
            expectAsItsPartGives(w, row.inTaskbar, buttons);
        }
        if (row.close)
            row.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

// Hidden in an X notification area, the toolbar comes back on the screen, above the others, when
// the area goes away; and again hidden there, a second start brings it back.
TEST_F(TaskbarOnX, AToolbarHiddenInAnXNotificationAreaComesBack)
{
    useRealTray();
    startXTray();
    startToolbar();
    openOtherWindow();
    hideInTray();
    xs.destroyWindow(tray);
    tray = 0;
    expectBackAbove();
    EXPECT_FALSE(platform::services().tray->isShown());

    startXTray();
    hideInTray();
    Module1::activateToolbarWindow();
    expectBackAbove();
}

// Hidden in a StatusNotifier notification area, the toolbar comes back on the screen, above the
// others, when the area's watcher goes away, and again when the watcher says its host has gone.
// The area is watched, never asked: while the toolbar is hidden, no connection comes to the bus
// and nothing asks the watcher (a look once a second would have done both twice); and an X
// notification area beside it, which does not hold the icon, ends without bringing it back.
TEST_F(TaskbarOnX, AToolbarHiddenInAStatusNotifierAreaComesBack)
{
    StandInArea area;
    ASSERT_TRUE(area.ok()) << "the stand-in watcher did not start";
    tray = xs.startTray();
    useRealTray();
    startToolbar();
    openOtherWindow();
    ASSERT_TRUE(platform::services().tray->isAvailable());
    hideInTray();
    ASSERT_TRUE(waitFor([&] { return area.watcher->itemsRegistered == 1; }))
        << "the icon did not go to the StatusNotifier area";

    const int connections = desktoptest::sessionBusConnectionsSoFar();
    const int questions = area.watcher->hostQuestions;
    xs.destroyWindow(tray);
    tray = 0;
    run(2000);
    EXPECT_FALSE(xs.isViewable(xid(form.get()))) << "back with the end of an area that held no icon";
    EXPECT_EQ(desktoptest::sessionBusConnectionsSoFar(), connections + 1) << "bus connections while hidden";
    EXPECT_EQ(area.watcher->hostQuestions, questions) << "questions to the watcher while hidden";
    area.goAway();
    expectBackAbove();
    EXPECT_FALSE(platform::services().tray->isShown());

    area.comeBack();
    ASSERT_TRUE(waitFor([] { return platform::services().tray->isAvailable(); }))
        << "the watcher's return is not seen";
    hideInTray();
    ASSERT_TRUE(waitFor([&] { return area.watcher->itemsRegistered == 2; }));
    area.setHostRegistered(false);
    expectBackAbove();
    EXPECT_FALSE(platform::services().tray->isAvailable());
}

} // namespace

namespace {

// Eight times started, hidden in the notification area (by Shift + click on the close button, or
// by auto-hide, in turn) and ended there, as a session's end does: each time the place the exit
// saves is the toolbar's own, whatever the window system last told of the hidden window.
TEST_F(TaskbarOnX, TheToolbarEndedInTheNotificationAreaKeepsItsPlace)
{
    services.tray.available = true;
    for (int cycle = 0; cycle < 8; ++cycle) {
        SCOPED_TRACE(cycle);
        Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Tray;
        startToolbar();
        if (HasFailure())
            return;
        if (cycle % 2 == 0) {
            hideInTray();
        } else {
            services.clock.advanceMs(Settings::Global_Autohide_WaitTime + 2000);
            form->AutoHideTimer.fire();
            ASSERT_TRUE(waitFor([&] { return !form->isVisible() && !xs.isViewable(xid(form.get())); }))
                << "auto-hide did not put it away";
        }
        if (HasFailure())
            return;
        // What the exit saves.
        EXPECT_EQ(desktoptest::describe(form->placedGeometry()), desktoptest::describe(desktoptest::kPlace))
            << "Qt at " << desktoptest::describe(form->geometry());
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
