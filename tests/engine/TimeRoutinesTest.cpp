/*
 * Checks the conversions between calendar dates, day numbers, weeks, clock times and their texts,
 * with tables of expected values and with sweeps over whole ranges of days. A day number counts
 * from 1 for 1 January 2000, a serial counts from 30 December 1899, and DayNumberOffset links the
 * two. The routines keep module-wide state, mainly that offset and DateFormat, so the fixture
 * resets them around each test and feeds them a fake clock. Order matters: the clock has to be set
 * before InitTimeRoutines, which fixes the offset, and DateFormat before a text is made or read.
 * The parsers signal failure with -1.
 */
#include "engine/TimeRoutines.h"

#include "TestServices.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <tuple>

namespace TR = TimeRoutines;
namespace chr = std::chrono;

namespace {

// Holds the fake clock and brings the module-wide state back to its defaults around each test.
// Without that, a DateFormat or an offset set by one test would leak into the next, and results
// would depend on the order in which the tests run.
class TimeRoutinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset comes first so that initialisation starts from defaults and not from what an
        // earlier test left. The services member is already built at this point, because Google
        // Test constructs the fixture before it calls SetUp.
        TR::resetTimeRoutines();
        TR::InitTimeRoutines();
    }
    // Runs before the fixture, and with it the fake clock, is destroyed.
    void TearDown() override { TR::resetTimeRoutines(); }

    // Sets the fake clock to a day and starts the routines as the program does at start-up.
    void startOn(int year, int month, int day, int hour = 9, int minute = 0)
    {
        // The clock must be set before the call below, because the offset is computed from the
        // date it shows at that moment. Tests that change the clock later without this helper
        // model time passing in a running program.
        services.clock.set(year, month, day, hour, minute);
        TR::InitTimeRoutines();
    }

    testsupport::TestServices services;
};

// Day number 0, so that 1 January 2000 minus this date gives 1.
constexpr chr::sys_days DayNumberZero = chr::year(1999) / 12 / 31;
// Serial 0. It lies 36525 days before DayNumberZero, which is why that offset turns a day number
// into a serial: day 9849 plus 36525 is serial 46374, 18 December 2026.
constexpr chr::sys_days SerialZero = chr::year(1899) / 12 / 30;

