#pragma once

#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"

#include "FakeClock.h"

#include <QDateTime>

#include <ostream>
#include <vector>

namespace enginetest {

// One delivery: the day (DayNumber) and minute at which a check answered "due".
struct Firing
{
    qint32 day = 0;
    qint32 minute = 0;

    friend bool operator==(const Firing&, const Firing&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Firing& f)
    {
        return os << "day " << f.day << " " << TimeRoutines::MinutesToTimeText(f.minute).toStdString();
    }
};

// The DayNumber of a calendar date.
inline qint32 dayOf(int year, int month, int day)
{
    return TimeRoutines::DayNumberFromDate(day, month, year);
}

constexpr qint16 minuteOf(int hour, int minute)
{
    return static_cast<qint16>(hour * 60 + minute);
}

// Plays the reminder check of the toolbar against the fake clock: the program starts at some
// moment, then every `stepSeconds` the clock moves on and each reminder is asked
// Engine_CheckRunReminder, as the once-a-second timer does. Every "due" answer is recorded.
class EngineSimulation
{
public:
    explicit EngineSimulation(testsupport::FakeClock& clock) : m_clock(&clock) {}

    // Sets the clock and starts the date routines as the program does at start-up.
    void startAt(int year, int month, int day, int hour = 0, int minute = 0)
    {
        m_clock->set(year, month, day, hour, minute);
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
    }

    // The reminders are checked in the order they were added; they must outlive the run.
    std::size_t add(ReminderClass& reminder)
    {
        m_reminders.push_back(&reminder);
        m_firings.emplace_back();
        return m_reminders.size() - 1;
    }

    // Checks at the current time and then every `stepSeconds` up to and including the given
    // local time. The clock is set to each moment (not advanced), so the steps stay on the grid.
    void runUntil(const QDateTime& until, int stepSeconds = 60)
    {
        QDateTime at = m_clock->now();
        while (at <= until) {
            m_clock->set(at);
            checkOnce();
            at = at.addSecs(stepSeconds);
        }
    }

    void runUntil(int year, int month, int day, int hour, int minute, int stepSeconds = 60)
    {
        runUntil(QDateTime(QDate(year, month, day), QTime(hour, minute)), stepSeconds);
    }

    // Runs through the rest of the current day and `days` whole days after it, one check a minute.
    void runDays(int days, int stepSeconds = 60)
    {
        const QDate last = m_clock->now().date().addDays(days);
        runUntil(QDateTime(last, QTime(23, 59, 59)), stepSeconds);
    }

    // Asks every reminder once at the clock's current time.
    void checkOnce()
    {
        const EngineMoment now = EngineMoment::fromDateTime(m_clock->now());
        for (std::size_t i = 0; i < m_reminders.size(); ++i) {
            if (m_reminders[i]->Engine_CheckRunReminder())
                m_firings[i].push_back(Firing{now.day, now.minute});
        }
    }

    const std::vector<Firing>& firings(std::size_t index = 0) const { return m_firings[index]; }

    // The distinct days on which reminder `index` fired.
    std::vector<qint32> firingDays(std::size_t index = 0) const
    {
        std::vector<qint32> days;
        for (const Firing& f : m_firings[index]) {
            if (days.empty() || days.back() != f.day)
                days.push_back(f.day);
        }
        return days;
    }

    void clearFirings()
    {
        for (auto& f : m_firings)
            f.clear();
    }

private:
    testsupport::FakeClock* m_clock;
    std::vector<ReminderClass*> m_reminders;
    std::vector<std::vector<Firing>> m_firings;
};

// A reminder that runs by its date rule and fires at the first check of each run day.
inline ReminderClass reminderAtStartUp()
{
    ReminderClass r;
    r.rs_Enabled = -1;
    r.rs_REveryDay = -1;
    r.AddNewHourSetup(-1, -1, 0, 0);
    return r;
}

} // namespace enginetest
