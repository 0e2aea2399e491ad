#pragma once

#include "platform/DataFileWrite.h"
#include "platform/KnownBytes.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

class BackgroundWriter;
class ExitWrites;

// How the writes of a set of the user's files go, from their load to the exit, whatever the files
// hold (the data files, the settings files). Each file is to hold a state, named by a tag that
// grows with each new state (a table's change count, a content's number). A state asked for is
// handed to a BackgroundWriter (made at the first write, so a run that writes nothing starts no
// thread): the newest state of a file wins, and the result of a write whose state a newer one has
// replaced since is dropped, told nothing and marks nothing. The first failure of a file is said
// once (WriteFailureNotice); the owner is asked to write the failed files again each minute until
// they are written. Just before a write replaces a file, on the write's own thread, a file whose
// bytes are not those the program last read, wrote or kept (KnownBytes: another program replaced,
// wrote or cut it; a new time, mode or link count, or the same bytes put back, are no change) is
// kept as a numbered copy (keepOthersVersion), said once. The exit writes each file whose state is
// not on disk, or whose bytes on disk are no longer those last read or written (removed, replaced,
// cut), beside the other files' writes (ExitWrites), each about one stall of the disk from wherever
// it begins: a write of the file under way holds up only its rename. A file on disk after its
// exit write that is gone once all of them have ended (its folder removed meanwhile) is written
// again then.
class SavePolicy
{
public:
    // One file: where it is, what the messages call what it holds ("your notes") and what the exit
    // says first when it cannot write it ("Error saving notes"; empty: the exit says nothing of a
    // file that holds nothing the user would lose, such as a copy kept elsewhere too).
    struct File
    {
        QString path;
        QString holds;
        QString saveError;
        // Whether another program's version of the file is kept before a write of ours replaces
        // it; not for a file whose edits by others stand (one the desktop's own settings edit).
        bool keepsOthersVersions = true;
        // Whether a later start reads the file. The exit writes and waits only for such a file;
        // one that no start reads stays as its writes left it, one under way not waited for.
        bool readAtStart = true;
    };
    // What the exit checks before it writes a file.
    enum class ExitCheck {
        // Written unless its state is on disk and the file is as last read or written.
        StateAndFile,
        // Written unless its state is on disk, whatever became of the file since (a file that
        // is to be absent, which another program may have made since).
        StateOnly,
        // Always written.
        Always,
    };

    // `retry`, called each minute while a write has failed, asks again (write) for what the
    // failed files are to hold. `idle` is the writer's (BackgroundWriter).
    explicit SavePolicy(std::function<void()> retry, std::function<void()> idle = {});
    ~SavePolicy();
    SavePolicy(const SavePolicy&) = delete;
    SavePolicy& operator=(const SavePolicy&) = delete;

    // Adds a file; its number.
    size_t add(File file);
    size_t size() const { return m_entries.size(); }
    const File& file(size_t file) const { return m_entries[file].file; }
    void setFile(size_t file, File f) { m_entries[file].file = std::move(f); }

    // The file holds state `tag`, as just read: the state needs no write, and the exit leaves the
    // file alone while its bytes stay as they are now (readAsItStands).
    void known(size_t file, quint64 tag, const std::optional<BytesRead>& read = {});
    // Nothing is known of what the file holds (missing, not read as it stands); state `tag`
    // needs no write until it changes, but the exit writes it. What it holds now was read
    // (readAsItStands).
    void unknown(size_t file, quint64 tag, const std::optional<BytesRead>& read = {});
    // The file (missing, or its bytes) was just read, what it holds understood or not: no write
    // keeps these bytes as another program's. `read` says what the read took (nothing: the file as
    // it stands now, its bytes not known). What is known of its state stays.
    void readAsItStands(size_t file, const std::optional<BytesRead>& read = {});
    // State `tag` needs no write until it changes; what is known of the disk stays.
    void settled(size_t file, quint64 tag) { m_entries[file].newest = tag; }
    // Whether write would hand state `tag` to the writer.
    bool needsWrite(size_t file, quint64 tag) const
    {
        return m_entries[file].newest != tag || m_entries[file].failed;
    }
    // The user knows already that the file cannot be written: its first failure is not said.
    void told(size_t file) { m_entries[file].notice.told(); }

    // Whether the file holds state `tag` on disk as far as its reads and writes know.
    bool isOnDisk(size_t file, quint64 tag) const;
    // Whether the file's last write failed (it is tried again).
    bool failed(size_t file) const { return m_entries[file].failed; }
    bool anyFailed() const;

    // Asks for the file to hold state `tag`, and returns at once: `take`'s write is handed to
    // the writer, unless `tag` is the newest state asked for already and the file's last write
    // did not fail (then `take` is not called). `take` is called here. From the exit's beginning
    // (beginExit) until its writes are added the state is only noted: the exit writes it. After
    // them (writeAtExit) a file that a later start reads is written here, as the exit writes it;
    // another is only noted.
    void write(size_t file, quint64 tag, const std::function<DataFileWrite()>& take);

