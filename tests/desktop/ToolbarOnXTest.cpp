// The toolbar and its alerts on a real X server with a window manager: what only a window
// manager shows (the place after a hide and a show, opacity, minimising).
#include "TestServices.h"
#include "XServer.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Geometry.h"
#include "platform/gui/QtDesktop.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Settings.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmTextbox.h"
#include "widgets/TransparencyClass.h"
#include "widgets/frmCalendar.h"
#include "widgets/wbButton.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using desktoptest::XServer;

constexpr QRect kScreen(0, 0, 1600, 900); // the Xvfb screen ./test.sh starts
const QRect kPlace(500, 300, MainForm::DesignWidth, MainForm::DesignHeight);

class ToolbarOnX : public ::testing::Test
{
protected:
    ToolbarOnX()
    {
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        Settings::Global_Autohide_Enabled = true;
        Settings::Global_Autohide_WaitTime = 10000;
        services.screens.geometry = kScreen;
        services.pointer.set(5, 880);
        MessageWinRoutines::resetTickerQueue();
        form = std::make_unique<MainForm>();
        using platform::kTwipsPerPixel;
        form->applyStartupGeometry(kPlace.y() * kTwipsPerPixel, kPlace.x() * kTwipsPerPixel,
                                   kPlace.width() * kTwipsPerPixel);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        EXPECT_TRUE(waitForPlace(kPlace));
    }

    ~ToolbarOnX() override
    {
        form.reset();
        resetGlobalTransparency();
        MessageWinRoutines::resetTickerQueue();
    }

    // Lets the window manager and the toolbar's timers run for `ms` of real time, the fake clock
    // moving along.
    void run(int ms)
    {
        for (int waited = 0; waited < ms; waited += 10) {
            services.clock.advanceMs(10);
            QTest::qWait(10);
        }
    }

    // Waits until the server shows the toolbar at `place` (up to two seconds).
    bool waitForPlace(const QRect& place)
    {
        for (int i = 0; i < 200; ++i) {
            if (xs.clientRect(static_cast<uint32_t>(form->winId())) == place &&
                xs.isViewable(toolbarWindow()))
                return true;
            run(10);
        }
        return false;
    }
    QRect serverPlace() { return xs.clientRect(toolbarWindow()).value_or(QRect()); }
    uint32_t toolbarWindow() const { return static_cast<uint32_t>(form->winId()); }

    void clickCloseButton(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(form->wbButton1, Qt::LeftButton, modifiers, QPoint(8, 7));
    }
    void clickStrip()
    {
        const QPoint local(form->Picture2->width() / 2, form->Picture2->height() / 2);
        services.pointer.set(kPlace.x() + 2, kPlace.y() + 2);
        QTest::mouseClick(form->Picture2, Qt::LeftButton, Qt::NoModifier, local);
    }
    void idleAndCheck()
    {
        services.pointer.set(5, 880);
        services.clock.advanceMs(11000);
        form->AutoHideTimer.fire();
    }

    XServer xs;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
};

// The strip a shrink towards each side leaves of kPlace.
QRect stripOf(qint32 mode)
{
    switch (mode) {
    case MainForm::HideMode_Up:
        return QRect(kPlace.x(), kPlace.y(), kPlace.width(), 8);
    case MainForm::HideMode_Left:
        return QRect(kPlace.x(), kPlace.y(), 10, kPlace.height());
    case MainForm::HideMode_Right:
        return QRect(kPlace.right() - 9, kPlace.y(), 10, kPlace.height());
    default:
        return QRect(kPlace.x(), kPlace.bottom() - 7, kPlace.width(), 8);
    }
}

struct Road
{
    const char* name;
    bool tray;
    qint32 autoHideMode; // -2: by the close button
    Qt::KeyboardModifiers modifiers;
    qint32 stripMode; // -1: hidden in the notification area
};

