#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace platform {

// Writes a file so that a failed or interrupted write leaves the previous file whole: the bytes
// go to a temporary file beside it (mode 0600), which is flushed to the disk and then replaces
// `path` only when everything was written; the folder is flushed after the rename, so a crash
// or a power cut finds either the old or the new file. `writer` returns false to give up
// (nothing is replaced). Returns true when the new file is in place, with mode 0600.
bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer,
                     QString* error = nullptr);
bool writeFileSafely(const QString& path, const QByteArray& data, QString* error = nullptr);

// Reads the whole file; nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// Replaces `to` by a byte copy of `from` (through writeFileSafely). True on success.
bool copyFileSafely(const QString& from, const QString& to);

// Keeps a copy of a file that failed to load, so a later save cannot destroy the user's only
// copy. The first copy is "<path>.unreadable"; a kept copy is never replaced: a later damaged
// file goes to "<path>.unreadable.2", ".3" and so on, unless a kept copy already holds the same
// bytes. True when the file's bytes are kept.
bool keepAside(const QString& path);

// Keeps `path` under the first free numbered name "<path><suffix>", "<path><suffix>.2", ...,
// unless one of them already holds the same bytes. True when the bytes are kept.
bool keepNumberedCopy(const QString& path, const QString& suffix);

// The name of the first copy keepAside makes for `path`.
QString asideName(const QString& path);

// Removes the temporary files that writeFileSafely leaves behind when the program is killed
// between writing and renaming: "<name>.XXXXXX" beside each of `names` in `folder`.
void removeStaleTemporaries(const QString& folder, const QStringList& names);

// The name of the last good copy of a data file: its name with ".bak" for its extension
// ("reminders.dat" -> "reminders.bak", "rcategories.txt" -> "rcategories.bak").
QString lastGoodName(const QString& path);

// When the start-up makes the last good copy of a file that loaded well: at once, or once the
// program is on the screen (left with platform::AfterFirstPicture); a save makes it first.
enum class StartupBackup {
    Now,
    AfterShow,
};

// Guards one data file of the user's across starts:
// - after a good load the file is copied to its last good copy (lastGoodName), at once or, for
//   the start-up, once the program is on the screen, but always before the file is written;
// - when it fails to load, a copy is kept aside at once (keepAside), and when that copy cannot be
//   made the file may not be written over (the save at exit would replace the user's only copy
//   with the fallback data) until a later attempt to keep it succeeds;
// - after a failed load the last good copy is held ("NAME.bak.hold"): for as long as the file is
//   the one the program wrote since (the hold keeps its fingerprint), a good load does not copy
//   it over the last good copy. A file put in its place from elsewhere (the backup restored by
//   the user) ends the hold at its next good load.
class FailedLoadGuard
{
public:
    // Called when `path` loaded well at start-up; with StartupBackup::AfterShow the copy is left
    // with platform::AfterFirstPicture, and maySave makes it first.
    void loadedWell(const QString& path, StartupBackup when = StartupBackup::Now);
    // Called when `path` failed to load.
    void failedToLoad(const QString& path);
    // Called before `path` is written: false while it must not be replaced. Makes a waiting
    // last good copy first.
    bool maySave(const QString& path);
    // Called after `path` was written.
    void saved(const QString& path);
    // Called when a new load begins.
    void clear() { m_uncopied.clear(); }

    // The hold file of `path`'s last good copy.
    static QString holdName(const QString& path);

private:
    QString m_uncopied;
};

} // namespace platform
