#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace platform {

// The wall clock and the millisecond tick. Everything that asks "what time is it" goes here,
// so tests can set and advance time.
class Clock
{
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds since some fixed start; wraps at 2^32 like the system tick it stands for.
    virtual quint32 tickMs() const = 0;
};

} // namespace platform