// Builds the expected text straight from std::chrono, so the comparison does not lean on the
// formatting under test. Its zero padding matches the yyyy-mm-dd pattern that the sweep puts in
// DateFormat.
QString isoText(const chr::year_month_day& ymd)
{
    return QString::asprintf("%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
}

// Every day from 1 January 2000 to 28 February 2100, the span in which the program's calendar
// (every fourth year a leap year) and the real one agree, checked against std::chrono.
TEST_F(TimeRoutinesTest, AgreesWithTheRealCalendarUpTo28February2100)
{
    const chr::sys_days first = chr::year(2000) / 1 / 1;
    const chr::sys_days last = chr::year(2100) / 2 / 28;
    const chr::sys_days firstMonday = chr::year(2000) / 1 / 3;
    // Set once before the loop. The repeated start-ups inside the loop have to leave it alone, or
    // the text checks would fail.
    TR::DateFormat = QStringLiteral("yyyy-mm-dd");
    int failures = 0;
    // Stops after ten bad days, so that one broken rule does not print tens of thousands of
    // failures.
    for (chr::sys_days day = first; day <= last && failures < 10; day += chr::days(1)) {
        const chr::year_month_day ymd(day);
        const int d = int(unsigned(ymd.day()));
        const int m = int(unsigned(ymd.month()));
        const int y = int(ymd.year());
        const qint32 expected = qint32((day - DayNumberZero).count());
        const qint32 number = TR::DayNumberFromDate(d, m, y);

        // Week day and week: weeks begin on Monday, week 1 on Monday 3 January 2000.
        const int isoWeekday = int(chr::weekday(day).iso_encoding());
        // Steps back to the Monday of the same week: Saturday 1 January 2000 is day 1 with ISO
        // week day 6, which gives -4, Monday 27 December 1999.
        const qint32 monday = number - (isoWeekday - 1);
        const auto daysSinceFirstMonday = (day - firstMonday).count();
        // Integer division in C++ rounds towards zero, so the two days before the first Monday
        // need the extra -6 to round down. For 1 January 2000 the distance is -2, (-2 - 6) / 7 is
        // -1, and the week is 0; without the correction it would come out as week 1.
        const qint32 expectedWeek =
            qint32((daysSinceFirstMonday >= 0 ? daysSinceFirstMonday : daysSinceFirstMonday - 6) / 7 + 1);
        const unsigned monthEnd = unsigned((ymd.year() / ymd.month() / chr::last).day());

        // The offset fixed at start-up on this day, and the conversions through it.
        startOn(y, m, d);
        const qint32 serial = qint32((day - SerialZero).count());

        // The program's February 2100 has 29 days; the check stops at its 28th.
        const qint32 expectedMonthEnd = qint32(monthEnd) + (y == 2100 && m == 2 ? 1 : 0);

        QStringList wrong;
        // Gathers the names of all the checks that fail for a day, so that one message shows which
        // conversions disagree together.
        const auto check = [&wrong](bool ok, const char* what) {
            if (!ok)
                wrong << QString::fromLatin1(what);
        };
        check(number == expected, "DayNumberFromDate");
        // Day 3 is a Monday, so adding 4 makes the remainder 0 on Mondays and 6 on Sundays. Day 1
        // gives 5, a Saturday.
        check((number + 4) % 7 == isoWeekday - 1, "week day");
        check(TR::DayNumberToWeek(number) == expectedWeek, "DayNumberToWeek");
        check(TR::WeekToFirstDay(TR::DayNumberToWeek(number)) == monday, "WeekToFirstDay");
        check(TR::DaysInMonth(m, y) == expectedMonthEnd, "DaysInMonth");
        // The offset must come out the same whichever day of this span the program starts on. It
        // changes only once the two calendars part after February 2100.
        check(TR::DayNumberOffset == 36525, "DayNumberOffset");
        check(TR::GetTodaySerial() == serial, "GetTodaySerial");
        check(TR::GetTodayDayNumber() == number, "GetTodayDayNumber");
        check(TR::DayNumberToDate(number) == serial, "DayNumberToDate");
        check(TR::DateToDayNumber(serial) == number, "DateToDayNumber");
        check(TR::DayNumberToDateText(number) == isoText(ymd), "DayNumberToDateText");
        check(TR::ParseDateToDayNumber(isoText(ymd)) == number, "ParseDateToDayNumber");
        if (!wrong.isEmpty()) {
            ++failures;
            ADD_FAILURE() << "on " << isoText(ymd).toStdString() << ": " << wrong.join(u',').toStdString();
        }
    }
}

TEST_F(TimeRoutinesTest, DayNumberFromDate)
{
    struct Row
    {
        // Also the trace label, so a failing row is identified by its case.
        const char* name;
        int day, month, year;
        qint32 expected;
    };
    // Day 0 is accepted and means the last day of the month before, as 0 March 2004 and 29
    // February 2004 both give 1521; day -1 is refused. The last valid day follows from the
    // four-year rule: 1001 years of 365 days are 365365, plus 251 leap days from 2000 to 3000,
    // which makes 365616.
    const Row rows[] = {
        {"first day", 1, 1, 2000, 1},
        {"end of 2000", 31, 12, 2000, 366},
        {"start of 2001", 1, 1, 2001, 367},
        {"start of 2004", 1, 1, 2004, 1462},
        {"leap day 2004", 29, 2, 2004, 1521},
        {"day 0 is the day before the first", 0, 3, 2004, 1521},
        {"day 0 of January 2000", 0, 1, 2000, 0},
        {"2100 is a leap year here", 29, 2, 2100, 36585},
        {"after the leap day 2100", 1, 3, 2100, 36586},
        {"last valid day", 31, 12, 3000, 365616},
        {"30 February", 30, 2, 2004, -1},
        {"29 February of a common year", 29, 2, 2005, -1},
        {"year before 2000", 1, 1, 1999, -1},
        {"year after 3000", 1, 1, 3001, -1},
        {"month 13", 1, 13, 2005, -1},
        {"month 0", 1, 0, 2005, -1},
        {"negative day", -1, 1, 2005, -1},
        {"32 January", 32, 1, 2005, -1},
        {"31 April", 31, 4, 2005, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TR::DayNumberFromDate(r.day, r.month, r.year), r.expected);
    }
}

TEST_F(TimeRoutinesTest, WeeksAndMonthLengths)
{
    EXPECT_EQ(TR::DayNumberToWeek(1), 0);
    EXPECT_EQ(TR::DayNumberToWeek(2), 0);
    EXPECT_EQ(TR::DayNumberToWeek(3), 1);
    // Week 0 starts before day number 0, so a negative first day is a valid answer here and not an
    // error: 3 - 7 is -4.
    EXPECT_EQ(TR::WeekToFirstDay(0), -4);
    EXPECT_EQ(TR::WeekToFirstDay(1), 3);
    // (366 - 3) / 7 is 51, plus 1 is week 52. Its Monday is 3 + 51 * 7 = 360, so the Sunday is the
    // seventh day of that week and not the first of the next.
    EXPECT_EQ(TR::DayNumberToWeek(366), 52); // Sunday 31 December 2000
    EXPECT_EQ(TR::WeekToFirstDay(52), 360);

    EXPECT_EQ(TR::DaysInMonth(2, 2100), 29);
    EXPECT_EQ(TR::DaysInMonth(2, 2101), 28);
    // A month outside 1 to 12 has length 0, so an index outside the table is answered and not
    // looked up.
    EXPECT_EQ(TR::DaysInMonth(0, 2005), 0);
    EXPECT_EQ(TR::DaysInMonth(13, 2005), 0);
    EXPECT_EQ(TR::DaysInMonth(-1, 2005), 0);

    // The tables are indexed by month number from 1, with a filler at index 0. February is stored
    // as 28, and the leap day comes from DaysInMonth, which knows the year.
    EXPECT_EQ(TR::MonthLengths[0], 0);
    EXPECT_EQ(TR::MonthLengths[2], 28);
    EXPECT_EQ(TR::MonthNames[1], QStringLiteral("January"));
    EXPECT_EQ(TR::MonthNames[12], QStringLiteral("December"));
}

TEST_F(TimeRoutinesTest, OffsetIsFixedAtStartUp)
{
    // After 28 February 2100 the program's calendar has one day more than the real one.
    startOn(2100, 3, 1);
    // 1 March 2100 is serial 73110 but day number 36586, one more than the real count because of
    // the extra leap day. The difference is 36524, and with it today's day number matches the one
    // computed from the date.
    EXPECT_EQ(TR::DayNumberOffset, 36524);
    EXPECT_EQ(TR::GetTodayDayNumber(), TR::DayNumberFromDate(1, 3, 2100));

    // A clock outside 2000..3000 at start-up keeps the offset that holds for the usable years.
    startOn(1970, 1, 1);
    EXPECT_EQ(TR::DayNumberOffset, 36525);
    EXPECT_EQ(TR::DayNumberToDateText(TR::DayNumberFromDate(18, 12, 2026)), QStringLiteral("12/18/2026"));

    // Not recomputed while the program runs.
    startOn(2026, 12, 18, 23, 59);
    // Moves the clock past midnight to 00:01 on the 19th. The current day is read from the clock
    // at each call, so it advances although InitTimeRoutines is not called again.
    services.clock.advanceMinutes(2);
    EXPECT_EQ(TR::DayNumberOffset, 36525);
    EXPECT_EQ(TR::GetTodayDayNumber(), TR::DayNumberFromDate(19, 12, 2026));
}

TEST_F(TimeRoutinesTest, ClockReadings)
{
    startOn(2026, 12, 18, 13, 45);
    EXPECT_EQ(TR::GetTodaySerial(), 46374);
    EXPECT_EQ(TR::GetTodayDayNumber(), 9849);
    // 13 * 60 + 45. The time of day below is a fraction of 24 hours, so 18:00 is 0.75.
    EXPECT_EQ(TR::GetCurrentMinute(), 825);
    services.clock.setTime(18, 0);
    EXPECT_FLOAT_EQ(TR::GetTimeOfDay(), 0.75f);
    services.clock.setTime(23, 59, 59);
    // Seconds are dropped, not rounded, so the last minute of the day stays 1439 and never becomes
    // 1440.
    EXPECT_EQ(TR::GetCurrentMinute(), 1439);
    // No range check takes place in this helper: 25 * 60 + 70 is 1570. Callers that need a valid
    // time must test the parts themselves.
    EXPECT_EQ(TR::HourMinuteToMinutes(25, 70), 1570);
}

TEST_F(TimeRoutinesTest, DayNumberOfWeekdayOnAWednesday)
{
    startOn(2026, 3, 18); // Wednesday, day 9574
    ASSERT_EQ(TR::GetTodayDayNumber(), 9574);
    struct Row
    {
        const char* name;
        bool nextWeek;
        int weekday;
        qint32 expected;
    };
    // Monday of this week is day 9572. A day already past gives -1 instead of sliding to next
    // week, while today itself still counts. With nextWeek set, 7 is added whether or not the day
    // has passed, so next Monday is 9579.
    const Row rows[] = {
        {"Monday of this week has passed", false, 1, -1},
        {"Tuesday of this week has passed", false, 2, -1},
        {"today", false, 3, 9574},
        {"Thursday", false, 4, 9575},
        {"Sunday", false, 7, 9578},
        {"next Monday", true, 1, 9579},
        {"next Wednesday", true, 3, 9581},
        {"next Sunday", true, 7, 9585},
        {"week day 0", false, 0, -1},
        {"week day 8", true, 8, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TR::DayNumberOfWeekday(r.nextWeek, r.weekday), r.expected);
    }
}

// Over two weeks, the answer is always the asked week day of today's week or the next one.
TEST_F(TimeRoutinesTest, DayNumberOfWeekdayStaysInItsWeek)
{
    // A Monday, so the fourteen steps cover every position in the week twice and cross one week
    // boundary.
    startOn(2026, 3, 16);
    for (int i = 0; i < 14; ++i) {
        const qint32 today = TR::GetTodayDayNumber();
        const qint32 monday = TR::WeekToFirstDay(TR::DayNumberToWeek(today));
        for (int weekday = 1; weekday <= 7; ++weekday) {
            SCOPED_TRACE(testing::Message() << "day " << today << ", week day " << weekday);
            const qint32 thisWeek = monday + weekday - 1;
            EXPECT_EQ(TR::DayNumberOfWeekday(false, weekday), thisWeek < today ? -1 : thisWeek);
            EXPECT_EQ(TR::DayNumberOfWeekday(true, weekday), thisWeek + 7);
        }
        services.clock.advanceDays(1);
    }
}

TEST_F(TimeRoutinesTest, IsValidDateFormat)
{
    // Case and separator do not matter, but day, month and year must all be present, and single
    // letters do not count as fields.
    EXPECT_TRUE(TR::IsValidDateFormat(QStringLiteral("dd/mm/yyyy")));
    EXPECT_TRUE(TR::IsValidDateFormat(QStringLiteral("MM-DD-YY")));
    EXPECT_TRUE(TR::IsValidDateFormat(QStringLiteral("yyyy.mm.dd")));
    EXPECT_FALSE(TR::IsValidDateFormat(QStringLiteral("dd/mm")));
    EXPECT_FALSE(TR::IsValidDateFormat(QStringLiteral("mm/yyyy")));
    EXPECT_FALSE(TR::IsValidDateFormat(QStringLiteral("d/m/y")));
    EXPECT_FALSE(TR::IsValidDateFormat(QString()));
}

TEST_F(TimeRoutinesTest, FormatDateText)
{
    struct Row
    {
        const char* format;
        int day, month, year;
        bool dashes;
        const char* expected;
    };
    // A year of 0 stands for no year and, with dashes set, fills its field with one dash per
    // letter, so mm-dd-yy ends in three dashes: the separator and two more. The pattern's letters
    // are lower-cased, which turns "Date: " into "date: ". Values too long for their field keep
    // their leading digits: 123 becomes 12 and 12345 becomes 1234.
    const Row rows[] = {
        {"dd/mm/yyyy", 5, 3, 2007, false, "05/03/2007"},
        {"dd/mm/yyyy", 5, 3, 0, true, "05/03/----"},
        {"dd/mm/yyyy", 18, 12, 2026, false, "18/12/2026"},
        {"mm-dd-yy", 5, 3, 2007, false, "03-05-07"},
        {"mm-dd-yy", 5, 3, 0, true, "03-05---"},
        {"MM-DD-YY", 5, 3, 2007, false, "03-05-07"},
        {"yyyy.mm.dd", 5, 3, 2007, false, "2007.03.05"},
        {"yyyy.mm.dd", 5, 3, 0, true, "----.03.05"},
        {"MM/DD/YYYY", 5, 3, 2007, false, "03/05/2007"},
        {"MM/DD/YYYY", 5, 3, 0, true, "03/05/----"},
        {"Date: dd.mm.yyyy", 5, 3, 2007, false, "date: 05.03.2007"},
        {"dd/mm/yyyy", 123, 3, 12345, false, "12/03/1234"},
        {"dd/mm", 5, 3, 2007, false, "05/03"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        TR::DateFormat = QString::fromLatin1(r.format);
        EXPECT_EQ(TR::FormatDateText(r.day, r.month, r.year, r.dashes), QString::fromLatin1(r.expected));
    }

    // The stored setting can carry NUL padding after the pattern; it must not reach the text.
    TR::DateFormat = QString::fromLatin1("dd/mm/yy\0\0", 10);
    EXPECT_EQ(TR::FormatDateText(5, 3, 2007, false), QStringLiteral("05/03/07"));
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("29/02/04")), 1521);
}

