/*
 * Drives a wbButton with synthetic mouse, key and focus events and checks what it reports and how
 * it looks. The fixture turns its signals into text entries in one log, so a test can compare both
 * their order and their arguments. Looks are read back as pixels of a freshly rendered button.
 * Hovering depends on a second input, the simulated pointer service, which tests set before they
 * send a move or fire the hover timer by hand.
 */
#include "widgets/wbButton.h"
#include "TestServices.h"
#include "platform/gui/Colors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::colorFromRef;

class WbButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.resize(200, 100);
        // The host owns the button and deletes it. Created before the host is shown, it becomes
        // visible together with it.
        button = new wbButton(&host);
        button->setGeometry(10, 10, 75, 21);
        host.show();
        QObject::connect(button, &wbButton::Click, &host, [this] { log.push_back("Click"); });
        QObject::connect(button, &wbButton::DblClick, &host, [this] { log.push_back("DblClick"); });
        // The position is cut to whole pixels to keep the log text simple.
        QObject::connect(button, &wbButton::MouseDown, &host, [this](qint16 b, qint16 s, float x, float y) {
            log.push_back("MouseDown " + std::to_string(b) + " " + std::to_string(s) + " " +
                          std::to_string(int(x)) + "," + std::to_string(int(y)));
        });
        // Leaves the position out, so that rows releasing at different points can expect the same
        // text.
        QObject::connect(button, &wbButton::MouseUp, &host, [this](qint16 b, qint16 s, float, float) {
            log.push_back("MouseUp " + std::to_string(b) + " " + std::to_string(s));
        });
        // The code comes by reference, so a handler can change it; this one just records it.
        QObject::connect(button, &wbButton::KeyDown, &host,
                         [this](qint16& code, qint16) { log.push_back("KeyDown " + std::to_string(code)); });
        QObject::connect(button, &wbButton::KeyPress, &host,
                         [this](qint16& ascii) { log.push_back("KeyPress " + std::to_string(ascii)); });
        QObject::connect(button, &wbButton::KeyUp, &host,
                         [this](qint16& code, qint16) { log.push_back("KeyUp " + std::to_string(code)); });
    }

    // Renders the button anew on each call, so no repaint has to be waited for. Coordinates are
    // those of the button, with the border at (0, 0) and the face from (1, 1).
    QRgb pixel(int x, int y) const { return button->grab().toImage().pixel(x, y); }
    // Converts a colour written the way the button's setters take it.
    static QRgb rgb(quint32 ref) { return colorFromRef(ref).rgb(); }
    int clicks() const { return int(std::count(log.begin(), log.end(), "Click")); }

    // A pointer move as the desktop reports it, with the Pointer service at the same place.
    void movePointer(const QPoint& local)
    {
        // Set before the event is sent, because the button asks the service while it handles the
        // move; if that fails, no hover starts.
        ts.pointer.set(button->mapToGlobal(local));
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(button->mapToGlobal(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent returns after the button has handled the event, so its state can be checked at
        // once.
        QApplication::sendEvent(button, &move);
    }

    // What the desktop sends for a double click: press, release, double-click press, release.
    void doubleClick()
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Stands for the second press alone, which is why a release has to follow.
        QTest::mouseDClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    // Goes straight to the fixture's button, whether or not it has the focus.
    void sendKey(QEvent::Type type, bool autoRepeat = false)
    {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QApplication::sendEvent(button, &key);
    }

    // Declared before the host and so destroyed after it, which keeps the services alive while the
    // host deletes its button.
    testsupport::TestServices ts;
    QWidget host;
    wbButton* button = nullptr;
    std::vector<std::string> log;
};

// ---- press, release and click ----

struct ReleaseRow
{
    const char* name;
    Qt::MouseButton button;
    bool allowRightClick;
    // With dx at -1000, dy is ignored. With the 75 by 21 button, (-76, -10) gives the point (-1,
    // 11), one pixel left of the face.
    int dx, dy; // release point relative to (width, height); -1000 means the centre
    // Whether the face takes the pressed colour; the right button does so just when
    // allowRightClick is set.
    bool pressedLook;
    bool clicks;
};

class WbButtonRelease : public WbButtonTest, public ::testing::WithParamInterface<ReleaseRow>
{};

// The far edges count as inside: a release at (75, 21) clicks although the last pixel is (74, 20),
// while x = 76 does not. The press is always inside, so the release point and the mouse button
// decide.
TEST_P(WbButtonRelease, ClicksOnlyForTheRightButtonInsideTheFace)
{
    const ReleaseRow& row = GetParam();
    button->setAllowRightClick(row.allowRightClick);
    const int w = button->width(), h = button->height();
    const QPoint release = row.dx == -1000 ? QPoint(w / 2, h / 2) : QPoint(w + row.dx, h + row.dy);

    QTest::mousePress(button, row.button, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pixel(1, 1), row.pressedLook ? rgb(0xFFE0E0) : rgb(0xFFC0C0));
    QTest::mouseRelease(button, row.button, Qt::NoModifier, release);
    EXPECT_EQ(pixel(1, 1), rgb(0xFFC0C0)) << "the face is restored on release";

    const int code = row.button == Qt::LeftButton ? 1 : row.button == Qt::RightButton ? 2 : 4;
    // A press and its release are reported even when no click follows, and Click comes after
    // MouseUp.
    std::vector<std::string> expected{"MouseDown " + std::to_string(code) + " 0 5,5",
                                      "MouseUp " + std::to_string(code) + " 0"};
    if (row.clicks)
        expected.push_back("Click");
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WbButtonRelease,
    ::testing::Values(ReleaseRow{"LeftInside", Qt::LeftButton, false, -1000, 0, true, true},
                      ReleaseRow{"LeftOnFarEdges", Qt::LeftButton, false, 0, 0, true, true},
                      ReleaseRow{"LeftOnePixelRightOfFace", Qt::LeftButton, false, 1, 0, true, false},
                      ReleaseRow{"LeftOnePixelBelowFace", Qt::LeftButton, false, 0, 1, true, false},
                      ReleaseRow{"LeftLeftOfFace", Qt::LeftButton, false, -76, -10, true, false},
                      ReleaseRow{"RightWithoutAllowRightClick", Qt::RightButton, false, -1000, 0, false,
                                 false},
                      ReleaseRow{"RightWithAllowRightClick", Qt::RightButton, true, -1000, 0, true, true},
                      ReleaseRow{"RightWithAllowRightClickOutside", Qt::RightButton, true, 1, 0, true, false},
                      ReleaseRow{"Middle", Qt::MiddleButton, true, -1000, 0, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Shift and Control together are reported as 3, on the press and on the release.
TEST_F(WbButtonTest, PressReportsButtonShiftAndPoint)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(7, 3));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(7, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 1 3 7,3", "MouseUp 1 3", "Click"}));
}

// Both releases click in either mode; AcceptsDBLClick adds a DblClick and takes no Click away.
TEST_F(WbButtonTest, DoubleClickGivesTwoClicksUnlessAcceptsDblClick)
{
    doubleClick();
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "DblClick"), 0);

    log.clear();
    button->AcceptsDBLClick = true;
    doubleClick();
    EXPECT_EQ(clicks(), 2) << "the platform's clicks of both releases";
    EXPECT_EQ(std::count(log.begin(), log.end(), "DblClick"), 1);
}

TEST_F(WbButtonTest, DisabledButtonTakesNoMouseOrKeys)
{
    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    sendKey(QEvent::KeyPress);
    sendKey(QEvent::KeyRelease);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pixel(1, 1), rgb(0xFFC0C0)) << "the look does not change";

    // Shows that the empty log came from the disabled state and not from a lost connection.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks(), 1);
}

