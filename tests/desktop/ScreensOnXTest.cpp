// Every window of ours stays where a screen shows it on a real X server with a window manager:
// after the screen is made smaller under it, when its place comes from the settings, and beside a
// toolbar at the screen's edge.
#include "TestServices.h"
#include "XServer.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/ScreenPlace.h"
#include "platform/gui/QtScreens.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmTextbox.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using desktoptest::XServer;
using platform::kTwipsPerPixel;

constexpr QRect kScreen(0, 0, 1600, 900); // the Xvfb screen ./test.sh starts

using desktoptest::waitFor;

uint32_t xid(const QWidget* w)
{
    return static_cast<uint32_t>(w->winId());
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A panel of the test's own at `rect` while it lives (XServer::createPanel); its end waits until
// the window manager's work area is what it was before.
class TestPanel
{
public:
    TestPanel(XServer& xs, const QRect& rect)
        : m_xs(xs), m_before(xs.workArea()), m_window(xs.createPanel(rect))
    {}
    ~TestPanel()
    {
        m_xs.destroyWindow(m_window);
        EXPECT_TRUE(waitFor([&] { return m_xs.workArea() == m_before; })) << "the work area is back";
    }
    TestPanel(const TestPanel&) = delete;
    TestPanel& operator=(const TestPanel&) = delete;

private:
    XServer& m_xs;
    std::optional<QRect> m_before;
    xcb_window_t m_window;
};

// Counts the pointer presses that reach the toolbar, and keeps them from it.
class PressesOn : public QObject
{
public:
    explicit PressesOn(QWidget* toolbar) : m_toolbar(toolbar) { qApp->installEventFilter(this); }
    ~PressesOn() override { qApp->removeEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != m_toolbar)
            return false;
        if (e->type() == QEvent::MouseButtonPress)
            ++presses;
        return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease;
    }

private:
    QWidget* m_toolbar;
};

class ScreensOnX : public ::testing::Test
{
protected:
    ScreensOnX()
    {
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        MessageWinRoutines::resetTickerQueue();
        MessageWinRoutines::resetMessageWindows();
        services.services().screens = platform::makeQtScreens();
    }

    ~ScreensOnX() override
    {
        frmReminderEdit::Unload();
        frmTextbox::Unload();
        MessageWinRoutines::resetMessageWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        MessageWinRoutines::resetTickerQueue();
        RemindersModule::resetReminderTable();
        Settings::resetSettings();
    }

    // The toolbar as start-up makes it, from a saved place, and waited for until the server has
    // it where it starts (the saved place unless told).
    void startToolbar(const QRect& place, std::optional<QRect> starts = std::nullopt)
    {
        clsRegistryAccess reg;
        const QString user = QLatin1String(Settings::kUserKey);
        reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Left"), place.x() * kTwipsPerPixel);
        reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), place.y() * kTwipsPerPixel);
        reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Width"), place.width() * kTwipsPerPixel);
        form = std::make_unique<MainForm>();
        form->Form_Load();
        form->RunWizard_Timer.setEnabled(false);
        MessageWinRoutines::setToolbar(form.get());
        form->show();
        // Managed first: before the window manager has taken it up, the server already holds
        // the place the window asked for, and the window manager may still move it.
        ASSERT_TRUE(waitFor([&] {
            const uint32_t id = xid(form.get());
            return xs.wmState(id) == 1 && xs.isViewable(id) && xs.clientRect(id) == starts.value_or(place);
        })) << text(xs.clientRect(xid(form.get())).value_or(QRect()));
    }

    // The foot of the part of the screen that the window manager leaves to windows: the top of a
    // panel at the bottom (icewm's taskbar), else the screen's.
    int workAreaFoot()
    {
        const std::optional<QRect> area = xs.workArea();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return area && area->width() == screen.width() ? std::min(screen.height(), area->bottom() + 1)
                                                       : screen.height();
    }

    // Whether the program's screens have the window manager's work area as the part the panels
    // leave: Qt takes a new one in with its events.
    bool programHasWorkArea()
    {
        const std::optional<QRect> area = xs.workArea();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return area &&
               services.services().screens->availableGeometries() == QList<QRect>{area->intersected(screen)};
    }

    // A message window for reminder `k` (slot k), waited for until the server shows it.
    frmImportantRWin* showMessageWindow(int k)
    {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = k + 1;
        r->rs_Reminder_Type = 1;
        r->rs_Text = QStringLiteral("Reminder %1").arg(k);
        RemindersModule::ReminderTable[static_cast<size_t>(k)] = {-1, 0, r};
        MessageWinRoutines::ShowReminder(k);
        frmImportantRWin* w = nullptr;
        for (const auto& e : MessageWinRoutines::MessageWindowTable)
            if (e.InUse != 0 && e.rs_ID == k + 1)
                w = e.Window;
        if (w)
            waitFor([&] { return xs.isViewable(xid(w)); });
        return w;
    }

    XServer xs;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
};

