/*
 * Drives single reminders through fixed calendar cases and compares run days, firings and stored
 * state with values worked out by hand. Small table tests call the date, time, missed and
 * next/previous methods directly for one moment, while longer tests hand reminders to a simulation
 * that moves a fake clock and records each firing. Both use the fixture's clock, so starting the
 * simulation also decides what the methods without a moment argument see. The simulation works on
 * the caller's reminder objects, which lets a test change a field midway or read the anchors
 * afterwards. Several checks write into the reminder, so many table rows build a fresh one and the
 * order of calls on it matters.
 */
#include "EngineSimulation.h"

#include "TestServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using enginetest::dayOf;
using enginetest::EngineSimulation;
using enginetest::Firing;
using enginetest::minuteOf;
using enginetest::reminderAtStartUp;

using Configure = std::function<void(ReminderClass&)>;

// Builds the eight flags that a weekly rule stores. Entries 0 to 6 are Monday to Sunday; 7 is a
// valid index that matches no day, which one row below relies on. The index is not checked, so
// callers must stay within 0 to 7.
std::array<quint8, 8> weekDays(std::initializer_list<int> days)
{
    std::array<quint8, 8> flags{};
    for (int d : days)
        flags[static_cast<size_t>(d)] = 1;
    return flags;
}

// The numbering starts at Monday with 0, unlike Qt's dayOfWeek, where Monday is 1. A value taken
// from QDate therefore has to be lowered by one before it is used here.
constexpr int Monday = 0, Tuesday = 1, Wednesday = 2, Thursday = 3, Friday = 4, Saturday = 5, Sunday = 6;

class SchedulingTest : public ::testing::Test
{
protected:
    // Gives each test a known clock, Wednesday 18 March 2026 at 09:00, before it builds reminders.
    // Most tests move it again with their own start.
    void SetUp() override { sim.startAt(2026, 3, 18, 9, 0); }
    void TearDown() override { TimeRoutines::resetTimeRoutines(); }

    // The moment the engine sees at a given local time, after a program start on that day.
    EngineMoment at(int year, int month, int day, int hour = 12, int minute = 0)
    {
        // Moves the shared clock as a side effect, so after this call the overloads that take no
        // moment answer for the same time as the returned one. Calling it in the middle of a
        // simulated run would restart that run.
        sim.startAt(year, month, day, hour, minute);
        return EngineMoment::fromDateTime(services.clock.now());
    }

    // Must stay declared before the simulation: members are built in this order, and the
    // simulation is constructed from the clock held here.
    testsupport::TestServices services;
    EngineSimulation sim{services.clock};
};

// --- Date rules -------------------------------------------------------------------------------

struct DateRow
{
    const char* name;
    // Applied to a fresh reminder that would otherwise run every day at start-up, so a row states
    // only what differs from that.
    Configure configure;
    QDate today;
    bool due;
};

TEST_F(SchedulingTest, DateRuleDecidesTheRunDay)
{
    const qint32 mar16 = dayOf(2026, 3, 16); // Monday of week 1368
    // Anchors are week numbers, not day numbers. The two-week rows compare the week of today with
    // the anchor: one week later gives 1 % 2, which is not zero, so no run; an anchor two weeks
    // ahead gives -2 % 2 = 0, so the rule also works backwards from a future anchor.
    const qint32 week = TimeRoutines::DayNumberToWeek(mar16);
    const DateRow rows[] = {
        {"switched off", [](ReminderClass& r) { r.rs_Enabled = 0; }, {2026, 3, 18}, false},
        {"any non-zero enabled value is on", [](ReminderClass& r) { r.rs_Enabled = 1; }, {2026, 3, 18}, true},
        {"every day needs its flag", [](ReminderClass& r) { r.rs_REveryDay = 0; }, {2026, 3, 18}, false},
        {"start date tomorrow",
         [](ReminderClass& r) { r.rs_ActivationDay = dayOf(2026, 3, 19); },
         {2026, 3, 18},
         false},
        {"start date today",
         [](ReminderClass& r) { r.rs_ActivationDay = dayOf(2026, 3, 18); },
         {2026, 3, 18},
         true},
        {"day of month 31 on 30 April",
         [](ReminderClass& r) { r.rs_DateType_Used = 4, r.rs_REDayOfMonth = 31; },
         {2026, 4, 30},
         true},
        {"day of month 31 on 29 April",
         [](ReminderClass& r) { r.rs_DateType_Used = 4, r.rs_REDayOfMonth = 31; },
         {2026, 4, 29},
         false},
        {"day of month 30 on 28 February",
         [](ReminderClass& r) { r.rs_DateType_Used = 4, r.rs_REDayOfMonth = 30; },
         {2026, 2, 28},
         true},
        {"day of month 0 never",
         [](ReminderClass& r) { r.rs_DateType_Used = 4, r.rs_REDayOfMonth = 0; },
         {2026, 3, 31},
         false},
        {"yearly 18 March",
         [](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRDay = 18, r.rs_SRMonth = 3; },
         {2026, 3, 18},
         true},
        {"yearly 29 February on 28 February of a common year",
         [](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRDay = 29, r.rs_SRMonth = 2; },
         {2026, 2, 28},
         false},
        {"yearly 29 February on 1 March of a common year",
         [](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRDay = 29, r.rs_SRMonth = 2; },
         {2026, 3, 1},
         false},
        {"exact day looks only at the day number",
         [](ReminderClass& r) {
             // Any year other than 0 selects the exact-day form of the rule. Day, month and year
             // deliberately say 1 January 2020 while the day number says 18 March 2026; the row
             // passes only if the day number alone decides.
             r.rs_DateType_Used = 3, r.rs_SRYear = 2020, r.rs_SRDay = 1, r.rs_SRMonth = 1;
             r.rs_SRLongday = dayOf(2026, 3, 18);
         },
         {2026, 3, 18},
         true},
        {"week days: Sunday flag on a Sunday",
         [](ReminderClass& r) { r.rs_DateType_Used = 1, r.Set_Rs_Rdays(weekDays({Sunday})); },
         {2026, 3, 22},
         true},
        {"week days: byte 7 alone never runs",
         [](ReminderClass& r) { r.rs_DateType_Used = 1, r.Set_Rs_Rdays(weekDays({7})); },
         {2026, 3, 22},
         false},
        {"every 2 weeks, the week after the anchor",
         [week](ReminderClass& r) {
             r.rs_DateType_Used = 1, r.rs_ReWeeks = 2, r.rs_wDaysArray_LWeek = week;
             r.Set_Rs_Rdays(weekDays({Monday}));
         },
         {2026, 3, 23},
         false},
        {"every 2 weeks, two weeks before the anchor",
         [week](ReminderClass& r) {
             r.rs_DateType_Used = 1, r.rs_ReWeeks = 2, r.rs_wDaysArray_LWeek = week + 2;
             r.Set_Rs_Rdays(weekDays({Monday}));
         },
         {2026, 3, 16},
         true},
        {"every 0 days never runs", [](ReminderClass& r) { r.rs_DateType_Used = 2; }, {2026, 3, 18}, false},
        {"an unknown rule never runs",
         [](ReminderClass& r) { r.rs_DateType_Used = 7; },
         {2026, 3, 18},
         false},
    };
    for (const DateRow& row : rows) {
        ReminderClass r = reminderAtStartUp();
        row.configure(r);
        // Noon on the row's day. This also sets the clock, which the call without an argument
        // further down depends on.
        const EngineMoment now = at(row.today.year(), row.today.month(), row.today.day());
        EXPECT_EQ(r.Engine_CheckDate(now), row.due) << row.name;
        // The no-argument form reads the same answer from the clock.
        ReminderClass again = reminderAtStartUp();
        // A second reminder is configured because the first check may have written anchors, and
        // those could change the answer of a repeated check.
        row.configure(again);
        EXPECT_EQ(again.Engine_CheckDate(), row.due) << row.name;
    }
}

