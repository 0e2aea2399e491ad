/*
 * Drives one QTimer from three values: interval, enabled and held. The setters and resume() record
 * a change and let update() start or stop the QTimer, while hold() stops it directly. Each timeout
 * passes through fire() to the handler, if one is set.
 */
#include "platform/Timer.h"

namespace platform {

Timer::Timer(QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

Timer::Timer(int intervalMs, bool enabled, QObject* parent) : Timer(parent)
{
    m_interval = intervalMs;
    m_enabled = enabled;
    update(true);
}

void Timer::setInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    update(true);
}

void Timer::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    update(false);
}

void Timer::hold()
{
    if (!m_enabled)
        return;
    m_held = true;
    m_timer.stop();
}

void Timer::resume()
{
    if (!m_held)
        return;
    m_held = false;
    update(true);
}

void Timer::update(bool restart)
{
    // A disable or a restart ends a hold, so enabling again afterwards starts counting at once.
    m_held = m_held && m_enabled && !restart;
    if (!m_enabled || m_interval <= 0 || m_held) {
        m_timer.stop();
        return;
    }
    if (m_timer.isActive() && !restart)
        return;
    m_timer.start(m_interval);
}

void Timer::fire()
{
    if (m_handler)
        m_handler();
}

} // namespace platform
