// Which window the window manager keeps on top and which one has the keyboard: the toolbar stays
// above other programs' windows whichever road brings it back, it offers no minimise or
// maximise, a second start brings a minimised toolbar back, and a window shown by its button is
// the active one.
#include "TestServices.h"
#include "XServer.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "notes/NotesModule.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/Geometry.h"
#include "platform/gui/QtPointer.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1.h"
#include "shell/Settings.h"
#include "widgets/TransparencyClass.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using desktoptest::XServer;
using platform::kTwipsPerPixel;

constexpr QRect kScreen(0, 0, 1600, 900); // the Xvfb screen ./test.sh starts
const QRect kPlace(500, 300, MainForm::DesignWidth, MainForm::DesignHeight);

std::string describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

uint32_t xid(const QWidget* w)
{
    return static_cast<uint32_t>(w->winId());
}

// Moves the real pointer and presses its buttons through the server, as a hand does.
void xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(p.waitForFinished(10000)) << "xdotool (scripts/deps.sh installs it)";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

class StackingOnX : public ::testing::Test
{
protected:
    StackingOnX()
    {
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        Settings::Global_Autohide_Enabled = true;
        Settings::Global_Autohide_WaitTime = 10000;
        services.screens.geometry = kScreen;
        services.screens.available = kScreen;
        services.pointer.set(5, 880);
        MessageWinRoutines::resetTickerQueue();
    }

    ~StackingOnX() override
    {
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        resetGlobalTransparency();
        MessageWinRoutines::resetTickerQueue();
        Settings::resetSettings();
    }

    // Lets the window manager and our windows run for about `ms` of real time; the fake clock
    // moves three times as fast, so that shrinks and fades take a third of their time.
    void run(int ms)
    {
        for (int waited = 0; waited < ms; waited += 10) {
            services.clock.advanceMs(30);
            QTest::qWait(10);
        }
    }

    bool waitFor(const std::function<bool()>& done, int ms = 3000)
    {
        for (int waited = 0; waited < ms && !done(); waited += 10)
            run(10);
        return done();
    }

