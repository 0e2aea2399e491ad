#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writer(file)) {
        if (error)
            *error =
                file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("write failed");
        file.cancelWriting();
        return false;
    }
    // QSaveFile::commit() (Qt 6.4) replaces the file even when flushing its buffer failed (a full
    // disk, a file size limit), so the flush is checked here first.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeFileSafely(const QString& path, const QByteArray& data, QString* error)
{
    return writeFileSafely(
        path, [&data](QIODevice& dev) { return dev.write(data) == data.size(); }, error);
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

bool copyFileSafely(const QString& from, const QString& to)
{
    std::optional<QByteArray> data = readWholeFile(from);
    if (!data)
        return false;
    return writeFileSafely(to, *data);
}

QString asideName(const QString& path)
{
    return path + QStringLiteral(".unreadable");
}

bool keepAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    return copyFileSafely(path, asideName(path));
}

void FailedLoadGuard::failedToLoad(const QString& path)
{
    if (!keepAside(path))
        m_uncopied = path;
}

bool FailedLoadGuard::maySave(const QString& path)
{
    if (m_uncopied.isEmpty() || path != m_uncopied)
        return true;
    if (!keepAside(path))
        return false;
    m_uncopied.clear();
    return true;
}

} // namespace platform
