/*
 * Exercises a time picker that exists once per process and is bound to a text box. Opening reads
 * the box; a button step or an edit of the hour or minute writes the new time back to it, while
 * text set in the box moves the picker without an echo. The dial is drawn once into a cache in
 * Module1, and an opening composes the hands over a copy of it. The fixture therefore builds the
 * cache before a test and resets both picker and cache after it. Held buttons are tested by firing
 * their timer by hand, without waiting.
 */
#include "widgets/frmClock.h"
#include "TestServices.h"
#include "widgets/Module1_ClockFace.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Centres of the controls in the window's own pixels.
const QPoint kHourUp(50, 118);
const QPoint kHourDown(50, 130);
const QPoint kMinuteUp(86, 118);
const QPoint kMinuteDown(86, 130);
const QPoint kHourBox(32, 124);
const QPoint kMinuteBox(68, 124);

class ClockPickerTest : public ::testing::Test
{
protected:
    // Runs before the body of a test, so the cached face is ready for the first opening. The box
    // is a child of `host`, which deletes it.
    void SetUp() override
    {
        Module1::Create_ClockFace_Cache();
        host.resize(300, 200);
        box = new QLineEdit(&host);
        host.show();
    }
    void TearDown() override
    {
        // The picker and the cache are shared by the whole process; without this a test would
        // start with the state of the one before. `host` and `box` still exist at this point, so
        // the picker is dropped before the widgets it refers to.
        frmClock::resetInstance();
        Module1::resetClockFaceCache();
    }

    frmClock& clock() { return frmClock::instance(); }

    // What the reminder editor does to open the picker on its box.
    void open(const QString& boxText)
    {
        // The text goes in before the box is bound and the window shown, because the picker takes
        // its starting time from the box.
        box->setText(boxText);
        clock().setwTextBox(box);
        clock().LoadedTextBox = QStringLiteral("Text5");
        clock().Show(&host, QPoint(120, 80));
    }

    // Finds the control by its place in the window, so the presses below also depend on the
    // layout. Null where no control lies at the point.
    QWidget* controlAt(const QPoint& p) { return clock().window()->childAt(p); }

    void press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* w = controlAt(p);
        ASSERT_NE(w, nullptr);
        // The event needs the point in the control's own coordinates, while the constants above
        // are in the window's.
        QTest::mousePress(w, button, Qt::NoModifier, w->mapFrom(clock().window(), p));
    }
    void release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* w = controlAt(p);
        ASSERT_NE(w, nullptr);
        QTest::mouseRelease(w, button, Qt::NoModifier, w->mapFrom(clock().window(), p));
    }
    void click(const QPoint& p)
    {
        press(p);
        release(p);
    }

    // Lets the held button's timer tick as it would over `ms` milliseconds.
    int holdFor(int ms)
    {
        int elapsed = 0, ticks = 0;
        platform::Timer& t = clock().AutoAddTimer();
        // The interval is read again for each round because a tick shortens it. For 1000 ms the
        // ticks fall at 500, 700 and 890; the next would need 180 more and end at 1070, so the
        // count is 3.
        while (t.isRunning() && elapsed + t.interval() <= ms) {
            elapsed += t.interval();
            t.fire();
            ++ticks;
        }
        return ticks;
    }

    // Built from the picker's own two boxes, so it can differ from the text of the bound box.
    QString shownTime() { return clock().Text1()->text() + QLatin1Char(':') + clock().Text2()->text(); }

    testsupport::TestServices ts;
    QWidget host;
    QLineEdit* box = nullptr;
};

