#include "platform/KnownBytes.h"

#include <utility>

namespace platform {

std::shared_future<QByteArray> readyDigest(const QByteArray& digest)
{
    std::promise<QByteArray> made;
    made.set_value(digest);
    return made.get_future().share();
}

BytesRead bytesRead(const QString& path, QByteArrayView bytes)
{
    return {fileStamp(path), readyDigest(digestOf(bytes))};
}

std::optional<FileStamp> KnownBytes::stamp() const
{
    const std::lock_guard lock(m_mutex);
    return m_stamp;
}

void KnownBytes::read(const QString& path, const std::optional<BytesRead>& read)
{
    const BytesRead now = read ? *read : BytesRead{fileStamp(path), {}};
    const std::lock_guard lock(m_mutex);
    m_stamp = now.stamp;
    m_digest = now.digest;
}

void KnownBytes::wrote(const QString& path, const QByteArray& digest)
{
    const BytesRead now{fileStamp(path),
                        digest.isEmpty() ? std::shared_future<QByteArray>() : readyDigest(digest)};
    const std::lock_guard lock(m_mutex);
    m_stamp = now.stamp;
    m_digest = now.digest;
}

void KnownBytes::standsAs(const FileStamp& stamp)
{
    const std::lock_guard lock(m_mutex);
    m_stamp = stamp;
    m_digest = {};
}

bool KnownBytes::holdsKnownBytes(const QString& path)
{
    const FileStamp now = fileStamp(path);
    std::shared_future<QByteArray> digest;
    FileStamp known;
    {
        const std::lock_guard lock(m_mutex);
        known = m_stamp.value_or(FileStamp());
        digest = m_digest;
    }
    if (now == known)
        return true;
    // Its bytes decide.
    if (!now.exists || !known.exists || now.size != known.size || !digest.valid() || digest.get().isEmpty())
        return false;
    const std::optional<FileDigest> found = digestOfFile(path);
    if (!found || found->digest != digest.get())
        return false;
    // From now on its stamp alone says so.
    const std::lock_guard lock(m_mutex);
    if (m_stamp == known)
        m_stamp = found->stamp;
    return true;
}

} // namespace platform
