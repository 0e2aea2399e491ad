/*
 * Exercises the toolbar window against fake services for screen, pointer, clock and tray: startup
 * geometry, layout, painting, dragging, widening, the grip arrow and hiding, and then the window
 * routines beside it. The drag tests either send Qt events or call the form's mouse handlers
 * directly; both ways the pointer service has to be set first, because the drag distance comes
 * from it and not from the event. Startup geometry is given in twips, 15 to a pixel, and checked
 * in pixels. Stored settings and the window lock outlive a test, so the tests that write the
 * registry or lock a window reset them.
 */
#include "TestServices.h"
#include "gui/CaptionSweep.h"

#include "platform/Geometry.h"
#include "platform/gui/Colors.h"
#include "shell/MainForm.h"
#include "shell/Module1.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::kTwipsPerPixel;

class MainFormTest : public ::testing::Test
{
protected:
    // The form is built in the body, after the fake services exist. Top is passed before left, so
    // 100 and 200 pixels put the form at x 200, y 100, the place later tests count from.
    MainFormTest()
    {
        form = std::make_unique<MainForm>();
        form->applyStartupGeometry(100 * kTwipsPerPixel, 200 * kTwipsPerPixel,
                                   MainForm::DesignWidth * kTwipsPerPixel);
    }

    // A failed assertion ends only this helper; the calling test goes on with a window that may
    // not be exposed.
    void showForm()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // A mouse event as the window system delivers it, with the pointer double moved first:
    // the toolbar reads the pointer through the service, the event only says where and which.
    void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                   Qt::MouseButtons buttons)
    {
        const QPoint global = target->mapToGlobal(local);
        services.pointer.set(global);
        QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    // Moves the pointer to a screen position and tells `target` about it while the left button
    // is held (the widget that took the press keeps receiving the moves).
    void dragTo(QWidget* target, QPoint global)
    {
        services.pointer.set(global);
        // Mapped anew on each call, because the toolbar moves under the pointer during a drag and
        // the same screen point then has other local coordinates.
        const QPoint local = target->mapFromGlobal(global);
        QMouseEvent e(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    // Declared before the form and therefore destroyed after it, so the fakes still exist while
    // the form is torn down.
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
};

// ---- The window ---------------------------------------------------------------------------------

TEST_F(MainFormTest, IsABorderlessToolWindowTitledForTheSecondStart)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tolvane Toolbar"));
    const Qt::WindowFlags flags = form->windowFlags();
    // Qt::Tool shares bits with other window types, so the type is compared under the mask instead
    // of being tested like a single flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool); // no taskbar button
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint); // only when the setting asks for it
    EXPECT_FALSE(form->isVisible());                // hidden until start-up shows it

    // Set before the first show, the hint is part of the window when it appears.
    Module1::Set_TopMost(form.get());
    EXPECT_FALSE(form->isVisible());
    showForm();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // The native window must carry the hint too; the widget's own flags do not show what the
    // window system was given.
    EXPECT_TRUE(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);

    // On a visible window it must not hide it.
    MainForm other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Qt hides a visible widget when its window flags change, so the routine has to end with the
    // window shown again.
    Module1::Set_TopMost(&other);
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(other.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// A maximise that a window manager does although the toolbar asks for none (a full screen too)
// leaves its size and place, and the width it is given stays free.
TEST_F(MainFormTest, AMaximiseLeavesItsSizeAndPlace)
{
    showForm();
    // This is the place the fixture gave the form. Both the widget's real geometry and the one
    // reported by placedGeometry must still match it after each state.
    const QRect place(200, 100, MainForm::DesignWidth, MainForm::DesignHeight);
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(int(state));
        form->setWindowState(state);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        EXPECT_EQ(form->geometry(), place);
        EXPECT_EQ(form->placedGeometry(), place);
    }
    // A width set on purpose must still get through after the two refused states: 500 replaces 333
    // while the top left corner is passed unchanged.
    form->placeToolbar(QRect(place.topLeft(), QSize(500, MainForm::DesignHeight)));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->geometry().size(), QSize(500, MainForm::DesignHeight));
}