    // What the writer finished, taken: a file on disk, or its failure said (with `tell`) and the
    // retry armed; the versions of other programs kept, said whatever `tell` says. Called by the
    // writes and, posted, after each of them.
    void takeResults(bool tell = true);
    // Waits for the writes handed to the writer (tests).
    void waitIdle();
    // Waits for the writes handed to the writer, takes what they gave and shows what they have to
    // tell (tests, measures).
    void finishWrites();
    // Ends the writes: those under way are waited for and what they gave is taken quietly; the
    // others are dropped; nothing is tried again until the next write, which goes to the writer
    // again, also after an exit.
    void stop();
    Timer& retryTimer() { return m_retry; }

    // The exit, first: the writes not begun are dropped, what finished is taken quietly and
    // nothing is tried again. A write under way goes on; the exit's write of its file waits for
    // it before its rename.
    void beginExit();
    // Whether the exit has begun (beginExit).
    bool exitBegun() const { return m_stage != Stage::Running; }
    // The exit's write of the file to hold state `tag`, added to `exit`, as `check` says; `take`
    // is called here. A file that no later start reads is not written, and its write under way
    // not waited for. A write of the file under way (at most one) is waited for only by the
    // rename of this one, whose bytes go to the disk beside it; when that write puts this state on
    // disk, it is the exit's write. A failure is said, once the exit's writes have ended, with
    // tellExitFailure.
    void writeAtExit(size_t file, quint64 tag, const std::function<DataFileWrite()>& take, ExitWrites& exit,
                     ExitCheck check = ExitCheck::StateAndFile);

private:
    // What a write found on the thread that ran it: whether its earlier version was kept after it
    // failed.
    struct Outcome
    {
        bool earlierKept = true;
    };
    // The versions of other programs the writes kept and the policy has not said yet, added on
    // the writes' threads.
    struct Kept
    {
        std::mutex mutex;
        std::vector<std::pair<QString, KeptVersion>> versions; // what the file holds, the version
    };
    struct Entry
    {
        File file;
        // The newest state asked for or known, and the state the file holds.
        std::optional<quint64> newest;
        std::optional<quint64> onDisk;
        // What the program last read, wrote or kept of the file (nothing: neither read nor written
        // yet, a load of it perhaps under way), looked at and set on the threads that write the
        // file (one at a time) and where it is read.
        std::shared_ptr<KnownBytes> disk = std::make_shared<KnownBytes>();
        // The state handed to the writer and not finished, with what its write finds.
        std::optional<quint64> writing;
        std::shared_ptr<Outcome> outcome;
        bool failed = false;
        WriteFailureNotice notice;
    };

    // `write` of `e`'s file that notes in `outcome` what it found. Just before its replace it
    // runs `before` (an earlier write of the file under way ended), then keeps another program's
    // version of the file. With `digest`, the digest of the bytes it writes is kept, for the
    // checks of later writes (nothing after the exit's own writes looks at their bytes).
    DataFileWrite noting(const Entry& e, DataFileWrite write, std::shared_ptr<Outcome> outcome,
                         std::function<void()> before = {}, bool digest = true) const;
    void take(Entry& e, quint64 tag, bool written, const QString& reason, const Outcome& outcome, bool tell);
    // Says the versions of other programs kept since the last call.
    void tellKept();
    void armRetry();

    std::vector<Entry> m_entries;
    std::function<void()> m_idle;
    Timer m_retry;
    // Where the run stands: writing through the writer; in the exit, whose writes are being
    // added; after them. Only while running is anything tried again.
    enum class Stage { Running, Exiting, Finished };
    Stage m_stage = Stage::Running;
    std::shared_ptr<Kept> m_kept = std::make_shared<Kept>();
    // Whether the writer's results are taken from the event loop (see the .cpp).
    std::shared_ptr<SavePolicy*> m_self;
    std::unique_ptr<BackgroundWriter> m_writer;
};

// The writes of the exit, side by side: each on a thread of its own, so a disk that stalls costs
// the exit about one stall, whatever the number of files. When run returns every write has ended,
// and what each gave has been taken on the caller's thread, in the order they were added (the
// failures said there, each in its message).
class ExitWrites
{
public:
    // `run` runs on a thread of its own (or here, when none can be started), and what it holds
    // goes once it has run. `again`, when given, runs after it on the same thread once every `run`
    // has ended, and the result it gives, if any, takes the place of `run`'s: a file the exit wrote
    // or left alone is looked at once more. `done` gets the result here once every write has ended (an
    // empty `run`: `done` only, after the others).
    void add(std::function<WriteResult()> run, std::function<void(const WriteResult&)> done,
             std::function<std::optional<WriteResult>()> again = {});
    // Runs every write added since the last call, then shows what the writes have to tell
    // (tellFailedWritesNow); safe to call twice.
    void run();
    // Runs here, at once, the writes that `add` adds (one owner's exit alone, a write after the
    // exit).
    static void runHere(const std::function<void(ExitWrites&)>& add);
    // Runs what was added and not run yet.
    ~ExitWrites();

private:
    struct Job
    {
        std::function<WriteResult()> run;
        std::function<void(const WriteResult&)> done;
        std::function<std::optional<WriteResult>()> again;
    };
    std::vector<Job> m_jobs;
};

} // namespace platform