// Once a handler has run, the button may no longer exist, so its event code must not touch its
// members after raising such a signal. The cases cover a mouse release, a mouse press, a key press
// and a click passed on by the inner standard button.
TEST_F(WbButtonTest, HandlersMayDestroyTheButton)
{
    // A window that closes from a button's handler destroys the button inside its own event.
    auto destroyOn = [this](auto signal) {
        auto* doomed = new wbButton(&host);
        doomed->setGeometry(10, 40, 75, 21);
        // The host is already visible, and a child added to a visible parent stays hidden until it
        // is shown.
        doomed->show();
        // The slot takes no arguments, which Qt allows for signals that have some, so one helper
        // serves Click and MouseDown alike.
        QObject::connect(doomed, signal, &host, [doomed] { delete doomed; });
        // QPointer turns null when the object is destroyed, so the test can ask without touching
        // freed memory.
        return QPointer<wbButton>(doomed);
    };
    QPointer<wbButton> b = destroyOn(&wbButton::Click);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b.isNull());

    b = destroyOn(&wbButton::MouseDown);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b.isNull());
    // The pressed button is gone, so its release goes to the host at the same spot: 10 + 5 and 40
    // + 5.
    QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, QPoint(15, 45));

    b = destroyOn(&wbButton::Click);
    // Built by hand because sendKey targets the fixture's button. The press alone is enough, since
    // Space clicks on the press and not on the release.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(b, &space);
    EXPECT_TRUE(b.isNull());

    b = destroyOn(&wbButton::Click);
    // Style 0 puts the click on a child of the doomed button, so parent and child are both
    // destroyed inside the child's own event.
    b->setStyle(0);
    QTest::mouseClick(b->findChild<QPushButton*>(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b.isNull());
}