// Three hides and shows by every road bring the toolbar back to its place each time, and a drag
// right after the last show starts from that place.
TEST_F(ToolbarOnX, EveryHideAndShowKeepsThePlace)
{
    const Road roads[] = {
        {"plain click", false, -2, Qt::NoModifier, MainForm::HideMode_Up},
        {"shift click with a notification area", true, -2, Qt::ShiftModifier, -1},
        {"shift click without a notification area", false, -2, Qt::ShiftModifier, MainForm::HideMode_Up},
        {"auto-hide up", false, MainForm::HideMode_Up, Qt::NoModifier, MainForm::HideMode_Up},
        {"auto-hide left", false, MainForm::HideMode_Left, Qt::NoModifier, MainForm::HideMode_Left},
        {"auto-hide right", false, MainForm::HideMode_Right, Qt::NoModifier, MainForm::HideMode_Right},
        {"auto-hide down", false, MainForm::HideMode_Down, Qt::NoModifier, MainForm::HideMode_Down},
        {"auto-hide to the notification area", true, MainForm::HideMode_Tray, Qt::NoModifier, -1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        services.tray.available = road.tray;
        Settings::Global_Autohide_SelectedHideMode = road.autoHideMode >= 0 ? road.autoHideMode : 0;
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            if (road.autoHideMode == -2)
                clickCloseButton(road.modifiers);
            else
                idleAndCheck();
            run(800);
            if (road.stripMode >= 0) {
                // On a busy machine the window manager may still be on its way.
                EXPECT_TRUE(waitForPlace(stripOf(road.stripMode)))
                    << "at " << serverPlace().x() << "," << serverPlace().y() << " " << serverPlace().width()
                    << "x" << serverPlace().height();
                clickStrip();
            } else {
                EXPECT_TRUE(
                    desktoptest::waitFor([&] { return !form->isVisible(); }, 2000, [this] { run(10); }));
                form->TrayIcon_Event(platform::Tray::Event::Click);
            }
            EXPECT_TRUE(waitForPlace(kPlace)) << "at " << serverPlace().x() << "," << serverPlace().y();
            run(300); // the window manager's late reports change nothing
            EXPECT_EQ(serverPlace(), kPlace);
        }
    }

    // A drag right after a show moves the toolbar from where it stands.
    clickCloseButton();
    run(800);
    clickStrip();
    services.pointer.set(kPlace.x() + 40, kPlace.y() + 5);
    form->Form_MouseDown(1, 0, 40, 5);
    services.pointer.set(kPlace.x() + 140, kPlace.y() + 105);
    form->Form_MouseMove(1, 0, 40, 5);
    form->Form_MouseUp(1, 0, 40, 5);
    EXPECT_TRUE(waitForPlace(kPlace.translated(100, 100)))
        << "at " << serverPlace().x() << "," << serverPlace().y();
}

// The message windows stand in their columns beside the toolbar where the server shows it.
TEST_F(ToolbarOnX, MessageWindowsStandBesideTheToolbar)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    for (int i = 0; i < 2; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = i + 1;
        r->rs_Reminder_Type = 1;
        r->rs_Title = QStringLiteral("Window %1").arg(i + 1);
        r->rs_Text = QStringLiteral("A reminder");
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
        MessageWinRoutines::ShowReminder(i);
    }
    // Where the server shows them, from the left.
    const auto places = [&] {
        std::vector<QRect> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto id = static_cast<uint32_t>(w->winId());
            if (w != form.get() && w->isVisible() && w->inherits("frmImportantRWin") && xs.isViewable(id))
                shown.push_back(xs.clientRect(id).value_or(QRect()));
        }
        std::sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return shown;
    };
    // The first column on the right of the toolbar, the second on its left, both at its top.
    const auto inTheirColumns = [&] {
        const std::vector<QRect> shown = places();
        return shown.size() == 2 && shown[0].topLeft() == QPoint(kPlace.x() - 254, kPlace.y()) &&
               shown[1].topLeft() == QPoint(kPlace.right() + 1, kPlace.y());
    };
    EXPECT_TRUE(desktoptest::waitFor(inTheirColumns, 3000, [this] { run(10); })) << [&] {
        std::string at;
        for (const QRect& p : places())
            at += QStringLiteral(" %1,%2").arg(p.x()).arg(p.y()).toStdString();
        return at;
    }();
    MessageWinRoutines::resetMessageWindows();
}