TEST_F(TimeRoutinesTest, DayNumberToDateTextFollowsTheCurrentFormat)
{
    TR::DateFormat = QStringLiteral("dd/mm/yyyy");
    EXPECT_EQ(TR::DayNumberToDateText(9849), QStringLiteral("18/12/2026"));
    // Day 0 is a usable result of DayNumberFromDate, yet it is 31 December 1999 and so has no
    // text.
    EXPECT_EQ(TR::DayNumberToDateText(0), QString()) << "before the valid years: no day";
    TR::DateFormat = QStringLiteral("yyyy.mm.dd");
    EXPECT_EQ(TR::DayNumberToDateText(1), QStringLiteral("2000.01.01"));
}

TEST_F(TimeRoutinesTest, DayNumberToFriendlyText)
{
    const QLocale previous;
    // Day and month names depend on the default locale, so it is fixed here to make the expected
    // texts independent of the machine. It is process-wide, hence the restore at the end of the
    // test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    startOn(2026, 12, 17);
    EXPECT_EQ(TR::DayNumberToFriendlyText(9848), QStringLiteral("Today"));
    EXPECT_EQ(TR::DayNumberToFriendlyText(9849), QStringLiteral("Tomorrow"));
    EXPECT_EQ(TR::DayNumberToFriendlyText(9847), QStringLiteral("Wednesday, Dec 16 2026"));
    // Only the clock moves. Day 9849 is now two days ahead, so the same number that was "Tomorrow"
    // gets its full date.
    services.clock.set(2026, 12, 16);
    EXPECT_EQ(TR::DayNumberToFriendlyText(9849), QStringLiteral("Friday, Dec 18 2026"));
    EXPECT_EQ(TR::DayNumberToFriendlyText(1), QStringLiteral("Saturday, Jan 1 2000"));
    QLocale::setDefault(previous);
}

