#pragma once

#include "platform/Tray.h"

#include <QString>

#include <functional>

// The toolbar's icon in the notification area, while the toolbar is hidden there.
namespace mdlTray {

// The longest tooltip the icon shows; a longer Tip is cut.
constexpr int kTipLength = 63;

// Adds the program's icon with the tooltip Tip; onEvent receives its clicks and menu requests
// until the icon is removed. Returns false, adding nothing, when the desktop has no
// notification area.
bool Tray_AddIcon(const QString& Tip, std::function<void(platform::Tray::Event)> onEvent);
// Removes the icon; nothing when none is shown.
void Tray_RemoveIcon();
// Whether the icon is shown.
bool trayIconShown();
// Whether the desktop has a notification area now.
bool trayAvailable();

} // namespace mdlTray
