#include "platform/gui/QtShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

// "http://x", "mailto:a@b", "file:///tmp/x" have a scheme; "C:" style drive letters and plain
// paths do not.
bool hasScheme(const QString& target)
{
    int colon = target.indexOf(QLatin1Char(':'));
    if (colon < 2)
        return false;
    for (int i = 0; i < colon; ++i) {
        QChar c = target[i];
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
              c == QLatin1Char('.')))
            return false;
    }
    return target[0].isLetter();
}

} // namespace

bool QtShell::open(const QString& target)
{
    if (target.trimmed().isEmpty())
        return false;
    if (hasScheme(target))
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
