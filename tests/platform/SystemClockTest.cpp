#include "platform/SystemClock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        set(zone);
    }
    ~ZoneGuard()
    {
        if (m_had)
            set(m_old.c_str());
        else
            unsetenv("TZ");
        tzset();
    }
    static void set(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// 18 March 2026 10:30:15.250 UTC.
const qint64 kUtcMs = QDateTime(QDate(2026, 3, 18), QTime(10, 30, 15, 250), Qt::UTC).toMSecsSinceEpoch();

TEST(SystemClockTest, WallTimeIsTheLocalDateAndTimeOfTheReading)
{
    ZoneGuard zone("UTC0");
    platform::SystemClock clock;
    const platform::WallTime t = clock.wallTimeAt(kUtcMs);
    EXPECT_EQ(t.date(), QDate(2026, 3, 18));
    EXPECT_EQ(t.time(), QTime(10, 30, 15, 250));

    // Before 1970 the day and the time of day still come out right.
    const qint64 early = QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC).toMSecsSinceEpoch();
    const platform::WallTime e = clock.wallTimeAt(early);
    EXPECT_EQ(e.date(), QDate(1969, 12, 31));
    EXPECT_EQ(e.time(), QTime(23, 59, 59, 500));
}

TEST(SystemClockTest, FollowsAChangeOfZoneFromTheNextMinute)
{
    ZoneGuard zone("UTC0");
    platform::SystemClock clock;
    EXPECT_EQ(clock.wallTimeAt(kUtcMs).time(), QTime(10, 30, 15, 250));

    // Five hours west, with the date going back across midnight at 03:00 UTC.
    ZoneGuard::set("XST5");
    // Within the same minute the kept offset still holds.
    EXPECT_EQ(clock.wallTimeAt(kUtcMs + 1000).time(), QTime(10, 30, 16, 250));
    EXPECT_EQ(clock.wallTimeAt(kUtcMs + 60000).time(), QTime(5, 31, 15, 250));
    const qint64 night = QDateTime(QDate(2026, 3, 18), QTime(3, 0), Qt::UTC).toMSecsSinceEpoch();
    EXPECT_EQ(clock.wallTimeAt(night).date(), QDate(2026, 3, 17));
    EXPECT_EQ(clock.wallTimeAt(night).time(), QTime(22, 0));
}

TEST(SystemClockTest, FollowsDaylightSavingTimeAtTheChange)
{
    // Central European rules: one hour ahead, two in summer from 29 March 2026 01:00 UTC.
    ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
    platform::SystemClock clock;
    const qint64 change = QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch();
    EXPECT_EQ(clock.wallTimeAt(change - 1).time(), QTime(1, 59, 59, 999));
    EXPECT_EQ(clock.wallTimeAt(change).time(), QTime(3, 0));
}

TEST(SystemClockTest, WallTimeAgreesWithTheLocalClock)
{
    platform::SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const platform::WallTime t = clock.wallTime();
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime read(t.date(), t.time());
    EXPECT_LE(before, read);
    EXPECT_LE(read, after);
}

} // namespace