// A date check is not a pure question: it stores the week and month of a weekly run, fixes the
// start of an every-N-days grid and removes an outdated disable mark. Later checks read these
// fields back, so the exact values matter.
TEST_F(SchedulingTest, DateCheckWritesItsAnchors)
{
    const EngineMoment monday = at(2026, 3, 16);
    ReminderClass weekly = reminderAtStartUp();
    weekly.rs_DateType_Used = 1;
    weekly.rs_ReWeeks = 2;
    weekly.Set_Rs_Rdays(weekDays({Monday, Thursday}));
    // The anchors are written only when the day is accepted, so there is nothing to compare if
    // this fails. With no earlier anchor the two-week interval does not hold back the first
    // Monday.
    ASSERT_TRUE(weekly.Engine_CheckDate(monday));
    EXPECT_EQ(weekly.rs_wDaysArray_LWeek, TimeRoutines::DayNumberToWeek(monday.day));
    // Months are counted from January 2000 as 12 * (year - 2000) + month, so March 2026 is 12 * 26
    // + 3 = 315.
    EXPECT_EQ(weekly.rs_wDaysArray_LMonth, 12 * 26 + 3);

    ReminderClass everyFewDays = reminderAtStartUp();
    everyFewDays.rs_DateType_Used = 2;
    EXPECT_FALSE(everyFewDays.Engine_CheckDate(monday));
    EXPECT_EQ(everyFewDays.rs_FirstRunDate, monday.day); // anchored even when it never runs
    ReminderClass fromStart = reminderAtStartUp();
    fromStart.rs_DateType_Used = 2;
    fromStart.rs_ReDays = 3;
    // With a start date and no anchor, the grid begins at the start date and not at the day of the
    // check. Four days after it, 4 % 3 = 1, so today is no run day, yet the anchor is still
    // stored.
    fromStart.rs_ActivationDay = monday.day - 4;
    EXPECT_FALSE(fromStart.Engine_CheckDate(monday));
    EXPECT_EQ(fromStart.rs_FirstRunDate, monday.day - 4);

    ReminderClass disabled = reminderAtStartUp();
    disabled.rs_DisabledForToday = monday.day;
    EXPECT_FALSE(disabled.Engine_CheckDate(monday));
    EXPECT_EQ(disabled.rs_DisabledForToday, monday.day);
    // Any mark that is not today's is stale: the check resets it to 0 and goes on to the rule.
    // While the mark equals today it has to survive, or the next check of the same day would run
    // the reminder.
    disabled.rs_DisabledForToday = monday.day - 1;
    EXPECT_TRUE(disabled.Engine_CheckDate(monday));
    EXPECT_EQ(disabled.rs_DisabledForToday, 0);
}

// --- Whole days through the simulated reminder check -----------------------------------------

TEST_F(SchedulingTest, NotBeforeTheStartDateForAnyRule)
{
    struct Row
    {
        const char* name;
        Configure configure;
    };
    // Today is Wednesday 18 March 2026; every rule would run today but for the start date.
    const qint32 today = dayOf(2026, 3, 18);
    // Each rule is set so that it accepts 19 March, the start date. The rules that can also match
    // 18 March must be held back by the start date alone.
    const Row rows[] = {
        {"every day", [](ReminderClass&) {}},
        {"week days",
         [](ReminderClass& r) {
             r.rs_DateType_Used = 1, r.Set_Rs_Rdays(weekDays({0, 1, 2, 3, 4, 5, 6}));
         }},
        {"every day by the grid", [](ReminderClass& r) { r.rs_DateType_Used = 2, r.rs_ReDays = 1; }},
        {"day of month", [](ReminderClass& r) { r.rs_DateType_Used = 4, r.rs_REDayOfMonth = 19; }},
        {"exact date",
         [today](ReminderClass& r) {
             r.rs_DateType_Used = 3, r.rs_SRYear = 2026, r.rs_SRLongday = today + 1;
         }},
        {"yearly date", [](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRDay = 19, r.rs_SRMonth = 3; }},
    };
    for (const Row& row : rows) {
        ReminderClass r = reminderAtStartUp();
        row.configure(r);
        r.rs_ActivationDay = today + 1;
        // A new simulation for each row, because the reminder added below lives only for one pass
        // of the loop and the previous row's firings must not count.
        sim = EngineSimulation(services.clock);
        sim.add(r);
        sim.startAt(2026, 3, 18, 0, 0);
        // The preview is asked before any simulated check has run, so it cannot profit from
        // anchors the engine writes later. The run then has to confirm the same day.
        EXPECT_EQ(r.GetNext_RunDate(), today + 1) << row.name;
        sim.runDays(1, 600);
        EXPECT_EQ(sim.firingDays(), std::vector<qint32>{today + 1}) << row.name;
    }
}

