#include "platform/ShellOpen.h"

#include "platform/CommandLine.h"
#include "platform/DesktopApps.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace ShellOpen {

namespace {

// "~/x" is x in the home folder; any other text stands as it is.
QString homeExpanded(const QString& path)
{
    if (!path.startsWith(QLatin1String("~/")))
        return path;
    return QDir::homePath() + path.mid(1);
}

// The web page a word without a scheme names: a host with a dot in it, with or without a path
// ("www.example.com", "example.org/a"). Nothing for what reads as a local path, an option, a
// drive letter or a one-letter scheme ("e://x").
std::optional<QString> webPageOfWord(const QString& word)
{
    static const QRegularExpression notAPage(QStringLiteral(R"(^[-/.~]|:/|\\|\s)"));
    if (word.isEmpty() || word.contains(notAPage))
        return std::nullopt;
    const QUrl page(QStringLiteral("http://") + word, QUrl::TolerantMode);
    if (!page.isValid() || !page.host().contains(QLatin1Char('.')))
        return std::nullopt;
    return page.toString(QUrl::FullyEncoded);
}

// What starts `program` with `arguments`: the program itself or, for one that runs in a terminal,
// the terminal emulator running it. Nothing when there is no terminal for such a program: it
// would end at once, with no window and no word.
struct Start
{
    QString program;
    QStringList arguments;
};
std::optional<Start> startOf(const QString& program, const QStringList& arguments)
{
    if (!DesktopApps::runsInTerminal(program, arguments))
        return Start{program, arguments};
    const QString terminal = DesktopApps::terminalEmulator();
    if (terminal.isEmpty())
        return std::nullopt;
    return Start{terminal, QStringList{QStringLiteral("-e"), program} + arguments};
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

bool openPath(const QString& path, quint8 windowMode, platform::Shell::OpenEnded ended)
{
    if (path.isEmpty())
        return false;
    platform::Shell& shell = *platform::services().shell;
    if (hasScheme(path))
        return shell.open(path, std::move(ended));

    const platform::WindowMode mode = windowModeOf(windowMode);
    // A line that names an existing file or folder as a whole, spaces and all.
    const QFileInfo info(homeExpanded(path));
    if (info.exists()) {
        // Absolute, so that a name such as "-x" or "tool" is never taken for an option or
        // looked up in the program search path.
        const QString absolute = info.absoluteFilePath();
        if (info.isFile() && info.isExecutable()) {
            const std::optional<Start> start = startOf(absolute, {});
            if (!start)
                return false;
            if (shell.startProgram(start->program, start->arguments, mode))
                return true;
        }
        return shell.open(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded), std::move(ended));
    }

    // Otherwise a program with its arguments, split as a desktop entry would split them: the
    // first word is a program file or a name found in the search path.
    const std::optional<QStringList> words = CommandLine::split(path);
    if (!words || words->isEmpty())
        return false;
    const QString first = homeExpanded(words->first());
    if (const std::optional<QString> program = CommandLine::programOfWord(first)) {
        const std::optional<Start> start = startOf(*program, words->mid(1));
        return start && shell.startProgram(start->program, start->arguments, mode);
    }
    if (words->size() > 1)
        return false;

    // One word that is neither a file nor a program: a web page when it reads as a host. A
    // missing file is not guessed at.
    if (const std::optional<QString> page = webPageOfWord(first))
        return shell.open(*page, std::move(ended));
    return false;
}

QString cannotOpenMessage(const QString& path)
{
    return QStringLiteral("Could not open:\r\n") + path;
}

bool openPathOrSay(const QString& path, quint8 windowMode)
{
    if (path.isEmpty())
        return false;
    const auto say = [path] {
        platform::services().dialogs->msgBox(cannotOpenMessage(path), platform::vbCritical);
    };
    if (openPath(path, windowMode, [say](bool opened) {
            if (!opened)
                say();
        }))
        return true;
    say();
    return false;
}

} // namespace ShellOpen
