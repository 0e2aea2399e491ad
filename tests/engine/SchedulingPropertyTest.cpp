#include "EngineSimulation.h"

#include "TestServices.h"
#include "engine/RemindersModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>

namespace {

using enginetest::EngineSimulation;
using enginetest::reminderAtStartUp;

// Far enough for every generated reminder: a yearly 29 February is at most four years away.
constexpr int HorizonDays = 1500;

QDate calendarDate(qint32 dayNumber)
{
    return QDate::fromJulianDay(qint64(TimeRoutines::DayNumberToDate(dayNumber)) +
                                TimeRoutines::kDateSerialZeroJulianDay);
}

class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // A reminder of the given rule with random parameters, start date and anchors around `today`.
    ReminderClass reminder(int rule, qint32 today)
    {
        ReminderClass r = reminderAtStartUp();
        r.rs_Enabled = chance(80) ? -1 : 1;
        r.rs_DateType_Used = static_cast<quint8>(rule);
        if (chance(20))
            r.rs_DisabledForToday = today + between(-30, 30) + (chance(50) ? 31 : -31); // never today
        if (chance(35))
            r.rs_ActivationDay = today - between(1, 400);
        else if (chance(45))
            r.rs_ActivationDay = today + between(1, 200);

        switch (rule) {
        case 0:
            r.rs_REveryDay = chance(90) ? -1 : 0;
            break;
        case 1: {
            std::array<quint8, 8> flags{};
            for (quint8& f : flags)
                f = chance(30) ? static_cast<quint8>(between(1, 255)) : 0;
            r.Set_Rs_Rdays(flags);
            r.rs_ReWeeks = chance(35) ? 0 : static_cast<qint16>(between(1, 8) * (chance(10) ? -1 : 1));
            if (chance(70))
                r.rs_wDaysArray_LWeek = TimeRoutines::DayNumberToWeek(today) + between(-20, 20);
            break;
        }
        case 2:
            r.rs_ReDays = chance(5) ? 0 : static_cast<qint16>(between(1, 60));
            if (chance(60))
                r.rs_FirstRunDate = today + between(-300, 60);
            break;
        case 3:
            if (chance(40)) {
                r.rs_SRYear = 2026;
                r.rs_SRLongday = today + between(-50, 400);
            } else if (chance(25)) {
                r.rs_SRDay = 29;
                r.rs_SRMonth = 2;
            } else {
                r.rs_SRDay = static_cast<quint8>(between(0, 31));
                r.rs_SRMonth = static_cast<quint8>(between(1, 12));
            }
            break;
        case 4:
            r.rs_REDayOfMonth = chance(5) ? between(-2, 0) : between(1, 31);
            break;
        default:
            break;
        }
        return r;
    }

private:
    std::mt19937 m_random;
};

std::string describe(const ReminderClass& r, qint32 today)
{
    std::array<quint8, 8> flags{};
    r.Get_Rs_Rdays(flags);
    std::ostringstream os;
    os << "today " << today << " rule " << int(r.rs_DateType_Used) << " start " << r.rs_ActivationDay
       << " everyDay " << r.rs_REveryDay << " weeks " << r.rs_ReWeeks << " anchorWeek "
       << r.rs_wDaysArray_LWeek << " flags";
    for (quint8 f : flags)
        os << ' ' << int(f != 0);
    os << " days " << r.rs_ReDays << " first " << r.rs_FirstRunDate << " date " << int(r.rs_SRDay) << '/'
       << int(r.rs_SRMonth) << '/' << r.rs_SRYear << " exact " << r.rs_SRLongday << " dayOfMonth "
       << r.rs_REDayOfMonth;
    return os.str();
}

