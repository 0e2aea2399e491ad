#include "platform/gui/QtShell.h"

#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

bool QtShell::open(const QString& target)
{
    if (target.trimmed().isEmpty())
        return false;
    if (ShellOpen::hasScheme(target))
        return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

bool QtShell::startProgram(const QString& program, const QStringList& arguments, WindowMode)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, QDir::homePath());
}

} // namespace platform