// ---- keyboard ----

TEST_F(WbButtonTest, HeldSpaceClicksOncePerPressAndKeepsThePressedFace)
{
    sendKey(QEvent::KeyPress);
    EXPECT_EQ(pixel(1, 1), rgb(0xFFE0E0));
    // Auto-repeat, with the release-press pairs some desktops send.
    for (int i = 0; i < 2; ++i) {
        // An auto-repeat release must not restore the face, or a held key would make the button
        // flicker.
        sendKey(QEvent::KeyRelease, true);
        sendKey(QEvent::KeyPress, true);
        EXPECT_EQ(pixel(1, 1), rgb(0xFFE0E0));
    }
    sendKey(QEvent::KeyRelease);
    EXPECT_EQ(pixel(1, 1), rgb(0xFFC0C0));
    // One click from the first press and one from each of the two repeated presses.
    EXPECT_EQ(clicks(), 3);
    EXPECT_EQ(log.front(), "KeyDown 32");
    EXPECT_EQ(log[1], "KeyPress 32");
    EXPECT_EQ(log[2], "Click");
    EXPECT_EQ(log.back(), "KeyUp 32");
}

TEST_F(WbButtonTest, KeyPressHandlerThatClearsTheCharacterStopsTheClick)
{
    // Slots run in the order they were connected, so the log still gets 32 before this one sets
    // the character to 0. The button decides on the click after both have run.
    QObject::connect(button, &wbButton::KeyPress, &host, [](qint16& ascii) { ascii = 0; });
    sendKey(QEvent::KeyPress);
    sendKey(QEvent::KeyRelease);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(WbButtonTest, LosingFocusWhileSpaceIsHeldRestoresTheFace)
{
    sendKey(QEvent::KeyPress);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(button, &out);
    EXPECT_EQ(pixel(1, 1), rgb(0xFFC0C0));
    // The release after the focus left does nothing more to the face.
    button->setBackColor(0x00FF00);
    // Had the release put the remembered face colour back, it would overwrite the new green, so
    // the colour change makes a second restore visible.
    sendKey(QEvent::KeyRelease);
    EXPECT_EQ(pixel(1, 1), rgb(0x00FF00));
}

// KeyDown and KeyUp carry the key code, 65 for A, while KeyPress carries the character, 97 for a
// lower-case a. Return gives 13 for both.
TEST_F(WbButtonTest, OtherKeysRaiseEventsButDoNotClick)
{
    QTest::keyClick(button, Qt::Key_A);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"KeyDown 65", "KeyPress 97", "KeyUp 65", "KeyDown 13",
                                             "KeyPress 13", "KeyUp 13"}));
}

