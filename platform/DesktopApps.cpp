#include "platform/DesktopApps.h"

#include "platform/ShellOpen.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace DesktopApps {

namespace {

// Lists larger than this are not the desktop's.
constexpr qint64 kMostListBytes = qint64(4) << 20;

// The value of `key` in group `group` of a desktop-style file, with the value escapes of the
// format undone ("\s", "\n", "\t", "\r", "\\"); nothing when the file or the key is missing.
std::optional<QString> readKey(const QString& path, const QString& group, const QString& key)
{
    QFile file(path);
    if (file.size() > kMostListBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != key)
            continue;
        const QString value = line.mid(eq + 1).trimmed();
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
QStringList idsIn(const QString& path, const QString& group, const QString& mimeType)
{
    const std::optional<QString> value = readKey(path, group, mimeType);
    if (!value)
        return {};
    QStringList ids;
    for (const QString& id : value->split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids.append(id.trimmed());
    return ids;
}

// One word of a command line as splitCommandLine reads it back.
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

// The command line of desktop entry `id` without its file codes; "" when the entry is not
// found, is hidden or names a program that is not installed.
QString commandOfEntry(const QString& id)
{
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString path = folder + QLatin1Char('/') + id;
        if (!QFileInfo(path).isFile())
            continue;
        const QString group = QStringLiteral("Desktop Entry");
        if (readKey(path, group, QStringLiteral("Hidden")) == QStringLiteral("true"))
            return {};
        const std::optional<QString> exec = readKey(path, group, QStringLiteral("Exec"));
        const std::optional<QStringList> words = exec ? ShellOpen::splitCommandLine(*exec) : std::nullopt;
        if (!words || words->isEmpty())
            return {};
        QString program = words->first();
        program = program.contains(QLatin1Char('/'))
                      ? (QFileInfo(program).isExecutable() ? program : QString())
                      : QStandardPaths::findExecutable(program);
        if (program.isEmpty())
            return {};
        QStringList line{quotedWord(program)};
        for (qsizetype i = 1; i < words->size(); ++i) {
            const QString& w = words->at(i);
            // A code that stands for the files, the addresses, the icon, the name or the entry.
            if (w.size() == 2 && w.at(0) == QLatin1Char('%'))
                continue;
            line.append(quotedWord(QString(w).replace(QLatin1String("%%"), QLatin1String("%"))));
        }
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
        ids += idsIn(list, QStringLiteral("Default Applications"), mimeType);
    for (const QString& folder : applications)
        ids += idsIn(folder + QStringLiteral("/defaults.list"), QStringLiteral("Default Applications"),
                     mimeType);
    // No default chosen: a program that says it opens such files.
    for (const QString& folder : applications)
        ids += idsIn(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType);
    for (const QString& id : ids) {
        const QString command = commandOfEntry(id);
        if (!command.isEmpty())
            return command;
    }
    return {};
}

} // namespace DesktopApps
