// What a taskbar and a notification area see of the program on a real X server with a window
// manager: the windows without a taskbar button ask for none, and a toolbar hidden in the
// notification area comes back when the area goes away or a second start asks for it.
#include "ToolbarOnXFixture.h"
#include "links/gui/LinksMenuV2.h"
#include "platform/gui/QtTray.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmTextbox.h"

#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace {

using desktoptest::xid;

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

    // The real notification-area service over a notification area of the test's own.
    void startTray()
    {
        services.services().tray = std::make_unique<platform::QtTray>();
        tray = xs.startTray();
        ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }))
            << "Qt does not see the notification area";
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
        run(200);
        EXPECT_TRUE(xs.stackedAbove(xid(form.get()), other)) << "the other window covers the toolbar";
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

// Hidden in the notification area, the toolbar comes back on the screen, above the others, when
// the area goes away; and again hidden there, a second start brings it back.
TEST_F(TaskbarOnX, AToolbarHiddenInTheNotificationAreaComesBack)
{
    startTray();
    startToolbar();
    openOtherWindow();
    hideInTray();
    xs.destroyWindow(tray);
    tray = 0;
    expectBackAbove();
    EXPECT_FALSE(platform::services().tray->isShown());

    startTray();
    hideInTray();
    Module1::activateToolbarWindow();
    expectBackAbove();
}

} // namespace
