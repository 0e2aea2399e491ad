#include "shell/ShellOpen.h"

#include "platform/Services.h"

#include <QFileInfo>
#include <QUrl>

namespace ShellOpen {

bool hasScheme(const QString& target)
{
    const qsizetype colon = target.indexOf(QLatin1Char(':'));
    if (colon < 2 || !target.at(0).isLetter())
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = target.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
              c == QLatin1Char('.')))
            return false;
    }
    return true;
}

bool openPath(const QString& path, quint8 windowMode)
{
    if (path.isEmpty())
        return false;
    platform::Shell& shell = *platform::services().shell;
    if (hasScheme(path))
        return shell.open(path);

    const QFileInfo info(path);
    if (info.isAbsolute() || info.exists()) {
        // Absolute, so that a name such as "-x" or "tool" is never taken for an option or
        // looked up in the program search path.
        const QString absolute = info.absoluteFilePath();
        if (info.isFile() && info.isExecutable()) {
            const auto mode = windowMode == 1   ? platform::WindowMode::Minimized
                              : windowMode == 2 ? platform::WindowMode::Maximized
                                                : platform::WindowMode::Normal;
            if (shell.startProgram(absolute, {}, mode))
                return true;
        }
        return shell.open(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded));
    }

    // A missing file is not guessed at: only a name that reads as a host becomes a page.
    if (path.contains(QLatin1Char(' ')) || path.startsWith(QLatin1Char('-')))
        return false;
    const QUrl page = QUrl::fromUserInput(path);
    if (!page.isValid() || page.isLocalFile() || page.host().isEmpty())
        return false;
    return shell.open(page.toString(QUrl::FullyEncoded));
}

} // namespace ShellOpen
