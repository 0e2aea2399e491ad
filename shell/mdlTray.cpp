/*
 * Passes each call to the tray that platform::services() holds at that moment, keeping no state
 * here.
 */
#include "shell/mdlTray.h"

#include "platform/Services.h"

namespace mdlTray {

bool Tray_AddIcon(const QString& Tip, std::function<void(platform::Tray::Event)> onEvent)
{
    platform::Tray& tray = *platform::services().tray;
    if (!tray.isAvailable())
        return false;
    tray.show(Tip.left(kTipLength), std::move(onEvent));
    // Asked after show(), so a tray that is available but shows no icon also gives false.
    return tray.isShown();
}

void Tray_RemoveIcon()
{
    platform::services().tray->hide();
}

bool trayIconShown()
{
    return platform::services().tray->isShown();
}

bool trayAvailable()
{
    return platform::services().tray->isAvailable();
}

} // namespace mdlTray