    // The topmost toolbar at kPlace, as start-up shows it.
    void startToolbar()
    {
        form = std::make_unique<MainForm>();
        Module1::Set_TopMost(form.get());
        form->applyStartupGeometry(kPlace.y() * kTwipsPerPixel, kPlace.x() * kTwipsPerPixel,
                                   kPlace.width() * kTwipsPerPixel);
        MessageWinRoutines::setToolbar(form.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(waitFor([&] { return backInFull(); }));
    }

    // Another program's plain window, managed by the window manager, over the toolbar.
    void openOtherWindow()
    {
        other = xs.createWindow(QRect(kPlace.x() - 50, kPlace.y() - 30, 450, 100));
        ASSERT_TRUE(waitFor([&] { return xs.wmState(other) == 1 && xs.isViewable(other); }))
            << "the window manager manages the other program's window";
    }

    bool backInFull()
    {
        return form->placedGeometry() == kPlace && xs.clientRect(xid(form.get())) == kPlace &&
               xs.isViewable(xid(form.get())) && xs.wmState(xid(form.get())) == 1;
    }

    // Raises the other program's window to the top of its layer and waits until the window
    // manager has done it: only windows kept above the others may stand over it.
    void raiseOther()
    {
        xs.raise(other);
        const auto raised = [&] {
            const std::vector<uint32_t> order = xs.stacking();
            const auto at = std::find(order.begin(), order.end(), other);
            if (at == order.end())
                return false;
            return std::all_of(at + 1, order.end(),
                               [&](uint32_t w) { return xs.hasNetWmState(w, "_NET_WM_STATE_ABOVE"); });
        };
        EXPECT_TRUE(waitFor(raised)) << "the other window was not raised: " << [&] {
            std::string order;
            for (uint32_t w : xs.stacking())
                order += QStringLiteral(" %1%2%3")
                             .arg(w, 0, 16)
                             .arg(w == other ? "(other)" : "")
                             .arg(xs.hasNetWmState(w, "_NET_WM_STATE_ABOVE") ? "(above)" : "")
                             .toStdString();
            return order;
        }();
    }

    // The toolbar is back in full, the window manager keeps it above the others, and it stands
    // over the other program's window raised over it.
    void expectBackOnTop()
    {
        ASSERT_TRUE(waitFor([&] { return backInFull(); }))
            << "the toolbar did not come back: at "
            << describe(xs.clientRect(xid(form.get())).value_or(QRect())) << ", viewable "
            << xs.isViewable(xid(form.get())) << ", state " << xs.wmState(xid(form.get()));
        EXPECT_TRUE(waitFor([&] { return xs.hasNetWmState(xid(form.get()), "_NET_WM_STATE_ABOVE"); }, 1000))
            << "the toolbar came back without _NET_WM_STATE_ABOVE";
        raiseOther();
        EXPECT_TRUE(xs.stackedAbove(xid(form.get()), other)) << "the other window covers the toolbar";
    }

    void clickCloseButton(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(form->wbButton1, Qt::LeftButton, modifiers, QPoint(8, 7));
    }

    // Shrunk to its strip, and the window manager has caught up with every step of the shrink
    // (its reports of the steps have all come in) before the toolbar comes back.
    bool shrunk()
    {
        const QRect strip = form->placedGeometry();
        return form->isVisible() && !form->Picture2->isHidden() && !form->HidingNow &&
               xs.clientRect(xid(form.get())) == strip && form->geometry() == strip;
    }

    void clickStrip()
    {
        const QPoint local(form->Picture2->width() / 2, form->Picture2->height() / 2);
        QTest::mouseClick(form->Picture2, Qt::LeftButton, Qt::NoModifier, local);
    }

    // Once the toolbar is shrunk, raises the other program's window over it and clicks the strip.
    void returnFromTheStrip()
    {
        ASSERT_TRUE(waitFor([&] { return shrunk(); })) << "the toolbar did not shrink";
        raiseOther();
        clickStrip();
    }

    XServer xs;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
    xcb_window_t other = 0;
};

// Thirty times shrunk to its strip by the close button and brought back by a click on the
// strip: each time the toolbar is kept above, over another program's window raised over it.
TEST_F(StackingOnX, TheToolbarComesBackFromItsStripOnTop)
{
    startToolbar();
    openOtherWindow();
    for (int cycle = 0; cycle < 30; ++cycle) {
        SCOPED_TRACE(cycle);
        clickCloseButton();
        returnFromTheStrip();
        if (!HasFailure())
            expectBackOnTop();
        if (HasFailure())
            return;
    }
}

// Ten returns after auto-hide, to each edge and from the notification area, with and without
// a fade: each leaves the toolbar above.
TEST_F(StackingOnX, TheToolbarComesBackFromAutoHideOnTop)
{
    services.tray.available = true;
    startToolbar();
    openOtherWindow();
    const qint32 modes[] = {MainForm::HideMode_Up, MainForm::HideMode_Left, MainForm::HideMode_Right,
                            MainForm::HideMode_Down, MainForm::HideMode_Tray};
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        const qint32 mode = modes[cycle % 5];
        Settings::Global_Autohide_SelectedHideMode = mode;
        Settings::IsWindowsXP = true;
        Settings::Global_UseTransparency = cycle % 2 == 1;
        services.clock.advanceMs(12000);
        form->AutoHideTimer.fire();
        if (mode == MainForm::HideMode_Tray) {
            ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
            raiseOther();
            form->TrayIcon_Event(platform::Tray::Event::Click);
        } else {
            returnFromTheStrip();
        }
        if (!HasFailure())
            expectBackOnTop();
        if (HasFailure())
            return;
    }
}