// Message windows beside a toolbar at the foot of the screen and a reminder editor moved to the
// right come back inside the screen made smaller; the screen's size comes back afterwards.
TEST_F(ScreensOnX, MessageWindowsAndAnOpenEditorComeBackAfterTheScreenShrinks)
{
    // At the foot of the screen, or on icewm's taskbar.
    const int atFoot = workAreaFoot();
    startToolbar(QRect(680, atFoot - MainForm::DesignHeight, MainForm::DesignWidth, MainForm::DesignHeight));
    std::vector<frmImportantRWin*> windows;
    for (int k = 0; k < 2; ++k) {
        windows.push_back(showMessageWindow(k));
        ASSERT_NE(windows.back(), nullptr);
    }
    ASSERT_TRUE(waitFor([&] { return xs.clientRect(xid(windows[0])) == QRect(1013, atFoot - 78, 253, 78); }));
    ASSERT_TRUE(waitFor([&] { return xs.clientRect(xid(windows[1])) == QRect(426, atFoot - 78, 253, 78); }));

    QTest::mouseClick(form->wbButton5, Qt::LeftButton);
    frmReminderEdit* editor = frmReminderEdit::instance();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitFor([&] {
        return xs.isViewable(xid(editor)) && editor->frameGeometry().size() != editor->size();
    })) << "the window manager frames it";
    // Where the window manager has placed it, once it has answered, and the program sees it
    // there too: Qt may report a frame for a moment inside the frame window.
    ASSERT_TRUE(xs.syncWithWindowManager());
    ASSERT_TRUE(waitFor([&] { return xs.frameRect(xid(editor)) == editor->frameGeometry(); }))
        << text(editor->frameGeometry()) << " " << text(xs.frameRect(xid(editor)).value_or(QRect()));
    // Dragged by its title bar as a user does, to where its title bar shows only on the right of
    // a larger screen (metacity keeps a window that a program moves wholly on the screen), its
    // foot away from the screen's (metacity holds a dragged window at an edge for a while).
    const QPoint target(1000, 150);
    const QRect frame = editor->frameGeometry();
    const QPoint border = editor->geometry().topLeft() - frame.topLeft();
    const QPoint grip(frame.x() + frame.width() / 2, frame.y() + border.y() / 2);
    desktoptest::dragPointer(xs, grip, grip + (target - frame.topLeft()), 4);
    ASSERT_TRUE(waitFor([&] {
        return editor->frameGeometry().topLeft() == target &&
               xs.clientRect(xid(editor)).value_or(QRect()).topLeft() == target + border;
    })) << text(editor->frameGeometry());

    const QSize small(1024, 600);
    const bool icewm = desktoptest::windowManager() == QLatin1String("icewm");
    {
        const desktoptest::ScreenSize smaller(small, kScreen.size());
        ASSERT_TRUE(smaller.ok()) << "xrandr (scripts/deps.sh installs it) could not change the screen";
        // The screen's foot, or the top of the window manager's panel there: icewm keeps the
        // windows of a screen made smaller above its taskbar (the toolbar, and the message
        // windows beside it with it).
        const auto foot = [&] {
            const std::optional<QRect> area = xs.workArea();
            return area && area->width() == small.width() ? std::min(small.height(), area->bottom() + 1)
                                                          : small.height();
        };
        const auto firstWindow = [&] { return QRect(1024 - 253, foot() - 78, 253, 78); };
        const auto secondWindow = [&] { return QRect(426, foot() - 78, 253, 78); };
        EXPECT_TRUE(waitFor([&] { return xs.clientRect(xid(windows[0])) == firstWindow(); }))
            << text(xs.clientRect(xid(windows[0])).value_or(QRect()));
        EXPECT_TRUE(waitFor([&] { return xs.clientRect(xid(windows[1])) == secondWindow(); }))
            << text(xs.clientRect(xid(windows[1])).value_or(QRect()));
        // Moved inside the screen, taller than it: its top left corner inside it. A window
        // manager that moves the editor first, to where the screen shows enough of its title bar
        // (the whole height and platform::kReachableWidth pixels of the width), has it stay there:
        // openbox and metacity keep a title bar on a smaller screen themselves, at times before
        // the program hears of the change.
        const QRect screen(QPoint(0, 0), small);
        const QSize outer = editor->frameGeometry().size();
        const QPoint movedIn(1024 - outer.width(), 0);
        const auto titleBarShows = [&](const QRect& at) {
            const QRect seen = screen.intersected(QRect(at.topLeft(), QSize(at.width(), border.y())));
            return seen.height() == border.y() && seen.width() >= platform::kReachableWidth;
        };
        // Both as the program sees it and as the X server has it: the program's own move is in
        // its frame geometry before the server has made it. icewm shows a window taller than the
        // room it leaves from the top of its client area, the title bar above the screen.
        const QPoint clientAtTheTop(movedIn.x() + border.x(), 0);
        EXPECT_TRUE(waitFor([&] {
            const QRect now = editor->frameGeometry();
            const QRect onServer = xs.clientRect(xid(editor)).value_or(QRect());
            return onServer.topLeft() == now.topLeft() + border &&
                   (now.topLeft() == movedIn || (now.topLeft() != target && titleBarShows(now)) ||
                    (icewm && onServer.topLeft() == clientAtTheTop));
        })) << text(editor->frameGeometry())
            << " " << text(xs.clientRect(xid(editor)).value_or(QRect()));
        const QRect client = xs.clientRect(xid(editor)).value_or(QRect());
        EXPECT_TRUE(screen.contains(client.topLeft())) << text(client);
        if (editor->frameGeometry().topLeft() == movedIn) {
            EXPECT_LE(client.right(), small.width() - 1) << text(client);
        }
        // xfwm4 keeps a window it moved into a smaller screen a few pixels off its foot, whatever
        // place the window then asks for, and the toolbar may take that place as its own when the
        // move comes after its own: the toolbar is wholly inside the screen there.
        const QRect inside(680, foot() - MainForm::DesignHeight, MainForm::DesignWidth,
                           MainForm::DesignHeight);
        const bool keptOffTheFoot = desktoptest::windowManager() == QLatin1String("xfwm4");
        const auto near = [&](const QRect& place) {
            return place == inside ||
                   (keptOffTheFoot && place.x() == inside.x() && place.size() == inside.size() &&
                    QRect(QPoint(0, 0), small).contains(place));
        };
        EXPECT_TRUE(waitFor([&] {
            const QRect shown = xs.clientRect(xid(form.get())).value_or(QRect());
            return near(form->placedGeometry()) && near(shown);
        })) << text(xs.clientRect(xid(form.get())).value_or(QRect()))
            << ", placed at " << text(form->placedGeometry());
        // Nothing moves it again.
        EXPECT_TRUE(desktoptest::staysOnceAnswered(
            xs, [&] { return xs.clientRect(xid(windows[0])) == firstWindow(); },
            [&] { return windows[0]->geometry() == firstWindow(); }))
            << text(xs.clientRect(xid(windows[0])).value_or(QRect()));
    }
    EXPECT_TRUE(waitFor([] { return QGuiApplication::primaryScreen()->geometry() == kScreen; }))
        << "the screen's size is back";
}

