/*
 * Tests the page that turns ticked boxes and typed text into a reminder's date rule and back. Most
 * tests reset a shared page, tick boxes through DateCheck_Changed or set its state directly, then
 * save into a ReminderClass or ask for the next-run preview and compare the fields. Rows in tables
 * carry the cases, and a trace names the failing row. The clock, the date format and other
 * TimeRoutines globals are shared state, so the fixture sets them before each test and resets them
 * afterwards.
 */
#include "editing/DateSetupPage.h"

#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"

#include "QtPrinters.h"
#include "TestServices.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace {

namespace TR = TimeRoutines;

// Takes year, month, day so that expected dates read in falling order, and swaps them into the
// day, month, year order that DayNumberFromDate takes.
qint32 dayOf(int year, int month, int day)
{
    return TR::DayNumberFromDate(day, month, year);
}

// Collects box numbers into a sorted set, so a test compares the whole page at once and an
// unexpected extra tick fails it just as a missing one does.
std::set<int> tickedBoxes(const DatePageState& s)
{
    std::set<int> out;
    for (int i = 0; i < DatePageState::BoxCount; ++i)
        if (s.ticked[size_t(i)])
            out.insert(i);
    return out;
}

std::set<int> disabledBoxes(const DatePageState& s)
{
    std::set<int> out;
    for (int i = 0; i < DatePageState::BoxCount; ++i)
        if (s.disabled[size_t(i)])
            out.insert(i);
    return out;
}

// Box numbers used throughout: 0 every day, 1 to 7 Monday to Sunday, 8 every X weeks, 9 day of the
// month, 10 every X days, 11 today, 12 tomorrow, 13 a typed exact date, 14 to 20 its week days, 21
// every year, 22 always active, 23 start tomorrow, 24 a typed start, 25 to 31 the start's week
// days. Text4[0] holds the exact date and Text4[1] the start.
class DateSetupPageTest : public ::testing::Test
{
protected:
    // Today is Wednesday 15 May 2024 unless a test moves the clock.
    void SetUp() override { startAt(2024, 5, 15); }
    void TearDown() override { TR::resetTimeRoutines(); }

    // Moves the clock and also resets the page, so boxes ticked before the call are lost. A test
    // that changes the date has to call this first and build its page afterwards.
    void startAt(int year, int month, int day)
    {
        services.clock.set(year, month, day, 9, 0);
        TR::resetTimeRoutines();
        TR::InitTimeRoutines();
        // Set after the reset and the init, so whatever those two leave in the format, the typed
        // dates in these tests are read day first.
        TR::DateFormat = QStringLiteral("dd/mm/yyyy");
        page.Reset();
    }

    // The page as a user leaves it: the boxes ticked through the exclusivity rules.
    void tick(std::initializer_list<int> boxes)
    {
        // Order matters: each tick may clear boxes ticked earlier in the list, so the page ends
        // with what the last tick allows.
        for (int b : boxes)
            page.DateCheck_Changed(b);
    }

    qint32 today() const { return TR::GetTodayDayNumber(); }

    // Declared before the page, so the services are constructed first and destroyed last.
    testsupport::TestServices services;
    DateSetupPage page;
};

// --- Every rule from its boxes, and back into them ------------------------------------------

struct RuleRow
{
    const char* name;
    // Puts the page in the state under test; it runs on a reset page on which only box 22 has been
    // ticked.
    std::function<void(DateSetupPage&)> setUp;
    // Checks only the fields that matter to the row; the checks common to all rows are in the loop
    // of the test.
    std::function<void(const ReminderClass&)> expect;
    // What a fresh page shows after loading the stored rule.
    std::set<int> loadedTicks;
};