// A second start brings a minimised toolbar back, shown and inside the screen, and a toolbar
// hidden in the notification area back from it.
TEST_F(MainFormTest, ASecondStartBringsAMinimisedToolbarBackInsideTheScreen)
{
    showForm();
    form->showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->isMinimized());
    // The toolbar stood at 200, 100 on the larger screen. On 150 by 90 it goes up to 90 - 20 = 70,
    // and to x 0 because its 333 pixels are wider than the screen.
    services.screens.geometry = QRect(0, 0, 150, 90); // smaller meanwhile, unnoticed
    Module1::activateToolbarWindow();
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->placedGeometry(), QRect(0, 70, MainForm::DesignWidth, MainForm::DesignHeight));

    services.tray.available = true;
    Settings::Global_UseTransparency = false;
    form->AutoHide_HideProc(MainForm::HideMode_Tray, -1, -1, false);
    // Checked before the second activation, so that it really starts from an invisible toolbar
    // with its tray icon shown.
    ASSERT_FALSE(form->isVisible());
    ASSERT_TRUE(services.tray.isShown());
    Module1::activateToolbarWindow();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_FALSE(services.tray.isShown());
    EXPECT_EQ(form->placedGeometry(), QRect(0, 70, MainForm::DesignWidth, MainForm::DesignHeight));
}

TEST_F(MainFormTest, ItsCaptionsFitAndNothingOverlaps)
{
    showForm();
    testsupport::sweepCaptions(form.get());
}

TEST_F(MainFormTest, StartupGeometryComesFromTheSettings)
{
    struct Row
    {
        const char* name;
        qint32 topTwips, leftTwips, widthTwips;
        QRect expected;
    };
    const int screenWidth = 1024;
    const qint32 centred = MainForm::defaultLeftTwips(screenWidth);
    // The minimum width lies between the last two rows: 4200 / 15 is exactly 280 and 4199 / 15
    // falls just short of it. The centred left of 5182 twips lands on pixel 345.
    const Row rows[] = {
        {"defaults: design width, centred", 0, centred, 4995, QRect(345, 0, 333, 20)},
        {"stored place and width", 1500, 3000, 6000, QRect(200, 100, 400, 20)},
        {"a strip's width is raised to 280", 0, 0, 150, QRect(0, 0, 280, 20)},
        {"exactly 280 stays", 0, 0, 4200, QRect(0, 0, 280, 20)},
        {"one twip short of 280 is raised", 0, 0, 4199, QRect(0, 0, 280, 20)},
    };
    // Half the screen minus half the design width, rounded: 7680 - 2497.5 gives 5182.
    EXPECT_EQ(centred, 5182);
    // The rows share one form, so applying a geometry has to replace the previous one completely,
    // whether the new width is larger or smaller.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        form->applyStartupGeometry(r.topTwips, r.leftTwips, r.widthTwips);
        EXPECT_EQ(form->geometry(), r.expected);
    }
}

TEST_F(MainFormTest, StartupGeometryFromTheStoredSettings)
{
    struct Row
    {
        const char* name;
        qint32 storedWidth; // 0: none stored
        QRect expected;
    };
    // The fake screen is 1024 pixels wide: the design width centred starts at 345.
    const Row rows[] = {
        {"empty registry", 0, QRect(345, 0, 333, 20)},
        {"a toolbar shrunk to a 10-pixel strip at exit", 150, QRect(345, 0, 280, 20)},
        {"a wider toolbar", 7500, QRect(345, 0, 500, 20)},
    };
    // Only the width is ever stored, so the left stays at the default 345 in each row. The strip
    // widened to 280 is therefore not centred anew, which would put it at 372.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Settings::resetSettings();
        // Zero writes nothing, so the first row loads with the value absent and not with a stored
        // zero.
        if (r.storedWidth != 0)
            clsRegistryAccess().WriteDWORD(QLatin1String(Settings::kUserKey),
                                           QStringLiteral("Global_Config_MainForm_Width"), r.storedWidth);
        Settings::Load_Configuration(services.screens.primaryGeometry().width(), [] { return 200; });
        form->applyStartupGeometry(Settings::Global_Config_MainForm_Top,
                                   Settings::Global_Config_MainForm_Left,
                                   Settings::Global_Config_MainForm_Width);
        EXPECT_EQ(form->geometry(), r.expected);
    }
    // Leaves no stored width of the last row behind for tests that read the settings later.
    Settings::resetSettings();
}