// Plays `count` generated reminders whose "today" lies between the two days and counts, per rule,
// those that run and those that never do. A reminder whose shown next run is not the day the
// engine first runs it fails the test.
// With `beyondHorizonFails` unset, a reminder whose next run lies past the simulated horizon is
// left out (a yearly 29 February seen from 2100 runs first in 2104).
void expectNextRunDaysMatchTheEngine(qint32 firstToday, qint32 lastToday, int count, quint32 seed,
                                     std::array<int, 6>& found, std::array<int, 6>& never,
                                     bool beyondHorizonFails = true)
{
    testsupport::TestServices services;
    EngineSimulation sim(services.clock);
    sim.startAt(2026, 3, 18);
    Generator gen(seed);
    int mismatches = 0;
    for (int n = 0; n < count && mismatches < 10; ++n) {
        const int rule = n % 6 == 5 ? 7 : n % 6; // 7: a rule the engine does not know
        const qint32 today = gen.between(firstToday, lastToday);
        const QDate date = calendarDate(today);

        ReminderClass r = gen.reminder(rule, today);
        const ReminderClass asGenerated = r;
        sim = EngineSimulation(services.clock);
        sim.add(r);
        sim.startAt(date.year(), date.month(), date.day(), 0, 0);
        const qint32 next = asGenerated.GetNext_RunDate();
        if (next - today >= HorizonDays) {
            if (beyondHorizonFails)
                ADD_FAILURE() << "next run past the horizon: " << describe(asGenerated, today);
            continue;
        }

        const QDate last = next == -1 ? date.addDays(HorizonDays) : calendarDate(next);
        sim.runUntil(QDateTime(last, QTime(0, 0)), 86400);
        const std::vector<qint32> days = sim.firingDays();
        const qint32 firstRun = days.empty() ? -1 : days.front();
        if (firstRun != next) {
            ++mismatches;
            ADD_FAILURE() << "next run " << next << ", engine ran first on " << firstRun << ": "
                          << describe(asGenerated, today);
        }
        (next == -1 ? never : found)[static_cast<size_t>(std::min(rule, 5))]++;
    }
}

// The day the reminder list shows as the next run is the day the reminder check really runs it.
TEST(SchedulingProperty, NextRunDayIsTheFirstDayTheEngineRuns)
{
    testsupport::TestServices services;
    TimeRoutines::InitTimeRoutines();
    std::array<int, 6> found{}, never{};
    expectNextRunDaysMatchTheEngine(TimeRoutines::DayNumberFromDate(1, 1, 2001),
                                    TimeRoutines::DayNumberFromDate(31, 12, 2095), 3000, 20261218, found,
                                    never);
    // Every rule produced reminders that run and, but for the unknown rule, some that never do.
    for (int rule = 0; rule < 5; ++rule) {
        EXPECT_GT(found[static_cast<size_t>(rule)], 50) << "rule " << rule;
        EXPECT_GT(never[static_cast<size_t>(rule)], 0) << "rule " << rule;
    }
}

// Around 2100, which the day numbers count as a leap year while the clock does not, the shown
// next run still is the day the check runs the reminder.
TEST(SchedulingProperty, NextRunDayMatchesTheEngineAcross2100)
{
    testsupport::TestServices services;
    TimeRoutines::InitTimeRoutines();
    std::array<int, 6> found{}, never{};
    expectNextRunDaysMatchTheEngine(TimeRoutines::DayNumberFromDate(1, 9, 2099),
                                    TimeRoutines::DayNumberFromDate(30, 6, 2101), 900, 2100, found, never,
                                    false);
    for (int rule = 0; rule < 5; ++rule)
        EXPECT_GT(found[static_cast<size_t>(rule)], 10) << "rule " << rule;
}

// ---- The table's pass against the plain check of each reminder ----

