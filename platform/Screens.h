#pragma once

#include <QRect>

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
};

} // namespace platform
