// What a taskbar and a notification area see of the program on a real X server with a window
// manager: the windows without a taskbar button ask for none, and a toolbar hidden in the
// notification area (an XEmbed one or a StatusNotifier one) comes back when the area goes away or
// a second start asks for it.
#include "StatusNotifierStandIn.h"
#include "ToolbarOnXFixture.h"
#include "links/gui/LinksMenuV2.h"
#include "platform/gui/QtTray.h"
#include "shell/frmHTMLview.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmTextbox.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// The toolbar, a message window, the text box and a link menu carry skip-taskbar and skip-pager,
// the toolbar also when it comes back from the notification area.
TEST_F(TaskbarOnX, WindowsWithoutATaskbarButtonAskForNone)
{
    services.tray.available = true;
    startToolbar();
    EXPECT_TRUE(waitFor([&] { return skipsTaskbarAndPager(form.get()); })) << "the toolbar";
    for (int cycle = 0; cycle < 2; ++cycle) {
        QTest::mouseClick(form->wbButton1, Qt::LeftButton, Qt::ShiftModifier, QPoint(8, 7));
        ASSERT_TRUE(waitFor([&] { return !xs.isViewable(xid(form.get())); }));
        form->TrayIcon_Event(platform::Tray::Event::Click);
        ASSERT_TRUE(waitFor([&] { return backInFull(); }));
        EXPECT_TRUE(waitFor([&] { return skipsTaskbarAndPager(form.get()); })) << "back, " << cycle;
    }

    auto r = std::make_shared<ReminderClass>();
    r->SetDefaultValues();
    r->rs_ID = 1;
    r->rs_Reminder_Type = 1;
    RemindersModule::ReminderTable[0] = {-1, 0, r};
    MessageWinRoutines::ShowReminder(0);
    frmImportantRWin* message = MessageWinRoutines::MessageWindowTable[0].Window;
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(waitFor([&] { return xs.isViewable(xid(message)) && skipsTaskbarAndPager(message); }))
        << "the message window";

    frmTextbox::toggleVisible();
    frmTextbox* box = frmTextbox::loaded();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(waitFor([&] { return xs.isViewable(xid(box)) && skipsTaskbarAndPager(box); }))
        << "the text box";

    LinksMenuV2 menu(form->linksHost(), nullptr);
    menu.move(100, 100);
    menu.show();
    EXPECT_TRUE(waitFor([&] { return xs.isViewable(xid(&menu)) && skipsTaskbarAndPager(&menu); }))
        << "the link menu";
}

// Every framed window of ours but the text box has a taskbar button and a place in Alt + Tab:
// the window manager lists it among the windows a taskbar shows (_NET_CLIENT_LIST) and gives it
// neither skip state, once it has answered everything the program asked when it showed it.
TEST_F(TaskbarOnX, FramedWindowsCanBeReachedFromTheTaskbar)
{
    TimeRoutines::InitTimeRoutines();
    NotesModule::resetNotesGlobals();
    Settings::Global_Autohide_Enabled = false;
    startToolbar();
    for (Ours which : {Ours::HelpViewer, Ours::SetupDialog, Ours::SetupWizard, Ours::ReminderEditor,
                       Ours::AddReminderWizard, Ours::NotesEditor, Ours::LinksEditor}) {
        const OurWindow window = ourWindow(which);
        SCOPED_TRACE(window.name);
        QWidget* w = window.show();
        ASSERT_NE(w, nullptr);
        const uint32_t id = xid(w);
        const auto listed = [&] {
            const std::vector<uint32_t> list = xs.clientList();
            return std::find(list.begin(), list.end(), id) != list.end();
        };
        EXPECT_TRUE(waitFor([&] { return xs.isFramed(id) && listed(); })) << "not among the managed windows";
        ASSERT_TRUE(xs.syncWithWindowManager());
        run(300); // the window manager's late answers change nothing
        EXPECT_FALSE(xs.hasNetWmState(id, "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_FALSE(xs.hasNetWmState(id, "_NET_WM_STATE_SKIP_PAGER"));
        EXPECT_TRUE(listed());
        window.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opened by the setup wizard as it closes.
    frmHTMLview::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