// A centred reminder that minimises the other windows leaves the program's own windows shown.
TEST_F(ToolbarOnX, MinimisingForACentredReminderLeavesOurWindows)
{
    services.services().desktop = std::make_unique<platform::QtDesktop>();
    const xcb_window_t other = xs.createWindow(QRect(100, 500, 200, 150));
    for (int i = 0; i < 200 && xs.wmState(other) != 1; ++i)
        run(10);
    ASSERT_EQ(xs.wmState(other), 1) << "the window manager manages the other program's window";
    frmTextbox::toggleVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frmTextbox::instance()));

    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    auto r = std::make_shared<ReminderClass>();
    r->SetDefaultValues();
    r->rs_ID = 1;
    r->rs_Reminder_Type = 2;
    r->rs_Minimize_Apps = -1;
    r->rs_Text = QStringLiteral("Centred");
    RemindersModule::ReminderTable[0] = {-1, 0, r};
    MessageWinRoutines::ShowReminder(0);
    for (int i = 0; i < 200 && xs.wmState(other) != 3; ++i)
        run(10);
    EXPECT_EQ(xs.wmState(other), 3) << "the other program's window is minimised";
    // Every request the program made with that one has been answered too.
    ASSERT_TRUE(xs.syncWithWindowManager());
    for (QWidget* w : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(&frmTextbox::instance()),
                       static_cast<QWidget*>(MessageWinRoutines::centeredWindow())}) {
        ASSERT_TRUE(w);
        const auto id = static_cast<uint32_t>(w->winId());
        EXPECT_TRUE(xs.isViewable(id)) << w->windowTitle().toStdString();
        EXPECT_NE(xs.wmState(id), 3) << w->windowTitle().toStdString();
    }
    MessageWinRoutines::resetMessageWindows();
    frmTextbox::toggleVisible();
}

// The scrolling line's tooltip shows its text on hover, though the toolbar is not active.
TEST_F(ToolbarOnX, TheToolbarLineShowsItsTextOnHover)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    auto r = std::make_shared<ReminderClass>();
    r->SetDefaultValues();
    r->rs_ID = 1;
    r->rs_Reminder_Type = 0;
    r->rs_Text = QStringLiteral("Call <b>Anna</b> back");
    RemindersModule::ReminderTable[0] = {-1, 0, r};
    MessageWinRoutines::ShowReminder(0);
    run(200);
    QWidget other;
    other.setGeometry(100, 600, 200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 3000));
    ASSERT_FALSE(form->isActiveWindow());
    // The real pointer, moved by the server, as a user's hand moves it, once the line has come in
    // from the right, a pixel a step, 20 pixels past it.
    const QPoint inArea(form->Picture1->width() - 10, form->Picture1->height() / 2);
    ASSERT_TRUE(desktoptest::waitFor(
        [&] {
            const QRect line = form->Label1->geometry();
            return line.contains(inArea) && line.x() <= inArea.x() - 20;
        },
        10000, [this] { run(10); }))
        << "the line at " << form->Label1->x();
    // Where the server shows the area (Qt's own idea of a reparented window's place can lag).
    const QPoint inside = serverPlace().topLeft() + form->Picture1->mapTo(form.get(), inArea);
    QCursor::setPos(inside);
    QTest::qWait(50);
    QCursor::setPos(inside + QPoint(1, 0));
    for (int i = 0; i < 300 && !QToolTip::isVisible(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Anna"))) << QToolTip::text().toStdString();
    QToolTip::hideText();
    MessageWinRoutines::resetTickerQueue();
}

// The calendar takes the keyboard when it opens: Esc closes it without a click first.
TEST_F(ToolbarOnX, TheCalendarTakesTheKeyboard)
{
    TimeRoutines::InitTimeRoutines();
    frmCalendar calendar(nullptr);
    calendar.openFor(nullptr, QPoint(600, 400), QString());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&calendar, 3000));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && (focus == &calendar || calendar.isAncestorOf(focus)));
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(calendar.isLoaded());
}

