/*
 * Reads the time in two ways: through Qt for a full date-time, and by arithmetic on UTC
 * milliseconds for wall times. The arithmetic adds the zone offset cached for the current UTC
 * minute, then splits the sum into a day and a time of day. One mutex guards the cached minute and
 * offset as a pair, so threads can share a clock.
 */
#include "platform/SystemClock.h"

#include <ctime>

namespace platform {

namespace {

constexpr qint64 MsPerMinute = 60000;
constexpr qint64 MsPerDay = 86400000;
// Julian day of 1 January 1970.
constexpr qint64 EpochJulianDay = 2440588;

// Rounds towards minus infinity, also for times before 1970.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division rounds towards zero: -1 / 60000 gives 0 with remainder -1, so one is taken off
    // and the minute is -1.
    const qint64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The local zone's offset from UTC at `when`, with the zone settings read afresh.
qint64 localOffsetMs(time_t when)
{
    tzset();
    struct tm local = {};
    if (!localtime_r(&when, &local))
        return 0;
    return qint64(local.tm_gmtoff) * 1000;
}

} // namespace

SystemClock::SystemClock()
{
    m_started.start();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

// Wraps to 0 after 2^32 ms, about 49.7 days; unsigned differences between two ticks stay right
// across one wrap.
quint32 SystemClock::tickMs() const
{
    return static_cast<quint32>(m_started.elapsed());
}

WallTime SystemClock::wallTime() const
{
    return wallTimeAt(QDateTime::currentMSecsSinceEpoch());
}

WallTime SystemClock::wallTimeAt(qint64 utcMs) const
{
    const qint64 utcMinute = floorDiv(utcMs, MsPerMinute);
    qint64 offsetMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (utcMinute != m_offsetMinute) {
            m_offsetMs = localOffsetMs(static_cast<time_t>(utcMinute * 60));
            m_offsetMinute = utcMinute;
        }
        offsetMs = m_offsetMs;
    }
    const qint64 localMs = utcMs + offsetMs;
    const qint64 day = floorDiv(localMs, MsPerDay);
    return WallTime(QDate::fromJulianDay(day + EpochJulianDay),
                    QTime::fromMSecsSinceStartOfDay(static_cast<int>(localMs - day * MsPerDay)));
}

} // namespace platform