// ---- hover ----

TEST_F(WbButtonTest, HoverColoursLastUntilThePollFindsThePointerOutsideTheRectangle)
{
    button->HMouseover = true;
    button->setHBorderColor(0xFF8080);
    button->setHForeColor(0x0000FF);
    movePointer(QPoint(5, 5));
    // The poll checks below mean nothing unless a hover has started, so the test stops here if
    // none has.
    ASSERT_TRUE(button->isHovering());
    EXPECT_TRUE(button->hoverTimer().isEnabled());
    EXPECT_EQ(pixel(0, 0), rgb(0xFF8080));
    EXPECT_EQ(button->captionColor(), 0x0000FFu);

    const QPoint origin = button->mapToGlobal(QPoint(0, 0));
    // The far edges still count as over the button.
    ts.pointer.set(origin + QPoint(75, 21));
    // Runs one poll at once instead of waiting for the interval.
    button->hoverTimer().fire();
    EXPECT_TRUE(button->isHovering());

    // A pointer that cannot be read leaves the hover as it is.
    ts.pointer.fail();
    button->hoverTimer().fire();
    EXPECT_TRUE(button->isHovering());

    // One pixel past the right edge, 75, which still counted above. The pointer is readable again
    // after the failure.
    ts.pointer.set(origin + QPoint(76, 21));
    button->hoverTimer().fire();
    EXPECT_FALSE(button->isHovering());
    EXPECT_FALSE(button->hoverTimer().isEnabled());
    // The end of the hover brings back the normal border and caption colours and not just the
    // flag.
    EXPECT_EQ(pixel(0, 0), rgb(0x000000));
    EXPECT_EQ(button->captionColor(), 0x80000012u);
}

// With a service that reports movement itself, the timer stays enabled without running, and the
// pointer's own events take over the check against the rectangle.
TEST_F(WbButtonTest, AFollowedPointerRestsWithoutPollingAndItsNextEventEndsTheHover)
{
    button->HMouseover = true;
    ts.pointer.follow();
    movePointer(QPoint(5, 5));
    ASSERT_TRUE(button->isHovering());
    EXPECT_TRUE(button->hoverTimer().isEnabled());
    EXPECT_FALSE(button->hoverTimer().isRunning()) << "a resting pointer wakes nothing";

    ts.pointer.move(button->mapToGlobal(QPoint(75, 21)));
    // Delivers what the move has posted; without this the checks would see the state from before
    // it.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(button->isHovering());

    ts.pointer.move(button->mapToGlobal(QPoint(76, 5)));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(button->isHovering());
    EXPECT_FALSE(button->hoverTimer().isEnabled());
    EXPECT_EQ(pixel(0, 0), rgb(0x000000));
}

TEST_F(WbButtonTest, MovedButtonKeepsTheRectangleTakenWhenHoveringStarted)
{
    button->HMouseover = true;
    movePointer(QPoint(5, 5));
    const QPoint oldOrigin = button->mapToGlobal(QPoint(0, 0));
    // Moves the button from x = 10 to 110 in the host, clear of the old rectangle, which ends at
    // 85. The two points tested therefore lie in one rectangle each.
    button->move(button->x() + 100, button->y());
    ts.pointer.set(oldOrigin + QPoint(10, 10));
    button->hoverTimer().fire();
    EXPECT_TRUE(button->isHovering()) << "still inside the old rectangle";
    ts.pointer.set(button->mapToGlobal(QPoint(5, 5)));
    button->hoverTimer().fire();
    EXPECT_FALSE(button->isHovering()) << "over the moved button, but outside the old rectangle";
}