// The text box's default place keeps its frame on the screen.
TEST_F(ToolbarOnX, TheTextBoxFrameStaysOnTheScreen)
{
    frmTextbox& box = frmTextbox::instance();
    box.move(kScreen.width() - box.outerWidth(), 30);
    frmTextbox::toggleVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Its frame as the window manager has it, and the same as the program sees it.
    const auto frame = [&] { return xs.frameRect(static_cast<uint32_t>(box.winId())).value_or(QRect()); };
    const auto seenAsItIs = [&] { return box.frameGeometry() == frame(); };
    const auto onTheScreen = [&] {
        return frame().width() > box.width() && frame().right() == kScreen.right();
    };
    EXPECT_TRUE(desktoptest::waitFor([&] { return onTheScreen() && seenAsItIs(); }))
        << "frame " << frame().x() << " to " << frame().right();
    EXPECT_TRUE(desktoptest::staysOnceAnswered(xs, onTheScreen, seenAsItIs))
        << "frame " << frame().x() << " to " << frame().right();
    frmTextbox::toggleVisible();
}

// The steady clock the fades measure their passes with.
class RealClock : public platform::Clock
{
public:
    RealClock() { m_started.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    quint32 tickMs() const override { return static_cast<quint32>(m_started.elapsed()); }

private:
    QElapsedTimer m_started;
};

// With a compositor, a fade-in reaches the server step by step and ends opaque within the
// fade's 600 ms and one pass.
TEST_F(ToolbarOnX, FadeInReachesTheServerInTime)
{
    const QString compositor = QStandardPaths::findExecutable(QStringLiteral("picom"));
    ASSERT_FALSE(compositor.isEmpty()) << "picom is missing (scripts/deps.sh installs it)";
    QProcess picom;
    picom.start(compositor, {QStringLiteral("--backend"), QStringLiteral("xrender"),
                             QStringLiteral("--no-fading-openclose")});
    ASSERT_TRUE(picom.waitForStarted(5000));
    QTest::qWait(500);

    services.services().clock = std::make_unique<RealClock>();
    Settings::Global_UseTransparency = true;
    Settings::IsWindowsXP = true;
    services.tray.available = true;
    clickCloseButton(Qt::ShiftModifier);
    for (int i = 0; i < 200 && form->isVisible(); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(form->isVisible());

    QElapsedTimer since;
    form->TrayIcon_Event(platform::Tray::Event::Click);
    since.start();
    QSet<uint32_t> seen;
    qint64 opaqueAt = -1;
    while (since.elapsed() < 3000 && opaqueAt < 0) {
        QTest::qWait(2);
        const std::optional<uint32_t> alpha = xs.opacity(toolbarWindow());
        if (xs.isViewable(toolbarWindow()) && (!alpha || *alpha >= 0xFFFF0000u))
            opaqueAt = since.elapsed();
        else if (alpha)
            seen.insert(*alpha);
        if (qEnvironmentVariableIsSet("TOLVANE_TRACE_FADE"))
            std::fprintf(stderr, "%lld %d %f %d %s\n", since.elapsed(), xs.isViewable(toolbarWindow()),
                         form->windowOpacity(), int(GlobalTransparency().IsRunning()),
                         alpha ? QByteArray::number(*alpha, 16).constData() : "none");
    }
    picom.kill();
    picom.waitForFinished(5000);
    ASSERT_GE(opaqueAt, 0) << "the toolbar never became opaque";
    EXPECT_LE(opaqueAt, 700) << "opaque after " << opaqueAt << " ms";
    EXPECT_GE(seen.size(), 5u) << "the fade's steps reach the server";
}

} // namespace
