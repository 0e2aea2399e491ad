#include "platform/ShellOpen.h"

#include "platform/Services.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace ShellOpen {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The program a command line's first word names: an existing program file (a relative name with
// a "/" counts from the current folder), or a bare name found in the search path. Nothing for a
// word that could be taken for an option.
std::optional<QString> programOfWord(const QString& word)
{
    if (word.isEmpty() || word.startsWith(QLatin1Char('-')))
        return std::nullopt;
    if (word.contains(QLatin1Char('/'))) {
        const QFileInfo info(word);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        return std::nullopt;
    }
    const QString found = QStandardPaths::findExecutable(word);
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

} // namespace

platform::WindowMode windowModeOf(quint8 windowMode)
{
    switch (windowMode) {
    case 0:
        return platform::WindowMode::Normal;
    case 1:
        return platform::WindowMode::Minimized;
    case 2:
        return platform::WindowMode::Maximized;
    default:
        return platform::WindowMode::Hidden;
    }
}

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

std::optional<QStringList> splitCommandLine(const QString& line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                word += line.at(++i);
            } else {
                word += c;
            }
        } else if (isBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

bool openPath(const QString& path, quint8 windowMode)
{
    if (path.isEmpty())
        return false;
    platform::Shell& shell = *platform::services().shell;
    if (hasScheme(path))
        return shell.open(path);

    const platform::WindowMode mode = windowModeOf(windowMode);
    const QFileInfo info(path);
    if (info.isAbsolute() || info.exists()) {
        // Absolute, so that a name such as "-x" or "tool" is never taken for an option or
        // looked up in the program search path.
        const QString absolute = info.absoluteFilePath();
        if (info.isFile() && info.isExecutable()) {
            if (shell.startProgram(absolute, {}, mode))
                return true;
        }
        return shell.open(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded));
    }

    // Not a file: a program with its arguments, split as a desktop entry would split them.
    const std::optional<QStringList> words = splitCommandLine(path);
    if (words && words->size() > 1) {
        const std::optional<QString> program = programOfWord(words->first());
        if (!program)
            return false;
        return shell.startProgram(*program, words->mid(1), mode);
    }

    // A missing file is not guessed at: only a name that reads as a host becomes a page.
    if (path.contains(QLatin1Char(' ')) || path.startsWith(QLatin1Char('-')))
        return false;
    const QUrl page = QUrl::fromUserInput(path);
    if (!page.isValid() || page.isLocalFile() || page.host().isEmpty())
        return false;
    return shell.open(page.toString(QUrl::FullyEncoded));
}

QString cannotOpenMessage(const QString& path)
{
    return QStringLiteral("Could not open:\r\n") + path;
}

bool openPathOrSay(const QString& path, quint8 windowMode)
{
    if (path.isEmpty())
        return false;
    if (openPath(path, windowMode))
        return true;
    platform::services().dialogs->msgBox(cannotOpenMessage(path), platform::vbCritical);
    return false;
}

} // namespace ShellOpen