// Makes a full round trip for each row: boxes to reminder, reminder to a new page, and that page
// to a reminder again. The ticks after loading may differ from those the user made, because the
// reminder stores the resulting day and not the box that chose it. Ticking today (11), for
// example, comes back as a typed date (13).
TEST_F(DateSetupPageTest, EveryRuleIsBuiltFromItsBoxesAndReadBack)
{
    const std::vector<RuleRow> rows = {
        {"nothing ticked is every day",
         [](DateSetupPage&) {},
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_DateType_Used, 0);
             // Every day is stored as -1, not 1, so a comparison with 1 would miss it.
             EXPECT_EQ(r.rs_REveryDay, -1);
         },
         {0, 22}},
        {"every day",
         [](DateSetupPage& p) { p.DateCheck_Changed(0); },
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_DateType_Used, 0);
             EXPECT_EQ(r.rs_REveryDay, -1);
         },
         {0, 22}},
        {"weeks box alone counts as nothing",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(8);
             // The text is no number, yet the save succeeds: without a ticked week day the weeks
             // value is not used and the rule falls back to every day.
             p.state.Text1 = QStringLiteral("abc");
         },
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_DateType_Used, 0);
             EXPECT_EQ(r.rs_ReWeeks, 0);
         },
         {0, 22}},
        {"only Sunday",
         [](DateSetupPage& p) { p.DateCheck_Changed(7); },
         [](const ReminderClass& r) {
             std::array<quint8, 8> f{};
             r.Get_Rs_Rdays(f);
             // Week day flags start with Monday at index 0, so box 7, Sunday, lands at index 6.
             // The eighth element stays 0 even when all seven days are ticked.
             EXPECT_EQ(f, (std::array<quint8, 8>{0, 0, 0, 0, 0, 0, 1, 0}));
             EXPECT_EQ(r.rs_DateType_Used, 1);
             EXPECT_EQ(r.rs_ReWeeks, 0);
         },
         {7, 22}},
        {"all seven days every 3 weeks",
         [](DateSetupPage& p) {
             // Runs to 8 on purpose: 1 to 7 tick the week days and 8 ticks the weeks box that
             // makes Text1 count.
             for (int d = 1; d <= 8; ++d)
                 p.DateCheck_Changed(d);
             p.state.Text1 = QStringLiteral("3");
         },
         [](const ReminderClass& r) {
             std::array<quint8, 8> f{};
             r.Get_Rs_Rdays(f);
             EXPECT_EQ(f, (std::array<quint8, 8>{1, 1, 1, 1, 1, 1, 1, 0}));
             EXPECT_EQ(r.rs_ReWeeks, 3);
             // Counting every third week needs a week to count from; for a new reminder that is
             // the current one.
             EXPECT_EQ(r.rs_wDaysArray_LWeek, TR::DayNumberToWeek(TR::GetTodayDayNumber()));
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 22}},
        {"every 40 days",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(10);
             p.state.Text3 = QStringLiteral("40");
         },
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_DateType_Used, 2);
             EXPECT_EQ(r.rs_ReDays, 40);
         },
         {10, 22}},
        {"every 32767 days as the wizard allows",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(10);
             // The largest value accepted. The refusal table holds its neighbour, 32768.
             p.state.Text3 = QStringLiteral("32767");
         },
         [](const ReminderClass& r) { EXPECT_EQ(r.rs_ReDays, 32767); },
         {10, 22}},
        {"the 21st of every month",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(9);
             // The box shows an ordinal, so the save has to take the number out of the text: 21st
             // gives 21.
             p.state.Text2 = QStringLiteral("21st");
         },
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_DateType_Used, 4);
             EXPECT_EQ(r.rs_REDayOfMonth, 21);
         },
         {9, 22}},
        {"exact date today",
         [](DateSetupPage& p) { p.DateCheck_Changed(11); },
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_DateType_Used, 3);
             EXPECT_EQ(r.rs_SRLongday, dayOf(2024, 5, 15));
             EXPECT_EQ(r.rs_SRDay, 15);
             EXPECT_EQ(r.rs_SRMonth, 5);
             EXPECT_EQ(r.rs_SRYear, 2024);
         },
         {13, 22}},
        {"exact date on a typed day",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(13);
             p.state.Text4[0] = QStringLiteral("03/02/2025");
         },
         [](const ReminderClass& r) {
             EXPECT_EQ(r.rs_SRLongday, dayOf(2025, 2, 3));
             EXPECT_EQ(r.rs_SRYear, 2025);
         },
         {13, 22}},
        {"a past full date is accepted",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(13);
             p.state.Text4[0] = QStringLiteral("01/01/2020");
         },
         [](const ReminderClass& r) { EXPECT_EQ(r.rs_SRLongday, dayOf(2020, 1, 1)); },
         {13, 22}},
        {"yearly date",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(13);
             // The dashes stand for the year. The text is put in before box 21 is ticked, since
             // ticking it without a readable exact date would clear it again.
             p.state.Text4[0] = QStringLiteral("24/12/----");
             p.DateCheck_Changed(21);
         },
         [](const ReminderClass& r) {
             // Year 0 marks a yearly date, while rs_SRLongday still holds a concrete day, here 24
             // December of the clock's year, 2024.
             EXPECT_EQ(r.rs_SRYear, 0);
             EXPECT_EQ(r.rs_SRDay, 24);
             EXPECT_EQ(r.rs_SRMonth, 12);
             EXPECT_EQ(r.rs_SRLongday, dayOf(2024, 12, 24));
         },
         {13, 21, 22}},
        {"exact Friday of next week",
         [](DateSetupPage& p) {
             // Chooses "Next:" before the day is ticked. This week's Friday is 17 May, so the
             // stored day is one week later, 24 May.
             p.Option1_Click(1);
             p.DateCheck_Changed(18);
         },
         [](const ReminderClass& r) { EXPECT_EQ(r.rs_SRLongday, dayOf(2024, 5, 24)); },
         {13, 22}},
        {"every day from a typed start",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(0);
             p.DateCheck_Changed(24);
             p.state.Text4[1] = QStringLiteral("01/06/2024");
         },
         [](const ReminderClass& r) {
             // A new start day also moves the anchors: the first run becomes 1 June, and the month
             // anchor counts months, with June 2024 as 12 * 24 + 6 = 294.
             EXPECT_EQ(r.rs_ActivationDay, dayOf(2024, 6, 1));
             EXPECT_EQ(r.rs_FirstRunDate, dayOf(2024, 6, 1));
             EXPECT_EQ(r.rs_wDaysArray_LMonth, 12 * 24 + 6);
         },
         {0, 24}},
        {"start tomorrow",
         [](DateSetupPage& p) { p.DateCheck_Changed(23); },
         [](const ReminderClass& r) { EXPECT_EQ(r.rs_ActivationDay, dayOf(2024, 5, 16)); },
         {0, 24}},
        {"start on Thursday of this week",
         [](DateSetupPage& p) { p.DateCheck_Changed(28); },
         [](const ReminderClass& r) { EXPECT_EQ(r.rs_ActivationDay, dayOf(2024, 5, 16)); },
         {0, 24}},
    };
    for (const RuleRow& row : rows) {
        SCOPED_TRACE(row.name);
        page.Reset();
        // Clears the "This:"/"Next:" choice and the greying, so rows that tick a week day begin
        // with no option chosen. The Thursday start row relies on this: the tick itself chooses
        // this week, which gives 16 May.
        page.state.Option1.fill(false);
        page.state.disabled.fill(false);
        page.DateCheck_Changed(22);
        row.setUp(page);
        ReminderClass r;
        r.rs_ReMonths = 5; // always written 0
        PageRefusal refusal;
        ASSERT_TRUE(page.SaveDateSetup(r, &refusal)) << refusal.message.toStdString();
        EXPECT_EQ(r.rs_ReMonths, 0);
        row.expect(r);

        // A separate page, so nothing left in the first page's boxes or texts can make the loaded
        // state look right.
        DateSetupPage loaded;
        loaded.Reset();
        // The return value warns of a stored months value. The save has just written 0 there, so
        // no warning is due.
        EXPECT_FALSE(loaded.LoadDateSetup(r));
        EXPECT_EQ(tickedBoxes(loaded.state), row.loadedTicks);
        // Starts from a copy of the saved reminder, so the second save must leave the rule as it
        // was. A page that loaded a wrong number or date would show it here even if its ticks were
        // right.
        ReminderClass again = r;
        ASSERT_TRUE(loaded.SaveDateSetup(again, nullptr));
        EXPECT_EQ(again.rs_DateType_Used, r.rs_DateType_Used);
        EXPECT_EQ(again.rs_SRLongday, r.rs_SRLongday);
        EXPECT_EQ(again.rs_ActivationDay, r.rs_ActivationDay);
        EXPECT_EQ(again.rs_ReWeeks, r.rs_ReWeeks);
        EXPECT_EQ(again.rs_ReDays, r.rs_ReDays);
        EXPECT_EQ(again.rs_REDayOfMonth, r.rs_REDayOfMonth);
    }
}