TEST_F(ClockPickerTest, TheFaceIsCachedOnceAndEveryOpeningReadsTheCache)
{
    ASSERT_TRUE(Module1::ClockFaceDC.IsCreated());
    EXPECT_EQ(Module1::ClockFaceDC.hdc()->size(), QSize(frmClock::kFaceWidth, frmClock::kFaceHeight));
    // Images of different formats compare unequal even with the same pixels, hence the conversion
    // to the cache's format.
    EXPECT_EQ(*Module1::ClockFaceDC.hdc(), clock().ClockPIC().convertToFormat(QImage::Format_RGB32));
    // Building the cache leaves the picker unloaded.
    EXPECT_FALSE(clock().isLoaded());

    // A mark put into the cache shows in every opening: the face is not made again.
    Module1::ClockFaceDC.DrawPoint(3, 3, 0x00FF00);
    // The second round shows that Close leaves the cache and its mark in place.
    for (int opening = 0; opening < 2; ++opening) {
        open(QStringLiteral("08:30"));
        ASSERT_NE(clock().composedImage(), nullptr);
        EXPECT_EQ(clock().composedImage()->pixel(3, 3), qRgb(0, 255, 0)) << opening;
        EXPECT_EQ(clock().window()->grab().toImage().pixel(3, 3), qRgb(0, 255, 0)) << opening;
        clock().Close();
        EXPECT_TRUE(Module1::ClockFaceDC.IsCreated());
    }
}

TEST_F(ClockPickerTest, TheDialIsCentredWhereTheHandsTurn)
{
    // The hands turn about (56, 54), so the dial in the picture must have its centre there too.
    // qGray runs from 0 for black to 255 for white: the dial must be above 200 and the knob below
    // 120.
    const QImage& face = clock().ClockPIC();
    const QRgb ground = face.pixel(0, 0);
    EXPECT_EQ(face.pixel(115, 0), ground);
    // 47 pixels out from (56, 54) in the four directions the dial is still light...
    for (const QPoint p : {QPoint(56, 7), QPoint(56, 100), QPoint(9, 54), QPoint(102, 54)})
        EXPECT_GT(qGray(face.pixel(p)), 200) << p.x() << "," << p.y();
    // ...and the knob sits on the centre.
    EXPECT_LT(qGray(face.pixel(56, 54)), 120);
    EXPECT_LT(qGray(face.pixel(55, 53)), 120);
}

// The angle is in degrees clockwise from twelve, `b` is half the width of the hand's base and `L`
// its length. A and B lie on either side of the centre (56, 54) and T is the tip. At 60 degrees
// with length 38 the tip is 56 + 32.9 and 54 - 19, which gives (89, 35). The function is static,
// so no fixture is needed.
TEST(ClockHands, CornersByTheHandGeometry)
{
    const struct
    {
        const char* name;
        double angle, b, L;
        QPoint A, B, T;
    } rows[] = {
        {"minute_at_00_00", 0, 7, 38, {49, 54}, {63, 54}, {56, 16}},
        {"hour_at_00_00", 0, 6, 25, {50, 54}, {62, 54}, {56, 29}},
        {"hour_at_03_00", 90, 6, 25, {56, 48}, {56, 60}, {81, 54}},
        // Half-pixel cases that come out as they do because pi is taken as 3.1415.
        {"minute_at_00_10", 60, 7, 38, {53, 48}, {60, 60}, {89, 35}},
        {"minute_at_00_05", 30, 7, 38, {50, 51}, {62, 57}, {75, 21}},
    };
    for (const auto& r : rows) {
        const frmClock::HandPoints h = frmClock::handCorners(r.angle, r.b, r.L);
        EXPECT_EQ(h.A, r.A) << r.name;
        EXPECT_EQ(h.B, r.B) << r.name;
        EXPECT_EQ(h.T, r.T) << r.name;
    }
}

TEST_F(ClockPickerTest, TheHandsAreDrawnOverTheFace)
{
    open(QStringLiteral("00:00"));
    const QImage& img = *clock().composedImage();
    // Just inside the minute hand's tip: the hand's colour at full strength.
    EXPECT_EQ(img.pixel(56, 17), qRgb(210, 63, 63));
    // Away from the hands the face shows as cached.
    EXPECT_EQ(img.pixel(20, 90), Module1::ClockFaceDC.hdc()->pixel(20, 90));
    EXPECT_EQ(img.pixel(100, 20), Module1::ClockFaceDC.hdc()->pixel(100, 20));
}

