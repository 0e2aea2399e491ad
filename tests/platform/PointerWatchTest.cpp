/*
 * Checks how a watch on the pointer shares the work with a timer. While the pointer is only
 * polled, the timer keeps ticking and each tick runs the check; while it is followed, the timer is
 * held and pointer events run the check instead. The check must call rest again for the watch to
 * go on, or disable the timer to end it. The last case covers the timer's hold by itself, on which
 * this rests.
 */
#include "platform/PointerWatch.h"
#include "TestServices.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A watch as a hover keeps one: it lasts while the pointer is left of x = 100.
struct LeftHalfWatch
{
    testsupport::TestServices ts;
    // Declared before the watch, which is built on a reference to it and is destroyed first.
    platform::Timer timer{10, false};
    platform::PointerWatch watch{timer};
    int checks = 0;

    LeftHalfWatch()
    {
        // The handler holds this, so the object must stay where it was made.
        timer.setHandler([this] {
            ++checks;
            const std::optional<QPoint> p = ts.pointer.position();
            // An unknown position ends the watch just as one at x = 100 or beyond does.
            if (p && p->x() < 100)
                watch.rest();
            else
                timer.setEnabled(false);
        });
    }
    void start()
    {
        // Enabled first, because a disabled timer has nothing to hold.
        timer.setEnabled(true);
        watch.rest();
    }
};

// Delivers posted events only and no timer ticks, so the real 10 ms interval cannot add a check to
// the counts.
void runPosted()
{
    QCoreApplication::sendPostedEvents();
}

TEST(PointerWatch, APolledPointerKeepsTheTimerTicking)
{
    LeftHalfWatch w;
    w.ts.pointer.set(10, 10);
    w.start();
    EXPECT_TRUE(w.timer.isRunning());
    w.timer.fire();
    EXPECT_EQ(w.checks, 1);
    EXPECT_TRUE(w.timer.isRunning());
    w.ts.pointer.set(150, 10);
    w.timer.fire();
    EXPECT_FALSE(w.timer.isEnabled());
}

TEST(PointerWatch, AFollowedPointerHoldsTheTimerAndItsEventsRunTheCheck)
{
    LeftHalfWatch w;
    w.ts.pointer.follow();
    w.ts.pointer.set(10, 10);
    w.start();
    EXPECT_TRUE(w.timer.isEnabled());
    EXPECT_FALSE(w.timer.isRunning()) << "a resting pointer wakes nothing";

    w.ts.pointer.move({50, 10});
    EXPECT_EQ(w.checks, 0) << "the check waits until the event has been delivered";
    runPosted();
    EXPECT_EQ(w.checks, 1);
    EXPECT_TRUE(w.timer.isEnabled());
    EXPECT_FALSE(w.timer.isRunning());

    w.ts.pointer.move({150, 10});
    runPosted();
    EXPECT_EQ(w.checks, 2);
    EXPECT_FALSE(w.timer.isEnabled());

    w.ts.pointer.move({10, 10});
    runPosted();
    EXPECT_EQ(w.checks, 2) << "an ended watch hears no more events";
}

TEST(PointerWatch, APointerNoLongerFollowedIsPolledAgain)
{
    LeftHalfWatch w;
    w.ts.pointer.follow();
    w.ts.pointer.set(10, 10);
    w.start();
    ASSERT_FALSE(w.timer.isRunning());
    // Another window came over the pointer: it is still inside, but no event will say when it
    // leaves.
    w.ts.pointer.leave();
    runPosted();
    // The check still finds the pointer at x = 10 and rests again, but now the timer has to run.
    EXPECT_EQ(w.checks, 1);
    EXPECT_TRUE(w.timer.isRunning());
}

TEST(Timer, HoldStopsTheCountUntilResumedRestartedOrDisabled)
{
    struct Case
    {
        const char* name;
        void (*after)(platform::Timer&);
        bool enabled, running;
    };
    // Enabling a timer that is already enabled leaves the hold alone; a new interval, or disabling
    // and then enabling, starts the count afresh.
    const Case cases[] = {
        {"held", [](platform::Timer&) {}, true, false},
        {"resumed", [](platform::Timer& t) { t.resume(); }, true, true},
        {"new interval", [](platform::Timer& t) { t.setInterval(20); }, true, true},
        {"enabled again", [](platform::Timer& t) { t.setEnabled(true); }, true, false},
        {"disabled", [](platform::Timer& t) { t.setEnabled(false); }, false, false},
        {"disabled and enabled",
         [](platform::Timer& t) {
             t.setEnabled(false);
             t.setEnabled(true);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Timer t(10, true);
        t.hold();
        c.after(t);
        EXPECT_EQ(t.isEnabled(), c.enabled);
        EXPECT_EQ(t.isRunning(), c.running);
        // This equality needs an interval above 0, since an enabled timer with an interval of 0
        // does not run either, without being held.
        EXPECT_EQ(t.isHeld(), c.enabled && !c.running);
    }
    platform::Timer off(10, false);
    off.hold();
    EXPECT_FALSE(off.isHeld()) << "a disabled timer has nothing to hold";
}

} // namespace