// One case for ParseDateText. The expected day, month and year are compared only when result is 0,
// since this test makes no promise about the outputs after a failure.
struct ParseRow
{
    const char* name;
    const char* format; // "" reads DateFormat, which the test sets to mm/dd/yyyy
    const char* text;
    bool yearOptional;
    qint32 result, day, month, year;
};

TEST_F(TimeRoutinesTest, ParseDateText)
{
    TR::DateFormat = QStringLiteral("mm/dd/yyyy");
    // The text is read as runs of digits, so the separators need not match the pattern, and
    // anything after the third run is ignored. Years below 2000 get 2000 added: 7 becomes 2007, 99
    // becomes 2099 and 1999 becomes 3999. A missing year is reported as 0, and only if
    // yearOptional is set. Dashes in the year field count as missing, so the remaining runs fill
    // month and day. Overlong runs are held at 999999999 instead of overflowing.
    const ParseRow rows[] = {
        {"other separators", "dd/mm/yyyy", "5.3.7", false, 0, 5, 3, 2007},
        {"no year", "dd/mm/yyyy", "05/03", false, -1, 0, 0, 0},
        {"no year, optional", "dd/mm/yyyy", "05/03", true, 0, 5, 3, 0},
        {"time after the date", "dd/mm/yyyy", "12/05/2004 10:30", false, 0, 12, 5, 2004},
        {"blanks around", "dd/mm/yyyy", "  5/3/99  ", false, 0, 5, 3, 2099},
        {"letters between", "dd/mm/yyyy", "a5b3c2007", false, 0, 5, 3, 2007},
        {"doubled separators", "dd/mm/yyyy", "5//3//2007", false, 0, 5, 3, 2007},
        {"no range check", "dd/mm/yyyy", "45/0/2007", false, 0, 45, 0, 2007},
        {"1999 is not 20th century", "dd/mm/yyyy", "1/1/1999", false, 0, 1, 1, 3999},
        {"one number", "dd/mm/yyyy", "5", true, -1, 0, 0, 0},
        {"empty", "dd/mm/yyyy", "", true, -1, 0, 0, 0},
        {"mm-dd-yy", "mm-dd-yy", "03-05-07", false, 0, 5, 3, 2007},
        {"mm-dd-yy, four-digit year", "mm-dd-yy", "03-05-2007", false, 0, 5, 3, 2007},
        {"mm-dd-yy, no year", "mm-dd-yy", "03-05", true, 0, 5, 3, 0},
        {"yyyy.mm.dd", "yyyy.mm.dd", "2007.03.05", false, 0, 5, 3, 2007},
        {"yyyy.mm.dd, dashes for the year", "yyyy.mm.dd", "----.03.05", true, 0, 5, 3, 0},
        {"yyyy/mm/dd", "yyyy/mm/dd", "2004/05/12", false, 0, 12, 5, 2004},
        {"yyyy/mm/dd, dashes for the year", "yyyy/mm/dd", "----/05/12", true, 0, 12, 5, 0},
        {"upper case", "MM/DD/YYYY", "03/05/2007", false, 0, 5, 3, 2007},
        {"upper case, no year", "MM/DD/YYYY", "03/05", true, 0, 5, 3, 0},
        {"the setting", "", "03/05/2007", false, 0, 5, 3, 2007},
        {"a run too long for 32 bits", "dd/mm/yyyy", "99999999999999999999/3/2007", false, 0, 999999999, 3,
         2007},
    };
    for (const ParseRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Starting from a value no row expects shows that a successful parse writes all three
        // outputs, including a year of 0.
        qint32 day = -7, month = -7, year = -7;
        const qint32 result = TR::ParseDateText(QString::fromLatin1(r.text), day, month, year,
                                                QString::fromLatin1(r.format), r.yearOptional);
        EXPECT_EQ(result, r.result);
        if (result == 0) {
            EXPECT_EQ(day, r.day);
            EXPECT_EQ(month, r.month);
            EXPECT_EQ(year, r.year);
        }
    }
}

