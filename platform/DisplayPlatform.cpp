/*
 * Fills a plain struct from the process environment and picks the platform plugin from that struct
 * alone, so the choice depends on nothing else.
 */
#include "platform/DisplayPlatform.h"

#include <QtGlobal>

namespace platform {

QString preferredQpaPlatform(const DisplayEnvironment& env)
{
    const bool wayland = env.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ||
                         !env.waylandDisplay.isEmpty();
    // Without DISPLAY there is no X server for xcb to connect to.
    if (wayland && !env.display.isEmpty() && !env.platformChosen)
        return QStringLiteral("xcb");
    return {};
}

DisplayEnvironment currentDisplayEnvironment()
{
    DisplayEnvironment env;
    env.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.display = qEnvironmentVariable("DISPLAY");
    env.platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    return env;
}

} // namespace platform
