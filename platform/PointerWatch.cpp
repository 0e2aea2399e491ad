/*
 * Switches a timed pointer check between ticking and waiting for pointer events. Each rest() call
 * chooses again, so the watch returns to polling when the pointer is no longer followed.
 */
#include "platform/PointerWatch.h"

#include "platform/Services.h"

namespace platform {

PointerWatch::PointerWatch(Timer& timer) : m_timer(timer) {}

void PointerWatch::rest()
{
    if (!m_timer.isEnabled())
        return;
    Pointer* pointer = services().pointer.get();
    PointerEvents* events = pointer ? pointer->events() : nullptr;
    if (!events || !pointer->followed()) {
        m_timer.resume();
        return;
    }
    // Connects once for each source; a new connection on every rest() would run the check several
    // times for one event.
    if (m_source != events || !m_connection) {
        disconnect(m_connection);
        m_source = events;
        m_connection =
            connect(events, &PointerEvents::moved, this, &PointerWatch::moved, Qt::QueuedConnection);
    }
    m_timer.hold();
}

void PointerWatch::moved()
{
    // A timer that is ticking runs the check by itself, so only a held one is fired here.
    if (m_timer.isEnabled() && m_timer.isHeld())
        m_timer.fire();
    // A check that ended the watch leaves the timer disabled: no more events are wanted.
    if (!m_timer.isEnabled()) {
        disconnect(m_connection);
        m_connection = {};
    }
}

} // namespace platform
