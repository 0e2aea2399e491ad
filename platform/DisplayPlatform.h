#pragma once

#include <QString>

namespace platform {

// What decides the window-system plugin the program asks for.
struct DisplayEnvironment
{
    QString sessionType;         // XDG_SESSION_TYPE
    QString waylandDisplay;      // WAYLAND_DISPLAY
    QString display;             // DISPLAY
    bool platformChosen = false; // QT_QPA_PLATFORM is set, to anything
};

// The toolbar, the alert windows and the link menus place themselves at absolute screen places
// and read the pointer's position on the whole screen, which a Wayland client may not. On a
// Wayland session with an X server beside it (XWayland) the program runs as an X client ("xcb"),
// unless the user chose a platform; otherwise "" (Qt's own choice).
QString preferredQpaPlatform(const DisplayEnvironment& env);

// The environment of this process.
DisplayEnvironment currentDisplayEnvironment();

} // namespace platform