// Loading ticks a box for each stored value and does not apply the exclusivity rules: 8, 9, 10 and
// 13 appear together here, which ticking by hand would not allow. The stored start day ticks 24 in
// place of 22, and the months value, which has no box in this result, is reported through the
// return value.
TEST_F(DateSetupPageTest, LoadShowsTheNumbersAndWarnsOfMonths)
{
    ReminderClass r;
    r.rs_ReWeeks = 4;
    r.rs_ReDays = 12;
    r.rs_REDayOfMonth = 3;
    r.rs_ReMonths = 2;
    r.rs_SRLongday = dayOf(2024, 2, 29);
    r.rs_SRDay = 29;
    r.rs_SRMonth = 2;
    r.rs_SRYear = 0;
    r.rs_ActivationDay = dayOf(2024, 7, 1);
    EXPECT_TRUE(page.LoadDateSetup(r));
    EXPECT_EQ(page.state.Text1, QStringLiteral("4"));
    EXPECT_EQ(page.state.Text3, QStringLiteral("12"));
    EXPECT_EQ(page.state.Text2, QStringLiteral("3rd"));
    // Year 0 shows as dashes and ticks box 21, while the day and month are still shown.
    EXPECT_EQ(page.state.Text4[0], QStringLiteral("29/02/----"));
    EXPECT_EQ(page.state.Text4[1], QStringLiteral("01/07/2024"));
    EXPECT_EQ(tickedBoxes(page.state), (std::set<int>{8, 9, 10, 13, 21, 24}));
}

// --- Refusals: message, frame, and the reminder untouched ------------------------------------

struct RefusalRow
{
    const char* name;
    std::function<void(DateSetupPage&)> setUp;
    QString message;
    // Number of the page's frame that the refusal points to: 0 weeks, 1 day of the month, 2 every
    // X days, 3 typed exact date, 4 exact week day, 5 typed start, 6 start week day.
    int frame;
};

// Checks that validation finishes before anything is written. Each row leaves one bad input on the
// page, and the reminder must come out with its old rule and start.
TEST_F(DateSetupPageTest, EachRefusalHasItsMessageAndFrameAndTouchesNothing)
{
    const QString crlf = QStringLiteral("\r\n");
    // Returns a set-up function for the given text. The inner lambda keeps only the pointer, which
    // stays valid because the rows pass string literals. A week day is ticked as well, since the
    // weeks value counts only with one.
    auto weeks = [](const char* text) {
        return [text](DateSetupPage& p) {
            p.DateCheck_Changed(1);
            p.DateCheck_Changed(8);
            p.state.Text1 = QString::fromUtf8(text);
        };
    };
    auto days = [](const char* text) {
        return [text](DateSetupPage& p) {
            p.DateCheck_Changed(10);
            p.state.Text3 = QString::fromUtf8(text);
        };
    };
    auto monthDay = [](const char* text) {
        return [text](DateSetupPage& p) {
            p.DateCheck_Changed(9);
            p.state.Text2 = QString::fromUtf8(text);
        };
    };
    auto exact = [](const char* text) {
        return [text](DateSetupPage& p) {
            p.DateCheck_Changed(13);
            p.state.Text4[0] = QString::fromUtf8(text);
        };
    };
    auto start = [](const char* text) {
        return [text](DateSetupPage& p) {
            p.DateCheck_Changed(24);
            p.state.Text4[1] = QString::fromUtf8(text);
        };
    };
    const QString weeksMsg = QStringLiteral("Invalid Every X weeks value");
    // The day of the month is refused with this text too, so only the frame tells the two apart: 1
    // for the day of the month, 2 for every X days.
    const QString daysMsg = QStringLiteral("Invalid Every X days value");
    const std::vector<RefusalRow> rows = {
        {"weeks 0", weeks("0"), weeksMsg, 0},
        {"weeks 100", weeks("100"), weeksMsg, 0},
        {"weeks empty", weeks(""), weeksMsg, 0},
        {"weeks 0.5 rounds to 0", weeks("0.5"), weeksMsg, 0},
        {"days 0", days("0"), daysMsg, 2},
        {"days 32768", days("32768"), daysMsg, 2},
        {"days huge", days("99999999999999999999"), daysMsg, 2},
        {"day of month 0", monthDay("0th"), daysMsg, 1},
        {"day of month 32", monthDay("32nd"), daysMsg, 1},
        {"day of month without digits", monthDay("nd"), daysMsg, 1},
        {"exact date unreadable", exact("soon"),
         QStringLiteral("Invalid (Days setup) Exact date: ") + crlf + "soon", 3},
        {"exact date 31 April", exact("31/04/2024"),
         QStringLiteral("Invalid (Days setup) Exact date: ") + crlf + "31/04/2024", 3},
        {"exact date day 0", exact("00/03/2024"),
         QStringLiteral("Invalid (Days setup) Exact date: ") + crlf + "00/03/2024", 3},
        {"exact week day passed this week",
         [](DateSetupPage& p) {
             // The state is set directly because DateCheck_Changed would grey a day that has
             // passed and clear its tick. With "This:" chosen on Wednesday 15 May, Monday means 13
             // May, which is refused.
             p.state.Option1 = {true, false, false, false};
             p.state.ticked[14] = true; // Monday, ticked before midnight
         },
         QStringLiteral("Selected (Days setup->Exact date) day is invalid"), 4},
        {"start without a year", start("01/06"),
         QStringLiteral("Invalid (Days setup) start date: ") + crlf + "01/06", 5},
        {"start unreadable", start("x"), QStringLiteral("Invalid (Days setup) start date: ") + crlf + "x", 5},
        {"start week day passed this week",
         [](DateSetupPage& p) {
             // Box 22 has to go, as it stands for having no start day. Index 2 of Option1 is
             // "This:" of the start group, so Tuesday means 14 May, one day too early.
             p.state.ticked[22] = false;
             p.state.Option1 = {false, false, true, false};
             p.state.ticked[26] = true; // Tuesday
         },
         QStringLiteral("Selected (days setup) start day is invalid"), 6},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        page.Reset();
        page.DateCheck_Changed(22);
        row.setUp(page);
        ReminderClass r;
        // Gives the reminder a valid rule of its own, the 9th of each month from 1 September, so
        // that a field written before the refusal shows up as a difference.
        r.rs_REveryDay = 0;
        r.rs_DateType_Used = 4;
        r.rs_REDayOfMonth = 9;
        r.rs_ActivationDay = dayOf(2024, 9, 1);
        r.rs_FirstRunDate = dayOf(2024, 9, 1);
        const ReminderClass before = r;
        PageRefusal refusal;
        EXPECT_FALSE(page.SaveDateSetup(r, &refusal));
        EXPECT_EQ(refusal.message, row.message);
        EXPECT_EQ(refusal.frame, row.frame);
        EXPECT_EQ(r.rs_DateType_Used, before.rs_DateType_Used);
        EXPECT_EQ(r.rs_REDayOfMonth, before.rs_REDayOfMonth);
        EXPECT_EQ(r.rs_ActivationDay, before.rs_ActivationDay);
        EXPECT_EQ(r.rs_FirstRunDate, before.rs_FirstRunDate);
        // The weeks value and the week day flags were never set on this reminder, so anything but
        // zero here would have come from the refused page.
        EXPECT_EQ(r.rs_ReWeeks, 0);
        std::array<quint8, 8> flags{};
        r.Get_Rs_Rdays(flags);
        EXPECT_EQ(flags, (std::array<quint8, 8>{}));
    }
}