// A toolbar saved under a panel at the foot of the screen (icewm's taskbar, or a panel of the
// test's own) starts above the panel, where a click reaches it.
TEST_F(ScreensOnX, AToolbarSavedUnderAPanelStartsInsideTheWorkArea)
{
    std::optional<TestPanel> panel;
    if (workAreaFoot() == kScreen.height())
        panel.emplace(xs, QRect(0, 874, kScreen.width(), 26));
    ASSERT_TRUE(waitFor([&] { return workAreaFoot() < kScreen.height() && programHasWorkArea(); }))
        << "a panel at the foot of the screen";
    const int foot = workAreaFoot();
    const QSize size(MainForm::DesignWidth, MainForm::DesignHeight);
    const QRect inside(QPoint(640, foot - size.height()), size);
    startToolbar(QRect(QPoint(640, 880), size), inside);
    EXPECT_EQ(form->placedGeometry(), inside) << "the place saved at exit";
    EXPECT_TRUE(desktoptest::staysOnceAnswered(
        xs, [&] { return xs.clientRect(xid(form.get())) == inside; },
        [&] { return form->placedGeometry() == inside; }));

    const PressesOn presses(form.get());
    const QPoint middle = inside.center();
    desktoptest::xdotool({QStringLiteral("mousemove"), QString::number(middle.x()),
                          QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return presses.presses == 1; })) << "a click on its middle reaches it";
}

