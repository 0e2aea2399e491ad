/*
 * Drives a MainForm through hiding and coming back, using the fixture's fake clock, pointer,
 * notification area, menus and dialogs, so no test waits for real time or needs a real desktop. A
 * hide starts from an idle check, a click on the close button or a direct AutoHide_HideProc call,
 * and ends in a narrow strip or behind a tray icon. Shrinks and fades advance only when a test
 * moves the clock and fires the timers, so checks made before runShrink or runFades see the state
 * in between. Settings, the line queue and the transparency object are global, so tests set what
 * they depend on before acting.
 */
#include "AutoHideFixture.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"

#include <QRect>

namespace {

// Position and size in pixels of the toolbar before a hide. A show has to restore exactly this
// rectangle, whatever shape the hide left behind.
const QRect kShown(200, 100, 333, 20);

// ---- The four strips ----------------------------------------------------------------------------

struct StripRow
{
    const char* name;
    // Written raw into the setting and compared with CurrentHideMode afterwards, so the numbers in
    // the table have to match the form's hide modes.
    qint32 mode;
    // The form's whole geometry once the shrink has ended, in screen pixels.
    QRect strip;
};

class StripTest : public AutoHideFixture, public ::testing::WithParamInterface<StripRow>
{};

TEST_P(StripTest, AutoHideShrinksToItsStripAndAClickThereBringsTheToolbarBack)
{
    // One pass covers the full cycle for a mode: idle, strip at once, finished shrink, ignored
    // events, and a left click that restores everything.
    const StripRow& row = GetParam();
    Settings::Global_Autohide_SelectedHideMode = row.mode;
    showForm();
    idleAndCheck();
    // The strip covers the toolbar at once; the toolbar shrinks behind it.
    EXPECT_TRUE(form->HidingNow);
    // Counts as shrunk from the first moment, although HidingNow says the form's size is still
    // changing. The two states overlap until runShrink finishes.
    EXPECT_TRUE(isShrunk());
    EXPECT_FALSE(form->Toolbar_Visible());
    runShrink();
    EXPECT_FALSE(form->IsHiding());
    EXPECT_EQ(form->geometry(), row.strip);
    EXPECT_EQ(form->Picture2->geometry().topLeft(), QPoint(0, 0));
    // Only the height has to fit exactly. The strip picture may stay wider than the form, which
    // clips it; being narrower would leave part of the toolbar uncovered.
    EXPECT_GE(form->Picture2->width(), form->width());
    EXPECT_EQ(form->Picture2->height(), form->height());
    EXPECT_EQ(form->Shape3.rect, QRect(0, 0, row.strip.width(), row.strip.height()));
    EXPECT_EQ(form->CurrentHideMode, row.mode);
    // The saved place is kept in twips, 15 to the pixel, so left 200 is 3000, top 100 is 1500 and
    // width 333 is 4995. The later show depends on these values, so they must hold the size from
    // before the shrink, not the strip's.
    EXPECT_EQ(form->SavedLeft(), 200 * 15);
    EXPECT_EQ(form->SavedTop(), 100 * 15);
    EXPECT_EQ(form->SavedWidth(), 333 * 15);

    // While shrunk the check does nothing.
    idleAndCheck();
    // A second hide from the shrunk state would save the strip as the place to return to, and the
    // old size would be lost.
    EXPECT_EQ(form->geometry(), row.strip);

    // A right click there does nothing; a left click brings the toolbar back.
    QTest::mouseClick(form->Picture2, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(form->geometry(), row.strip);
    clickStrip();
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_TRUE(form->Picture2->isHidden());
    // The button sits 19 pixels from the right edge, at x 314. Restoring the geometry alone is not
    // enough; the contents have to be laid out again too.
    EXPECT_EQ(form->wbButton1->x(), 333 - 19); // laid out for the old width again
    EXPECT_TRUE(form->AutoHideTimer.isEnabled());
}

// Up and Down keep the width and leave 8 pixels of height, Left and Right keep the height and
// leave 10 pixels of width. The strip stays at the edge it shrinks towards: Right starts at 200 +
// 333 - 10 = 523, Down at 100 + 20 - 8 = 112.
INSTANTIATE_TEST_SUITE_P(Modes, StripTest,
                         ::testing::Values(StripRow{"Up", 0, QRect(200, 100, 333, 8)},
                                           StripRow{"Left", 1, QRect(200, 100, 10, 20)},
                                           StripRow{"Right", 2, QRect(523, 100, 10, 20)},
                                           StripRow{"Down", 3, QRect(200, 112, 333, 8)}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoHideFixture, ShrinkStepsEvery30MsOnTheClockAndStopsAtItsTimeCap)
{
    // The height starts at 20 and loses one pixel a step, so each height below tells how many
    // steps have been taken.
    showForm();
    form->AutoHide_HideProc(MainForm::HideMode_Up, -1, -1, false);
    EXPECT_EQ(form->height(), 19); // the first step at once
    // A timer event alone is not a step. The form compares the clock with its last step, so early
    // or extra events leave the height as it is: 29 ms is too soon, 30 ms is enough.
    form->ShrinkStepTimer.fire();  // no time has passed: the step goes on
    EXPECT_EQ(form->height(), 19);
    services.clock.advanceMs(29);
    form->ShrinkStepTimer.fire();
    EXPECT_EQ(form->height(), 19);
    services.clock.advanceMs(1);
    form->ShrinkStepTimer.fire();
    EXPECT_EQ(form->height(), 18);
    EXPECT_EQ(form->Picture2->height(), 18);
    // Ten more steps reach 300 ms; the next event ends it and makes the strip exact.
    for (int i = 0; i < 9; ++i) {
        services.clock.advanceMs(30);
        form->ShrinkStepTimer.fire();
    }
    // Eleven steps so far, one at once and ten on the clock: 20 - 11 = 9. The shrink is still
    // running, one pixel short of the strip.
    EXPECT_EQ(form->height(), 9);
    EXPECT_TRUE(form->HidingNow);
    services.clock.advanceMs(30);
    form->ShrinkStepTimer.fire();
    EXPECT_FALSE(form->HidingNow);
    EXPECT_EQ(form->height(), 8);
    // The timer has to stop with the shrink, or it would keep firing for a toolbar that has
    // nothing left to do.
    EXPECT_FALSE(form->ShrinkStepTimer.isEnabled());
}

TEST_F(AutoHideFixture, Sideways20PixelsAStepUntilTheStripWouldBeTooNarrow)
{
    showForm();
    form->AutoHide_HideProc(MainForm::HideMode_Right, -1, -1, false);
    // Shrinking to the right moves the left edge and keeps the right one: 220 + 313 = 533, the
    // same as 200 + 333.
    EXPECT_EQ(form->geometry(), QRect(220, 100, 313, 20));
    services.clock.advanceMs(30);
    form->ShrinkStepTimer.fire();
    EXPECT_EQ(form->geometry(), QRect(240, 100, 293, 20));
    // From 293, fourteen steps of 20 leave 13. Another would go below zero, so the fifteenth event
    // sets the exact strip of 10 pixels instead.
    EXPECT_EQ(runShrink(), 15); // 14 more steps to 13 pixels, then the end at 10
    EXPECT_EQ(form->geometry(), QRect(523, 100, 10, 20));
}

TEST_F(AutoHideFixture, AShowDuringTheShrinkWinsAndAStripClickWaits)
{
    // Stops the shrink part of the way, two steps in, so that both a click and a show meet a
    // half-shrunk form.
    showForm();
    form->AutoHide_HideProc(MainForm::HideMode_Up, -1, -1, false);
    services.clock.advanceMs(30);
    form->ShrinkStepTimer.fire();
    // A click on the strip while it still shrinks is ignored.
    clickStrip();
    EXPECT_TRUE(form->HidingNow);
    // A toolbar line that starts brings the toolbar back at once, and the shrink is given up.
    form->AutoHide_ShowProc(false);
    EXPECT_FALSE(form->IsHiding());
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    // Events left over from the abandoned shrink must not go on with it, even when a full step's
    // time has passed on the clock.
    runShrink();
    services.clock.advanceMs(30);
    form->ShrinkStepTimer.fire();
    EXPECT_EQ(form->geometry(), kShown);
}

TEST_F(AutoHideFixture, ShowBeforeAnyHideLeavesTheToolbarAlone)
{
    // A line that starts while start-up has not shown the toolbar yet.
    form->AutoHide_ShowProc(false);
    // With no hide before it there is no saved place to go back to, so the show must neither make
    // the window visible nor move it.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->geometry(), kShown);
    showForm();
    form->AutoHide_ShowProc(false);
    EXPECT_EQ(form->geometry(), kShown);
}

// ---- The automatic edge -------------------------------------------------------------------------

struct EdgeRow
{
    const char* name;
    qint32 setting;
    // Passed to Get_Best_Auto_HideMode. When true, a fixed mode in the setting is passed over and
    // the edge is worked out from the position.
    bool force;
    int left;
    int top;
    // The mode expected back: 0 for up, 1 for left, 2 for right, 3 for down.
    qint32 expected;
};

class EdgeTest : public AutoHideFixture, public ::testing::WithParamInterface<EdgeRow>
{};

// The fake screen is 1024 by 768; the toolbar 333 by 20.
TEST_P(EdgeTest, BestModeFollowsThePlaceOnTheScreen)
{
    const EdgeRow& row = GetParam();
    Settings::Global_Autohide_SelectedHideMode = row.setting;
    // Only the position matters here; the toolbar is never shown, as the choice of edge is a pure
    // calculation.
    placeAt(row.left, row.top);
    EXPECT_EQ(form->Get_Best_Auto_HideMode(row.force), row.expected);
}

// The rows sit on both sides of each limit. Top 708 puts the bottom at 728, which is 40 above 768
// and still chooses down; 707 gives 41, and the sides decide. The middle of the screen is 512:
// left 345 has its centre at 511.5 and goes left, left 346 has it at 512.5 and goes right.
INSTANTIATE_TEST_SUITE_P(Places, EdgeTest,
                         ::testing::Values(EdgeRow{"SettingWins", 2, false, 10, 10, 2},
                                           EdgeRow{"ForcedIgnoresTheSetting", 2, true, 10, 10, 0},
                                           EdgeRow{"TopAt20", -1, false, 600, 20, 0},
                                           EdgeRow{"BottomAt40AboveTheScreenBottom", -1, false, 600, 708, 3},
                                           EdgeRow{"BottomAt41AboveItCentreRight", -1, false, 600, 707, 2},
                                           EdgeRow{"CentreLeft", -1, false, 10, 300, 1},
                                           EdgeRow{"CentreJustLeftOfTheMiddle", -1, false, 345, 300, 1},
                                           EdgeRow{"CentreJustRightOfTheMiddle", -1, false, 346, 300, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoHideFixture, AutomaticModeShrinksTowardsTheNearestEdge)
{
    Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Auto;
    // The bottom edge is at 728, just within the 40 pixels that count as near the bottom, so the
    // strip ends up at 708 + 20 - 8 = 720.
    placeAt(600, 708);
    showForm();
    idleAndCheck();
    runShrink();
    EXPECT_EQ(form->CurrentHideMode, MainForm::HideMode_Down);
    EXPECT_EQ(form->geometry(), QRect(600, 720, 333, 8));
}

// ---- The auto-hide check ------------------------------------------------------------------------

struct CheckRow
{
    const char* name;
    // Runs after the toolbar is shown and before the idle time passes. It gets the fixture, the
    // form and the services; nullptr makes an empty function, which the test skips.
    std::function<void(AutoHideFixture&, MainForm&, testsupport::TestServices&)> setUp;
    qint64 idleMs;
    bool hides;
};

class AutoHideCheckTest : public AutoHideFixture, public ::testing::WithParamInterface<CheckRow>
{
public:
    // Held by the fixture because the row's setUp returns before the check runs. A lock local to
    // the lambda would be released there and hold nothing back.
    MainForm::HideLock lock;
};

TEST_P(AutoHideCheckTest, HidesAfterTheIdleTimeUnlessSomethingHoldsItBack)
{
    const CheckRow& row = GetParam();
    Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Up;
    showForm();
    // The pointer passing over the toolbar is activity, so the row's idle time counts from here.
    form->MouseOver();
    if (row.setUp)
        row.setUp(*this, *form, services);
    idleAndCheck(row.idleMs);
    // Run for the rows that stay up as well: there it has nothing to shrink, and a hide started by
    // mistake would still show up below.
    runShrink();
    EXPECT_EQ(isShrunk(), row.hides);
    EXPECT_TRUE(services.dialogs.calls().isEmpty()); // auto-hide never shows a box
}

// Each row after the first two changes one condition. The idle limit is 10000 ms, reached at
// exactly that value. The pointer counts as over the toolbar up to and including x = 200 + 333 =
// 533 and y = 100 + 20 = 120, so 534 is outside. A pointer that cannot be read does not hold the
// hide back.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AutoHideCheckTest,
    ::testing::Values(
        CheckRow{"AllClear", nullptr, 10000, true}, CheckRow{"IdleTimeNotReached", nullptr, 9999, false},
        CheckRow{"AutoHideOff", [](auto&, auto&, auto&) { Settings::Global_Autohide_Enabled = false; }, 10000,
                 false},
        CheckRow{"PointerOnTheFarBorderPixel", [](auto&, auto&, auto& s) { s.pointer.set(533, 120); }, 10000,
                 false},
        CheckRow{"PointerJustOutside", [](auto&, auto&, auto& s) { s.pointer.set(534, 120); }, 10000, true},
        CheckRow{"PointerUnknown", [](auto&, auto&, auto& s) { s.pointer.fail(); }, 10000, true},
        CheckRow{"ALineIsShowing", [](auto&, auto&, auto&) { MessageWinRoutines::TickerQueue[0].InUse = -1; },
                 10000, false},
        CheckRow{"AWizardHoldsALock",
                 [](auto& f, auto& m, auto&) {
                     // The rows' functions take the base fixture, so the cast is needed to reach
                     // the lock. It holds because this table is used only with AutoHideCheckTest.
                     static_cast<AutoHideCheckTest&>(f).lock =
                         m.lockAutoHide(QString::fromLatin1(MainForm::HideLockedText));
                 },
                 10000, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The usual 10000 ms become 11000 after a show: the toolbar is still up at 10999, and one more
// millisecond hides it.
TEST_F(AutoHideFixture, AfterAShowAutoHideWaitsOneSecondLonger)
{
    Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Up;
    showForm();
    idleAndCheck();
    runShrink();
    clickStrip();
    // A pointer resting on the toolbar would hold back the hide whatever the time, and the wait
    // could not be measured.
    services.pointer.set(0, 0);
    idleAndCheck(10999);
    EXPECT_TRUE(form->Toolbar_Visible());
    idleAndCheck(1);
    EXPECT_TRUE(isShrunk());
}

TEST_F(AutoHideFixture, TheWaitStartsAgainWhenTheLastLockIsReleased)
{
    Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Up;
    showForm();
    form->MouseOver();
    MainForm::HideLock setupWizard = form->lockAutoHide(QString::fromLatin1(MainForm::HideLockedText));
    MainForm::HideLock addWizard = form->lockAutoHide(QString::fromLatin1(MainForm::HideLockedText));
    // A full minute, six times the limit, passes under two locks. None of it may count later, or
    // the toolbar would go at the moment of the last release.
    idleAndCheck(60000);
    addWizard.release();
    idleAndCheck(5000);
    EXPECT_TRUE(form->Toolbar_Visible());
    // The wait counts from this release, not from the first one nor from the last activity.
    setupWizard.release();
    // By now 74999 ms have passed since the last activity and 14999 since the first release. Only
    // a wait that counts from the second release keeps the toolbar up here.
    idleAndCheck(9999);
    EXPECT_TRUE(form->Toolbar_Visible());
    idleAndCheck(1);
    runShrink();
    EXPECT_TRUE(isShrunk());
}

// ---- The notification area ----------------------------------------------------------------------

TEST_F(AutoHideFixture, ShiftClickHidesInTheNotificationAreaAndAClickOnTheIconBringsItBack)
{
    // With fades off the hide is complete when the click returns, so no runFades is needed before
    // the checks.
    showForm();
    clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(services.tray.isShown());
    EXPECT_EQ(services.tray.tip, QStringLiteral("Tolvane"));
    EXPECT_EQ(form->CurrentHideMode, MainForm::HideMode_Tray);
    // No automatic hide is due while the toolbar is in the notification area, so the check rests
    // until a show starts it again.
    EXPECT_FALSE(form->AutoHideTimer.isEnabled());

    ASSERT_TRUE(services.tray.click());
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_FALSE(services.tray.isShown());
    // The icon goes exactly once for one show; a second removal would mean that two paths both
    // clean it up.
    EXPECT_EQ(services.tray.hides, 1);
    EXPECT_TRUE(form->AutoHideTimer.isEnabled());
}

// The notification area going away (its program ended) while the toolbar is hidden in it,
// with or without a fade: the toolbar comes back where it was, at once, and hides again by
// shrinking, there being no area left.
TEST_F(AutoHideFixture, TheToolbarComesBackWhenTheNotificationAreaGoesAway)
{
    // Both rounds use the same form, so the second also proves that the first left no state
    // behind.
    for (const bool fades : {false, true}) {
        SCOPED_TRACE(fades);
        // The last round's goAway leaves the area unavailable, as the upward hide further down
        // relies on, so it has to be switched on again.
        services.tray.available = true;
        Settings::IsWindowsXP = fades;
        Settings::Global_UseTransparency = fades;
        showForm();
        clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
        runFades();
        ASSERT_FALSE(form->isVisible());
        ASSERT_TRUE(services.tray.isShown());

        // Without its icon the toolbar could not be reached any more, so the form has to react to
        // the loss by itself, with no click and no fade to wait for.
        services.tray.goAway();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Toolbar_Visible());
        EXPECT_EQ(form->geometry(), kShown);
        EXPECT_TRUE(form->AutoHideTimer.isEnabled());
        clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
        // The same Shift click that chose the tray before now falls back to shrinking upwards, and
        // the mode records what was really done.
        EXPECT_EQ(form->CurrentHideMode, MainForm::HideMode_Up);
        runFades();
        runShrink();
        clickStrip();
        runFades();
        // Leaves the pointer off the toolbar and the toolbar in its place, as the next round
        // expects.
        services.pointer.set(0, 0);
        ASSERT_EQ(form->geometry(), kShown);
    }
}

TEST_F(AutoHideFixture, WithoutANotificationAreaHidingThereShrinksUpwards)
{
    // Set before the click, because the form chooses between icon and strip when the hide starts.
    services.tray.available = false;
    showForm();
    clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->CurrentHideMode, MainForm::HideMode_Up);
    EXPECT_TRUE(isShrunk());
    runShrink();
    EXPECT_EQ(form->geometry(), QRect(200, 100, 333, 8));
    EXPECT_FALSE(services.tray.isShown());
    // A strip keeps the check running, whereas a hide behind an icon stops it.
    EXPECT_TRUE(form->AutoHideTimer.isEnabled());
    clickStrip();
    EXPECT_EQ(form->geometry(), kShown);
    services.pointer.set(0, 0);

    // Auto-hide's default mode is the notification area: the same strip.
    Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Tray;
    // 10000 ms of idle time plus the extra second after the show just made by the strip click.
    idleAndCheck(11000);
    runShrink();
    EXPECT_EQ(form->geometry(), QRect(200, 100, 333, 8));
    // Covers both hides: neither the click nor the automatic one may even try to put up an icon.
    EXPECT_EQ(services.tray.shows, 0);
}

TEST_F(AutoHideFixture, AToolbarLineBringsTheToolbarBackAndKeepsItUp)
{
    // The line needs the time routines and a reminder in the table. Both are global, so they are
    // set up here and reset at the end for the tests that follow.
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    auto r = std::make_shared<ReminderClass>();
    r->rs_Enabled = -1;
    r->rs_ID = 1;
    r->rs_ID2 = 7;
    r->rs_Text = QStringLiteral("Tea");
    r->rs_Reminder_Type = 0;
    RemindersModule::ReminderTable.at(0) = {-1, 0, r};
    showForm();
    clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_FALSE(form->isVisible());

    // The line starts with the next step of the line timer.
    MessageWinRoutines::AddTickerReminder(0);
    // The timer's handler goes by the clock, so time has to pass before the event is fired.
    services.clock.advanceMs(100);
    form->S_Reminder_Timer.fire();
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_FALSE(services.tray.isShown());
    // A minute is far beyond the idle limit; the line still showing is what keeps the toolbar up.
    idleAndCheck(60000);
    EXPECT_TRUE(form->Toolbar_Visible());
    RemindersModule::resetReminderTable();
    TimeRoutines::resetTimeRoutines();
}

TEST_F(AutoHideFixture, WithFadesTheToolbarFadesOutAndBackIn)
{
    // Both settings are switched on here for fades, before the hide, since the click decides how
    // the toolbar disappears.
    Settings::IsWindowsXP = true;
    Settings::Global_UseTransparency = true;
    showForm();
    clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
    // Fading out: still visible, but no longer taking clicks; the icon is there already.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_TRUE(services.tray.isShown());
    runFades();
    EXPECT_FALSE(form->isVisible());
    // Enabled again once hidden. If the block on clicks outlasted the fade, the toolbar would come
    // back dead.
    EXPECT_TRUE(form->isEnabled());

    ASSERT_TRUE(services.tray.click());
    EXPECT_TRUE(form->isVisible());
    // Either sign will do, a running fade or an entry for this form; what matters is that the show
    // has begun a fade and not just made the window visible.
    EXPECT_TRUE(GlobalTransparency().IsRunning() || GlobalTransparency().entryFor(form.get()));
    runFades();
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_EQ(form->geometry(), kShown);
    EXPECT_FALSE(services.tray.isShown());
}

TEST_F(AutoHideFixture, AShowDuringTheFadeOutKeepsTheToolbarUp)
{
    Settings::IsWindowsXP = true;
    Settings::Global_UseTransparency = true;
    showForm();
    clickCloseButton(Qt::LeftButton, Qt::ShiftModifier);
    // A toolbar line starts while the toolbar is still fading out.
    form->AutoHide_ShowProc(true);
    // The end of the old fade-out would hide the window. Running the fades to their end shows that
    // the show has replaced it and has also undone the disabling and the icon.
    runFades();
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(services.tray.isShown());
    EXPECT_TRUE(form->AutoHideTimer.isEnabled());
}

// ---- The close button and the hide locks --------------------------------------------------------

struct CloseRow
{
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int menuAnswer; // for the right button
    // What the toolbar should be like after the click. Unloaded is seen only through the close
    // counter, and the other three also require that nothing was closed.
    enum { Shrunk, InTray, Unloaded, Unchanged } result;
};

class CloseButtonTest : public AutoHideFixture, public ::testing::WithParamInterface<CloseRow>
{};

TEST_P(CloseButtonTest, RoutesTheClick)
{
    const CloseRow& row = GetParam();
    // The close button shrinks upwards whatever auto-hide's mode is.
    Settings::Global_Autohide_SelectedHideMode = MainForm::HideMode_Right;
    showForm();
    // Queued for left clicks too, where no menu may open; the count of menus shown at the end
    // checks that.
    services.menus.answers = {row.menuAnswer};
    clickCloseButton(row.button, row.modifiers);
    // Finishes a shrink if the click started one, so that the exact strip can be compared.
    runShrink();
    switch (row.result) {
    case CloseRow::Shrunk:
        EXPECT_EQ(form->geometry(), QRect(200, 100, 333, 8));
        EXPECT_TRUE(isShrunk());
        break;
    case CloseRow::InTray:
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(services.tray.isShown());
        break;
    case CloseRow::Unloaded:
        EXPECT_EQ(closeCounter.closes, 1);
        break;
    case CloseRow::Unchanged:
        EXPECT_TRUE(form->Toolbar_Visible());
        EXPECT_EQ(form->geometry(), kShown);
        // A dismissed menu leaves the choice at -1, which must not be taken for the first entry,
        // index 0.
        EXPECT_EQ(form->HideMenu_Choice, -1);
        break;
    }
    if (row.result != CloseRow::Unloaded) {
        EXPECT_EQ(closeCounter.closes, 0);
    }
    EXPECT_EQ(services.menus.shown.size(), row.button == Qt::RightButton ? 1 : 0);
}

// Shift decides before Ctrl: with both held the toolbar goes to the tray and is not unloaded. Menu
// answers are entry indexes with the separator counted, so Unload is 3 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Clicks, CloseButtonTest,
    ::testing::Values(CloseRow{"Left", Qt::LeftButton, Qt::NoModifier, -1, CloseRow::Shrunk},
                      CloseRow{"ShiftLeft", Qt::LeftButton, Qt::ShiftModifier, -1, CloseRow::InTray},
                      CloseRow{"ShiftCtrlLeft", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, -1,
                               CloseRow::InTray},
                      CloseRow{"CtrlLeft", Qt::LeftButton, Qt::ControlModifier, -1, CloseRow::Unloaded},
                      CloseRow{"MenuMinimize", Qt::RightButton, Qt::NoModifier, 0, CloseRow::Shrunk},
                      CloseRow{"MenuHide", Qt::RightButton, Qt::NoModifier, 1, CloseRow::InTray},
                      CloseRow{"MenuUnload", Qt::RightButton, Qt::NoModifier, 3, CloseRow::Unloaded},
                      CloseRow{"MenuDismissed", Qt::RightButton, Qt::NoModifier, -1, CloseRow::Unchanged}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AutoHideFixture, CloseButtonMenuHasItsTextsAtThePointer)
{
    showForm();
    // The menu is expected at the pointer's screen position, not at the point inside the button
    // that was clicked.
    services.pointer.set(520, 110);
    clickCloseButton(Qt::RightButton);
    ASSERT_EQ(services.menus.shown.size(), 1);
    const auto& shown = services.menus.shown[0];
    QStringList texts;
    for (const platform::MenuItem& i : shown.items)
        texts << i.text;
    // The separator is an item of its own, and the indexes the click handler works with depend on
    // this order.
    EXPECT_EQ(texts, QStringList({"Minimize (Left click)", "Hide (Shift + Left click)", "-",
                                  "Unload Toolbar (Ctrl + Left Click)"}));
    EXPECT_EQ(shown.at, QPoint(520, 110));
}

TEST_F(AutoHideFixture, LocksCountAndEachWizardReleasesOnlyItsOwn)
{
    // Spelled out instead of taken from HideLockedText, so that a change to that constant fails
    // here.
    const QString text = QStringLiteral("The Hide/Minimize are disabled during the setup Wizard");
    showForm();
    MainForm::HideLock setupWizard = form->lockAutoHide(QString::fromLatin1(MainForm::HideLockedText));
    MainForm::HideLock addWizard = form->lockAutoHide(QString::fromLatin1(MainForm::HideLockedText));
    // The add-reminder wizard closes (twice, as a window may): the setup wizard's lock holds.
    addWizard.release();
    // A second release of the same lock must do nothing. If it lowered the count again, two locks
    // minus two releases would give zero and free the toolbar under the setup wizard.
    addWizard.release();
    EXPECT_TRUE(form->DisableAutoHide_Method());

    for (Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        // Each pass must find one box of its own, not the one from the pass before.
        services.dialogs.clear();
        clickCloseButton(Qt::LeftButton, m);
        ASSERT_EQ(services.dialogs.calls().size(), 1);
        EXPECT_EQ(services.dialogs.calls()[0].prompt, text);
        EXPECT_EQ(platform::msgBoxIcon(services.dialogs.calls()[0].style), platform::vbExclamation);
        EXPECT_FALSE(services.dialogs.calls()[0].byItself) << "the answer to a click takes the keyboard";
        EXPECT_TRUE(form->Toolbar_Visible());
        EXPECT_FALSE(services.tray.isShown());
    }

    // The setup wizard's Test button hides all the same.
    form->AutoHide_HideProc(MainForm::HideMode_Up, -1, -1, true);
    runShrink();
    EXPECT_TRUE(isShrunk());
    clickStrip();

    {
        // Moving hands over the one lock and leaves the source holding nothing. The count is
        // unchanged by the move and drops once, when moved goes out of scope.
        MainForm::HideLock moved = std::move(setupWizard);
        EXPECT_FALSE(setupWizard.isHeld());
        EXPECT_TRUE(form->DisableAutoHide_Method());
    } // the wizard's window goes away with its lock
    EXPECT_FALSE(form->DisableAutoHide_Method());
    services.dialogs.clear();
    // The same click that brought up the box before now hides the toolbar without a word, so the
    // last release took full effect.
    clickCloseButton(Qt::LeftButton);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    EXPECT_TRUE(isShrunk());
}

} // namespace