// The date check as each reminder answers it on its own, spelled out from the fields: the
// yardstick for the pass over the table, which works the calendar out once for all reminders.
bool plainDateCheck(ReminderClass& r, const EngineMoment& now)
{
    const qint32 t = now.day;
    if (r.rs_Enabled == 0 || r.rs_DisabledForToday == t)
        return false;
    if (r.rs_DisabledForToday != 0)
        r.rs_DisabledForToday = 0;
    if (r.rs_ActivationDay > t)
        return false;
    switch (r.rs_DateType_Used) {
    case 0:
        return r.rs_REveryDay != 0;
    case 1: {
        std::array<quint8, 8> flags{};
        r.Get_Rs_Rdays(flags);
        const qint32 week = TimeRoutines::DayNumberToWeek(t);
        if (r.rs_ReWeeks != 0 && r.rs_wDaysArray_LWeek != 0 &&
            (qint64(week) - r.rs_wDaysArray_LWeek) % r.rs_ReWeeks != 0)
            return false;
        const qint64 weekDay = ((qint64(t) + 4) % 7 + 7) % 7;
        if (flags[static_cast<size_t>(weekDay)] == 0)
            return false;
        r.rs_wDaysArray_LMonth = 12 * (now.year - 2000) + now.month;
        r.rs_wDaysArray_LWeek = week;
        return true;
    }
    case 2:
        if (r.rs_FirstRunDate == 0)
            r.rs_FirstRunDate = r.rs_ActivationDay != 0 ? r.rs_ActivationDay : t;
        return r.rs_ReDays != 0 && (qint64(t) - r.rs_FirstRunDate) % r.rs_ReDays == 0;
    case 3:
        if (r.rs_SRYear == 0) {
            const qint32 day = TimeRoutines::DayNumberFromDate(r.rs_SRDay, r.rs_SRMonth, now.year);
            return day != -1 && day == t;
        }
        return t == r.rs_SRLongday;
    case 4:
        return std::min(r.rs_REDayOfMonth, TimeRoutines::DaysInMonth(now.month, now.year)) == now.dayOfMonth;
    default:
        return false;
    }
}

// What the check writes into a reminder, side by side for two copies.
std::array<qint32, 7> writtenState(const ReminderClass& r)
{
    return {r.rs_DisabledForToday, r.rs_FirstRunDate,  r.rs_wDaysArray_LWeek, r.rs_wDaysArray_LMonth,
            r.rs_LastExecutedDate, r.engineStateDay(), r.HourSetupList_Size};
}

std::vector<qint32> g_delivered;

void recordDelivery(qint32 index)
{
    g_delivered.push_back(index);
}

// Gives the reminder one to three hour setups of every kind (at start-up once or repeated, at a
// time once or repeated until an end), a few switched off.
void addHourSetups(Generator& gen, ReminderClass& r)
{
    r.ClearAllHourSetup();
    const int count = gen.between(1, 3);
    for (int i = 0; i < count; ++i) {
        const qint16 enabled = gen.chance(90) ? -1 : 0;
        const bool atStart = gen.chance(25);
        const qint16 start = atStart ? -1 : static_cast<qint16>(gen.between(0, 1439));
        const qint16 every = gen.chance(50) ? 0 : static_cast<qint16>(gen.between(1, 90));
        const qint16 end = static_cast<qint16>(gen.between(std::max<int>(start, 0), 1439));
        r.AddNewHourSetup(enabled, start, end, every);
    }
}

