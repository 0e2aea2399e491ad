#pragma once

#include <QList>
#include <QRect>

#include <functional>
#include <utility>

namespace platform {

// The size of the screen the toolbar and the alert windows are placed on.
class Screens
{
public:
    virtual ~Screens() = default;
    // The whole primary screen in screen pixels; 1024 by 768 at (0, 0) when no screen is known.
    virtual QRect primaryGeometry() const = 0;
    // The part of the primary screen that panels and docks leave free; the whole screen when
    // the desktop does not tell.
    virtual QRect primaryAvailableGeometry() const = 0;
    // Every screen in screen pixels, the primary one first.
    virtual QList<QRect> geometries() const { return {primaryGeometry()}; }

    // `changed` runs after a screen was added or removed or changed its place or size, or the
    // part its panels leave changed; one handler at a time, none to stop.
    void setChangeHandler(std::function<void()> changed) { m_changed = std::move(changed); }

    // The part of each screen that panels and docks leave free, in the order of geometries(); a
    // screen whose panels the desktop does not tell is whole.
    virtual QList<QRect> availableGeometries() const { return geometries(); }

protected:
    void notifyChanged() const
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

} // namespace platform
