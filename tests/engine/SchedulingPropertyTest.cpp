#include "EngineSimulation.h"

#include "TestServices.h"

#include <gtest/gtest.h>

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

} // namespace
