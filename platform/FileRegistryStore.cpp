#include "platform/FileRegistryStore.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QFileInfo>
#include <QtDebug>

namespace platform {

FileRegistryStore::FileRegistryStore(const QString& folder) : m_folder(folder)
{
    load(QStringLiteral("HKCU"));
    load(QStringLiteral("HKLM"));
}

QString FileRegistryStore::hivePath(const QString& hive) const
{
    return joinPath(m_folder, hive.toLower() + QStringLiteral(".reg"));
}

void FileRegistryStore::load(const QString& hive)
{
    const QString path = hivePath(hive);
    if (!QFileInfo::exists(path)) {
        // Another program's file there later is not the program's own.
        SettingsFiles::readAsItStands(path, std::nullopt);
        return;
    }
    QStringList problems;
    std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        problems << QStringLiteral("cannot be read");
    else
        replaceHive(hive, RegistryHive::salvageText(*bytes, rootName(hive), &problems));
    if (problems.isEmpty()) {
        // What a write of the hive as it stands would make, so that it is not written again.
        SettingsFiles::known(path, hiveFor(hive)->toText(rootName(hive)), bytes);
        return;
    }
    // What could be read is used; the damaged file is kept before the first change rewrites it.
    m_unreadable << path;
    SettingsFiles::readAsItStands(path, bytes);
    const QString why = problems.first() + (problems.size() > 1 ? QStringLiteral(", ...") : QString());
    if (bytes && keepAside(path)) {
        qWarning().noquote() << "Settings file" << path << "is damaged (" + why + "); kept as"
                             << asideName(path) << "and reading what it still holds";
    } else {
        m_readOnly.insert(hive);
        qWarning().noquote() << "Settings file" << path
                             << "is damaged (" + why +
                                    ") and could not be copied aside; settings will not be saved";
    }
}

SettingsFiles::File FileRegistryStore::fileOf(const QString& hive) const
{
    const QString path = hivePath(hive);
    return {path, QStringLiteral("your settings"), QStringLiteral("Error saving settings"),
            [path](const SettingsFiles::Content& text) {
                WriteResult result;
                result.written = text && writeFileSafely(path, *text, &result.reason);
                return result;
            }};
}

bool FileRegistryStore::persist(const QString& hive, const RegistryHive& contents)
{
    if (m_readOnly.contains(hive))
        return false;
    SettingsFiles::write(fileOf(hive), contents.toText(rootName(hive)));
    return true;
}

} // namespace platform