// Runs the table's pass and the plain check of each reminder side by side over the moments and
// expects the same deliveries and the same writes at each of them.
void expectPassMatchesPlainCheck(const std::vector<QDateTime>& moments, quint32 seed)
{
    Generator gen(seed);
    const EngineMoment first = EngineMoment::fromDateTime(moments.front());
    constexpr int Count = 240;
    RemindersModule::resetReminderTable(Count + 5);
    std::vector<ReminderClass> plain;
    plain.reserve(Count);
    for (int n = 0; n < Count; ++n) {
        const int rule = n % 6 == 5 ? 7 : n % 6;
        ReminderClass r = gen.reminder(rule, first.day + gen.between(-3, 3));
        addHourSetups(gen, r);
        plain.push_back(r);
        // Free slots between the reminders, as deletions leave them.
        const size_t slot = static_cast<size_t>(n + n / 50);
        RemindersModule::ReminderTable[slot] = {-1, 0, std::make_shared<ReminderClass>(r)};
    }

    int mismatches = 0;
    for (const QDateTime& at : moments) {
        const EngineMoment now = EngineMoment::fromDateTime(at);
        g_delivered.clear();
        RemindersModule::CheckReminderTable(now, recordDelivery);
        std::vector<qint32> expected;
        for (int n = 0; n < Count; ++n) {
            ReminderClass& r = plain[static_cast<size_t>(n)];
            if (plainDateCheck(r, now) && r.Engine_CheckTime(now))
                expected.push_back(n + n / 50);
        }
        if (g_delivered != expected) {
            ADD_FAILURE() << "deliveries differ at " << at.toString(Qt::ISODate).toStdString();
            ++mismatches;
        }
        for (int n = 0; n < Count; ++n) {
            const ReminderClass& inTable =
                *RemindersModule::ReminderTable[static_cast<size_t>(n + n / 50)].Reminder;
            if (writtenState(inTable) != writtenState(plain[static_cast<size_t>(n)])) {
                ADD_FAILURE() << "reminder " << n << " differs at " << at.toString(Qt::ISODate).toStdString()
                              << ": " << describe(plain[static_cast<size_t>(n)], now.day);
                ++mismatches;
            }
        }
        if (mismatches > 10)
            break;
    }
    RemindersModule::resetReminderTable();
}

// Every second from `from` for `seconds` seconds.
void addSeconds(std::vector<QDateTime>& moments, const QDateTime& from, int seconds)
{
    for (int s = 0; s < seconds; ++s)
        moments.push_back(from.addSecs(s));
}

// The pass over the table decides and writes what the plain check of each reminder does, every
// second across minute changes, midnight, the ends of months and years, leap days, clock jumps
// back and forth and a resume after days of suspend.
TEST(SchedulingProperty, TablePassMatchesThePlainCheckOfEachReminder)
{
    testsupport::TestServices services;
    EngineSimulation sim(services.clock);
    struct Case
    {
        QDate start;
        quint32 seed;
    };
    const Case cases[] = {
        {QDate(2026, 3, 18), 1}, {QDate(2026, 12, 31), 2}, {QDate(2028, 2, 28), 3},  {QDate(2027, 2, 28), 4},
        {QDate(2026, 4, 30), 5}, {QDate(2100, 2, 28), 6},  {QDate(2099, 12, 31), 7}, {QDate(2026, 6, 14), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        sim.startAt(c.start.year(), c.start.month(), c.start.day(), 8, 0);
        std::vector<QDateTime> moments;
        // The morning: the first check of the day, then minutes second by second.
        addSeconds(moments, QDateTime(c.start, QTime(8, 0)), 200);
        // A minute at a time through the day, on odd seconds.
        for (int m = 0; m < 24 * 60 - 8 * 60 - 10; m += 7)
            moments.push_back(QDateTime(c.start, QTime(8, 3, 17)).addSecs(60 * m));
        // Midnight second by second.
        addSeconds(moments, QDateTime(c.start, QTime(23, 58, 30)), 180);
        const QDate next = c.start.addDays(1);
        // The clock set back across midnight and forward again.
        addSeconds(moments, QDateTime(c.start, QTime(23, 59, 0)), 30);
        addSeconds(moments, QDateTime(next, QTime(0, 5, 0)), 30);
        // Resume after three days of suspend, and a jump back of two hours.
        addSeconds(moments, QDateTime(next.addDays(3), QTime(10, 0, 40)), 90);
        addSeconds(moments, QDateTime(next.addDays(3), QTime(8, 1, 0)), 60);
        // Every day for two months at noon and just before midnight.
        for (int d = 4; d < 64; ++d) {
            moments.push_back(QDateTime(next.addDays(d), QTime(12, 0)));
            moments.push_back(QDateTime(next.addDays(d), QTime(23, 59, 59)));
        }
        expectPassMatchesPlainCheck(moments, c.seed);
    }
}

} // namespace
