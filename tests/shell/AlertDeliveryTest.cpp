#include "AlertFixture.h"

#include <QStringList>
#include <QTime>

#include <vector>

namespace {

using alerttest::AlertFixture;

// The whole road of a reminder shown on the toolbar line: the once-a-second reminder check finds
// it due, its sound plays, and its line scrolls through the message area a pixel every 100 ms,
// taking turns with a second reminder due at the same minute, until both have had their five
// minutes.
class AlertDeliveryTest : public AlertFixture
{
protected:
    struct Sample
    {
        qint32 current;
        int x;
        QTime time;
    };

    // 100 ms of the toolbar's life: the reminder check on each whole second, then the line's step.
    void tick()
    {
        ts.clock.advanceMs(100);
        if (ts.clock.now().time().msec() == 0 && form->R_CheckDate_Timer.isEnabled())
            form->R_CheckDate_Timer.fire();
        if (form->S_Reminder_Timer.isEnabled())
            form->S_Reminder_Timer.fire();
        trace.push_back({MessageWinRoutines::TickerCurrent, labelX(), ts.clock.now().time()});
    }

    std::vector<Sample> trace;
};

// One pass of a line across the message area, as read from the trace.
struct Pass
{
    qint32 line;
    int stoodStill = 0; // steps at the right edge before the first move
    int moves = 0;
    QTime end; // the step in which the line left the view
};

TEST_F(AlertDeliveryTest, DueReminderScrollsByAndLeavesAfterFiveMinutes)
{
    ReminderClass& a = place(0, 1, "Stand-up meeting in room 4");
    a.AddNewHourSetup(-1, 10 * 60, 0, 0);
    a.rs_PlaySound = -1;
    a.rs_SoundPath = wav;
    ReminderClass& b = place(1, 2, "Call the bank\r\nbefore noon");
    b.AddNewHourSetup(-1, 10 * 60, 0, 0);

    // 09:59:58 to 10:00:00: nothing is due before ten.
    for (int i = 0; i < 19; ++i)
        tick();
    EXPECT_TRUE(ts.sound.log.isEmpty());
    EXPECT_FALSE(MessageWinRoutines::IsTickerActive());
    EXPECT_FALSE(form->S_Reminder_Timer.isEnabled());

    tick(); // 10:00:00.0: the check delivers both, in slot order
    ASSERT_EQ(ts.clock.now().time(), QTime(10, 0));
    EXPECT_EQ(ts.sound.log, QStringList({"OPEN " + wav + " ALIAS a0", "PLAY a0 FROM 0", "CLOSE a0"}))
        << "the silent second reminder silences the first one's sound";
    ASSERT_EQ(linesInUse(), 2);
    EXPECT_EQ(entry(0).Text, "Stand-up meeting in room 4");
    EXPECT_EQ(entry(1).Text, "Call the bank. before noon");
    EXPECT_EQ(entry(0).StartMinute, 600);
    EXPECT_EQ(entry(0).EndMinute, 605);
    EXPECT_TRUE(form->S_Reminder_Timer.isEnabled());
    const int width[2] = {entry(0).TextWidth, entry(1).TextWidth};
    ASSERT_GT(width[0], 0);
    ASSERT_GT(width[1], 0);
    EXPECT_EQ(form->Label1->text(), entry(0).Text);
    EXPECT_EQ(form->Label1->width(), width[0]);
    EXPECT_EQ(labelX(), areaWidth());

    while (ts.clock.now().time() < QTime(10, 7))
        tick();

    // Split the trace into passes. Within a pass the line moves one pixel a step; the step in
    // which it leaves the view puts the next line (or none) on the label.
    const size_t delivery = 19;
    std::vector<Pass> passes{Pass{trace[delivery].current, 0, 0, QTime()}};
    for (size_t i = delivery + 1; i < trace.size(); ++i) {
        const Sample& prev = trace[i - 1];
        const Sample& s = trace[i];
        if (prev.current == -1)
            break;
        Pass& p = passes.back();
        if (s.current != prev.current) {
            ++p.moves;
            p.end = s.time;
            EXPECT_EQ(prev.x, -width[p.line]) << "a line leaves when it is one pixel beyond its width";
            if (s.current != -1) {
                EXPECT_EQ(s.x, areaWidth()) << "the next line starts just beyond the right edge";
                passes.push_back(Pass{s.current, 0, 0, QTime()});
            }
        } else if (s.x == prev.x - 1) {
            ++p.moves;
        } else if (s.x == prev.x && p.moves == 0) {
            ++p.stoodStill;
        } else {
            ADD_FAILURE() << "the line jumped from " << prev.x << " to " << s.x << " at "
                          << s.time.toString("hh:mm:ss.zzz").toStdString();
        }
    }

    ASSERT_GE(passes.size(), 4u);
    EXPECT_EQ(passes[0].line, 0) << "the lower place goes first";
    EXPECT_EQ(passes[0].stoodStill, 0) << "it stood still in the step that picked it, moving from the next";
    EXPECT_EQ(passes[1].line, 1) << "the second new line follows before a new cycle";
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        const Pass& p = passes[i];
        EXPECT_EQ(p.line, qint32(i % 2)) << "the two lines take turns";
        // From the right edge until the line's left falls beyond its width: one pixel a step.
        EXPECT_EQ(p.moves, areaWidth() + width[p.line] + 1);
        ASSERT_FALSE(p.end.isNull());
        if (i + 2 < passes.size())
            EXPECT_LT(p.end, QTime(10, 5)) << "a line stays in the rotation for its five minutes";
        else
            EXPECT_GE(p.end, QTime(10, 5)) << "the first pass ending at 10:05 or later is the last";
    }

    // Both lines have left; the timer stopped with the last one and the label stays out of view.
    EXPECT_FALSE(MessageWinRoutines::IsTickerActive());
    EXPECT_EQ(MessageWinRoutines::TickerCurrent, -1);
    EXPECT_FALSE(form->S_Reminder_Timer.isEnabled());
    EXPECT_EQ(labelX(), -width[passes.back().line] - 1);
    EXPECT_EQ(ts.sound.log.size(), 3) << "each reminder was delivered once";
}

} // namespace