// Numbers round half to even: 2.5 gives 2 and 3.5 gives 4, which is also why 0.5 counts as 0 and
// is refused. Leading blanks and text after the number are ignored.
TEST_F(DateSetupPageTest, NumbersReadAsTheBoxesShowThem)
{
    struct Row
    {
        const char* text;
        qint16 weeks;
    };
    for (const Row& row : {Row{"2.5", 2}, Row{"3.5", 4}, Row{"12 weeks", 12}, Row{" 7", 7}, Row{"99", 99}}) {
        SCOPED_TRACE(row.text);
        page.Reset();
        tick({1, 8});
        page.state.Text1 = QString::fromUtf8(row.text);
        ReminderClass r;
        ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
        EXPECT_EQ(r.rs_ReWeeks, row.weeks);
    }
    page.Reset();
    tick({9});
    page.state.Text2 = QStringLiteral("1x2");
    ReminderClass r;
    ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
    // The day of the month is read differently from the weeks: its digits are gathered and the
    // rest dropped, so 1x2 gives 12 and not 1.
    EXPECT_EQ(r.rs_REDayOfMonth, 12);
}

// The same Monday that is refused under "This:" is valid under "Next:": 13 May has passed, and a
// week later is 20 May.
TEST_F(DateSetupPageTest, ExactWeekDayPassedIsAcceptedNextWeek)
{
    page.state.Option1 = {false, true, false, false};
    page.state.ticked[14] = true;
    page.state.ticked[22] = true;
    ReminderClass r;
    ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
    EXPECT_EQ(r.rs_SRLongday, dayOf(2024, 5, 20));
}

// --- The start day and its anchors -------------------------------------------------------------

TEST_F(DateSetupPageTest, KeepingTheStartLeavesTheAnchorsAlone)
{
    tick({0, 24});
    page.state.Text4[1] = QStringLiteral("01/06/2024");
    ReminderClass r;
    ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
    EXPECT_EQ(r.rs_FirstRunDate, dayOf(2024, 6, 1));
    r.rs_FirstRunDate = 4321; // as the engine may have moved it
    ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
    // The second save finds the same start day, 1 June, and so must not touch the first run.
    // Resetting it would lose the engine's place in the count.
    EXPECT_EQ(r.rs_FirstRunDate, 4321);

    // Ticking always active clears the typed start, so the start day changes from 1 June to 0.
    // That change moves all three anchors to today; the month anchor becomes 12 * 24 + 5 = 293 for
    // May 2024.
    page.DateCheck_Changed(22);
    ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
    EXPECT_EQ(r.rs_ActivationDay, 0);
    EXPECT_EQ(r.rs_FirstRunDate, today());
    EXPECT_EQ(r.rs_wDaysArray_LWeek, TR::DayNumberToWeek(today()));
    EXPECT_EQ(r.rs_wDaysArray_LMonth, 12 * 24 + 5);
}

// --- Exclusivity and the "This:"/"Next:" rule ----------------------------------------------------

struct ExclusivityRow
{
    const char* name;
    std::set<int> before;
    // The box ticked through DateCheck_Changed, after the boxes in before have been set.
    int a;
    std::set<int> after;
    bool refused;
};

