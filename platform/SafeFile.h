#pragma once

#include "platform/AfterFirstPicture.h"
#include "platform/DataFileWrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>
#include <QStringView>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QIODevice;

namespace platform {

// Writes a file so that a failed or interrupted write leaves the previous file whole: the bytes
// go to a temporary file beside it (mode 0600, named as isTemporaryName says), which is flushed
// to the disk and then replaces `path` only when everything was written; the folder is flushed
// after the rename, so a crash or a power cut finds either the old or the new file. A folder of
// `path` that is gone is made again first (ensurePrivateDir), and so is one that went while the
// temporary was written (another program clearing the folder): the whole write is made once more
// in it, so `writer` may be called twice. A `path` that is a symbolic link has the file it leads
// to replaced (its folder is not made). `writer` returns false to give up (nothing is replaced).
// Returns true when the new file is in place, with mode 0600; otherwise `error`, when given, gets
// the system's reason ("No space left on device", "Is a directory").
bool writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& writer,
                     QString* error = nullptr);
bool writeFileSafely(const QString& path, const QByteArray& data, QString* error = nullptr);

// Removes the file `path` (a symbolic link itself, not the file it leads to); a file that is not
// there counts as removed. True when it is gone; otherwise `error`, when given, gets the system's
// reason.
bool removeFileSafely(const QString& path, QString* error = nullptr);

// A check made by every write of one file on one thread while the object stands there:
// writeFileSafely and removeFileSafely of that very `path` (not of a copy of it or a file beside
// it) call `check` just before the file is replaced or removed, once the new bytes are on the
// disk. False leaves the file as it stands, and the write fails with the reason `check` gives. The
// check may wait (for an earlier write of the file still under way) and may keep a copy of the
// file. The innermost one for a path counts.
class ReplaceCheck
{
public:
    // With `digest`, writeFileSafely also puts there the digest (digestOf) of the bytes it wrote,
    // before the check runs.
    ReplaceCheck(QString path, std::function<bool(QString* why)> check, QByteArray* digest = nullptr);
    ~ReplaceCheck();
    ReplaceCheck(const ReplaceCheck&) = delete;
    ReplaceCheck& operator=(const ReplaceCheck&) = delete;

    // Runs the check standing for `path` on this thread, if any; true when there is none.
    static bool run(const QString& path, QString* why);
    // Where the check standing for `path` on this thread wants the digest of the bytes written;
    // nullptr: nowhere.
    static QByteArray* digestWanted(const QString& path);

private:
    static ReplaceCheck* standing(const QString& path);

    QString m_path;
    std::function<bool(QString*)> m_check;
    QByteArray* m_digest = nullptr;
    ReplaceCheck* m_outer = nullptr;
};

// What tells one file's bytes from another's: a collision-resistant digest. BLAKE2b-256 is the
// fastest such of Qt's here: 1.5 ms a MB, against 4.0 for SHA3-256 and 8.7 for SHA-256 (MD5,
// which is not one, takes 1.7).
inline constexpr QCryptographicHash::Algorithm kDigestAlgorithm = QCryptographicHash::Blake2b_256;
QByteArray digestOf(QByteArrayView bytes);

// For tests: writeFileSafely calls `beforeSync` with the file it replaces once every byte is in
// the temporary file, before it is flushed to the disk. A result other than 0 makes the write fail
// with that errno, as the disk would (ENOSPC, EROFS); the hook may also wait, as a stalled disk
// does. copyFileSafely asks `freeBytes` how much room the folder has, in place of the file system.
// Empty functions: none.
struct WriteHooks
{
    std::function<int(const QString& target)> beforeSync;
    std::function<qint64(const QString& folder)> freeBytes;
};
void setWriteHooks(WriteHooks hooks);
// For a file the program writes over in place, not through writeFileSafely (the exit note): what
// beforeSync answers for it just before its sync, 0 without a hook.
int beforeSyncInPlace(const QString& target);

// Why writeFileSafely could not replace `path` now, in the system's words ("Permission denied",
// "Is a directory", "Read-only file system"); empty when it could. A missing file can be written
// when its folder takes new files.
QString whyNotReplaceable(const QString& path);

// Reads the whole file; nothing when it is missing or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// A data file's bytes as its load reads them.
struct DataFileBytes
{
    // Nothing when the file is missing, cannot be read or is too large.
    std::optional<QByteArray> bytes;
    // Larger than its load reads: nothing of it was read.
    bool tooLarge = false;
    // The memory `bytes` lie in when it is not their own (a large file's), held with them.
    std::shared_ptr<const void> memory;
};

// What a data file's load found beside its result.
struct LoadFindings
{
    // Larger than the load reads: nothing of it was read (the load failed).
    bool tooLarge = false;
    // Bytes left after the records the file counts, which were loaded. A file the program wrote
    // never has any.
    bool bytesAfterRecords = false;
};