TEST_F(TimeRoutinesTest, ParseDateToDayNumber)
{
    TR::DateFormat = QStringLiteral("dd/mm/yyyy");
    // The range check missing from ParseDateText happens here, when the parsed parts go through
    // DayNumberFromDate. So 31 February is refused, and 1/1/1999 fails because it is read as the
    // year 3999, beyond the last valid year.
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("31/02/2005")), -1);
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("29/02/2004")), 1521);
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("29.2.4")), 1521);
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("05/03")), -1);
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("1/1/1999")), -1);
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("99999999999999999999/3/2007")), -1);
    // A pattern passed as second argument takes precedence over DateFormat, which is still
    // day-first at this point.
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("03-05-07"), QStringLiteral("mm-dd-yy")),
              TR::DayNumberFromDate(5, 3, 2007));
    // A changed setting applies at the next call.
    TR::DateFormat = QStringLiteral("MM/DD/YYYY");
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("02/29/2004")), 1521);
}

TEST_F(TimeRoutinesTest, PatternWithoutYearAndParseDateByPattern)
{
    // A slash next to the year goes away with it, exactly one even when the year stands in the
    // middle. Dots and dashes stay, so the result can end in a separator.
    const std::pair<const char*, const char*> patterns[] = {
        {"dd/mm/yyyy", "dd/mm"}, {"yyyy/mm/dd", "mm/dd"},  {"DD/MM/YYYY", "DD/MM"},
        {"mm/yyyy/dd", "mm/dd"}, {"dd.mm.yyyy", "dd.mm."}, {"mm-dd-yy", "mm-dd-"},
    };
    for (const auto& [pattern, expected] : patterns) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(TR::PatternWithoutYear(QString::fromLatin1(pattern)), QString::fromLatin1(expected));
    }

    struct Row
    {
        const char* name;
        const char* text;
        const char* pattern;
        qint32 result, day, month, year;
    };
    // Stricter than ParseDateText: the text must have as many parts as the pattern, and a part may
    // not have more digits than its field. Each part is reduced to its digits before it is
    // measured, so "x12" passes as 12 while "x" alone fails.
    const Row rows[] = {
        {"day and month", "5/12", "dd/mm", 0, 5, 12, 0},
        {"month first", "12/5", "MM/DD", 0, 5, 12, 0},
        {"with a year", "5/12/2007", "dd/mm/yyyy", 0, 5, 12, 2007},
        {"non-digits dropped", " 5 /x12", "dd/mm", 0, 5, 12, 0},
        {"too many digits", "123/12", "dd/mm", -1, 0, 0, 0},
        {"too few parts", "5", "dd/mm", -1, 0, 0, 0},
        {"too many parts", "5/12/2007", "dd/mm", -1, 0, 0, 0},
        {"no digits", "x/12", "dd/mm", -1, 0, 0, 0},
        {"fields read so far are kept", "5/x", "dd/mm", -1, 5, 0, 0},
        {"unknown field is read and ignored", "5/12/7", "dd/mm/qq", 0, 5, 12, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        qint32 day = -7, month = -7, year = -7;
        EXPECT_EQ(TR::ParseDateByPattern(day, month, year, QString::fromLatin1(r.text),
                                         QString::fromLatin1(r.pattern)),
                  r.result);
        // Compared for failing rows too. The outputs are cleared to 0 before parsing, and fields
        // read before the bad part keep their values, so a caller must look at the result before
        // using them.
        EXPECT_EQ(day, r.day);
        EXPECT_EQ(month, r.month);
        EXPECT_EQ(year, r.year);
    }

    EXPECT_EQ(TR::DigitsOnly(QStringLiteral("a1b2 3-4")), QStringLiteral("1234"));
}

