#include "platform/FileRegistryStore.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QtDebug>

namespace platform {

namespace {
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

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
    if (!QFileInfo::exists(path))
        return;
    QStringList problems;
    std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        problems << QStringLiteral("cannot be read");
    else
        replaceHive(hive, RegistryHive::salvageText(*bytes, rootName(hive), &problems));
    if (problems.isEmpty())
        return;
    // What could be read is used; the damaged file is kept before the first change rewrites it.
    m_unreadable << path;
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

bool FileRegistryStore::persist(const QString& hive, const RegistryHive& contents)
{
    if (m_readOnly.contains(hive) || !ensurePrivateDir(m_folder))
        return false;
    const QString path = hivePath(hive);
    const QByteArray text = contents.toText(rootName(hive));
    // The temporary file is the user's alone from the start (writeFileSafely).
    bool ok = writeFileSafely(path, [&text](QIODevice& device) { return device.write(text) == text.size(); });
    if (ok)
        QFile::setPermissions(path, kPrivateFile);
    return ok;
}

} // namespace platform