// The reason a load's message gives for a file with bytes after its counted records: they were
// loaded, and the whole file was kept as `keptAs`, named with its folder (empty: it could not be
// kept, and is not written over).
QString bytesAfterRecordsReason(const QString& keptAs);
// The sentence of a load's message that says where the bytes of a file that failed to load were
// kept (`keptAs`, named with its folder; empty: they could not be, and the file is not written
// over).
QString keptCopyReason(const QString& keptAs);
// The message of a list that failed to load at the start, whose place `instead` takes ("the
// example links"): `error` ("Error loading links"), with " (file version not supported)" for a
// `result` of -2, then that `instead` is used and where the file's bytes were kept (`keptAs`). A
// `result` of 0 is a file with bytes after its counted records (bytesAfterRecordsReason).
QString failedLoadMessage(const QString& error, qint32 result, const QString& instead, const QString& keptAs);

// Reads `path` for a load, whole, unless it holds more than `mostBytes` (then nothing is read and
// tooLarge is set). `load` gets the bytes and returns true when they loaded. When they did not
// while the file was changing (another program writing it: its size, times or identity moved
// between the opening and the failure), the read waits until the file has stayed the same for
// about half a second (two seconds at most) and `load` gets its bytes once more. Returns the last
// answer of `load`. What it read whole is kept for takeLoadedBytes.
bool loadSettled(const QString& path, qint64 mostBytes,
                 const std::function<bool(const DataFileBytes&)>& load);

// For tests: loadSettled calls `beforeRead` before each read of the bytes (after it has taken the
// file's state), and `pause` in place of each pause while it waits for the file to settle. Empty
// functions: none (the real pause).
struct SettleHooks
{
    std::function<void(const QString& path)> beforeRead;
    std::function<void(const QString& path)> pause;
};
void setSettleHooks(SettleHooks hooks);

// Replaces `to` by a byte copy of `from` (through writeFileSafely), copied in parts. A copy that
// the free room of `to`'s folder cannot hold is not begun. True on success; otherwise `error`,
// when given, gets the system's reason.
bool copyFileSafely(const QString& from, const QString& to, QString* error = nullptr);

// Keeps a copy of a file that failed to load, so a later save cannot destroy the user's only
// copy. The first copy is "<path>.unreadable"; a kept copy is never replaced: a later damaged
// file goes to "<path>.unreadable.2", ".3" and so on, unless a kept copy already holds the same
// bytes. True when the file's bytes are kept.
bool keepAside(const QString& path);

// Keeps `path` under the first free numbered name "<path><suffix>", "<path><suffix>.2", ...,
// unless one of them already holds the same bytes. The bytes are copied and compared in parts,
// never held whole. The name that holds them, empty when they could not be kept (`error`, when
// given, then says why).
QString keepNumberedCopy(const QString& path, const QString& suffix, QString* error = nullptr);

// The name of the first copy keepAside makes for `path`.
QString asideName(const QString& path);

// Keeps a version of `path` that another program put there (the file replaced, written or cut
// while the program ran) before a write of ours replaces it: as keepNumberedCopy does, under
// "<path>.changed", ".changed.2", ... The name that holds it, empty when it could not be kept.
QString keepOthersVersion(const QString& path, QString* error = nullptr);

// Whether `name` (a file name without its folder) is that of a temporary file of
// writeFileSafely: "." + the name of the file written + ".tolvane-unsaved-" + six letters or
// digits. Nobody names a file of their own so.
bool isTemporaryName(QStringView name);

// Removes from `folder` the temporary files that writeFileSafely leaves behind when the program
// is killed inside a write, and nothing else: copies the user made (".backup", ".240601") stay.
// A symbolic link in `folder` has its file written beside the file it leads to, so the
// temporaries of that file are removed there too (those of that name only).
void removeStaleTemporaries(const QString& folder);

// What tells whether a file changed: its identity, size and times.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds
    qint64 changed = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp fileStamp(const QString& path);

// The digest (digestOf) of the bytes a read took, made off the thread that read them.
class ReadDigest
{
public:
    // Known now (empty: not known).
    explicit ReadDigest(QByteArray digest = {});
    // To be made: at once, or `later`, once the program is on the screen.
    enum class Later { No, Yes };
    explicit ReadDigest(Later later);

    // The digest, waiting while it is being made; empty when it is not known: it could not be made,
    // or it waits for the first picture (then nothing waits for it).
    QByteArray get() const;
    // Called where it is made: it has begun, and it is made (empty: it could not be).
    void begin();
    void made(const QByteArray& digest);

private:
    enum class State { Later, Begun, Made };
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    State m_state;
    QByteArray m_digest;
};

// What a read took of a file: the stamp of the file its bytes came from and their digest.
struct BytesRead
{
    FileStamp stamp;
    std::shared_ptr<ReadDigest> digest;
};
// What the last read of loadSettled took of `path`, taken: nothing when none has read the file
// whole since (missing, too large, changing while it was read). The digest is made on a thread
// of its own at the lowest priority, from the bytes the load holds while they load, or, for a
// load of the start-up (DigestsAfterFirstPicture), from the file once the program is on the
// screen while it still stands as it was read.
std::optional<BytesRead> takeLoadedBytes(const QString& path);

// Waits until the digests of what loads read that have begun are made (tests).
void finishLoadDigests();