TEST_F(TimeRoutinesTest, ParseTimeText)
{
    // Blanks are allowed around the whole text but not beside the colon. Both parts are required
    // and must be plain digits, with the hour below 24 and the minute below 60. Length does not
    // matter as long as the value fits: 009:05 is 9 * 60 + 5 = 545.
    const std::pair<QString, qint32> rows[] = {
        {QStringLiteral("7:5"), 425},
        {QStringLiteral(" 9:30 "), 570},
        {QStringLiteral("00:00"), 0},
        {QStringLiteral("23:59"), 1439},
        {QStringLiteral("009:05"), 545},
        {QStringLiteral("24:00"), -1},
        {QStringLiteral("9:60"), -1},
        {QStringLiteral("12"), -1},
        {QStringLiteral(":30"), -1},
        {QStringLiteral("9:"), -1},
        {QStringLiteral("9 :30"), -1},
        {QStringLiteral("9: 30"), -1},
        {QStringLiteral("1:2:3"), -1},
        {QStringLiteral("-1:30"), -1},
        {QStringLiteral("9:3a"), -1},
        {QStringLiteral("99999999999999999999:30"), -1},
        {QString(), -1},
    };
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TR::ParseTimeText(text), expected);
    }
}

TEST_F(TimeRoutinesTest, ParseHourMinuteText)
{
    // Each unit letter takes the number before it, in either order and either case, so 1M2H is 1 +
    // 120 = 121. A trailing number without a unit is dropped, which makes 1h30 just 60. Minutes
    // must stay below 60 and hours below 24, so 90m is refused although 1h30m is accepted. A unit
    // without a number is an error.
    const std::pair<QString, qint32> rows[] = {
        {QStringLiteral("1h30m"), 90}, {QStringLiteral("2h"), 120},
        {QStringLiteral("45m"), 45},   {QStringLiteral("1 h 30 m"), 90},
        {QStringLiteral("1h30"), 60},  {QStringLiteral("0h"), 0},
        {QStringLiteral("1M2H"), 121}, {QStringLiteral(" 23h59m "), 1439},
        {QStringLiteral("90m"), -1},   {QStringLiteral("24h"), -1},
        {QStringLiteral("abc"), -1},   {QStringLiteral(""), -1},
        {QStringLiteral("   "), -1},   {QStringLiteral("h"), -1},
        {QStringLiteral("hm"), -1},    {QStringLiteral("99999999999999999999m"), -1},
    };
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TR::ParseHourMinuteText(text), expected);
    }
}