TEST_F(WbButtonTest, NoHoverWithoutHMouseoverOrInStyle0OrWhenThePointerIsUnreadable)
{
    movePointer(QPoint(5, 5));
    EXPECT_FALSE(button->isHovering());

    button->HMouseover = true;
    ts.pointer.fail();
    // movePointer would set the pointer and undo the failure, so the event is built here; (15, 15)
    // is the button's (5, 5) plus its place in the host.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(15, 15), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    EXPECT_FALSE(button->isHovering());

    button->setStyle(0);
    // The pointer is readable again and HMouseover is still on, which leaves Style 0 as the reason
    // for no hover.
    movePointer(QPoint(5, 5));
    EXPECT_FALSE(button->isHovering());
}

// ---- drawing ----

TEST_F(WbButtonTest, DefaultFaceBorderAndCaption)
{
    const QImage img = button->grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), rgb(0x000000)) << "a button with no border colour has a black border";
    EXPECT_EQ(img.pixel(74, 20), rgb(0x000000));
    EXPECT_EQ(img.pixel(1, 1), rgb(0xFFC0C0));
    EXPECT_EQ(button->Caption(), QStringLiteral("Button 1"));

    // The caption is 13 pixels high from round(21 / 2 - 6) = 4 (halves to even), in the
    // system button-text colour.
    const QColor text = colorFromRef(0x80000012);
    // Sums the channel differences. Smoothed text may have no pixel of the exact colour, so the
    // test looks for the closest one.
    auto distance = [&](QRgb p) {
        return std::abs(qRed(p) - text.red()) + std::abs(qGreen(p) - text.green()) +
               std::abs(qBlue(p) - text.blue());
    };
    // Starts above the largest possible distance, 3 * 255 = 765. The loops leave out the border,
    // whose black could be mistaken for text.
    int best = 1000, bestY = -1;
    for (int y = 1; y < 20; ++y) {
        for (int x = 1; x < 74; ++x) {
            if (distance(img.pixel(x, y)) < best) {
                best = distance(img.pixel(x, y));
                bestY = y;
            }
        }
    }
    EXPECT_LT(best, 120);
    EXPECT_GE(bestY, 4);
    EXPECT_LT(bestY, 17);
    for (int x = 1; x < 74; ++x)
        ASSERT_EQ(img.pixel(x, 3), rgb(0xFFC0C0)) << "nothing above the caption at x " << x;
}

// The look also turns hovering on: no test code sets HMouseover here, yet the move starts a hover
// with its own border and caption colours.
TEST_F(WbButtonTest, DialogLook)
{
    button->applyDialogLook();
    EXPECT_EQ(pixel(0, 0), rgb(0xC0C0C0));
    EXPECT_EQ(pixel(1, 1), rgb(0xFFFAFA));
    EXPECT_EQ(button->captionColor(), 0x800000u);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pixel(1, 1), rgb(0xFFD0D0));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    movePointer(QPoint(5, 5));
    EXPECT_TRUE(button->isHovering());
    EXPECT_EQ(pixel(0, 0), rgb(0xFF8080));
    EXPECT_EQ(button->captionColor(), 0x000000u);
}

TEST_F(WbButtonTest, TransparentFaceShowsWhatIsBehind)
{
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(0, 200, 0));
    host.setPalette(pal);
    button->setBackStyle(0);
    // Grabs the host, because the colour behind the button belongs to it. The button sits at (10,
    // 10), so (11, 11) is the first pixel of its face.
    const QImage img = host.grab().toImage();
    EXPECT_EQ(img.pixel(11, 11), QColor(0, 200, 0).rgb());
    EXPECT_EQ(img.pixel(10, 10), rgb(0x000000)) << "the border is still drawn";
}

