#pragma once

#include <QPoint>

#include <optional>

namespace platform {

// Where the mouse pointer is on the screen. The hover polls of the drawn controls read it.
class Pointer
{
public:
    virtual ~Pointer() = default;
    // The pointer's position in screen pixels, or nothing when the desktop cannot tell it
    // (no pointer device, or a session that keeps the position to itself).
    virtual std::optional<QPoint> position() const = 0;
};

} // namespace platform
