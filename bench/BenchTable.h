#pragma once

// What the reminder benchmarks share: a clock they set by hand and a table of reminders as a
// user makes them.

#include "platform/Clock.h"
#include "platform/Services.h"

#include <QDateTime>

#include <memory>

namespace bench {

// A wall clock the benchmark sets by hand.
class BenchClock : public platform::Clock
{
public:
    QDateTime now() const override { return m_now; }
    quint32 tickMs() const override { return 0; }
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now;
};

// Services with only a BenchClock, at 18 March 2026 10:30, and the time routines initialised.
class BenchServices
{
public:
    BenchServices();
    ~BenchServices();

    BenchClock* clock = nullptr;

private:
    std::unique_ptr<platform::ScopedServices> m_guard;
};

// Fills RemindersModule::ReminderTable with `count` reminders as a user makes them: a title and
// a text, a sound, an action button, a category and an icon, and `setups` hour setups (once at
// 09:00, then every 30 minutes from 10:00 until 17:00, ...).
void fillTable(int count, int setups);

} // namespace bench