// Covers what one tick does to the others. The rule boxes 0 to 21 and the start boxes 22 to 31 are
// mostly separate groups: every X days clears the other rules but keeps a typed start. An exact
// date crosses over, as it forces always active and makes a start day refused.
TEST_F(DateSetupPageTest, TickingABoxClearsTheBoxesItExcludes)
{
    std::set<int> all;
    for (int i = 0; i < 32; ++i)
        all.insert(i);
    const std::vector<ExclusivityRow> rows = {
        {"every day clears 1..21", all, 0, {0, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, false},
        {"a week day keeps the other week days", {1, 3, 8, 9, 22}, 5, {1, 3, 5, 8, 22}, false},
        {"every N days stands alone", {0, 1, 9, 13, 21, 24}, 10, {10, 24}, false},
        {"day of month stands alone", {10, 24}, 9, {9, 24}, false},
        {"exact today ticks always active", {1, 24, 21}, 11, {11, 21, 22}, false},
        {"always active clears the start days", {0, 23, 24, 30}, 22, {0, 22}, false},
        {"a start day is refused with an exact date", {12, 22}, 23, {12, 22}, true},
        {"a start day clears the other start", {0, 22}, 24, {0, 24}, false},
    };
    for (const ExclusivityRow& row : rows) {
        SCOPED_TRACE(row.name);
        page.Reset();
        // Written straight into the state, so that a row can begin with combinations the rules
        // would never let a user reach, such as all 32 boxes.
        for (int b : row.before)
            page.state.ticked[size_t(b)] = true;
        const DateCheckOutcome out = page.DateCheck_Changed(row.a);
        EXPECT_EQ(out.refused, row.refused);
        // A refused tick changes nothing on the page, so it does not ask for a new preview.
        EXPECT_EQ(out.preview, !row.refused);
        EXPECT_EQ(tickedBoxes(page.state), row.after);
    }
}

// The week runs from Monday to Sunday, and today itself stays open. On Monday 13 May nothing is
// greyed, on Wednesday 15 May boxes 14 and 15 are, and on Sunday 19 May only box 20 is left.
TEST_F(DateSetupPageTest, ThisGreysTheDaysBeforeToday)
{
    struct Row
    {
        int year, month, day; // the clock's date
        std::set<int> greyed;
    };
    for (const Row& row :
         {Row{2024, 5, 13, {}}, Row{2024, 5, 15, {14, 15}}, Row{2024, 5, 19, {14, 15, 16, 17, 18, 19}}}) {
        SCOPED_TRACE(row.day);
        startAt(row.year, row.month, row.day);
        // Removes any greying already on the page, so the set checked below comes from
        // Option1_Click alone.
        page.state.disabled.fill(false);
        page.state.ticked[14] = true;
        page.state.ticked[20] = true;
        page.Option1_Click(0);
        EXPECT_EQ(disabledBoxes(page.state), row.greyed);
        // Greying a day also clears its tick, so Monday stays ticked only when the clock stands on
        // Monday. Sunday, box 20, is never before today and keeps its tick in all three rows.
        EXPECT_EQ(page.state.ticked[14], row.greyed.empty());
        EXPECT_TRUE(page.state.ticked[20]);
        page.Option1_Click(1);
        EXPECT_TRUE(disabledBoxes(page.state).empty());
        EXPECT_EQ(page.state.ticked[14], row.greyed.empty()) << "Next: brings no tick back";
        EXPECT_EQ(page.state.Option1, (std::array<bool, 4>{false, true, false, false}));
    }
}

TEST_F(DateSetupPageTest, AnExactWeekDayWithNoOptionChoosesThis)
{
    // Wednesday: ticking Monday chooses "This:", which greys Monday again.
    const DateCheckOutcome out = page.DateCheck_Changed(14);
    EXPECT_TRUE(out.preview);
    EXPECT_TRUE(page.state.Option1[0]);
    EXPECT_FALSE(page.state.ticked[14]);
    EXPECT_EQ(disabledBoxes(page.state), (std::set<int>{14, 15}));
    page.DateCheck_Changed(29); // accepted: no exact-date box is ticked any more
    EXPECT_TRUE(page.state.Option1[2]);
    // The start group has its own option, index 2, and its own greying: Monday and Tuesday are
    // boxes 25 and 26 there. Friday, box 29, is still ahead and so can be chosen.
    EXPECT_EQ(disabledBoxes(page.state), (std::set<int>{14, 15, 25, 26}));
}

// --- Yearly exact dates ----------------------------------------------------------------------------

TEST_F(DateSetupPageTest, EveryYearTurnsAnyExactDateYearlessAndBack)
{
    struct Row
    {
        const char* name;
        int box;
        const char* text;
        const char* yearless;
    };
    for (const Row& row :
         {Row{"today", 11, "", "15/05/----"}, Row{"tomorrow", 12, "", "16/05/----"},
          Row{"typed date", 13, "03/02/2027", "03/02/----"}, Row{"Friday", 18, "", "17/05/----"}}) {
        SCOPED_TRACE(row.name);
        page.Reset();
        page.DateCheck_Changed(row.box);
        // An empty text means that the box names the date by itself, so nothing is typed.
        if (*row.text)
            page.state.Text4[0] = QString::fromUtf8(row.text);
        page.DateCheck_Changed(21);
        EXPECT_EQ(tickedBoxes(page.state), (std::set<int>{13, 21, 22}));
        EXPECT_EQ(page.state.Text4[0], QString::fromUtf8(row.yearless));
        page.DateCheck_Unticked(21);
        EXPECT_EQ(tickedBoxes(page.state), (std::set<int>{13, 22}));
        // Unticking fills in the clock's year and does not recall the old one: 03/02/2027 comes
        // back as 03/02/2024.
        EXPECT_EQ(page.state.Text4[0], QString::fromUtf8(row.yearless).replace("----", "2024"));
    }
    page.Reset();
    page.DateCheck_Changed(21);
    EXPECT_FALSE(page.state.ticked[21]) << "no exact date: Every year clears itself";
    page.DateCheck_Changed(13);
    // A date that cannot be read has no year to take off, so the tick is dropped and the user's
    // text stays as typed.
    page.state.Text4[0] = QStringLiteral("nonsense");
    page.DateCheck_Changed(21);
    EXPECT_FALSE(page.state.ticked[21]);
    EXPECT_EQ(page.state.Text4[0], QStringLiteral("nonsense"));
}

// A yearly date is checked as a day of the clock's year. In 2024 the text gives 29 February, while
// in 2025 there is no such day and the save is refused at the exact date's frame.
TEST_F(DateSetupPageTest, TwentyNinthOfFebruaryYearlyOnlyInALeapYear)
{
    for (int year : {2024, 2025}) {
        SCOPED_TRACE(year);
        // Also resets the page, so the second year does not inherit the ticks of the first.
        startAt(year, 1, 10);
        tick({13});
        page.state.Text4[0] = QStringLiteral("29/02/----");
        ReminderClass r;
        PageRefusal refusal;
        const bool ok = page.SaveDateSetup(r, &refusal);
        EXPECT_EQ(ok, year == 2024);
        if (ok) {
            EXPECT_EQ(r.rs_SRYear, 0);
            EXPECT_EQ(r.rs_SRLongday, dayOf(2024, 2, 29));
        } else {
            EXPECT_EQ(refusal.frame, 3);
        }
    }
}

// The calendar hands over a full date. For the exact date the year is replaced by dashes while box
// 21 is ticked; the start, index 1, keeps its year because the yearly box does not apply to it.
TEST_F(DateSetupPageTest, ACalendarDateForTheYearlyBoxStaysYearly)
{
    tick({13});
    page.state.Text4[0] = QStringLiteral("01/01/2024");
    tick({21});
    ASSERT_TRUE(page.state.ticked[21]);
    const DateCheckOutcome out = page.Text4_SetDate_FromCalendar(0, QStringLiteral("09/08/2024"));
    EXPECT_TRUE(out.preview);
    EXPECT_EQ(page.state.Text4[0], QStringLiteral("09/08/----"));
    page.Text4_SetDate_FromCalendar(1, QStringLiteral("01/01/2025"));
    EXPECT_EQ(page.state.Text4[1], QStringLiteral("01/01/2025"));
}

// --- The next-run preview ------------------------------------------------------------------------

struct PreviewRow
{
    const char* name;
    std::function<void(DateSetupPage&)> setUp;
    QString cardText;
    // The rows that run today expect 0xFF0000, all the others 0.
    quint32 color;
    QString label27;
    QString label36;
    qint32 dateType;
};

// The preview must give the day that the engine works out itself. Each row saves the same page
// into a copy of the reminder and compares GetNext_RunDate with the view, next to the fixed texts.
// Label27 carries a date for week day rules and label36 for every X days; under the other rules
// both show the empty text.
TEST_F(DateSetupPageTest, PreviewAgreesWithTheEngine)
{
    const QString none = QStringLiteral("Next run on: --");
    const std::vector<PreviewRow> rows = {
        {"every day runs today", [](DateSetupPage& p) { p.DateCheck_Changed(0); }, "(Today)", 0xFF0000, none,
         none, 0},
        {"start tomorrow",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(0);
             p.DateCheck_Changed(23);
         },
         "(Tomorrow)", 0, none, none, 0},
        {"Fridays", [](DateSetupPage& p) { p.DateCheck_Changed(5); },
         QStringLiteral("(") + TR::DayNumberToFriendlyText(dayOf(2024, 5, 17)) + ")", 0,
         "Next run on: 17/05/2024", none, 1},
        {"every 3 days",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(10);
             p.state.Text3 = QStringLiteral("3");
         },
         "(Today)", 0xFF0000, none, "Next run on: 15/05/2024", 2},
        {"an exact date in the past never runs",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(13);
             p.state.Text4[0] = QStringLiteral("01/01/2024");
         },
         "( )", 0, none, none, 3},
        {"the 1st of the month",
         [](DateSetupPage& p) {
             p.DateCheck_Changed(9);
             p.state.Text2 = QStringLiteral("1st");
         },
         QStringLiteral("(") + TR::DayNumberToFriendlyText(dayOf(2024, 6, 1)) + ")", 0, none, none, 4},
    };
    for (const PreviewRow& row : rows) {
        SCOPED_TRACE(row.name);
        page.Reset();
        page.DateCheck_Changed(22);
        row.setUp(page);
        ReminderClass selected;
        const auto view = std::optional(page.UpdateNextRunView(selected));
        ReminderClass built = selected;
        ASSERT_TRUE(page.SaveDateSetup(built, nullptr));
        EXPECT_EQ(view->nextRun, built.GetNext_RunDate());
        EXPECT_EQ(view->cardText, row.cardText);
        EXPECT_EQ(view->cardColor, row.color);
        EXPECT_EQ(view->label27, row.label27);
        EXPECT_EQ(view->label36, row.label36);
        EXPECT_EQ(view->dateType, row.dateType);
    }
}

