#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

#include <limits>
#include <mutex>

namespace platform {

// The computer's clock.
class SystemClock : public Clock
{
public:
    SystemClock();

    QDateTime now() const override;
    quint32 tickMs() const override;
    // The UTC time plus the local zone's offset, without an allocation or a look at the zone
    // file on most readings (see wallTimeAt).
    WallTime wallTime() const override;

    // The local date and time at `utcMs` (milliseconds since 1970 UTC). Looking up the local
    // zone reads the zone file and allocates, so the offset is kept and looked up again only
    // when the UTC minute differs from the last reading's: a change of zone or of daylight
    // saving time (both at whole minutes) shows from the first reading of its minute on.
    WallTime wallTimeAt(qint64 utcMs) const;

private:
    QElapsedTimer m_started;
    mutable std::mutex m_mutex;
    mutable qint64 m_offsetMinute = std::numeric_limits<qint64>::min();
    mutable qint64 m_offsetMs = 0;
};

} // namespace platform
