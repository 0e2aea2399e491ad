#pragma once

#include <QString>

#include <functional>

namespace platform {

// The program's icon in the desktop's notification area (system tray).
//
// Many desktops have no notification area (plain GNOME, a bare window manager, the offscreen
// platform): isAvailable() is false there, show() adds nothing and no event ever arrives, so a
// caller that hides a window into the tray must keep another way back.
class Tray
{
public:
    enum class Event {
        Click,       // the icon was clicked with the left button
        MenuRequest, // the user asked for the icon's menu (right click)
        AreaGone,    // the notification area went away (its program ended), and the icon with it
    };

    virtual ~Tray() = default;
    // Whether the desktop has a notification area that would show the icon now.
    virtual bool isAvailable() const = 0;
    // Shows the program's icon with the tooltip `tip`; until hide(), `onEvent` receives what the
    // user does with it, and AreaGone once when the notification area goes away (never from
    // inside show() or hide()). Showing again replaces the tooltip and the handler.
    virtual void show(const QString& tip, std::function<void(Event)> onEvent) = 0;
    // Removes the icon and forgets the handler; nothing when no icon is shown.
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
};

} // namespace platform