TEST_F(SchedulingTest, DisableForTodayHoldsOnlyForToday)
{
    ReminderClass r = reminderAtStartUp();
    r.ClearAllHourSetup();
    r.AddNewHourSetup(-1, minuteOf(10, 0), 0, 0);
    sim.add(r);
    sim.startAt(2026, 3, 18, 0, 0);
    // Set on the caller's object after it was added; the simulation sees it because it checks this
    // very reminder. The 10:00 setup is skipped on the 18th and delivered on the 19th, and the
    // check on the 19th also clears the mark.
    r.rs_DisabledForToday = dayOf(2026, 3, 18);
    sim.runDays(1);
    EXPECT_EQ(sim.firings(), (std::vector<Firing>{{dayOf(2026, 3, 19), minuteOf(10, 0)}}));
    EXPECT_EQ(r.rs_DisabledForToday, 0);
}

// A day beyond the end of the month is pulled back to the last day, min(31, days in month): 31
// becomes 29 in February 2008 and 30 in April. No month is skipped, and the stored 31 is not
// lowered, so March runs on the 31st again.
TEST_F(SchedulingTest, DayOfMonthOnShortMonthsAndLeapDay)
{
    ReminderClass r = reminderAtStartUp();
    r.rs_DateType_Used = 4;
    r.rs_REDayOfMonth = 31;
    sim.add(r);
    sim.startAt(2008, 1, 1, 0, 0);
    // Hourly steps are enough because the start-up setup fires at the first check of a run day,
    // whatever the hour, and only the days are compared.
    sim.runUntil(2008, 5, 31, 23, 59, 3600);
    EXPECT_EQ(sim.firingDays(),
              (std::vector<qint32>{dayOf(2008, 1, 31), dayOf(2008, 2, 29), dayOf(2008, 3, 31),
                                   dayOf(2008, 4, 30), dayOf(2008, 5, 31)}));

    struct Row
    {
        QDate today;
        qint32 day;
        qint32 next;
        qint32 previous;
    };
    // The next run may be today itself, while the previous one lies strictly before today. On 30
    // April with day 31, next is 30 April and previous 31 March. The last row crosses a year: on
    // 16 December, day 15 comes next on 15 January.
    const Row rows[] = {
        {{2026, 1, 31}, 31, dayOf(2026, 1, 31), dayOf(2025, 12, 31)},
        {{2026, 2, 1}, 31, dayOf(2026, 2, 28), dayOf(2026, 1, 31)},
        {{2008, 2, 1}, 31, dayOf(2008, 2, 29), dayOf(2008, 1, 31)},
        {{2026, 3, 1}, 31, dayOf(2026, 3, 31), dayOf(2026, 2, 28)},
        {{2026, 4, 30}, 31, dayOf(2026, 4, 30), dayOf(2026, 3, 31)},
        {{2026, 4, 15}, 31, dayOf(2026, 4, 30), dayOf(2026, 3, 31)},
        {{2026, 12, 16}, 15, dayOf(2027, 1, 15), dayOf(2026, 12, 15)},
    };
    for (const Row& row : rows) {
        ReminderClass m = reminderAtStartUp();
        m.rs_DateType_Used = 4;
        m.rs_REDayOfMonth = row.day;
        const EngineMoment now = at(row.today.year(), row.today.month(), row.today.day());
        EXPECT_EQ(m.GetNext_RunDate(now), row.next) << row.today.toString().toStdString();
        EXPECT_EQ(m.GetPrevious_RunDate(now), row.previous) << row.today.toString().toStdString();
    }
}

// Unlike the day-of-month rule, a yearly date that the year lacks is not moved to a neighbouring
// day. The search for the next run therefore has to go past common years until it finds a leap
// year.
TEST_F(SchedulingTest, YearlyLeapDayRunsOnlyInLeapYears)
{
    ReminderClass r = reminderAtStartUp();
    r.rs_DateType_Used = 3;
    r.rs_SRDay = 29;
    r.rs_SRMonth = 2;
    sim.add(r);
    sim.startAt(2025, 3, 1, 0, 0);
    // The next 29 February is three years away.
    EXPECT_EQ(r.GetNext_RunDate(), dayOf(2028, 2, 29));
    // One check a day, at midnight, covers the four years cheaply. That suffices for a start-up
    // setup but would miss one with a later fixed time.
    sim.runUntil(2029, 3, 1, 0, 0, 86400);
    EXPECT_EQ(sim.firingDays(), std::vector<qint32>{dayOf(2028, 2, 29)});

    EXPECT_EQ(r.GetNext_RunDate(at(2027, 3, 1)), dayOf(2028, 2, 29));
    EXPECT_EQ(r.GetNext_RunDate(at(2028, 1, 1)), dayOf(2028, 2, 29));
    EXPECT_EQ(r.GetNext_RunDate(at(2028, 2, 29)), dayOf(2028, 2, 29));
    EXPECT_EQ(r.GetPrevious_RunDate(at(2028, 3, 1)), dayOf(2028, 2, 29));
    // The backward search does not go as far as the forward one: from June 2026 it answers -1 and
    // does not reach back to 29 February 2024.
    EXPECT_EQ(r.GetPrevious_RunDate(at(2026, 6, 1)), -1);
    // A date no year has never comes.
    r.rs_SRDay = 30;
    // The search has to end without a match here instead of going on through year after year.
    EXPECT_EQ(r.GetNext_RunDate(at(2027, 1, 1)), -1);
}

