#pragma once

#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace platform {

// What was just read of `path` whose bytes are at hand (a small file read whole here): the file's
// stamp now and the digest of `bytes`.
BytesRead bytesRead(const QString& path, QByteArrayView bytes);

// What the program last read or wrote of one file, to tell that file from another program's
// version: its stamp tells when to look, the digest of its bytes (digestOf) decides. A new time,
// mode or link count, or the same bytes put back under a new inode, is still the file as the
// program left it; other bytes, a removed file or a file where none was are not. Used on any
// thread; a file is read only by holdsKnownBytes, and only when its stamp has moved.
class KnownBytes
{
public:
    // Nothing when the file was neither read nor written yet.
    std::optional<FileStamp> stamp() const;

    // `path` was just read: `read` says what the read took of it (nothing: the file as it stands
    // now, its bytes not known, or not there).
    void read(const QString& path, const std::optional<BytesRead>& read);
    // The program just replaced or removed `path`; `digest` is that of the bytes it wrote (empty:
    // not known, so only the stamp tells the file from another program's version).
    void wrote(const QString& path, const QByteArray& digest);
    // The file now stands as `stamp` (another program's version, kept as a copy), its bytes not
    // known.
    void standsAs(const FileStamp& stamp);

    // Whether `path` holds what the program last read or wrote (nothing known counts as a file
    // that is not there): the same stamp, or the same bytes under another stamp, which is taken as
    // the known one from then on. May wait for the digest of what was read, and read the file.
    bool holdsKnownBytes(const QString& path);

private:
    mutable std::mutex m_mutex;
    std::optional<FileStamp> m_stamp;
    // The digest of the bytes at m_stamp; nothing or an empty one: not known.
    std::shared_ptr<ReadDigest> m_digest;
};

} // namespace platform
