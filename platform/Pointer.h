#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

namespace platform {

// Raised after each pointer event that one of our own windows receives, and once more when the
// pointer stops being followed that way (it left our windows, or another window came over it).
class PointerEvents : public QObject
{
    Q_OBJECT
signals:
    void moved();
};

// Where the mouse pointer is on the screen. The hover polls of the drawn controls read it.
class Pointer
{
public:
    virtual ~Pointer() = default;
    // The pointer's position in screen pixels, or nothing when the desktop cannot tell it
    // (no pointer device, or a session that keeps the position to itself).
    virtual std::optional<QPoint> position() const = 0;
    // True while position() is known from the events of our own windows: it can then change
    // only with one of those events, so a watch can wait for `events()` instead of polling.
    virtual bool followed() const { return false; }
    // The events that follow the pointer; null where it is never followed.
    virtual PointerEvents* events() { return nullptr; }
};

} // namespace platform