// After the toolbar came back from its strip or from the notification area, or was mapped anew,
// and the pointer went away, one move of the real pointer straight onto the close button gives
// its hover look.
TEST_F(StackingOnX, TheCloseButtonHoversAtTheFirstMoveAfterAReturn)
{
    services.services().pointer = platform::makeQtPointer();
    services.tray.available = true;
    startToolbar();
    wbButton* close = form->wbButton1;
    const QPoint onClose = kPlace.topLeft() + close->mapTo(form.get(), close->rect().center());
    const QPoint onStrip(onClose.x(), kPlace.y() + 3);
    const QPoint away(onClose.x(), kPlace.y() + 200);
    const auto moveTo = [](const QPoint& at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    const auto click = [](const char* modifier) {
        QStringList args;
        if (modifier)
            args << QStringLiteral("keydown") << QLatin1String(modifier);
        args << QStringLiteral("click") << QStringLiteral("1");
        if (modifier)
            args << QStringLiteral("keyup") << QLatin1String(modifier);
        xdotool(args);
    };
    const struct
    {
        const char* name;
        std::function<void()> hideAndReturn;
    } roads[] = {
        {"the strip",
         [&] {
             click(nullptr);
             ASSERT_TRUE(waitFor([&] { return shrunk(); }));
             moveTo(onStrip);
             click(nullptr);
         }},
        {"the notification area",
         [&] {
             click("shift");
             ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
             form->TrayIcon_Event(platform::Tray::Event::Click);
         }},
        // Qt's idea of where a window stands can lag for a while after it is mapped again.
        {"hidden, sized and shown again at once",
         [&] {
             form->placeToolbar(QRect(kPlace.topLeft(), QSize(kPlace.width(), 8)));
             run(100);
             form->hide();
             form->placeToolbar(kPlace);
             form->show();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            moveTo(onClose + QPoint(1, 0));
            ASSERT_TRUE(waitFor([&] { return close->isHovering(); }));
            road.hideAndReturn();
            ASSERT_TRUE(waitFor([&] { return backInFull(); }));
            moveTo(away);
            ASSERT_TRUE(waitFor([&] { return !close->isHovering(); }));
            moveTo(onClose);
            EXPECT_TRUE(waitFor([&] { return close->borderColorShown() == 0xFF8080; }, 1000))
                << "no hover look, border " << std::hex << close->borderColorShown();
            run(100);
            EXPECT_EQ(close->borderColorShown(), 0xFF8080u)
                << "the hover look went with the pointer still there";
        }
    }
}

// The toolbar offers the window manager no minimise and no maximise, and a minimise or a
// maximise asked for all the same leaves it as it was. Put away all the same (the desktop shown),
// it comes back by a second start: shown, on top of the others and active.
TEST_F(StackingOnX, ASecondStartBringsAPutAwayToolbarBack)
{
    startToolbar();
    openOtherWindow();
    const uint32_t toolbar = xid(form.get());
    ASSERT_TRUE(xs.allows(toolbar, "_NET_WM_ACTION_MOVE")) << "the window manager lists what it offers";
    for (const char* action :
         {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(xs.allows(toolbar, action)) << action;

    xs.requestMaximise(toolbar);
    xdotool({QStringLiteral("windowminimize"), QString::number(toolbar)});
    run(300);
    EXPECT_EQ(xs.clientRect(toolbar), kPlace);
    EXPECT_EQ(form->placedGeometry(), kPlace);
    EXPECT_TRUE(backInFull());

    xs.showDesktop(true);
    ASSERT_TRUE(waitFor([&] { return !xs.isViewable(toolbar) && !form->windowHandle()->isExposed(); }))
        << "the toolbar is not put away, or Qt has not heard of it";
    Module1::activateToolbarWindow();
    expectBackOnTop();
    EXPECT_TRUE(waitFor([&] { return xs.activeWindow() == toolbar && form->isActiveWindow(); }));
}

// A window already open behind another comes up active, with the keyboard in it, when its
// button or its menu entry shows it.
TEST_F(StackingOnX, AWindowShownByItsButtonIsTheActiveOne)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    NotesModule::resetNotesGlobals();
    startToolbar();
    const auto clickButton = [&](wbButton* button) {
        const QPoint at = kPlace.topLeft() + button->mapTo(form.get(), button->rect().center());
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    };
    const auto isActive = [&](QWidget* w) {
        QWidget* focus = QApplication::focusWidget();
        return w && xs.activeWindow() == xid(w) && w->isActiveWindow() && focus &&
               (focus == w || w->isAncestorOf(focus));
    };
    const struct
    {
        const char* name;
        std::function<void()> show;
        std::function<QWidget*()> window;
    } roads[] = {
        {"the reminder editor by its button", [&] { clickButton(form->wbButton5); },
         [] { return frmReminderEdit::instance(); }},
        {"the notes editor by its button", [&] { clickButton(form->wbButton6); },
         [] { return frmNotesEditor::loaded(); }},
        {"the reminder editor by its menu entry", [&] { form->mnuTrayIcon_Click(4); },
         [] { return frmReminderEdit::instance(); }},
        {"the notes editor by its menu entry", [&] { form->mnuTrayIcon_Click(5); },
         [] { return frmNotesEditor::loaded(); }},
    };
    // Both open, the notes editor over the reminder editor.
    clickButton(form->wbButton5);
    ASSERT_TRUE(waitFor([&] { return isActive(frmReminderEdit::instance()); }));
    clickButton(form->wbButton6);
    ASSERT_TRUE(waitFor([&] { return isActive(frmNotesEditor::loaded()); }));
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        road.show();
        EXPECT_TRUE(waitFor([&] { return isActive(road.window()); }))
            << "active " << std::hex << xs.activeWindow();
    }
    frmReminderEdit::Unload();
    frmNotesEditor::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