// A panel that appears at the top of the screen while the program runs moves a toolbar at the
// top edge below it, where it stays while the panel does.
TEST_F(ScreensOnX, APanelThatAppearsMovesTheToolbarFromUnderIt)
{
    const QSize size(MainForm::DesignWidth, MainForm::DesignHeight);
    ASSERT_EQ(xs.workArea().value_or(kScreen).top(), 0) << "no panel at the top";
    startToolbar(QRect(QPoint(640, 0), size));
    const QRect below(QPoint(640, 30), size);
    const TestPanel panel(xs, QRect(0, 0, kScreen.width(), 30));
    const auto where = [&] {
        return text(xs.clientRect(xid(form.get())).value_or(QRect())) + ", placed at " +
               text(form->placedGeometry());
    };
    EXPECT_TRUE(waitFor([&] {
        return xs.clientRect(xid(form.get())) == below && form->placedGeometry() == below;
    })) << where();
    EXPECT_TRUE(desktoptest::staysOnceAnswered(
        xs, [&] { return xs.clientRect(xid(form.get())) == below; },
        [&] { return form->placedGeometry() == below; }))
        << where();
}

// A text box saved at a left of 2500 pixels opens with its frame inside the screen.
TEST_F(ScreensOnX, ATextBoxSavedOffTheScreenOpensInsideIt)
{
    Settings::Global_Config_Textbox_Left = 2500 * kTwipsPerPixel;
    Settings::Global_Config_Textbox_Top = 300 * kTwipsPerPixel;
    frmTextbox& box = frmTextbox::instance();
    box.placeFromSettings();
    frmTextbox::toggleVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    ASSERT_TRUE(waitFor([&] { return box.frameGeometry().size() != box.size(); }))
        << "the window manager frames it";
    // The frame as the window manager has it, and the same as the program sees it.
    const auto frame = [&] { return xs.frameRect(xid(&box)).value_or(QRect()); };
    const auto seenAsItIs = [&] { return box.frameGeometry() == frame(); };
    EXPECT_TRUE(waitFor([&] { return frame().right() == kScreen.right() && seenAsItIs(); }))
        << text(frame()) << ", seen at " << text(box.frameGeometry());
    EXPECT_EQ(frame().top(), 300);
    EXPECT_TRUE(kScreen.contains(xs.clientRect(xid(&box)).value_or(QRect())))
        << text(xs.clientRect(xid(&box)).value_or(QRect()));
    // Nothing moves it again.
    const QRect fitted = frame();
    EXPECT_TRUE(desktoptest::staysOnceAnswered(
        xs, [&] { return frame() == fitted; }, seenAsItIs))
        << text(frame()) << ", seen at " << text(box.frameGeometry());
}

// With the toolbar 505 pixels wide at x 847, the window of an "Important" reminder stands in the
// column on the right of the toolbar, inside the screen.
TEST_F(ScreensOnX, AMessageWindowBesideAToolbarAtTheRightEdgeLiesInsideTheScreen)
{
    startToolbar(QRect(847, 0, 505, MainForm::DesignHeight));
    frmImportantRWin* w = showMessageWindow(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(waitFor([&] { return xs.clientRect(xid(w)) == QRect(1600 - 253, 0, 253, 78); }))
        << text(xs.clientRect(xid(w)).value_or(QRect()));
}

} // namespace