// Run days are those whose distance from the anchor divides by the interval. The anchor stays at
// the first day of the grid and does not move with each run, unlike the week anchor of the weekly
// rule.
TEST_F(SchedulingTest, EveryThreeDaysKeepsItsGrid)
{
    const qint32 d = dayOf(2026, 3, 16);
    ReminderClass anchored = reminderAtStartUp();
    anchored.rs_DateType_Used = 2;
    anchored.rs_ReDays = 3;
    anchored.rs_FirstRunDate = d;
    // No anchor yet, a start date in the past: the grid counts from the start date.
    ReminderClass fromStart = reminderAtStartUp();
    fromStart.rs_DateType_Used = 2;
    fromStart.rs_ReDays = 3;
    fromStart.rs_ActivationDay = d - 2;
    sim.add(anchored);
    sim.add(fromStart);
    sim.startAt(2026, 3, 15, 0, 0);
    sim.runUntil(2026, 3, 26, 23, 0, 3600);
    // The two grids are one day apart: the first counts from d, the second from d - 2, which gives
    // d + 1, d + 4 and so on. Starting a day before d also shows that a check ahead of the anchor,
    // at distance -1, does not fire.
    EXPECT_EQ(sim.firingDays(0), (std::vector<qint32>{d, d + 3, d + 6, d + 9}));
    EXPECT_EQ(sim.firingDays(1), (std::vector<qint32>{d + 1, d + 4, d + 7, d + 10}));
    EXPECT_EQ(fromStart.rs_FirstRunDate, d - 2);

    struct Row
    {
        qint32 today;
        qint32 next;
        qint32 previous;
    };
    const Row rows[] = {
        {d, d, d}, // as written: on the grid's first day the previous run day is that day itself
        {d + 1, d + 3, d},
        {d + 3, d + 3, d},
        {d + 4, d + 6, d + 3},
    };
    for (const Row& row : rows) {
        ReminderClass r = reminderAtStartUp();
        r.rs_DateType_Used = 2;
        r.rs_ReDays = 3;
        r.rs_FirstRunDate = d;
        // The rows hold day numbers but the clock is set by calendar date, so the offset from d is
        // added to the 16 March that d stands for.
        const QDate date = QDate(2026, 3, 16).addDays(row.today - d);
        const EngineMoment now = at(date.year(), date.month(), date.day());
        EXPECT_EQ(r.GetNext_RunDate(now), row.next) << row.today - d;
        EXPECT_EQ(r.GetPrevious_RunDate(now), row.previous) << row.today - d;
    }
}

TEST_F(SchedulingTest, EveryTwoWeeksOnMondaysAndThursdays)
{
    const qint32 monday = dayOf(2026, 3, 16);
    const qint32 week = TimeRoutines::DayNumberToWeek(monday);
    ReminderClass r = reminderAtStartUp();
    r.rs_DateType_Used = 1;
    r.rs_ReWeeks = 2;
    r.rs_wDaysArray_LWeek = week;
    r.Set_Rs_Rdays(weekDays({Monday, Thursday}));
    ReminderClass unanchored = r;
    // Zero means no anchor yet. Until the first run, the interval in weeks then has no effect and
    // only the week days count.
    unanchored.rs_wDaysArray_LWeek = 0;

    // On the Tuesday of week w: Thursday of w; on the Friday: Monday of w + 2.
    EXPECT_EQ(r.GetNext_RunDate(at(2026, 3, 17)), monday + 3);
    EXPECT_EQ(r.GetNext_RunDate(at(2026, 3, 20)), monday + 14);
    // 24 March is the Tuesday of the off week, so its Thursday is passed over and the answer is
    // Monday 30 March.
    EXPECT_EQ(r.GetNext_RunDate(at(2026, 3, 24)), monday + 14);
    // Without an anchor the first chosen week day runs, whatever the week.
    EXPECT_EQ(unanchored.GetNext_RunDate(at(2026, 3, 20)), monday + 7);

    ReminderClass previous = r;
    previous.rs_LastExecutedDate = monday + 3;
    // For weekly reminders the previous run day is reported only if it is later than the last
    // execution. Seen from Tuesday 31 March, Monday the 30th counts after an execution on the
    // 19th, but not once the 30th itself was executed, and not when the start date is the 31st.
    EXPECT_EQ(previous.GetPrevious_RunDate(at(2026, 3, 31)), monday + 14);
    previous.rs_LastExecutedDate = monday + 14;
    EXPECT_EQ(previous.GetPrevious_RunDate(at(2026, 3, 31)), -1);
    previous.rs_LastExecutedDate = monday + 3;
    previous.rs_ActivationDay = monday + 15;
    EXPECT_EQ(previous.GetPrevious_RunDate(at(2026, 3, 31)), -1);

    sim.add(r);
    sim.add(unanchored);
    sim.startAt(2026, 3, 16, 0, 0);
    // Ends on Sunday 12 April, one day before the next on-week would begin, so exactly two
    // on-weeks are covered.
    sim.runUntil(2026, 4, 12, 23, 0, 3600);
    const std::vector<qint32> gridDays{monday, monday + 3, monday + 14, monday + 17};
    EXPECT_EQ(sim.firingDays(0), gridDays);
    EXPECT_EQ(sim.firingDays(1), gridDays); // anchored by its first run on Monday
    // Each run rewrites the anchor with its own week. That keeps the rhythm, since it moves by
    // whole intervals, here from week to week + 2.
    EXPECT_EQ(unanchored.rs_wDaysArray_LWeek, week + 2);
}

// --- Hour setups -----------------------------------------------------------------------------

struct TimeRow
{
    const char* name;
    // Each entry lists enabled, start minute, end minute and repeat interval. A start of -1 means
    // program start, an interval of 0 means once.
    std::vector<HourSetupEntry> setups;
    qint32 programStart;
    std::vector<qint32> fires; // minutes of the day
};

