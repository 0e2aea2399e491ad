/*
 * Turns starting at login on and off through a desktop entry in the autostart folder, and reads
 * back which program it starts. enable() quotes the program's path with execValue and hands the
 * whole entry to SettingsFiles; disable() hands over no content, which the writer from file()
 * carries out as a removal. command() goes the other way: it takes the waiting content or the
 * file's, and commandOf and programOfExec undo the quoting. The two directions must stay exact
 * inverses, or a path with special characters no longer compares equal after being read back.
 */
#include "platform/XdgAutostart.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// Used to refuse such paths: a line feed in one would end the Exec line early and turn the rest of
// the path into a line of its own.
bool hasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The escapes of a desktop-entry string value: \s \n \t \r \\.
QString unescapeString(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is; an unknown
        // escape keeps both of its characters.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            QChar n = value[++i];
            switch (n.unicode()) {
            case 's':
                out += QLatin1Char(' ');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case '\\':
                out += QLatin1Char('\\');
                break;
            default:
                out += c;
                out += n;
                break;
            }
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

XdgAutostart::XdgAutostart(QString autostartFolder) : m_folder(std::move(autostartFolder))
{
    if (m_folder.isEmpty())
        m_folder = joinPath(xdgConfigHome(), QStringLiteral("autostart"));
}

QString XdgAutostart::entryPath() const
{
    return joinPath(m_folder, QStringLiteral("tolvane.desktop"));
}

// Inside the quotes, a quote, backtick, dollar sign or backslash gets a backslash before it, and a
// percent sign is doubled so that it is not taken for a field code. For /opt/a$b the quoting gives
// "/opt/a\$b", and the string escape then gives "/opt/a\\$b".
std::optional<QString> XdgAutostart::execValue(const QString& programPath)
{
    if (programPath.isEmpty() || hasControl(programPath))
        return std::nullopt;
    QString arg = QStringLiteral("\"");
    for (QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            arg += QLatin1Char('%');
        arg += c;
    }
    arg += QLatin1Char('"');
    // The string escape comes on top of the quoting, so a backslash becomes four.
    arg.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return arg;
}

std::optional<QString> XdgAutostart::programOfExec(const QString& exec)
{
    // The string escape was put on last, so it comes off first: "/opt/a\\$b" becomes "/opt/a\$b"
    // here, and the loop below then drops the remaining backslash.
    const QString line = unescapeString(exec).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    QString program;
    if (!line.startsWith(QLatin1Char('"'))) {
        // Without quotes the program ends at the first space, and arguments after it are dropped.
        program = line.section(QLatin1Char(' '), 0, 0);
        program.replace(QStringLiteral("%%"), QStringLiteral("%"));
        return program;
    }
    for (qsizetype i = 1; i < line.size(); ++i) {
        QChar c = line[i];
        if (c == QLatin1Char('"'))
            return program;
        // The character after a backslash is taken literally, so an escaped quote does not end the
        // program.
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            c = line[++i];
        } else if (c == QLatin1Char('%') && i + 1 < line.size() && line[i + 1] == QLatin1Char('%')) {
            ++i;
        }
        program += c;
    }
    return std::nullopt; // no closing quote
}

std::optional<QString> XdgAutostart::commandOf(const QByteArray& entry)
{
    bool inEntry = false;
    std::optional<QString> program;
    const QStringList lines = decodeText(entry).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, can have Exec lines of their own, which must
            // not be taken for the program.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign or with nothing before it. A commented-out "#Exec=..."
        // gets past this but matches no key below.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A later Exec line replaces an earlier one, and the loop runs on because a line that
        // turns the entry off may still follow.
        if (key == QLatin1String("Exec"))
            program = programOfExec(value);
        else if ((key == QLatin1String("Hidden") && value == QLatin1String("true")) ||
                 (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")))
            return std::nullopt;
    }
    return program;
}

std::optional<QString> XdgAutostart::command() const
{
    const QString path = entryPath();
    SettingsFiles::Content entry;
    // Content still waiting to be written is newer than the file, so it answers first; otherwise a
    // choice just made would read back as the old one.
    if (std::optional<SettingsFiles::Content> asked = SettingsFiles::waiting(path)) {
        entry = *asked;
    } else {
        entry = readWholeFile(path);
        // A file that is there but cannot be read says nothing of what a write would change.
        if (entry || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
            SettingsFiles::known(path, entry, entry);
    }
    return entry ? commandOf(*entry) : std::nullopt;
}

SettingsFiles::File XdgAutostart::file() const
{
    const QString path = entryPath();
    return {path, QStringLiteral("your \"Run at start up\" choice"),
            QStringLiteral("Error saving the \"Run at start up\" choice"),
            [path](const SettingsFiles::Content& entry) {
                // Content is written and no content removes the file. The path is captured by
                // value, so the function does not depend on this object's lifetime.
                WriteResult result;
                result.written = entry ? writeFileSafely(path, *entry, &result.reason)
                                       : removeFileSafely(path, &result.reason);
                return result;
            },
            // The desktop's own settings may remove it to stop the start: that choice stands.
            false};
}

bool XdgAutostart::enable(const QString& programPath)
{
    // The only way to get false: the path is empty or has a control character. True means the
    // entry was handed over, not that it has reached the disk.
    std::optional<QString> exec = execValue(programPath);
    if (!exec)
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Tolvane\n"
                                         "Comment=Desktop reminders toolbar\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(*exec);
    SettingsFiles::write(file(), encodeText(entry));
    return true;
}

bool XdgAutostart::disable()
{
    SettingsFiles::write(file(), std::nullopt);
    return true;
}

} // namespace platform
