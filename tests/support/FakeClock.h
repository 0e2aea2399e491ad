#pragma once

#include "platform/Clock.h"

namespace testsupport {

// A clock that stands still until a test sets or advances it. Starts on Wednesday 15 May 2024,
// 09:00:00, with the tick at 0.
class FakeClock : public platform::Clock
{
public:
    QDateTime now() const override { return m_now; }
    quint32 tickMs() const override { return m_tick; }

    void set(const QDateTime& t) { m_now = t; }
    void set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
    {
        m_now = QDateTime(QDate(year, month, day), QTime(hour, minute, second));
    }
    void setTime(int hour, int minute, int second = 0) { m_now.setTime(QTime(hour, minute, second)); }
    void setTick(quint32 ms) { m_tick = ms; }
    // Moves both the wall clock and the tick forward.
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_tick += static_cast<quint32>(ms);
    }
    void advanceMinutes(int minutes) { advanceMs(qint64(minutes) * 60000); }
    void advanceDays(int days) { advanceMs(qint64(days) * 86400000); }

private:
    QDateTime m_now{QDate(2024, 5, 15), QTime(9, 0, 0)};
    quint32 m_tick = 0;
};

} // namespace testsupport