TEST_F(WbButtonTest, DrawShapeAddsBlackOutlines)
{
    button->resize(16, 15);
    button->setBackColor(0xFFFFFF);
    button->setCaption(QString());
    // The arguments are top, left, width and height: x runs from 5 to 10 and y from 10 to 11. An
    // outline two pixels high has no inside, so it looks like a solid bar.
    button->DRAWShape(10, 5, 6, 2);
    QImage img = button->grab().toImage();
    for (int y = 1; y < 14; ++y) {
        for (int x = 1; x < 15; ++x) {
            const bool bar = x >= 5 && x <= 10 && y >= 10 && y <= 11;
            ASSERT_EQ(img.pixel(x, y), rgb(bar ? 0x000000 : 0xFFFFFF)) << x << "," << y;
        }
    }
    // Three pixels high, this one does have an inside, at (3, 3). Both shapes must show, so shapes
    // add up rather than replace each other.
    button->DRAWShape(2, 2, 4, 3);
    img = button->grab().toImage();
    EXPECT_EQ(img.pixel(2, 2), rgb(0x000000));
    EXPECT_EQ(img.pixel(5, 4), rgb(0x000000));
    EXPECT_EQ(img.pixel(3, 3), rgb(0xFFFFFF)) << "an outline, not filled";
    EXPECT_EQ(img.pixel(5, 10), rgb(0x000000)) << "the first shape stays";
}

// From x = 2 to 8 the line colours 2 to 7, one pixel thick.
TEST_F(WbButtonTest, DrawLineLeavesOutTheEndPixel)
{
    button->setBackColor(0xFFFFFF);
    button->setCaption(QString());
    button->DRAWLine(2, 3, 8, 3);
    const QImage img = button->grab().toImage();
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(img.pixel(x, 3), rgb(0x000000)) << x;
    EXPECT_EQ(img.pixel(8, 3), rgb(0xFFFFFF));
    EXPECT_EQ(img.pixel(2, 4), rgb(0xFFFFFF));
}

TEST_F(WbButtonTest, PicturePlacement)
{
    button->resize(16, 15);
    button->setCaption(QString());
    QPixmap red(4, 4);
    red.fill(Qt::red);
    button->setPicture(red);
    button->setImageTOP(3);
    button->setImageLEFT(2);
    EXPECT_EQ(pixel(2, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(pixel(1, 3), rgb(0xFFC0C0));

    // Centred: top 15 / 2 - 2 = 5.5, drawn at 6 (halves to even); left 16 / 2 - 2 = 6.
    button->setCenterImage(true);
    EXPECT_EQ(pixel(6, 6), QColor(Qt::red).rgb());
    EXPECT_EQ(pixel(9, 9), QColor(Qt::red).rgb());
    EXPECT_EQ(pixel(5, 6), rgb(0xFFC0C0));
    EXPECT_EQ(pixel(6, 5), rgb(0xFFC0C0));
}

TEST_F(WbButtonTest, Style0ShowsTheStandardButtonAndPassesItsEventsOn)
{
    // The standard button exists from the start and is merely hidden, so changing the style shows
    // or hides it.
    auto* standard = button->findChild<QPushButton*>();
    ASSERT_NE(standard, nullptr);
    EXPECT_FALSE(standard->isVisible());
    button->setStyle(2);
    EXPECT_EQ(button->Style(), 1) << "other values are ignored";
    EXPECT_FALSE(standard->isVisible());

    button->setCaption(QStringLiteral("OK"));
    button->setStyle(0);
    // Setting the same style again must leave everything as it is.
    button->setStyle(0);
    EXPECT_EQ(button->Style(), 0);
    EXPECT_TRUE(standard->isVisible());
    EXPECT_EQ(standard->geometry(), button->rect());
    EXPECT_EQ(standard->text(), QStringLiteral("OK"));

    QTest::mouseClick(standard, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The log matches that of the button's own face, with a single Click, so a listener need not
    // know which style is in use.
    EXPECT_EQ(log, (std::vector<std::string>{"MouseDown 1 0 5,5", "MouseUp 1 0", "Click"}));

    button->setStyle(1);
    EXPECT_FALSE(standard->isVisible());
}

} // namespace