TEST_F(SchedulingTest, HourSetupsThroughADay)
{
    const qint16 at10 = minuteOf(10, 0);
    // A single time may be delivered up to five minutes late: starting at 10:05 still fires, 10:06
    // does not. A repeat counts from the later of window start and program start, so 09:17 gives
    // 09:47 and not 09:30, and the end minute is included. Only -1 switches a setup on; 1 counts
    // as off here, although it counts as on for the reminder itself. Setups due in the same minute
    // give one firing, as at 08:00 in the start-up row.
    const TimeRow rows[] = {
        {"once at 10:00", {{-1, at10, 0, 0}}, minuteOf(9, 50), {at10}},
        {"once at 10:00, started at 10:05", {{-1, at10, 0, 0}}, minuteOf(10, 5), {minuteOf(10, 5)}},
        {"once at 10:00, started at 10:06", {{-1, at10, 0, 0}}, minuteOf(10, 6), {}},
        {"once at 10:00 and at 10:02",
         {{-1, at10, 0, 0}, {-1, minuteOf(10, 2), 0, 0}},
         0,
         {at10, minuteOf(10, 2)}},
        {"once at 23:57", {{-1, minuteOf(23, 57), 0, 0}}, 0, {minuteOf(23, 57)}},
        {"every 30 from 09:00 until 12:00, started 09:17",
         {{-1, minuteOf(9, 0), minuteOf(12, 0), 30}},
         minuteOf(9, 17),
         {minuteOf(9, 17), minuteOf(9, 47), minuteOf(10, 17), minuteOf(10, 47), minuteOf(11, 17),
          minuteOf(11, 47)}},
        {"every 30 from 09:00 until 12:00, started 08:20",
         {{-1, minuteOf(9, 0), minuteOf(12, 0), 30}},
         minuteOf(8, 20),
         {minuteOf(9, 0), minuteOf(9, 30), minuteOf(10, 0), minuteOf(10, 30), minuteOf(11, 0),
          minuteOf(11, 30), minuteOf(12, 0)}},
        {"at start up and every 45 from start up until 10:00",
         {{-1, -1, 0, 0}, {-1, -1, minuteOf(10, 0), 45}},
         minuteOf(8, 0),
         {minuteOf(8, 0), minuteOf(8, 45), minuteOf(9, 30)}},
        {"every 45 from start up until 10:00, started 10:01",
         {{-1, -1, minuteOf(10, 0), 45}},
         minuteOf(10, 1),
         {}},
        {"window across midnight never fires", {{-1, minuteOf(22, 0), minuteOf(2, 0), 30}}, 0, {}},
        {"switched-off setups never fire",
         {{0, at10, 0, 0}, {1, -1, 0, 0}, {0, -1, minuteOf(23, 0), 10}},
         0,
         {}},
        {"no setups", {}, 0, {}},
    };
    for (const TimeRow& row : rows) {
        ReminderClass r = reminderAtStartUp();
        r.ClearAllHourSetup();
        for (const HourSetupEntry& e : row.setups)
            r.AddNewHourSetup(e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
        sim = EngineSimulation(services.clock);
        sim.add(r);
        sim.startAt(2026, 3, 18, row.programStart / 60, row.programStart % 60);
        // Several checks fall into the same minute on purpose: a setup that did not remember its
        // delivery would appear up to three times.
        sim.runUntil(2026, 3, 18, 23, 59, 20); // three checks a minute
        std::vector<Firing> expected;
        for (qint32 minute : row.fires)
            expected.push_back({dayOf(2026, 3, 18), minute});
        EXPECT_EQ(sim.firings(), expected) << row.name;
        // The last executed day is set by a delivery, not by a check that finds nothing due, so
        // rows without firings keep -1.
        EXPECT_EQ(r.rs_LastExecutedDate, row.fires.empty() ? -1 : dayOf(2026, 3, 18)) << row.name;
    }
}

// The state of the setups begins anew with each run day, so "at start-up" also means the first
// check of a later run day, here at 00:00. The Monday reminder stays quiet from Tuesday to Sunday
// although the program keeps running.
TEST_F(SchedulingTest, AtStartUpFiresAgainAfterMidnightOnRunDays)
{
    ReminderClass daily = reminderAtStartUp();
    ReminderClass mondays = reminderAtStartUp();
    mondays.rs_DateType_Used = 1;
    mondays.Set_Rs_Rdays(weekDays({Monday}));
    sim.add(daily);
    sim.add(mondays);
    sim.startAt(2026, 3, 16, 22, 0); // Monday evening
    sim.runUntil(2026, 3, 23, 12, 0, 30);
    const qint32 monday = dayOf(2026, 3, 16);
    std::vector<Firing> dailyExpected{{monday, minuteOf(22, 0)}};
    for (qint32 d = monday + 1; d <= monday + 7; ++d)
        dailyExpected.push_back({d, 0});
    EXPECT_EQ(sim.firings(0), dailyExpected);
    EXPECT_EQ(sim.firings(1), (std::vector<Firing>{{monday, minuteOf(22, 0)}, {monday + 7, 0}}));
}

// One clock reading per check: a clock that moves past midnight between two readings must not
// make a Monday-only reminder run on Tuesday.
TEST_F(SchedulingTest, OneClockReadingPerCheck)
{
    class SteppingClock : public platform::Clock
    {
    public:
        explicit SteppingClock(QDateTime start) : m_now(start) {}
        QDateTime now() const override
        {
            // Both members change inside a const method because the clock interface declares now()
            // const; hence they are mutable.
            ++reads;
            const QDateTime at = m_now;
            m_now = m_now.addSecs(1);
            return at;
        }
        quint32 tickMs() const override { return 0; }
        mutable int reads = 0;

    private:
        mutable QDateTime m_now;
    };

    ReminderClass mondays = reminderAtStartUp();
    mondays.rs_DateType_Used = 1;
    mondays.Set_Rs_Rdays(weekDays({Monday}));
    sim.startAt(2026, 3, 16, 9, 0);
    // Uses up Monday's start-up delivery. After it, a check that stays on Monday must answer
    // false, so a true further down could only come from mixing two days.
    ASSERT_TRUE(mondays.Engine_CheckRunReminder()); // delivered on Monday morning

    // The first reading is Monday 23:59:59, the second would be Tuesday 00:00:00. If the date were
    // checked with the first and the time with the second, the date would pass as Monday and the
    // new day would make the start-up setup due again.
    auto stepping = std::make_unique<SteppingClock>(QDateTime(QDate(2026, 3, 16), QTime(23, 59, 59)));
    SteppingClock& clock = *stepping;
    std::unique_ptr<platform::Clock> fake = std::exchange(services.services().clock, std::move(stepping));
    const bool due = mondays.Engine_CheckRunReminder();
    // Copied before the fixture's clock is put back, since that assignment destroys the stepping
    // clock and leaves the reference dangling.
    const int reads = clock.reads;
    services.services().clock = std::move(fake);
    EXPECT_FALSE(due);
    EXPECT_EQ(reads, 1);
}

TEST_F(SchedulingTest, DeletingASetupKeepsTheStateOfTheOthers)
{
    ReminderClass r = reminderAtStartUp();
    r.ClearAllHourSetup();
    r.AddNewHourSetup(-1, minuteOf(10, 0), 0, 0);
    r.AddNewHourSetup(-1, minuteOf(15, 0), 0, 0);
    r.AddNewHourSetup(-1, minuteOf(9, 0), minuteOf(18, 0), 60);
    sim.add(r);
    sim.startAt(2026, 3, 18, 9, 30);
    sim.runUntil(2026, 3, 18, 12, 0);
    EXPECT_EQ(sim.firings().size(), 4u); // 09:30, 10:00 (both), 10:30, 11:30
    // Removing the first entry moves the others down, and their state has to move along. If it
    // stayed in place, the 15:00 setup would take over the delivered state of 10:00 and never
    // fire, and the hourly one would lose its rhythm from 09:30.
    r.DeleteHourSetup(0);
    sim.clearFirings();
    sim.runUntil(2026, 3, 18, 23, 59);
    const qint32 today = dayOf(2026, 3, 18);
    // The hourly setup goes on at half past, counted from the program start, and stops at 17:30
    // because 18:30 lies beyond its end at 18:00.
    EXPECT_EQ(sim.firings(), (std::vector<Firing>{{today, minuteOf(12, 30)},
                                                  {today, minuteOf(13, 30)},
                                                  {today, minuteOf(14, 30)},
                                                  {today, minuteOf(15, 0)},
                                                  {today, minuteOf(15, 30)},
                                                  {today, minuteOf(16, 30)},
                                                  {today, minuteOf(17, 30)}}));
}

// The editors commit by emptying the list and adding every row again; that must not deliver again.
TEST_F(SchedulingTest, RebuiltListDoesNotFireAgain)
{
    ReminderClass r = reminderAtStartUp();
    r.AddNewHourSetup(-1, minuteOf(10, 0), 0, 0);
    sim.add(r);
    sim.startAt(2026, 3, 18, 9, 0);
    sim.runUntil(2026, 3, 18, 10, 1, 30);
    EXPECT_EQ(sim.firings().size(), 2u);
    // Both ways of emptying the list are used, setting the size to -1 and calling the clear
    // method, and the commit is repeated. Delivery state stays with the position in the list: the
    // second entry was delivered at 10:00, so it stays silent even though its time is now 10:02, a
    // minute ahead of the clock.
    for (int commit = 0; commit < 2; ++commit) {
        r.HourSetupList_Size = -1;
        r.AddNewHourSetup(-1, -1, 0, 0);
        r.AddNewHourSetup(-1, minuteOf(10, 0), 0, 0);
        r.ClearAllHourSetup();
        r.AddNewHourSetup(-1, -1, 0, 0);
        r.AddNewHourSetup(-1, minuteOf(10, 2), 0, 0);
    }
    sim.runUntil(2026, 3, 18, 23, 59, 30);
    EXPECT_EQ(sim.firings().size(), 2u);
}

// Forty-five setups from 10:00 to 10:44, one for each minute, have to give exactly one firing
// each. Storage that grew without carrying the state along, or entries that shared state, would
// change the count.
TEST_F(SchedulingTest, EverySetupHasItsOwnStateBeyondTheFirstRoom)
{
    ReminderClass r = reminderAtStartUp();
    r.ClearAllHourSetup();
    for (int i = 0; i < 45; ++i)
        r.AddNewHourSetup(-1, static_cast<qint16>(minuteOf(10, 0) + i), 0, 0);
    sim.add(r);
    sim.startAt(2026, 3, 18, 9, 0);
    sim.runUntil(2026, 3, 18, 12, 0, 30);
    EXPECT_EQ(sim.firings().size(), 45u);
}

TEST_F(SchedulingTest, OnlyRunDaysTouchTheDayState)
{
    ReminderClass mondays = reminderAtStartUp();
    mondays.rs_DateType_Used = 1;
    mondays.Set_Rs_Rdays(weekDays({Monday}));
    sim.add(mondays);
    sim.startAt(2026, 3, 16, 9, 0);
    // One check is needed to bring the state to this Monday, so there is a value to compare with
    // later.
    sim.checkOnce();
    const qint32 mondayState = mondays.engineStateDay();
    // Hourly checks from Tuesday to Sunday fail the date rule and so must not reach the time
    // state. It moves only on the next Monday, by seven days.
    sim.runUntil(2026, 3, 22, 23, 0, 3600);
    EXPECT_EQ(mondays.engineStateDay(), mondayState);
    sim.runUntil(2026, 3, 23, 1, 0, 3600);
    EXPECT_EQ(mondays.engineStateDay(), mondayState + 7);
}

// --- Missed today ----------------------------------------------------------------------------

TEST_F(SchedulingTest, MissedToday)
{
    struct Row
    {
        const char* name;
        std::vector<HourSetupEntry> setups;
        qint32 now;
        bool missed;
    };
    const qint16 at10 = minuteOf(10, 0);
    // The limit mirrors the late delivery of a single time: at 10:05 it can still be delivered,
    // from 10:06 on it is missed. A repeating setup is missed only after its end minute, and one
    // passed setup is enough even if another is still fine.
    const Row rows[] = {
        {"once at 10:00, at 10:05", {{-1, at10, 0, 0}}, minuteOf(10, 5), false},
        {"once at 10:00, at 10:06", {{-1, at10, 0, 0}}, minuteOf(10, 6), true},
        {"at start up, once, is delivered at start up", {{-1, -1, 0, 0}}, minuteOf(23, 0), false},
        {"from start up every 30 until 12:00, at 12:00",
         {{-1, -1, minuteOf(12, 0), 30}},
         minuteOf(12, 0),
         false},
        {"from start up every 30 until 12:00, at 12:01",
         {{-1, -1, minuteOf(12, 0), 30}},
         minuteOf(12, 1),
         true},
        {"every 30 from 09:00 until 12:00, at 12:01",
         {{-1, 540, minuteOf(12, 0), 30}},
         minuteOf(12, 1),
         true},
        {"switched-off setup", {{0, at10, 0, 0}, {1, at10, 0, 0}}, minuteOf(23, 0), false},
        {"no setups", {}, minuteOf(23, 0), false},
        {"start up, then a passed time", {{-1, -1, 0, 0}, {-1, at10, 0, 0}}, minuteOf(11, 0), true},
    };
    for (const Row& row : rows) {
        ReminderClass r = reminderAtStartUp();
        r.ClearAllHourSetup();
        for (const HourSetupEntry& e : row.setups)
            r.AddNewHourSetup(e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
        const EngineMoment now = at(2026, 3, 18, row.now / 60, row.now % 60);
        // Reads the clock that was just set to the row's time. Reporting a miss also stores today
        // as the last executed day, so asking again answers false and the user is told once.
        EXPECT_EQ(r.Check_ReminderWasMissedToday(), row.missed) << row.name;
        EXPECT_EQ(r.rs_LastExecutedDate, row.missed ? now.day : -1) << row.name;
        EXPECT_FALSE(r.Check_ReminderWasMissedToday(now)) << row.name << " (asked twice)";
    }
}

// The missed report and the delivery have to agree at their border: a time is reported or
// delivered, never both.
TEST_F(SchedulingTest, StartedTooLateIsReportedMissed)
{
    ReminderClass r = reminderAtStartUp();
    r.ClearAllHourSetup();
    r.AddNewHourSetup(-1, minuteOf(10, 0), 0, 0);
    sim.add(r);
    sim.startAt(2026, 3, 18, 10, 6);
    EXPECT_TRUE(r.Check_ReminderWasMissedToday());
    sim.runDays(0);
    EXPECT_TRUE(sim.firings().empty());
}

// --- Next and previous run days ---------------------------------------------------------------

struct RunDayRow
{
    const char* name;
    Configure configure;
    QDate today;
    qint32 next;
    qint32 previous;
};

TEST_F(SchedulingTest, NextAndPreviousRunDays)
{
    const qint32 wed = dayOf(2026, 3, 18);
    const qint32 week = TimeRoutines::DayNumberToWeek(wed);
    // In both answers -1 stands for no such day. A day before the start date counts for neither
    // direction, even if the rule itself matches it.
    const RunDayRow rows[] = {
        {"every day", [](ReminderClass&) {}, {2026, 3, 18}, wed, wed - 1},
        {"every day, flag off", [](ReminderClass& r) { r.rs_REveryDay = 0; }, {2026, 3, 18}, -1, -1},
        {"every day, started today",
         [wed](ReminderClass& r) { r.rs_ActivationDay = wed; },
         {2026, 3, 18},
         wed,
         -1},
        {"exact day today",
         [wed](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRYear = 2026, r.rs_SRLongday = wed; },
         {2026, 3, 18},
         wed,
         -1},
        {"exact day yesterday",
         [wed](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRYear = 2026, r.rs_SRLongday = wed - 1; },
         {2026, 3, 18},
         -1,
         wed - 1},
        {"exact day before the start date",
         [wed](ReminderClass& r) {
             r.rs_DateType_Used = 3, r.rs_SRYear = 2026, r.rs_SRLongday = wed + 2,
             r.rs_ActivationDay = wed + 5;
         },
         {2026, 3, 18},
         -1,
         -1},
        {"yearly 18 March on 18 March",
         [](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRDay = 18, r.rs_SRMonth = 3; },
         {2026, 3, 18},
         wed,
         dayOf(2025, 3, 18)},
        {"yearly 18 March on 19 March",
         [](ReminderClass& r) { r.rs_DateType_Used = 3, r.rs_SRDay = 18, r.rs_SRMonth = 3; },
         {2026, 3, 19},
         dayOf(2027, 3, 18),
         wed},
        {"day of month before a later start",
         [](ReminderClass& r) {
             // 20 March is still ahead of today but lies before the start on the 25th, so the next
             // run moves on to April.
             r.rs_DateType_Used = 4, r.rs_REDayOfMonth = 20, r.rs_ActivationDay = dayOf(2026, 3, 25);
         },
         {2026, 3, 18},
         dayOf(2026, 4, 20),
         -1},
        {"Mondays, on a Tuesday",
         [](ReminderClass& r) { r.rs_DateType_Used = 1, r.Set_Rs_Rdays(weekDays({Monday})); },
         {2026, 3, 17},
         dayOf(2026, 3, 23),
         dayOf(2026, 3, 16)},
        {"Mondays and Thursdays, starting next Wednesday",
         [](ReminderClass& r) {
             // The start on Wednesday the 25th rules out Monday the 23rd; the first chosen week
             // day from there is Thursday the 26th.
             r.rs_DateType_Used = 1, r.Set_Rs_Rdays(weekDays({Monday, Thursday}));
             r.rs_ActivationDay = dayOf(2026, 3, 25);
         },
         {2026, 3, 18},
         dayOf(2026, 3, 26),
         -1},
        {"every 3 weeks on Sundays, anchor far ahead",
         [week](ReminderClass& r) {
             // The anchor is 30 weeks ahead, and -30 % 3 = 0 makes the current week an on-week.
             // Its Sunday is 22 March; the one before on the grid is three weeks earlier, 1 March.
             r.rs_DateType_Used = 1, r.rs_ReWeeks = 3, r.rs_wDaysArray_LWeek = week + 30;
             r.Set_Rs_Rdays(weekDays({Sunday}));
         },
         {2026, 3, 18},
         dayOf(2026, 3, 22),
         dayOf(2026, 3, 1)},
        {"no week day chosen", [](ReminderClass& r) { r.rs_DateType_Used = 1; }, {2026, 3, 18}, -1, -1},
        {"every 0 days with a start ahead",
         [wed](ReminderClass& r) { r.rs_DateType_Used = 2, r.rs_ActivationDay = wed + 3; },
         {2026, 3, 18},
         -1,
         -1},
        {"every 4 days, anchored before a start ahead",
         [wed](ReminderClass& r) {
             // The grid runs wed - 8, wed - 4, wed, wed + 4. Today matches but is before the
             // start, so wed + 4 is next; the start date does not replace an existing anchor.
             r.rs_DateType_Used = 2, r.rs_ReDays = 4, r.rs_FirstRunDate = wed - 8,
             r.rs_ActivationDay = wed + 1;
         },
         {2026, 3, 18},
         wed + 4,
         -1},
        {"an unknown rule", [](ReminderClass& r) { r.rs_DateType_Used = 5; }, {2026, 3, 18}, -1, -1},
    };
    for (const RunDayRow& row : rows) {
        ReminderClass r = reminderAtStartUp();
        row.configure(r);
        const EngineMoment now = at(row.today.year(), row.today.month(), row.today.day());
        // Has to be asked before the previous run day, because that call clears the anchor of an
        // every-N-days reminder whose start is still ahead.
        EXPECT_EQ(r.GetNext_RunDate(now), row.next) << row.name;
        EXPECT_EQ(r.GetPrevious_RunDate(now), row.previous) << row.name;
    }
}

// Values from a damaged or edited file: no method may overflow (the sanitizer build checks) and
// no value may make the preview promise a day.
TEST_F(SchedulingTest, ExtremeStoredValuesAreHandled)
{
    const qint32 extremes[] = {std::numeric_limits<qint32>::min(), -1, 0, 1,
                               std::numeric_limits<qint32>::max()};
    const qint16 shorts[] = {std::numeric_limits<qint16>::min(), -1, 0, 1,
                             std::numeric_limits<qint16>::max()};
    const EngineMoment now = at(2026, 3, 18, 12, 0);
    // Rules 0 to 4 are the known ones and 5 stands for an unknown one. Each is combined with every
    // pair of values, with and without the value as start date, as an overflow may need two
    // extreme fields at once.
    for (int rule = 0; rule <= 5; ++rule) {
        for (const qint32 v : extremes) {
            for (const qint16 n : shorts) {
                for (const bool startAtValue : {false, true}) {
                    ReminderClass r = reminderAtStartUp();
                    r.rs_DateType_Used = static_cast<quint8>(rule);
                    r.Set_Rs_Rdays(weekDays({Monday, Wednesday, Sunday}));
                    r.rs_ActivationDay = startAtValue ? v : 0;
                    r.rs_FirstRunDate = v;
                    // Subtracting the lowest 32-bit value from a normal day or week number does
                    // not fit in 32 bits, so distances to an anchor need wider arithmetic.
                    r.rs_wDaysArray_LWeek = v;
                    r.rs_SRLongday = v;
                    // Zero selects the yearly form of the date rule, the other values the exact
                    // day, so both branches meet the extremes.
                    r.rs_SRYear = n;
                    r.rs_REDayOfMonth = v;
                    r.rs_LastExecutedDate = v;
                    r.rs_ReWeeks = n;
                    r.rs_ReDays = n;
                    r.AddNewHourSetup(-1, n, n, n);
                    const qint32 next = r.GetNext_RunDate(now);
                    // Damaged values may lead to no run day, but not to one in the past or after
                    // the year 3000.
                    EXPECT_TRUE(next == -1 ||
                                (next >= now.day && next <= TimeRoutines::DayNumberFromDate(31, 12, 3000)))
                        << "rule " << rule << " value " << v << " short " << n << " next " << next;
                    const qint32 previous = r.GetPrevious_RunDate(now);
                    // As written, the every-N-days rule measures back from a grid start that
                    // may lie ahead and can then answer a day that is not before today.
                    EXPECT_TRUE(previous == -1 || (previous >= 1 && (rule == 2 || previous < now.day)))
                        << "rule " << rule << " value " << v << " short " << n << " previous " << previous;
                    // The results do not matter here; both calls only have to get through date
                    // rule and hour setups without overflow. The missed check also sees whatever
                    // state the run check has just left behind.
                    r.Engine_CheckRunReminder(now);
                    r.Check_ReminderWasMissedToday(now);
                }
            }
        }
    }
}

// Asking for the previous run day can write into the reminder, unlike asking for the next one.
// While the start is ahead an old anchor is dropped, and once the start is reached the grid is
// laid anew from the start date.
TEST_F(SchedulingTest, PreviousRunDayClearsAGridAnchorWhileTheStartIsAhead)
{
    ReminderClass r = reminderAtStartUp();
    r.rs_DateType_Used = 2;
    r.rs_ReDays = 3;
    r.rs_FirstRunDate = 77;
    const EngineMoment now = at(2026, 3, 18);
    r.rs_ActivationDay = now.day + 2;
    EXPECT_EQ(r.GetPrevious_RunDate(now), -1);
    EXPECT_EQ(r.rs_FirstRunDate, 0);
    r.rs_ActivationDay = now.day - 5;
    // The new grid is day - 5, day - 2, day + 1, so the last run day before today is day - 2.
    EXPECT_EQ(r.GetPrevious_RunDate(now), now.day - 2);
    EXPECT_EQ(r.rs_FirstRunDate, now.day - 5);
}

// The editor's preview asks a scratch reminder that holds only the rule fields and anchors.
TEST_F(SchedulingTest, NextRunDayReadsOnlyTheRuleAndWritesNothing)
{
    const EngineMoment now = at(2026, 3, 18);
    ReminderClass full = reminderAtStartUp();
    full.SetDefaultValues();
    full.rs_DateType_Used = 1;
    full.rs_ReWeeks = 2;
    // An anchor one week back makes the current week the off week of the two-week rhythm. Saturday
    // the 21st is therefore skipped and Tuesday the 24th is the answer.
    full.rs_wDaysArray_LWeek = TimeRoutines::DayNumberToWeek(now.day) - 1;
    full.rs_wDaysArray_LMonth = 5;
    full.Set_Rs_Rdays(weekDays({Tuesday, Saturday}));
    full.rs_ActivationDay = now.day - 30;
    // These three fields would stop or alter a real check, yet the preview has to ignore them: it
    // tells when the rule comes next, not whether the reminder is switched on.
    full.rs_Enabled = 0;
    full.rs_DisabledForToday = now.day + 4;
    full.rs_LastExecutedDate = now.day;

    ReminderClass scratch;
    scratch.rs_DateType_Used = full.rs_DateType_Used;
    scratch.rs_ReWeeks = full.rs_ReWeeks;
    scratch.rs_wDaysArray_LWeek = full.rs_wDaysArray_LWeek;
    scratch.rs_wDaysArray_LMonth = full.rs_wDaysArray_LMonth;
    std::array<quint8, 8> flags{};
    full.Get_Rs_Rdays(flags);
    scratch.Set_Rs_Rdays(flags);
    scratch.rs_ActivationDay = full.rs_ActivationDay;

    // A snapshot taken before the question, to prove that the preview neither moves the week
    // anchor, lays a grid nor clears the disable mark, each of which the engine's own date check
    // can do.
    const ReminderClass before = full;
    EXPECT_EQ(full.GetNext_RunDate(now), dayOf(2026, 3, 24));
    EXPECT_EQ(scratch.GetNext_RunDate(now), dayOf(2026, 3, 24));
    EXPECT_EQ(full.rs_wDaysArray_LWeek, before.rs_wDaysArray_LWeek);
    EXPECT_EQ(full.rs_FirstRunDate, before.rs_FirstRunDate);
    EXPECT_EQ(full.rs_DisabledForToday, before.rs_DisabledForToday);
}

} // namespace
