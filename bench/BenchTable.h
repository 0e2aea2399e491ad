#pragma once

// What the benchmarks share: a clock they set by hand, a table of reminders as a user makes
// them, a link list and a notes archive.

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

// Fills RemindersModule::ReminderTable with `count` reminders of every date rule as users have
// them: every day, chosen week days every one or two weeks, every N days, an exact date, a yearly
// date and a day of every month, with start dates behind and ahead of the benchmark's today, a
// few disabled ones, ten categories, long texts and one to three hour setups. So the next-run
// texts, the once-a-second check and the lists take every path, not only "(Today)".
void fillTableOfEveryRule(int count);
// The same table written to a reminders file and read back as a start-up reads it, so the
// reminders lie in memory as a running toolbar has them (side by side in blocks). False when the
// file could not be written or read.
bool loadTableOfEveryRule(int count);

// Fills Module1::Global_LinkArray with `categories` categories of `subcategories` sub-categories
// each, their links spread evenly, `total` entries in all (headers included), and builds the
// link tree. The default is the list of 5,011 entries the window measurements use.
void fillLinks(int categories = 10, int subcategories = 10, int total = 5011);

// Fills NotesModule::archive().Notes with `count` notes in `categories` categories (at most 18), with
// titles and texts of a few lines and created and changed days over several years.
void fillNotes(int count, int categories = 18);

} // namespace bench