TEST_F(ClockPickerTest, WindowAndControlsStandWhereTheyBelong)
{
    open(QStringLiteral("10:59"));
    QWidget* w = clock().window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tolvane Clock"));
    EXPECT_EQ(w->size(), QSize(frmClock::kWidth, frmClock::kHeight));
    EXPECT_EQ(w->parentWidget(), &host);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), QPoint(120, 80));

    // The button index is 0 and 1 for hour up and down, 2 and 3 for minute up and down; the
    // timer's tag uses the same numbers.
    EXPECT_EQ(controlAt(kHourUp), clock().wbButton1(0));
    EXPECT_EQ(controlAt(kHourDown), clock().wbButton1(1));
    EXPECT_EQ(controlAt(kMinuteUp), clock().wbButton1(2));
    EXPECT_EQ(controlAt(kMinuteDown), clock().wbButton1(3));
    EXPECT_EQ(controlAt(kHourBox), clock().Text1());
    EXPECT_EQ(controlAt(kMinuteBox), clock().Text2());
    // The picker reads the box it is opened on.
    EXPECT_EQ(shownTime(), QStringLiteral("10:59"));
    // The time is held as minutes since midnight: 10 * 60 + 59 = 659.
    EXPECT_EQ(clock().currentTime(), 659);
}

struct StepCase
{
    const char* name;
    const char* start;
    QPoint button;
    const char* result;
};

// An hour step wraps at midnight and leaves the minutes alone, while a minute step carries into
// the hour: 23:59 goes up to 00:00.
TEST_F(ClockPickerTest, ButtonsStepTheTimeAndHandItBack)
{
    const StepCase cases[] = {
        {"hour_up", "10:30", kHourUp, "11:30"},
        {"hour_down", "10:30", kHourDown, "09:30"},
        {"hour_up_wraps", "23:40", kHourUp, "00:40"},
        {"hour_down_wraps", "00:15", kHourDown, "23:15"},
        {"minute_up", "10:30", kMinuteUp, "10:31"},
        {"minute_up_carries", "10:59", kMinuteUp, "11:00"},
        {"minute_down_carries", "11:00", kMinuteDown, "10:59"},
        {"minute_up_carries_past_midnight", "23:59", kMinuteUp, "00:00"},
        {"minute_down_carries_past_midnight", "00:00", kMinuteDown, "23:59"},
    };
    for (const StepCase& c : cases) {
        open(QString::fromLatin1(c.start));
        // Created after the opening, so it records what the click sends and nothing from the
        // binding.
        QSignalSpy chosen(&clock(), &frmClock::timeChosen);
        click(c.button);
        const QString expected = QString::fromLatin1(c.result);
        EXPECT_EQ(box->text(), expected) << c.name;
        EXPECT_EQ(shownTime(), expected) << c.name;
        EXPECT_EQ(clock().currentTime(), expected.left(2).toInt() * 60 + expected.mid(3).toInt()) << c.name;
        ASSERT_FALSE(chosen.isEmpty()) << c.name;
        EXPECT_EQ(chosen.last().at(0).toString(), expected) << c.name;
        // A carry hands back the finished time only, never the minute without its hour.
        for (const QList<QVariant>& args : chosen)
            EXPECT_EQ(args.at(0).toString(), expected) << c.name;
        clock().Close();
    }
}

