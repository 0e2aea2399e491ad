/*
 * Prepares the process, installs the platform services and hands control to Module1::Main, whose
 * result becomes the exit code.
 */
#include "platform/DisplayPlatform.h"
#include "platform/ThreadHeap.h"
#include "platform/gui/RealServices.h"
#include "platform/gui/WindowSystem.h"
#include "shell/Module1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::keepLargeBlocksMapped();
    const QString qpa = platform::preferredQpaPlatform(platform::currentDisplayEnvironment());
    // Qt reads this variable while QApplication is constructed, so it is set first; an empty
    // choice leaves it untouched.
    if (!qpa.isEmpty())
        qputenv("QT_QPA_PLATFORM", qpa.toLatin1());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    platform::turnOffPixmapCache();
    platform::ScopedServices services(platform::makeRealServices());
    return Module1::Main();
}