TEST_F(TimeRoutinesTest, TimeAndIntervalTexts)
{
    // Hours are not wrapped at 24, so 1500 minutes shows as 25:00.
    const std::pair<qint32, const char*> times[] = {
        {0, "00:00"}, {5, "00:05"}, {570, "09:30"}, {1439, "23:59"}, {1500, "25:00"},
    };
    for (const auto& [minutes, expected] : times) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(TR::MinutesToTimeText(minutes), QString::fromLatin1(expected));
    }
    // Parts that are zero are left out, except that 0 itself needs "0m" to show anything. The
    // minutes are not padded, as 125 gives 2h5m.
    const std::pair<qint32, const char*> intervals[] = {
        {0, "0m"}, {45, "45m"}, {60, "1h"}, {90, "1h30m"}, {125, "2h5m"}, {1439, "23h59m"},
    };
    for (const auto& [minutes, expected] : intervals) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(TR::MinutesToHourMinuteText(minutes), QString::fromLatin1(expected));
        // Holds only for intervals below one day, because the parser refuses 24h and more; 1439 is
        // the largest value that can make the round trip.
        EXPECT_EQ(TR::ParseHourMinuteText(TR::MinutesToHourMinuteText(minutes)), minutes);
    }
}

TEST_F(TimeRoutinesTest, OrdinalText)
{
    // The last digit picks the suffix unless the last two digits are 11, 12 or 13, which take
    // "th". That is why 111 and 112 are listed next to 101.
    const std::pair<qint32, const char*> rows[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"}, {12, "12th"},
        {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"}, {31, "31st"}, {100, "100th"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},
    };
    for (const auto& [n, expected] : rows) {
        SCOPED_TRACE(n);
        EXPECT_EQ(TR::OrdinalText(n), QString::fromLatin1(expected));
    }
}

} // namespace

namespace {

// Every valid day, in a day-first, a month-first and a year-first format with four-digit years
// and in two formats with two-digit years (which reach only 2000 to 2099).
struct ReadBackFormat
{
    const char* format;
    // Last day the format can carry without losing information. With a two-digit year, 1 January
    // 2100 (day 36526) would show as year 00 and read back as day 1.
    qint32 lastDay;
};

} // namespace

TEST_F(TimeRoutinesTest, EveryValidDayReadsBackAsItselfInEveryFormat)
{
    const qint32 end2099 = TR::DayNumberFromDate(31, 12, 2099);
    const ReadBackFormat formats[] = {{"dd/mm/yyyy", TR::LastValidDayNumber},
                                      {"MM-DD-YYYY", TR::LastValidDayNumber},
                                      {"yyyy.mm.dd", TR::LastValidDayNumber},
                                      {"dd.mm.yy", end2099},
                                      {"yy/mm/dd", end2099}};
    for (const ReadBackFormat& f : formats) {
        SCOPED_TRACE(f.format);
        TR::DateFormat = QLatin1String(f.format);
        qint32 failures = 0;
        // Each day goes through the text and back under the same DateFormat, so swapped fields
        // show up as soon as the day and the month differ.
        for (qint32 day = 1; day <= f.lastDay && failures < 5; ++day) {
            const QString text = TR::DayNumberToDateText(day);
            if (TR::ParseDateToDayNumber(text) != day) {
                ++failures;
                ADD_FAILURE() << "day " << day << " shows as " << text.toStdString();
            }
        }
    }
}

TEST_F(TimeRoutinesTest, CalendarDatesOfDayNumbersAreTheInverseOfDayNumberFromDate)
{
    // Counted on by hand through the loop, independent of the routines, so that an error in the
    // week day cannot hide in a shared calculation.
    qint32 expectedWeekday = 6; // Saturday 1 January 2000
    qint32 failures = 0;
    for (qint32 day = 1; day <= TR::LastValidDayNumber && failures < 5; ++day) {
        qint32 d = 0, m = 0, y = 0;
        const bool valid = TR::DayNumberToCalendarDate(day, d, m, y);
        if (!valid || TR::DayNumberFromDate(d, m, y) != day ||
            TR::DayNumberToWeekday(day) != expectedWeekday) {
            ++failures;
            ADD_FAILURE() << "day " << day << " gives " << d << "/" << m << "/" << y;
        }
        // Wraps 7 to 1 and otherwise adds one, keeping the Monday = 1 to Sunday = 7 numbering.
        expectedWeekday = expectedWeekday % 7 + 1;
    }
    qint32 d = 0, m = 0, y = 0;
    ASSERT_TRUE(TR::DayNumberToCalendarDate(TR::DayNumberFromDate(29, 2, 2100), d, m, y));
    EXPECT_EQ(std::tuple(d, m, y), std::tuple(29, 2, 2100));
    ASSERT_TRUE(TR::DayNumberToCalendarDate(TR::LastValidDayNumber, d, m, y));
    EXPECT_EQ(std::tuple(d, m, y), std::tuple(31, 12, 3000));
}