TEST_F(MainFormTest, LayoutFollowsTheWidth)
{
    showForm();
    struct Row
    {
        int width;
        int messageFrame, messageArea, closeLeft, line2End, line3X;
    };
    // Each expected number keeps a fixed distance from the width: message frame 219 less, message
    // area 221, close button 19, end of Line2 23 and Line3 24. At 500 this gives 281, 279, 481,
    // 477 and 476.
    const Row rows[] = {
        {280, 61, 59, 261, 257, 256},
        {333, 114, 112, 314, 310, 309},
        {500, 281, 279, 481, 477, 476},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        form->resize(r.width, MainForm::DesignHeight);
        EXPECT_EQ(form->Shape1.rect.width(), r.width);
        EXPECT_EQ(form->Shape2.rect.width(), r.messageFrame);
        EXPECT_EQ(form->Picture1->width(), r.messageArea);
        EXPECT_EQ(form->wbButton1->x(), r.closeLeft);
        EXPECT_EQ(form->Line1.line.x2(), r.width - 2);
        EXPECT_EQ(form->Line2.line.x2(), r.line2End);
        EXPECT_EQ(form->Line3.line.x1(), r.line3X);
        EXPECT_EQ(form->Picture2->width(), r.width);
        EXPECT_EQ(form->Shape3.rect.width(), r.width);
        // The five buttons at the left stay where they are.
        EXPECT_EQ(form->wbButton4->geometry(), QRect(173, 3, 19, 15));
        // ToolbarRect is the form's own record of its place, so a resize has to refresh it along
        // with the controls.
        EXPECT_EQ(form->ToolbarRect.Right - form->ToolbarRect.Left, r.width);
    }
    // While a hide runs, the layout waits.
    form->HidingNow = true;
    form->resize(400, MainForm::DesignHeight);
    // Still the 500 of the last row, which shows that the resize to 400 did not run the layout.
    EXPECT_EQ(form->Shape1.rect.width(), 500);
}