// While an "Every X" number is missing or out of its range, the rule has no next run; the right
// one comes back as soon as the number is valid again.
TEST_F(DateSetupPageTest, AnEveryXNumberThatIsNotValidHasNoNextRun)
{
    const QString none = QStringLiteral("Next run on: --");
    struct Row
    {
        const char* name;
        std::vector<int> ticks;
        // Pointer to the text member the row types into, which lets one loop serve the weeks, days
        // and day of month boxes.
        QString DatePageState::*box;
        const char* typed;
        qint32 nextRun;
        qint32 dateType;
    };
    // Every N days counted from 6 May 2024; today is 15 May.
    const Row rows[] = {
        {"every 3 days runs today", {10}, &DatePageState::Text3, "3", dayOf(2024, 5, 15), 2},
        {"every 4 days", {10}, &DatePageState::Text3, "4", dayOf(2024, 5, 18), 2},
        {"N cleared", {10}, &DatePageState::Text3, "", -1, 2},
        {"N 0", {10}, &DatePageState::Text3, "0", -1, 2},
        {"N past its range", {10}, &DatePageState::Text3, "32768", -1, 2},
        {"every 4 days again", {10}, &DatePageState::Text3, "4", dayOf(2024, 5, 18), 2},
        {"every 0 weeks", {1, 8}, &DatePageState::Text1, "0", -1, 1},
        {"every 2 weeks", {3, 8}, &DatePageState::Text1, "2", dayOf(2024, 5, 15), 1},
        {"day 0 of the month", {9}, &DatePageState::Text2, "0", -1, 4},
        {"day 32 of the month", {9}, &DatePageState::Text2, "32", -1, 4},
        {"day 20 of the month", {9}, &DatePageState::Text2, "20", dayOf(2024, 5, 20), 4},
    };
    ReminderClass selected;
    // From 6 May to 15 May is 9 days. With N = 3 that divides evenly and the rule runs today; with
    // N = 4 the runs fall on 6, 10, 14 and 18 May, so 18 May is next.
    selected.rs_FirstRunDate = dayOf(2024, 5, 6);
    // Makes the current week the one counted from, so a rule for every 2 weeks is due this week
    // and Wednesday, box 3, runs today.
    selected.rs_wDaysArray_LWeek = TR::DayNumberToWeek(dayOf(2024, 5, 15));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page.Reset();
        for (int b : row.ticks)
            page.DateCheck_Changed(b);
        page.state.*row.box = QLatin1String(row.typed);
        const NextRunView view = page.UpdateNextRunView(selected);
        EXPECT_EQ(view.nextRun, row.nextRun);
        EXPECT_EQ(view.dateType, row.dateType);
        // These rows make no comparison with the engine, because the save would refuse the number
        // and leave no rule to ask. The rule type is still reported, as checked above.
        if (row.nextRun == -1) {
            EXPECT_EQ(view.cardText, QStringLiteral("( )"));
            EXPECT_EQ(view.label27, none);
            EXPECT_EQ(view.label36, none);
        } else {
            ReminderClass built = selected;
            ASSERT_TRUE(page.SaveDateSetup(built, nullptr));
            EXPECT_EQ(view.nextRun, built.GetNext_RunDate());
            // Of the rows here, only those for every X days put their date in label36.
            if (row.dateType == 2) {
                EXPECT_EQ(view.label36, "Next run on: " + TR::DayNumberToDateText(row.nextRun));
            }
        }
    }
}

