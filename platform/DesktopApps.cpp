#include "platform/DesktopApps.h"

#include "platform/CommandLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace DesktopApps {

namespace {

// Lists and entries larger than this are not the desktop's.
constexpr qint64 kMostListBytes = qint64(4) << 20;

std::optional<QByteArray> readSmallFile(const QString& path)
{
    QFile file(path);
    if (file.size() > kMostListBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The value of `key` in group `group` of the text of a desktop-style file, with the value
// escapes of the format undone ("\s", "\n", "\t", "\r", "\\"); nothing when the key is missing.
// Read as bytes: only the value found becomes text, since a click may read every entry.
std::optional<QString> keyIn(QByteArrayView text, QByteArrayView group, QByteArrayView key)
{
    bool inGroup = false;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = (end < 0 ? text : text.first(end)).trimmed();
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.startsWith('[')) {
            inGroup = line.size() == group.size() + 2 && line.endsWith(']') &&
                      line.sliced(1, group.size()) == group;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || line.first(eq).trimmed() != key)
            continue;
        const QString value = QString::fromUtf8(line.sliced(eq + 1).trimmed());
        QString out;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c != QLatin1Char('\\') || i + 1 == value.size()) {
                out += c;
                continue;
            }
            const QChar n = value.at(++i);
            out += n == QLatin1Char('s')   ? QChar(u' ')
                   : n == QLatin1Char('n') ? QChar(u'\n')
                   : n == QLatin1Char('t') ? QChar(u'\t')
                   : n == QLatin1Char('r') ? QChar(u'\r')
                                           : n;
        }
        return out;
    }
    return std::nullopt;
}

// The desktop ids a list names for `mimeType`, in its order.
QStringList idsIn(const QString& path, QByteArrayView group, const QString& mimeType)
{
    const std::optional<QByteArray> text = readSmallFile(path);
    const std::optional<QString> value = text ? keyIn(*text, group, mimeType.toUtf8()) : std::nullopt;
    if (!value)
        return {};
    QStringList ids;
    for (const QString& id : value->split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids.append(id.trimmed());
    return ids;
}

// One word of a command line as CommandLine::split reads it back.
QString quotedWord(const QString& word)
{
    static const QString plain = QStringLiteral("\"\\ \t");
    bool needs = word.isEmpty();
    for (QChar c : word)
        needs = needs || plain.contains(c);
    if (!needs)
        return word;
    QString out = QStringLiteral("\"");
    for (QChar c : word) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('"');
}

constexpr QByteArrayView kEntryGroup = "Desktop Entry";

bool runsInATerminal(const QByteArray& entry)
{
    return keyIn(entry, kEntryGroup, "Terminal") == QStringLiteral("true");
}

// What a desktop entry starts: its program file and the other words of its Exec key without the
// codes that stand for the files, the addresses, the icon, the name or the entry.
struct EntryCommand
{
    QString program;
    QStringList arguments;
    bool terminal = false;
};

// The command of the desktop entry whose text is `text`; nothing when the entry is hidden, has
// no usable Exec key or names a program that is not installed.
std::optional<EntryCommand> commandIn(const QByteArray& text)
{
    if (keyIn(text, kEntryGroup, "Hidden") == QStringLiteral("true"))
        return std::nullopt;
    const std::optional<QString> exec = keyIn(text, kEntryGroup, "Exec");
    const std::optional<QStringList> words = exec ? CommandLine::split(*exec) : std::nullopt;
    if (!words || words->isEmpty())
        return std::nullopt;
    const std::optional<QString> program = CommandLine::programOfWord(words->first());
    if (!program)
        return std::nullopt;
    EntryCommand command{*program, {}, runsInATerminal(text)};
    for (qsizetype i = 1; i < words->size(); ++i) {
        const QString& w = words->at(i);
        if (w.size() == 2 && w.at(0) == QLatin1Char('%'))
            continue;
        command.arguments.append(QString(w).replace(QLatin1String("%%"), QLatin1String("%")));
    }
    return command;
}

// The command line of desktop entry `id`; "" when the entry is not found, is hidden, names a
// program that is not installed, or runs in a terminal and there is none.
QString commandOfEntry(const QString& id)
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString path = folder + QLatin1Char('/') + id;
        if (!QFileInfo(path).isFile())
            continue;
        const std::optional<QByteArray> text = readSmallFile(path);
        const std::optional<EntryCommand> command = text ? commandIn(*text) : std::nullopt;
        if (!command || (command->terminal && terminalEmulator().isEmpty()))
            return {};
        QStringList line{quotedWord(command->program)};
        for (const QString& w : command->arguments)
            line.append(quotedWord(w));
        return line.join(QLatin1Char(' '));
    }
    return {};
}

} // namespace

QString defaultCommandFor(const QString& mimeType)
{
    // The lists in the order the desktop reads them: the desktop's own list before the common
    // one in each folder, the configuration folders before the data folders.
    QStringList desktops;
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.append(d.toLower());
    QStringList lists;
    auto addFolder = [&](const QString& folder) {
        for (const QString& d : desktops)
            lists.append(folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list"));
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    };
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addFolder(folder);
    const QStringList applications = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : applications)
        addFolder(folder);

    QStringList ids;
    for (const QString& list : lists)
        ids += idsIn(list, "Default Applications", mimeType);
    for (const QString& folder : applications)
        ids += idsIn(folder + QStringLiteral("/defaults.list"), "Default Applications", mimeType);
    // No default chosen: a program that says it opens such files.
    for (const QString& folder : applications)
        ids += idsIn(folder + QStringLiteral("/mimeinfo.cache"), "MIME Cache", mimeType);
    for (const QString& id : ids) {
        const QString command = commandOfEntry(id);
        if (!command.isEmpty())
            return command;
    }
    return {};
}

QString terminalEmulator()
{
    const QString chosen = qEnvironmentVariable("TERMINAL");
    if (!chosen.isEmpty()) {
        if (const std::optional<QString> program = CommandLine::programOfWord(chosen))
            return *program;
    }
    return CommandLine::programOfWord(QStringLiteral("x-terminal-emulator")).value_or(QString());
}

bool runsInTerminal(const QString& program, const QStringList& arguments)
{
    // Every entry, as the desktop's menus find them: the first of an id (its path below the
    // folder, "/" read as "-") hides the later ones.
    QSet<QString> seen;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = root.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const std::optional<QByteArray> text = readSmallFile(path);
            if (!text || !runsInATerminal(*text))
                continue;
            const std::optional<EntryCommand> command = commandIn(*text);
            if (command && command->program == program && command->arguments == arguments)
                return true;
        }
    }
    return false;
}

} // namespace DesktopApps
