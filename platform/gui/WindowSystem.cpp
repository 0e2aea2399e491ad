#include "platform/gui/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace platform {

void setWindowOpacityNow(QWidget* window, double opacity)
{
    if (!window)
        return;
    window->setWindowOpacity(opacity);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
}

} // namespace platform
