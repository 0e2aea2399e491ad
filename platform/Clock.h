#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace platform {

// The local calendar date and time of day of one clock reading, without a time zone: all that
// the once-a-second checks need, and cheap to read and copy.
class WallTime
{
public:
    WallTime() = default;
    WallTime(QDate date, QTime time) : m_date(date), m_time(time) {}
    explicit WallTime(const QDateTime& local) : m_date(local.date()), m_time(local.time()) {}

    QDate date() const { return m_date; }
    QTime time() const { return m_time; }

private:
    QDate m_date;
    QTime m_time;
};

// The wall clock and the millisecond tick. Everything that asks "what time is it" goes here,
// so tests can set and advance time.
class Clock
{
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    // The same reading as a local date and time; a real clock gives it without allocating.
    virtual WallTime wallTime() const { return WallTime(now()); }
    // Milliseconds since some fixed start; wraps at 2^32 like the system tick it stands for.
    virtual quint32 tickMs() const = 0;
};

} // namespace platform
