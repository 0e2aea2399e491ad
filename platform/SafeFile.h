#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace platform {

// Writes a file so that a failed or interrupted write leaves the previous file whole: the bytes
// go to a temporary file that replaces `path` only when everything was written. `writer` returns
// false to give up (nothing is replaced). Returns true when the new file is in place.
bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer,
                     QString* error = nullptr);
bool writeFileSafely(const QString& path, const QByteArray& data, QString* error = nullptr);

// Reads the whole file; nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// Replaces `to` by a byte copy of `from` (through writeFileSafely). True on success.
bool copyFileSafely(const QString& from, const QString& to);

// Keeps a copy of a file that failed to load as "<path>.unreadable" (replacing an older such
// copy), so a later save cannot destroy the user's only copy. True when the copy was made.
bool keepAside(const QString& path);

// The name keepAside uses for `path`.
QString asideName(const QString& path);

// Guards a data file that failed to load: a copy is kept aside at once, and when that copy
// cannot be made, the file may not be written over (the save at exit would replace the user's
// only copy with the fallback data) until a later attempt to keep it succeeds.
class FailedLoadGuard
{
public:
    // Called when `path` failed to load.
    void failedToLoad(const QString& path);
    // Called before `path` is written: false while it must not be replaced.
    bool maySave(const QString& path);
    // Called when a new load begins.
    void clear() { m_uncopied.clear(); }

private:
    QString m_uncopied;
};

} // namespace platform