// While a typed date ("On:" of the rule or of the start) is not a day, the page's rule has no
// next run; the day it names once it is one.
TEST_F(DateSetupPageTest, ATypedDateThatIsNoDayHasNoNextRun)
{
    const QString none = QStringLiteral("Next run on: --");
    struct Row
    {
        const char* name;
        std::vector<int> ticks;
        int box; // 0 the exact date, 1 the start
        const char* typed;
        qint32 nextRun;
        qint32 dateType;
    };
    // Half-typed text and impossible days give -1 and are not moved to a nearby day. In the last
    // row 21 February 2031 is itself a Friday, so the start day is also the first run.
    const Row rows[] = {
        {"the 31st of February", {13}, 0, "31/02/2031", -1, 3},
        {"a date half typed", {13}, 0, "20/0", -1, 3},
        {"a real day", {13}, 0, "20/02/2031", dayOf(2031, 2, 20), 3},
        {"a start on no day", {5, 24}, 1, "31/02/2031", -1, 1},
        {"a start on a Friday", {5, 24}, 1, "21/02/2031", dayOf(2031, 2, 21), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page.Reset();
        for (int b : row.ticks)
            page.DateCheck_Changed(b);
        page.state.Text4[size_t(row.box)] = QLatin1String(row.typed);
        const auto view = std::optional(page.UpdateNextRunView(ReminderClass()));
        EXPECT_EQ(view->nextRun, row.nextRun);
        EXPECT_EQ(view->dateType, row.dateType);
        if (row.nextRun == -1) {
            EXPECT_EQ(view->cardText, QStringLiteral("( )"));
            EXPECT_EQ(view->label27, none);
            EXPECT_EQ(view->label36, none);
        }
    }
}

// The argument is the rule type as stored in rs_DateType_Used. The frames do not follow its order
// from top to bottom: type 4, the day of the month, starts at 199, between the week days at 53 and
// every X days at 225.
TEST_F(DateSetupPageTest, HighlightBoxSurroundsTheRuleGroup)
{
    EXPECT_EQ(DateSetupPage::HighlightDateType(0), QRect(9, 25, 343, 27));
    EXPECT_EQ(DateSetupPage::HighlightDateType(1), QRect(9, 53, 343, 147));
    EXPECT_EQ(DateSetupPage::HighlightDateType(2), QRect(9, 225, 343, 27));
    EXPECT_EQ(DateSetupPage::HighlightDateType(3), QRect(9, 253, 343, 163));
    EXPECT_EQ(DateSetupPage::HighlightDateType(4), QRect(9, 199, 343, 27));
    // A number that is no rule type gives no rectangle, so a caller has to check for a value
    // before drawing.
    EXPECT_FALSE(DateSetupPage::HighlightDateType(5).has_value());
    EXPECT_FALSE(DateSetupPage::HighlightDateType(-1).has_value());
}

} // namespace

// --- Showing a stored day never moves it ---------------------------------------------------------