// The day-number calendar has 29 February 2100; the days after it show as themselves, also before
// the tables are filled.
TEST_F(TimeRoutinesTest, DaysAfterFebruary2100ShowAsThemselves)
{
    TR::DateFormat = QStringLiteral("dd/mm/yyyy");
    EXPECT_EQ(TR::DayNumberToDateText(36585), QStringLiteral("29/02/2100"));
    EXPECT_EQ(TR::DayNumberToDateText(36586), QStringLiteral("01/03/2100"));
    EXPECT_EQ(TR::ParseDateToDayNumber(QStringLiteral("01/03/2100")), 36586);
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The real calendar has no 29 February 2100, so the names must follow the day number: (36585 +
    // 4) % 7 is 0, a Monday. The next day is then a Tuesday, although the real 1 March 2100 is a
    // Monday.
    EXPECT_EQ(TR::DayNumberToFriendlyText(36585), QStringLiteral("Monday, Feb 29 2100"));
    EXPECT_EQ(TR::DayNumberToFriendlyText(36586), QStringLiteral("Tuesday, Mar 1 2100"));
    QLocale::setDefault(previous);
    // Puts DateFormat back to its month-first default, which is why the same day now reads
    // 03/01/2100. The date must be right even though InitTimeRoutines has not run since.
    TR::resetTimeRoutines();
    EXPECT_EQ(TR::DayNumberToDateText(36586), QStringLiteral("03/01/2100"));
}

// Any 32-bit value can come from a file: none overflows, none shows as a day, and what is shown
// reads back as no day.
TEST_F(TimeRoutinesTest, DaysOutsideTheValidYearsShowAsNoDay)
{
    TR::DateFormat = QStringLiteral("dd/mm/yyyy");
    // Covers both edges of the valid range, the value whose serial is exactly 0, and the limits of
    // the type, where adding or subtracting the offset would overflow.
    const qint32 values[] = {0,
                             -1,
                             -36525,
                             TR::LastValidDayNumber + 1,
                             1000000,
                             std::numeric_limits<qint32>::max(),
                             std::numeric_limits<qint32>::min()};
    for (qint32 v : values) {
        SCOPED_TRACE(v);
        // Starts from non-zero values to show that a refused day clears the outputs instead of
        // leaving old ones in place.
        qint32 d = 7, m = 7, y = 7;
        EXPECT_FALSE(TR::DayNumberToCalendarDate(v, d, m, y));
        EXPECT_EQ(std::tuple(d, m, y), std::tuple(0, 0, 0));
        EXPECT_EQ(TR::DayNumberToDateText(v), QString());
        EXPECT_EQ(TR::DayNumberToFriendlyText(v), QString());
        EXPECT_EQ(TR::ParseDateToDayNumber(TR::DayNumberToDateText(v)), -1);
        // A week day is still defined for refused days. The remainder of a negative number is
        // negative in C++, so this range check guards the part below zero.
        const qint32 weekday = TR::DayNumberToWeekday(v);
        EXPECT_TRUE(weekday >= 1 && weekday <= 7);
        // Saturated, not wrapped.
        EXPECT_EQ(TR::DayNumberToDate(v) >= 0, qint64(v) + TR::DayNumberOffset >= 0);
        EXPECT_EQ(TR::DateToDayNumber(v) >= 0, qint64(v) - TR::DayNumberOffset >= 0);
    }
}

struct FormatReadBackRow
{
    const char* format;
    bool readable;
};

TEST_F(TimeRoutinesTest, AFormatIsReadableOnlyWhenItsDatesReadBack)
{
    // Fields need something other than a digit between them, since reading splits the text at
    // digit runs: ddmmyyyy gives one run of eight digits. A literal digit spoils a format as well:
    // with dd1mm/yyyy, 5 March would start with the single run 05103. Even a digit after the year
    // is refused, while a repeated dd at the end is accepted.
    const FormatReadBackRow rows[] = {
        {"dd/mm/yyyy", true},  {"MM-DD-YY", true},  {"yyyy.mm.dd", true}, {"dd. mm. yyyy", true},
        {"ddmmyyyy", false},   {"yyyymmdd", false}, {"mmddyy", false},    {"dd/mm/yy/dd", true},
        {"dd1mm/yyyy", false}, {"mm/yyyy", false},  {"dd/mm", false},     {"dd/mm/yyyy 9", false},
    };
    for (const FormatReadBackRow& row : rows) {
        EXPECT_EQ(TR::IsReadableDateFormat(QString::fromLatin1(row.format)), row.readable) << row.format;
    }
}
