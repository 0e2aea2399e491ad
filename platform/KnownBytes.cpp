/*
 * Remembers a stamp and a digest for one file and compares the file with them later. The setters
 * gather both values before they lock, then store them together, so a reader never sees the stamp
 * of one version with the digest of another. The check copies the pair under the lock and does its
 * slow work without it.
 */
#include "platform/KnownBytes.h"

#include <utility>

namespace platform {

BytesRead bytesRead(const QString& path, QByteArrayView bytes)
{
    return {fileStamp(path), std::make_shared<ReadDigest>(digestOf(bytes))};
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
    const BytesRead now{fileStamp(path), std::make_shared<ReadDigest>(digest)};
    const std::lock_guard lock(m_mutex);
    m_stamp = now.stamp;
    m_digest = now.digest;
}

// The old digest must go, or the earlier bytes would still pass as known under the new stamp.
void KnownBytes::standsAs(const FileStamp& stamp)
{
    const std::lock_guard lock(m_mutex);
    m_stamp = stamp;
    m_digest.reset();
}

bool KnownBytes::holdsKnownBytes(const QString& path)
{
    const FileStamp now = fileStamp(path);
    std::shared_ptr<ReadDigest> digest;
    FileStamp known;
    {
        const std::lock_guard lock(m_mutex);
        known = m_stamp.value_or(FileStamp());
        digest = m_digest;
    }
    if (now == known)
        return true;
    // Its bytes decide.
    if (!now.exists || !known.exists || now.size != known.size || !digest)
        return false;
    // May block until the digest is ready, so the lock is not held here.
    const QByteArray knownDigest = digest->get();
    if (knownDigest.isEmpty())
        return false;
    const std::optional<FileDigest> found = digestOfFile(path);
    if (!found || found->digest != knownDigest)
        return false;
    // From now on its stamp alone says so.
    const std::lock_guard lock(m_mutex);
    // Another thread may have recorded a newer read or write meanwhile; its stamp must not be
    // overwritten.
    if (m_stamp == known)
        m_stamp = found->stamp;
    return true;
}

} // namespace platform