namespace {

// Every date field a commit of the page writes.
auto dateFields(const ReminderClass& r)
{
    std::array<quint8, 8> flags{};
    r.Get_Rs_Rdays(flags);
    // The tuple holds copies, so two reminders can be compared in one expression. A field left out
    // here goes unnoticed by the tests that check for an untouched reminder.
    return std::tuple(r.rs_DateType_Used, r.rs_REveryDay, r.rs_ReWeeks, r.rs_ReDays, r.rs_REDayOfMonth,
                      r.rs_SRDay, r.rs_SRMonth, r.rs_SRYear, r.rs_SRLongday, r.rs_ActivationDay,
                      r.rs_FirstRunDate, r.rs_wDaysArray_LWeek, r.rs_wDaysArray_LMonth, flags);
}

// Days across the valid years, closer together around 29 February 2100.
std::vector<qint32> daysAcrossTheYears()
{
    std::vector<qint32> days;
    // The step of 1009 days is 144 weeks and one day, so each sample falls on the next week day as
    // well as in a later year.
    for (qint32 d = 1; d <= TR::LastValidDayNumber; d += 1009)
        days.push_back(d);
    // Takes seven consecutive days around the end of February 2100, where a plain leap year every
    // fourth year and the Gregorian calendar part ways.
    const qint32 leapDay2100 = TR::DayNumberFromDate(29, 2, 2100);
    for (qint32 d = leapDay2100 - 3; d <= leapDay2100 + 3; ++d)
        days.push_back(d);
    days.push_back(TR::DayNumberFromDate(1, 1, 2101));
    // Added by hand because the steps above need not land on the last valid day.
    days.push_back(TR::LastValidDayNumber);
    return days;
}

} // namespace

// Loading writes the stored day as text and saving reads it back, so each format must survive the
// trip for each sample day. A save without an edit that changed a field would shift reminders
// merely by showing them.
TEST_F(DateSetupPageTest, AReminderLoadedAndSavedUntouchedKeepsEveryDateField)
{
    for (const char* format : {"dd/mm/yyyy", "mm-dd-yyyy", "yyyy.mm.dd"}) {
        // Changes a global, which the fixture sets again before the next test.
        TR::DateFormat = QLatin1String(format);
        for (qint32 day : daysAcrossTheYears()) {
            SCOPED_TRACE(testing::Message() << format << ", day " << day);
            // A start day under a rule that allows one, and an exact date of that day.
            ReminderClass started;
            // Every X days is used because an exact date does not allow a start day.
            started.rs_DateType_Used = 2;
            started.rs_ReDays = 3;
            started.rs_ActivationDay = day;
            started.rs_FirstRunDate = day;
            started.rs_wDaysArray_LWeek = TR::DayNumberToWeek(day);
            // Not worked out from the day, so a save that recomputed the month anchor would give
            // itself away.
            started.rs_wDaysArray_LMonth = 7;
            ReminderClass exact;
            exact.rs_DateType_Used = 3;
            qint32 d = 0, m = 0, y = 0;
            // The exact date needs its day, month and year to agree with the day number, so they
            // are all taken from it. The year must not be 0, as that would make the date yearly.
            ASSERT_TRUE(TR::DayNumberToCalendarDate(day, d, m, y));
            exact.rs_SRDay = static_cast<quint8>(d);
            exact.rs_SRMonth = static_cast<quint8>(m);
            exact.rs_SRYear = static_cast<qint16>(y);
            exact.rs_SRLongday = day;
            for (const ReminderClass* stored : {&started, &exact}) {
                // A new page for each reminder, so the texts of the day before cannot stand in for
                // ones that failed to load.
                DateSetupPage shown;
                shown.Reset();
                shown.LoadDateSetup(*stored);
                ReminderClass saved = *stored;
                PageRefusal refusal;
                ASSERT_TRUE(shown.SaveDateSetup(saved, &refusal)) << refusal.message.toStdString();
                EXPECT_EQ(dateFields(saved), dateFields(*stored));
            }
        }
    }
}

// An exact date the page builds from a typed day is stored with that day's own fields.
TEST_F(DateSetupPageTest, AnExactDateAfterFebruary2100KeepsItsCalendarFields)
{
    tick({13});
    page.state.Text4[0] = QStringLiteral("01/03/2100");
    ReminderClass r;
    ASSERT_TRUE(page.SaveDateSetup(r, nullptr));
    // The parts and the day number are checked separately: a calendar that slipped by a day after
    // February 2100 could still give a plausible number with the wrong day or month.
    EXPECT_EQ(std::tuple(r.rs_SRDay, r.rs_SRMonth, r.rs_SRYear), std::tuple(1, 3, 2100));
    EXPECT_EQ(r.rs_SRLongday, dayOf(2100, 3, 1));
}

// A start day outside the valid years (from a damaged file) shows as no day and is never turned
// into another day: saving the page refuses it, and the reminder keeps what it held.
TEST_F(DateSetupPageTest, AStartDayOutsideTheValidYearsIsShownAsNoDayAndKept)
{
    // Covers a value far too large, a negative one, and the first day past the valid range.
    for (qint32 stored : {std::numeric_limits<qint32>::max(), -5, TR::LastValidDayNumber + 1}) {
        SCOPED_TRACE(stored);
        ReminderClass r;
        // The rule is a valid every day rule, which leaves the start day as the only thing the
        // save can refuse.
        r.rs_DateType_Used = 0;
        r.rs_REveryDay = -1;
        r.rs_ActivationDay = stored;
        page.Reset();
        page.LoadDateSetup(r);
        // The box stays ticked with an empty text. Falling back to always active would let the
        // save succeed and silently erase the stored start.
        EXPECT_TRUE(page.state.ticked[24]);
        EXPECT_EQ(page.state.Text4[1], QString());
        ReminderClass saved = r;
        PageRefusal refusal;
        EXPECT_FALSE(page.SaveDateSetup(saved, &refusal));
        EXPECT_TRUE(refusal.message.startsWith(QStringLiteral("Invalid (Days setup) start date:")));
        // The bad day itself must survive too: a refused save neither repairs nor clears it.
        EXPECT_EQ(dateFields(saved), dateFields(r));
    }
}
