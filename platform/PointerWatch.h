#pragma once

#include "platform/Pointer.h"
#include "platform/Timer.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace platform {

// A pointer check run by a timer (a hover that ends when the pointer leaves a rectangle). While
// the pointer is followed from our own windows' events, the timer holds still and the check runs
// after each pointer event instead, so a pointer resting on a control wakes nothing; otherwise
// the timer ticks as usual. The check calls rest() each time it finds the watch still needed. It
// runs after the event has reached its window, so it may close windows and the event's target
// has seen the move first.
class PointerWatch : public QObject
{
public:
    explicit PointerWatch(Timer& timer);

    void rest();

private:
    void moved();

    Timer& m_timer;
    QPointer<PointerEvents> m_source;
    QMetaObject::Connection m_connection;
};

} // namespace platform