TEST_F(MainFormTest, ControlsHaveTheirTextsAndPlaces)
{
    EXPECT_EQ(form->wbButton2->Caption(), QStringLiteral("My Links"));
    EXPECT_EQ(form->wbButton3->ToolTipTextLabel(), QStringLiteral("Add new reminder"));
    EXPECT_EQ(form->wbButton5->ToolTipTextLabel(), QStringLiteral("View reminders"));
    EXPECT_EQ(form->wbButton6->ToolTipTextLabel(), QStringLiteral("View notes"));
    EXPECT_EQ(form->wbButton4->ToolTipTextLabel(), QStringLiteral("Open Textbox"));
    EXPECT_EQ(form->wbButton1->ToolTipTextLabel(),
              QStringLiteral("Minimize/Hide/Close (Right-click for more options)"));
    EXPECT_TRUE(form->wbButton1->AllowRightClick());
    const QString moveTip = QStringLiteral("Click and hold down the mouse button to move the toolbar");
    EXPECT_EQ(form->Picture1->toolTip(), moveTip);
    EXPECT_EQ(form->Label1->toolTip(), moveTip);
    EXPECT_EQ(form->Picture1->geometry(), QRect(196, 4, 112, 13));
    // Label1 is wider than Picture1, 120 pixels against 112, so its right end is cut off at the
    // design width.
    EXPECT_EQ(form->Label1->geometry(), QRect(0, 0, 120, 13));
    EXPECT_EQ(form->Picture2->toolTip(), QStringLiteral("Click here to show the toolbar"));
    // The form itself is not shown in this test, so isVisible would be false for its children in
    // any case; isVisibleTo tells whether the child is hidden on its own account.
    EXPECT_FALSE(form->Picture2->isVisibleTo(form.get()));
    EXPECT_FALSE(form->SizeCheckLabel->isVisibleTo(form.get()));

    // The measuring label takes its caption's width.
    form->SizeCheckLabel->setText(QStringLiteral("A somewhat longer reminder line"));
    form->SizeCheckLabel->adjustSize();
    const int longWidth = form->SizeCheckLabel->width();
    form->SizeCheckLabel->setText(QStringLiteral("Short"));
    form->SizeCheckLabel->adjustSize();
    // Only the order of the two widths is compared, since the numbers depend on the font in use.
    EXPECT_LT(form->SizeCheckLabel->width(), longWidth);
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(MainFormTest, DrawsTheToolbarAtItsPixelPositionsAndColours)
{
    showForm();
    const QImage shot = form->grab().toImage();
    // The sample positions below hold for the design size only, so a grab of another size has to
    // stop the test here.
    ASSERT_EQ(shot.size(), QSize(333, 20));
    struct Sample
    {
        const char* what;
        int x, y;
        quint32 colour;
    };
    // The columns follow from the layout at width 333: the message frame runs from 195 to 195 +
    // 114 - 1 = 308, Line3 draws the dark edge at 309 and the close button starts at 314. Line1
    // has its end at 331, and that end pixel stays background.
    const Sample samples[] = {
        {"frame, top left", 0, 0, 0x808080},
        {"frame, right edge", 332, 10, 0x808080},
        {"frame, bottom", 250, 19, 0x808080},
        {"light top edge", 150, 1, 0xFFFFFF},
        {"light top edge stops short of the frame", 331, 1, 0xE0E0E0},
        {"grip mark 1", 2, 10, 0x808080},
        {"grip mark 2", 3, 10, 0x808080},
        {"background", 5, 10, 0xE0E0E0},
        {"background between buttons", 107, 10, 0xE0E0E0},
        {"My Links border", 8, 10, 0xC0C0C0},
        {"My Links face", 10, 5, 0xE0E0E0},
        {"add-reminder border", 109, 3, 0x808080},
        {"add-reminder face", 110, 4, 0xFAF0F0},
        {"message frame", 195, 10, 0x008080},
        {"message frame, right", 308, 10, 0x008080},
        {"message area", 300, 8, 0xC0FFFF},
        {"dark edge under the message area", 250, 18, 0x004040},
        {"dark edge right of the message area", 309, 10, 0x004040},
        {"close button border", 314, 10, 0x400000},
        {"close button face", 320, 5, 0xFFC0C0},
        {"background above the dark edge", 309, 4, 0xE0E0E0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(platform::refFromColor(shot.pixelColor(s.x, s.y)), s.colour)
            << std::hex << "at " << std::dec << s.x << "," << s.y;
    }

    // Wider: the frame, the message area and the close button follow the right edge.
    form->resize(400, MainForm::DesignHeight);
    // At 400 the last column is 399 and the dark edge moves to 400 - 24 = 376. The message area
    // covers 196 to 374, so 370 lies inside it.
    const QImage wide = form->grab().toImage();
    EXPECT_EQ(platform::refFromColor(wide.pixelColor(399, 10)), 0x808080u);
    EXPECT_EQ(platform::refFromColor(wide.pixelColor(370, 8)), 0xC0FFFFu);
    EXPECT_EQ(platform::refFromColor(wide.pixelColor(376, 10)), 0x004040u);

    // The strip of a shrunk toolbar: grey with a grey frame, over the whole width.
    form->Picture2->show();
    form->Picture2->raise();
    const QImage strip = form->Picture2->grab().toImage();
    // Nine rows high, so row 8 is the bottom frame and row 4 the middle. The width shows that the
    // strip followed the resize to 400 while it was hidden.
    ASSERT_EQ(strip.size(), QSize(400, 9));
    EXPECT_EQ(platform::refFromColor(strip.pixelColor(0, 0)), 0x808080u);
    EXPECT_EQ(platform::refFromColor(strip.pixelColor(399, 4)), 0x808080u);
    EXPECT_EQ(platform::refFromColor(strip.pixelColor(200, 8)), 0x808080u);
    EXPECT_EQ(platform::refFromColor(strip.pixelColor(200, 4)), 0xE0E0E0u);
}

// ---- Moving and widening ------------------------------------------------------------------------

TEST_F(MainFormTest, DragByTheMessageAreaMovesByThePointersDistance)
{
    showForm();
    // Label1 lies inside Picture1 and receives the press where it covers it, so both have to start
    // the same drag.
    for (QWidget* part : {static_cast<QWidget*>(form->Label1), form->Picture1}) {
        SCOPED_TRACE(part == form->Label1 ? "Label1" : "Picture1");
        form->move(200, 100);
        // Kept in screen coordinates, because the part moves along with the form. Each position is
        // measured from the press and not from the last move: +37, +21 gives 237, 121, and then
        // -50, +10 gives 150, 110.
        const QPoint start = part->mapToGlobal(QPoint(5, 5));
        sendMouse(part, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        dragTo(part, start + QPoint(37, 21));
        EXPECT_EQ(form->pos(), QPoint(237, 121));
        EXPECT_EQ(form->ToolbarRect.Left, 237);
        EXPECT_EQ(form->ToolbarRect.Top, 121);
        dragTo(part, start + QPoint(-50, 10));
        EXPECT_EQ(form->pos(), QPoint(150, 110));
        sendMouse(part, QEvent::MouseButtonRelease, part->mapFromGlobal(start + QPoint(-50, 10)),
                  Qt::LeftButton, Qt::NoButton);
        // After the release the pointer moves on its own.
        dragTo(part, start + QPoint(100, 100));
        EXPECT_EQ(form->pos(), QPoint(150, 110));
        // The message area never starts a width drag, wherever the press is.
        EXPECT_EQ(form->width(), MainForm::DesignWidth);
    }
}

TEST_F(MainFormTest, DragStopsAtTheScreenEdges)
{
    struct Row
    {
        const char* name;
        QPoint by;
        QPoint expected;
    };
    // The fake screen is 1024 x 768; the toolbar starts at 200, 100.
    const Row rows[] = {
        {"past the left and top edges", QPoint(-300, -150), QPoint(0, 0)},
        {"10 pixels beyond the right edge", QPoint(1024 - 333 - 200 + 10, 0), QPoint(1024 - 333, 100)},
        {"beyond the bottom edge", QPoint(0, 700), QPoint(200, 768 - 20)},
        {"flush with the right edge", QPoint(1024 - 333 - 200, 0), QPoint(1024 - 333, 100)},
    };
    // The furthest place is 1024 - 333 = 691 across and 768 - 20 = 748 down. The row 10 pixels
    // beyond the edge asks for a left of 701 and gets 691, while the flush row moves by 491 and is
    // granted exactly.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        form->move(200, 100);
        services.pointer.set(210, 105);
        form->Form_MouseDown(1, 0, 10, 5);
        services.pointer.set(QPoint(210, 105) + r.by);
        // Press and move pass the same local point, so the distance can only come from the pointer
        // service.
        form->Form_MouseMove(1, 0, 10, 5);
        EXPECT_EQ(form->pos(), r.expected);
        // Ends the drag before the next row places the form and presses again.
        form->Form_MouseUp(1, 0, 10, 5);
    }
}

TEST_F(MainFormTest, PressNearTheRightEdgeWidensAndOtherwiseMoves)
{
    struct Row
    {
        const char* name;
        double x;
        bool widens;
    };
    // The grip begins at width - 4: a press at x 330 or 329 widens, one at 328 moves. The same
    // 40-pixel drag then shows either in the width, 373, or in the left edge, 240.
    const Row rows[] = {
        {"3 pixels from the right edge", 333 - 3, true},
        {"exactly 4 from it", 333 - 4, true},
        {"5 pixels from it", 333 - 5, false},
        {"the left end", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Put back for each row, because a widening row leaves the form 373 wide while the x
        // values count from a width of 333.
        form->setGeometry(200, 100, 333, 20);
        services.pointer.set(200 + static_cast<int>(r.x), 110);
        form->Form_MouseDown(1, 0, r.x, 10);
        services.pointer.set(200 + static_cast<int>(r.x) + 40, 110);
        form->Form_MouseMove(1, 0, r.x + 40, 10);
        if (r.widens) {
            EXPECT_EQ(form->geometry(), QRect(200, 100, 373, 20));
        } else {
            EXPECT_EQ(form->geometry(), QRect(240, 100, 333, 20));
        }
        form->Form_MouseUp(1, 0, r.x + 40, 10);
    }
    // Only the left button presses.
    form->setGeometry(200, 100, 333, 20);
    // Button 2 starts no drag. The move after it reports the left button as held, yet without a
    // left press there is nothing to continue.
    form->Form_MouseDown(2, 0, 10, 10);
    services.pointer.set(300, 150);
    form->Form_MouseMove(1, 0, 10, 10);
    EXPECT_EQ(form->pos(), QPoint(200, 100));
}

TEST_F(MainFormTest, WidthDragFromTheGripStopsAt280)
{
    showForm();
    form->move(200, 100);
    // Two pixels inside the right edge and so within the 4-pixel grip. The width follows the
    // distance from the press: 333 + 67 = 400, and 333 - 53 = 280, the smallest one allowed.
    const QPoint grip(form->width() - 2, 10);
    sendMouse(form.get(), QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(form->cursor().shape(), Qt::SizeHorCursor);
    const QPoint start = form->mapToGlobal(grip);

    dragTo(form.get(), start + QPoint(67, 30)); // the pointer's height does not matter
    EXPECT_EQ(form->geometry(), QRect(200, 100, 400, 20));
    dragTo(form.get(), start + QPoint(-53, 0));
    EXPECT_EQ(form->width(), 280);
    dragTo(form.get(), start + QPoint(-54, 0)); // 279 is refused
    EXPECT_EQ(form->width(), 280);
    dragTo(form.get(), start + QPoint(-200, 0));
    EXPECT_EQ(form->width(), 280);
    // The controls have followed the narrowing: 280 - 219 = 61 for the frame and 280 - 221 = 59
    // for the message area.
    EXPECT_EQ(form->Shape2.rect.width(), 61);
    EXPECT_EQ(form->Picture1->width(), 59);
    EXPECT_EQ(form->pos(), QPoint(200, 100));

    sendMouse(form.get(), QEvent::MouseButtonRelease, form->mapFromGlobal(start + QPoint(-200, 0)),
              Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    // dragTo still reports the left button as held, so only the release above can have ended the
    // drag.
    dragTo(form.get(), start + QPoint(50, 0));
    EXPECT_EQ(form->width(), 280);
}

TEST_F(MainFormTest, GripCursorComesWithThePointerAndGoesWhenItLeaves)
{
    form->setGeometry(200, 100, 333, 20);
    const int right = 200 + 333;

    // Over the toolbar but left of the grip: no arrow change, no polling.
    services.pointer.set(right - 5, 110);
    // x 328 is the last column before the grip, which starts at 329.
    form->Form_MouseMove(0, 0, 333 - 5, 10);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->ResizeForm_Timer.isEnabled());

    services.pointer.set(right - 2, 110);
    form->Form_MouseMove(0, 0, 333 - 2, 10);
    EXPECT_EQ(form->cursor().shape(), Qt::SizeHorCursor);
    // Stored in screen coordinates, 200 + 333 = 533, so that the timer can compare it with the
    // pointer without having an event.
    EXPECT_EQ(form->GripRightX, right);
    // A widget gets no ordinary move events once the pointer has left it, so a timer has to notice
    // the leaving.
    EXPECT_TRUE(form->ResizeForm_Timer.isRunning());
    EXPECT_EQ(form->ResizeForm_Timer.interval(), 10);

    struct Step
    {
        int x, y;
        bool stays;
    };
    // The arrow stays while the pointer's x is from 529 to 533, both included. The leaving step
    // has to come last, because it stops the timer the other steps need.
    const Step steps[] = {
        {right, 110, true},     // the right edge itself
        {right - 4, 110, true}, // 4 pixels in
        {right - 1, 500, true}, // far below: y is not looked at
        {right - 5, 110, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x - right);
        services.pointer.set(s.x, s.y);
        form->ResizeForm_Timer.fire();
        EXPECT_EQ(form->cursor().shape(), s.stays ? Qt::SizeHorCursor : Qt::ArrowCursor);
        EXPECT_EQ(form->ResizeForm_Timer.isEnabled(), s.stays);
    }

    // One pixel beyond the right edge ends it too.
    form->Form_MouseMove(0, 0, 333 - 1, 10);
    // 534 is the first x past the range on the outer side.
    services.pointer.set(right + 1, 110);
    form->ResizeForm_Timer.fire();
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->ResizeForm_Timer.isEnabled());

    // A press on the grip stops the poll: the width drag owns the arrow until the release.
    services.pointer.set(right - 1, 110);
    form->Form_MouseMove(0, 0, 333 - 1, 10);
    form->Form_MouseDown(1, 0, 333 - 1, 10);
    EXPECT_FALSE(form->ResizeForm_Timer.isEnabled());
    // The arrow outlasts its stopped timer here; the release at the end of a width drag is what
    // takes it back.
    EXPECT_EQ(form->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(MainFormTest, GripCheckWaitsForPointerEventsWhileThePointerIsFollowed)
{
    form->setGeometry(200, 100, 333, 20);
    const int right = 200 + 333;
    services.pointer.follow();
    services.pointer.set(right - 2, 110);
    form->Form_MouseMove(0, 0, 333 - 2, 10);
    EXPECT_EQ(form->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_TRUE(form->ResizeForm_Timer.isEnabled());
    // Enabled but not running: the check is armed, yet nothing polls, because a followed pointer
    // reports its own moves.
    EXPECT_FALSE(form->ResizeForm_Timer.isRunning());

    services.pointer.move({right - 4, 500});
    // Delivers what the pointer's move has posted before the arrow is looked at. The limits are
    // those of the timer check: 529 keeps the arrow, whatever the height, and 528 ends it.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->cursor().shape(), Qt::SizeHorCursor);
    services.pointer.move({right - 5, 110});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->ResizeForm_Timer.isEnabled());
}

TEST_F(MainFormTest, MessageAreaNeverShowsTheSizingArrow)
{
    showForm();
    // Label1 is 120 wide inside a 112-pixel area: its right end lies near the toolbar's end
    // only on a narrow toolbar, and still counts as x = 0.
    form->resize(280, MainForm::DesignHeight);
    // Picture1 is 59 pixels wide at this width, so x 58 is its last visible column. That is 196 +
    // 58 = 254 from the toolbar's left edge, still 22 short of the grip at 276.
    sendMouse(form->Label1, QEvent::MouseMove, QPoint(58, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form->ResizeForm_Timer.isEnabled());
}

TEST_F(MainFormTest, MovesAndActivityAreRecordedForAutoHide)
{
    services.clock.setTick(5000);
    // Handler calls without a pressed button count as activity too, and the fake clock makes the
    // recorded tick exact.
    form->Form_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(form->LastActivityTick, 5000u);
    services.clock.setTick(7000);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // This event is sent to a button and not to the form, yet it has to count as activity of the
    // toolbar, or it could pass for idle while the pointer is over its buttons.
    QApplication::sendEvent(form->wbButton2, &move);
    EXPECT_EQ(form->LastActivityTick, 7000u);
}

TEST_F(MainFormTest, CtrlClickOnTheCloseButtonUnloadsTheToolbar)
{
    showForm();
    const QPoint centre(8, 7);
    // A plain left click shrinks and a right click opens the hide menu: neither unloads.
    QTest::mouseClick(form->wbButton1, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseClick(form->wbButton1, Qt::RightButton, Qt::ControlModifier, centre);
    EXPECT_TRUE(form->isVisible());
    // Unloading hides the window but leaves the object to the fixture, so it can still be asked
    // for its visibility afterwards.
    QTest::mouseClick(form->wbButton1, Qt::LeftButton, Qt::ControlModifier, centre);
    EXPECT_FALSE(form->isVisible());
}

// ---- Window routines ----------------------------------------------------------------------------

TEST(Module1WindowTest, IsBetween)
{
    struct Row
    {
        qint32 value, low, high;
        bool expected;
    };
    // With the bounds 10 and 1 the upper one counts as 10, so the range shrinks to that single
    // value: 10 passes, 5 is too low and 11 too high.
    const Row rows[] = {
        {0, 1, 99, false},  {1, 1, 99, true},   {99, 1, 99, true}, {100, 1, 99, false},
        {5, 5, 5, true},    {5, 10, 1, false},  {10, 10, 1, true}, // high below low: the larger bound counts
        {11, 10, 1, false}, {-3, -5, -1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << " in " << r.low << ".." << r.high);
        EXPECT_EQ(Module1::IsBetween(r.value, r.low, r.high), r.expected);
    }
}

TEST(Module1WindowTest, LockWindowUpdateLocksOneWindowAtATime)
{
    // The locked window is remembered outside the test, so a lock left over from earlier would
    // change the first results.
    Module1::resetWindowRoutines();
    QWidget a;
    auto b = std::make_unique<QWidget>();
    // The result is 1 when the call changes the lock and 0 when it leaves it as it was.
    EXPECT_EQ(Module1::Lock_WindowUpdate(&a), 1);
    EXPECT_FALSE(a.updatesEnabled());
    EXPECT_EQ(Module1::Lock_WindowUpdate(&a), 0); // the same window again: nothing
    // Locking a second window first gives the updates back to the one locked before.
    EXPECT_EQ(Module1::Lock_WindowUpdate(b.get()), 1);
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_FALSE(b->updatesEnabled());
    b.reset(); // destroyed while locked: never touched again
    // Null releases the lock. That still counts as a change although the locked window is gone,
    // and the second null finds nothing left to release.
    EXPECT_EQ(Module1::Lock_WindowUpdate(nullptr), 1);
    EXPECT_EQ(Module1::Lock_WindowUpdate(nullptr), 0);
    EXPECT_TRUE(a.updatesEnabled());
    Module1::resetWindowRoutines();
}

} // namespace