TEST_F(ClockPickerTest, TypingInTheBoundBoxMovesThePickerWithoutWritingBack)
{
    open(QStringLiteral("10:00"));
    QSignalSpy chosen(&clock(), &frmClock::timeChosen);
    // The picker shows the time with two digits as 07:05, yet the box keeps the text as typed.
    // Writing back here would change the text under the user's hands.
    box->setText(QStringLiteral("7:05"));
    EXPECT_EQ(shownTime(), QStringLiteral("07:05"));
    EXPECT_EQ(clock().currentTime(), 425);
    EXPECT_EQ(box->text(), QStringLiteral("7:05"));
    // Text that is no valid time leaves the last good one standing, which matters while someone is
    // halfway through typing.
    for (const char* bad : {"25:00", "7.05", "", "7:60"}) {
        box->setText(QString::fromLatin1(bad));
        EXPECT_EQ(shownTime(), QStringLiteral("07:05")) << bad;
        EXPECT_EQ(clock().currentTime(), 425) << bad;
    }
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ClockPickerTest, ABoxThatIsNoTimeLeavesTheOpeningTime)
{
    open(QStringLiteral("later"));
    // The picker's own starting time when the box gives none; the box is not overwritten with it.
    EXPECT_EQ(shownTime(), QStringLiteral("00:20"));
    EXPECT_EQ(box->text(), QStringLiteral("later"));
}

// Typed values are held at the limits and do not wrap as the buttons do: 24 becomes 23, 75 becomes
// 59 and -3 becomes 00. The corrected time reaches the bound box at once.
TEST_F(ClockPickerTest, TheHourAndMinuteBoxesKeepToTheirRanges)
{
    open(QStringLiteral("10:30"));
    clock().Text1()->setText(QStringLiteral("24"));
    EXPECT_EQ(clock().Text1()->text(), QStringLiteral("23"));
    EXPECT_EQ(box->text(), QStringLiteral("23:30"));
    clock().Text2()->setText(QStringLiteral("75"));
    EXPECT_EQ(clock().Text2()->text(), QStringLiteral("59"));
    EXPECT_EQ(box->text(), QStringLiteral("23:59"));
    clock().Text1()->setText(QStringLiteral("-3"));
    EXPECT_EQ(clock().Text1()->text(), QStringLiteral("00"));
    EXPECT_EQ(box->text(), QStringLiteral("00:59"));
}

TEST_F(ClockPickerTest, AHeldButtonRepeatsFasterAndFaster)
{
    open(QStringLiteral("10:00"));
    press(kMinuteUp);
    platform::Timer& t = clock().AutoAddTimer();
    ASSERT_TRUE(t.isRunning());
    // The press only starts the timer. The first step comes after 500 ms, so a short click steps
    // once, on its release.
    EXPECT_EQ(t.interval(), 500);
    EXPECT_EQ(clock().autoAddTimerTag(), 2);
    EXPECT_EQ(box->text(), QStringLiteral("10:00"));

    std::vector<int> intervals;
    for (int tick = 0; tick < 18; ++tick) {
        t.fire();
        intervals.push_back(t.interval());
    }
    // The first tick sets 200 ms, and later ones take off 10 until the floor of 50 is reached at
    // the sixteenth tick, 200 - 15 * 10.
    const std::vector<int> expected = {200, 190, 180, 170, 160, 150, 140, 130, 120,
                                       110, 100, 90,  80,  70,  60,  50,  50,  50};
    EXPECT_EQ(intervals, expected);
    EXPECT_EQ(box->text(), QStringLiteral("10:18"));

    // The release stops the timer and adds its own step.
    release(kMinuteUp);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.interval(), 500);
    EXPECT_EQ(box->text(), QStringLiteral("10:19"));
}

TEST_F(ClockPickerTest, HoldingForASecondTicksAt500And700And890Milliseconds)
{
    open(QStringLiteral("10:58"));
    press(kMinuteUp);
    EXPECT_EQ(holdFor(1000), 3);
    release(kMinuteUp);
    // Three ticks and the release; the minutes carry into the hour on the way.
    EXPECT_EQ(box->text(), QStringLiteral("11:02"));
}

TEST_F(ClockPickerTest, ARightPressNeitherRepeatsNorSteps)
{
    open(QStringLiteral("10:00"));
    press(kHourUp, Qt::RightButton);
    EXPECT_FALSE(clock().AutoAddTimer().isRunning());
    release(kHourUp, Qt::RightButton);
    EXPECT_EQ(box->text(), QStringLiteral("10:00"));
    // Nor does it disturb a left hold started before.
    press(kHourUp);
    press(kHourDown, Qt::RightButton);
    EXPECT_FALSE(clock().AutoAddTimer().isRunning());
}