// While one stands, the loads on its thread leave the digests of what they read for after the
// first picture (platform::AfterFirstPicture): nothing of them runs before the toolbar is on the
// screen. For the start-up's own loads, on the thread that shows the toolbar.
class DigestsAfterFirstPicture
{
public:
    explicit DigestsAfterFirstPicture(bool stand = true);
    ~DigestsAfterFirstPicture();
    DigestsAfterFirstPicture(const DigestsAfterFirstPicture&) = delete;
    DigestsAfterFirstPicture& operator=(const DigestsAfterFirstPicture&) = delete;

private:
    bool m_outer;
};

// The digest (digestOf) of what a file holds, and the stamp of the file it was read from.
struct FileDigest
{
    QByteArray digest;
    FileStamp stamp;
};
// Reads `path` in parts for its digest: nothing when it cannot be read or changed while it was read.
std::optional<FileDigest> digestOfFile(const QString& path);

// The name of the last good copy of a data file: its name with ".bak" for its extension
// ("reminders.dat" -> "reminders.bak", "rcategories.txt" -> "rcategories.bak").
QString lastGoodName(const QString& path);

// Guards one data file of the user's across starts:
// - after a good load the file is copied to its last good copy (lastGoodName), at once or, for
//   the start-up, once the program is on the screen (then on a thread of its own); a write may
//   replace the file once that copy has opened it (the copy reads the bytes it opened);
// - when it fails to load, a copy is kept aside at once (keepAside), and when that copy cannot be
//   made the file may not be written over (the save at exit would replace the user's only copy
//   with the fallback data) until a later attempt to keep it succeeds;
// - until the program has written it, the file is kept again before each save whenever it holds
//   bytes that no kept copy holds (the kept copy removed since; or another program wrote it after
//   the failed load, which keepOthersVersion keeps);
// - after a failed load the last good copy is held ("NAME.bak.hold"): for as long as the file is
//   the one the program wrote since (the hold keeps its fingerprint), a good load does not copy
//   it over the last good copy. A file put in its place from elsewhere (the backup restored by
//   the user) ends the hold at its next good load.
// The writes on another thread never read a whole file: the fingerprint is taken of the bytes as
// they are written, and a file whose bytes are kept is not looked at again until it changes.
class FailedLoadGuard
{
public:
    // Called when `path` loaded well at start-up; with StartupBackup::AfterShow the copy is left
    // with platform::AfterFirstPicture, and maySave makes it first.
    void loadedWell(const QString& path, StartupBackup when = StartupBackup::Now);
    // Called when `path` failed to load, or loaded with bytes after its counted records: a copy is
    // kept, or, when `found` says it was too large to read, the file itself is moved aside. The
    // name its bytes are kept under, empty when they could not be kept (the file is then not
    // written over).
    QString failedToLoad(const QString& path, const LoadFindings& found = {});
    // Called before `path` is written: false while it must not be replaced. Makes a waiting
    // last good copy first, and keeps the bytes of a file that failed to load when no kept copy
    // holds them yet.
    bool maySave(const QString& path);
    // maySave in two steps, for a write on another thread: takeWaitingCopy where the write is
    // taken (the thread of the start-up, which left the copy; it begins the copy there, on a
    // thread of its own), mayReplace on the writing thread, which waits until that copy has
    // opened the file (false with the reason in `why`, when given).
    static void takeWaitingCopy(const QString& path);
    bool mayReplace(const QString& path, QString* why = nullptr);
    // The last good copy of `path` left for after the first picture, made now and waited for (the
    // exit, for a file it does not write).
    static void makeWaitingCopy(const QString& path);
    // Waits for every last good copy under way (the exit; tests).
    static void finishLastGoodCopies();
    // The write of every data file: mayReplace, writeFileSafely, and the hold's fingerprint of
    // what was written. Written, or the reason it was not.
    WriteResult writeOver(const QString& path, const std::function<bool(QIODevice&)>& writer);
    // Called when a new load begins.
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_failed.clear();
        m_keptStamp.reset();
        m_keptAs.clear();
        m_keptOthers = false;
        m_loadedWell = false;
    }
    // True after loadedWell until the next load begins or the file fails to load: the table then
    // held what the file holds.
    bool lastLoadWasGood() const
    {
        const std::lock_guard lock(m_mutex);
        return m_loadedWell;
    }

    // The hold file of `path`'s last good copy.
    static QString holdName(const QString& path);

private:
    // Keeps what `path` holds now; the name, or empty (`error`, when given, then says why).
    QString keep(const QString& path, QString* error = nullptr);
    // Called after `path` was written with bytes of this fingerprint (on any thread).
    void saved(const QString& path, const QByteArray& fingerprint);

    // The file that failed to load, until the program has written it, whether it was too large to
    // read, and its stamp when its bytes were last kept with the name they were kept under;
    // whether the last load was good. A write on another thread reads them under the lock.
    mutable std::mutex m_mutex;
    QString m_failed;
    bool m_tooLarge = false;
    std::optional<FileStamp> m_keptStamp;
    QString m_keptAs;
    // Whether the bytes kept last were another program's (written after the failed load).
    bool m_keptOthers = false;
    bool m_loadedWell = false;
};

} // namespace platform
