#pragma once

#include "platform/Desktop.h"

namespace platform {

// On X11 "show the desktop" is the _NET_SHOWING_DESKTOP request to the window manager;
// elsewhere it does nothing.
class QtDesktop : public Desktop
{
public:
    void minimizeAll() override;
    QString foregroundWindowTitle() const override;
};

} // namespace platform