TEST_F(ClockPickerTest, ClosingLetsGoOfEverything)
{
    open(QStringLiteral("10:00"));
    press(kMinuteUp);
    // Closes while the button is held. Its release will not arrive, so Close has to stop the timer
    // itself.
    clock().Close();
    EXPECT_FALSE(clock().isLoaded());
    EXPECT_FALSE(clock().AutoAddTimer().isRunning());
    EXPECT_EQ(clock().LoadedTextBox, QString());
    EXPECT_EQ(clock().wTextBox(), nullptr);
    // -1 stands for no time, since 0 is midnight.
    EXPECT_EQ(clock().currentTime(), -1);
    // The box no longer drives the picker, and no window comes back by itself.
    box->setText(QStringLiteral("09:00"));
    EXPECT_FALSE(clock().isLoaded());
}

TEST_F(ClockPickerTest, UnloadingClearsTheBoxNameToo)
{
    // Openers that only unload (the editor closing) must not leave the name of the box behind,
    // or the next click into that box would find the picker "already open" for it.
    open(QStringLiteral("10:00"));
    clock().Unload();
    EXPECT_EQ(clock().LoadedTextBox, QString());
}

TEST_F(ClockPickerTest, AnOwnerClosingFirstUnloadsThePicker)
{
    // On the heap so that it can be deleted while the picker is open over it. The box belongs to
    // `host` and survives, which is why open() with its fixed owner is not used here.
    auto* owner = new QWidget;
    owner->show();
    box->setText(QStringLiteral("10:00"));
    clock().setwTextBox(box);
    clock().LoadedTextBox = QStringLiteral("Text5");
    clock().Show(owner, QPoint(0, 0));
    delete owner;
    EXPECT_FALSE(clock().isLoaded());
    EXPECT_EQ(clock().LoadedTextBox, QString());
    // The picker must be able to make a new window after the old one went with its owner.
    open(QStringLiteral("12:00"));
    EXPECT_EQ(shownTime(), QStringLiteral("12:00"));
}

TEST_F(ClockPickerTest, ABoundBoxThatGoesAwayLeavesAWorkingPicker)
{
    open(QStringLiteral("10:00"));
    QSignalSpy chosen(&clock(), &frmClock::timeChosen);
    delete box;
    // Cleared so that the fixture holds no dangling pointer; the deleted box has already left its
    // parent's list of children.
    box = nullptr;
    EXPECT_EQ(clock().wTextBox(), nullptr);
    // With no box to write to, the step still moves the time and sends timeChosen.
    click(kHourUp);
    EXPECT_EQ(shownTime(), QStringLiteral("11:00"));
    EXPECT_EQ(clock().currentTime(), 660);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("11:00"));
}

TEST_F(ClockPickerTest, AnOpenerMayCloseThePickerWhenHandedTheTime)
{
    open(QStringLiteral("10:59"));
    // Closes the picker from inside its own signal, while the button is still handling the
    // release. The box must end up with the new time even though Close lets go of it.
    QObject::connect(&clock(), &frmClock::timeChosen, &host, [this] { clock().Close(); });
    click(kMinuteUp);
    EXPECT_FALSE(clock().isLoaded());
    EXPECT_EQ(box->text(), QStringLiteral("11:00"));
    // The old window goes once the click has been handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ClockPickerTest, SetTimeAloneDoesNotWriteTheBoundBox)
{
    open(QStringLiteral("10:00"));
    // Moves the picker's own display, unlike a button step or an edit of its hour and minute
    // boxes, which also write to the bound box.
    clock().SetTime(17 * 60 + 45);
    EXPECT_EQ(shownTime(), QStringLiteral("17:45"));
    EXPECT_EQ(box->text(), QStringLiteral("10:00"));
}

} // namespace
