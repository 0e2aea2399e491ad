#include "platform/SavePolicy.h"

#include "platform/BackgroundWriter.h"
#include "platform/ExitProgress.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cstddef>
#include <future>
#include <latch>
#include <optional>
#include <system_error>
#include <utility>

namespace platform {

SavePolicy::SavePolicy(std::function<void()> retry, std::function<void()> idle)
    : m_idle(std::move(idle)), m_retry(kFailedWriteRetryMs, false),
      m_self(std::make_shared<SavePolicy*>(this))
{
    m_retry.setHandler([this, retry = std::move(retry)] {
        takeResults();
        if (retry)
            retry();
    });
}

SavePolicy::~SavePolicy()
{
    m_writer.reset();
}

size_t SavePolicy::add(File file)
{
    m_entries.push_back({});
    m_entries.back().file = std::move(file);
    return m_entries.size() - 1;
}

void SavePolicy::known(size_t file, quint64 tag, const std::optional<BytesRead>& read)
{
    Entry& e = m_entries[file];
    e.newest = tag;
    e.onDisk = tag;
    readAsItStands(file, read);
    e.failed = false;
}

void SavePolicy::unknown(size_t file, quint64 tag, const std::optional<BytesRead>& read)
{
    Entry& e = m_entries[file];
    e.newest = tag;
    e.onDisk.reset();
    readAsItStands(file, read);
    e.failed = false;
}

void SavePolicy::readAsItStands(size_t file, const std::optional<BytesRead>& read)
{
    Entry& e = m_entries[file];
    e.disk->read(e.file.path, read);
}

bool SavePolicy::isOnDisk(size_t file, quint64 tag) const
{
    const Entry& e = m_entries[file];
    return !e.failed && e.onDisk == tag;
}

bool SavePolicy::anyFailed() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.failed; });
}

namespace {

// Just before a write of ours replaces `path`: a file there that holds bytes other than those the
// program last read, wrote or kept (`known`) holds another program's version, which is kept first
// (the copy's name in `keptAs`; the file as it stands is known from then on). False, with the
// reason in `why`, when it could not be kept: the file is then not written over.
bool keepVersionOfOthers(const QString& path, KnownBytes& known, QString& keptAs, QString* why)
{
    if (known.holdsKnownBytes(path))
        return true;
    const FileStamp now = fileStamp(path);
    if (!now.exists || now.size == 0)
        return true;
    QString error;
    keptAs = keepOthersVersion(path, &error);
    if (keptAs.isEmpty()) {
        if (why)
            *why = QStringLiteral(
                       "Another program changed the file, and no copy of its version could be kept (") +
                   error + QStringLiteral("), so it is not written over.");
        return false;
    }
    known.standsAs(now);
    return true;
}

} // namespace

DataFileWrite SavePolicy::noting(const Entry& e, DataFileWrite write, std::shared_ptr<Outcome> outcome,
                                 std::function<void()> before, bool digest) const
{
    return [path = e.file.path, holds = e.file.holds, keep = e.file.keepsOthersVersions, disk = e.disk,
            kept = m_kept, write = std::move(write), outcome, before, digest]() -> DataFileReplace {
        DataFileReplace replace = write ? write() : DataFileReplace();
        return [path, holds, keep, disk, kept, replace = std::move(replace), outcome, before, digest] {
            QString keptAs;
            QByteArray written;
            const ReplaceCheck check(
                path,
                [&](QString* why) {
                    if (before)
                        before();
                    // Nothing to tell another program's bytes from before the program has read the
                    // file.
                    if (!keep || !disk->stamp())
                        return true;
                    return keepVersionOfOthers(path, *disk, keptAs, why);
                },
                digest ? &written : nullptr);
            WriteResult result = replace ? replace() : WriteResult();
            if (result.written)
                disk->wrote(path, written);
            else
                outcome->earlierKept = earlierVersionKept(path);
            if (!keptAs.isEmpty()) {
                const std::lock_guard lock(kept->mutex);
                kept->versions.emplace_back(holds, KeptVersion{path, keptAs, result.written});
            }
            return result;
        };
    };
}

void SavePolicy::write(size_t file, quint64 tag, const std::function<DataFileWrite()>& take)
{
    if (!needsWrite(file, tag))
        return;
    Entry& e = m_entries[file];
    if (m_stage == Stage::Exiting || (m_stage == Stage::Finished && !e.file.readAtStart)) {
        e.newest = tag; // the exit writes it, or no start reads it
        return;
    }
    if (m_stage == Stage::Finished) {
        ExitWrites::runHere([&](ExitWrites& now) { writeAtExit(file, tag, take, now); });
        return;
    }
    e.newest = tag;
    e.failed = false;
    e.writing = tag;
    e.outcome = std::make_shared<Outcome>();
    if (!m_writer) {
        // The results are taken on this thread by whichever writes run when the call arrives;
        // a policy gone by then takes nothing.
        m_writer = std::make_unique<BackgroundWriter>(
            [self = std::weak_ptr<SavePolicy*>(m_self)] {
                if (QCoreApplication* app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(
                        app,
                        [self] {
                            if (const std::shared_ptr<SavePolicy*> policy = self.lock())
                                (*policy)->takeResults();
                        },
                        Qt::QueuedConnection);
            },
            m_idle);
    }
    m_writer->post(static_cast<int>(file), tag, noting(e, take(), e.outcome));
}

void SavePolicy::take(Entry& e, quint64 tag, bool written, const QString& reason, const Outcome& outcome,
                      bool tell)
{
    if (written) {
        e.onDisk = tag;
        e.failed = false;
        e.notice.written();
        return;
    }
    e.failed = true;
    if (tell)
        e.notice.failed(e.file.holds, {e.file.path, reason, outcome.earlierKept});
}

void SavePolicy::takeResults(bool tell)
{
    if (m_writer) {
        for (const BackgroundWriter::Result& r : m_writer->takeResults()) {
            Entry& e = m_entries[static_cast<size_t>(r.file)];
            // A newer state was asked for since: its write tells.
            if (e.writing != r.tag)
                continue;
            e.writing.reset();
            take(e, r.tag, r.written, r.reason, *e.outcome, tell);
        }
    }
    tellKept();
    armRetry();
}

void SavePolicy::tellKept()
{
    std::vector<std::pair<QString, KeptVersion>> versions;
    {
        const std::lock_guard lock(m_kept->mutex);
        versions.swap(m_kept->versions);
    }
    for (const auto& [holds, version] : versions)
        tellKeptVersion(holds, version);
}

void SavePolicy::armRetry()
{
    // Tried again while the writes run, at the next write asked for and every minute.
    const bool retry = m_writer && m_stage == Stage::Running && anyFailed();
    if (retry != m_retry.isEnabled())
        m_retry.setEnabled(retry);
}

void SavePolicy::waitIdle()
{
    if (m_writer)
        m_writer->waitIdle();
}

void SavePolicy::finishWrites()
{
    waitIdle();
    takeResults();
    tellFailedWritesNow();
}

void SavePolicy::stop()
{
    if (m_writer) {
        m_writer->cancelAndWait();
        takeResults(false);
        m_writer.reset();
    }
    for (Entry& e : m_entries)
        e.writing.reset();
    m_retry.setEnabled(false);
    m_stage = Stage::Running;
}

void SavePolicy::beginExit()
{
    m_stage = Stage::Exiting;
    m_retry.setEnabled(false);
    if (!m_writer)
        return;
    const std::optional<int> underWay = m_writer->cancelNotBegun();
    takeResults(false);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!underWay || size_t(*underWay) != i)
            m_entries[i].writing.reset();
    }
}

void SavePolicy::writeAtExit(size_t file, quint64 tag, const std::function<DataFileWrite()>& take,
                             ExitWrites& exit, ExitCheck check)
{
    m_stage = Stage::Finished;
    Entry& e = m_entries[file];
    if (!e.file.readAtStart) {
        e.newest = tag;
        return;
    }
    // Written on a thread of its own, while the other writes of the exit are under way: the state
    // is read into the file's bytes there (nothing changes it meanwhile).
    const bool onDisk = check != ExitCheck::Always && isOnDisk(file, tag);
    const bool checkFile = check == ExitCheck::StateAndFile;
    // A write of this file under way (at most one) ends before this one replaces the file; when
    // it puts this state on disk, it is the exit's write, and this one waits for it instead.
    BackgroundWriter* writer = e.writing ? m_writer.get() : nullptr;
    const bool underWayIsThisState = e.writing == tag && check != ExitCheck::Always;
    struct UnderWay
    {
        bool ended = false;
        std::vector<BackgroundWriter::Result> results;
    };
    auto underWay = std::make_shared<UnderWay>();
    const auto endUnderWay = [writer, underWay] {
        if (writer && !std::exchange(underWay->ended, true)) {
            writer->waitIdle();
            underWay->results = writer->takeResults();
        }
    };
    auto outcome = std::make_shared<Outcome>();
    auto skipped = std::make_shared<bool>(false);
    const QString path = e.file.path;
    const std::shared_ptr<KnownBytes> disk = e.disk;
    // Nothing after the exit looks at the bytes it writes: no digest is taken of them.
    auto write = std::make_shared<DataFileWrite>(noting(e, take(), outcome, endUnderWay, false));
    e.newest = tag;
    // A file on disk once this write has ended (written, or left alone as it stood) that is gone
    // once every write of the exit has ended (its folder removed while another write waited for
    // the disk) is written again then, from the state this write holds until then.
    const bool lookAgain = check != ExitCheck::StateOnly;
    auto wasOnDisk = std::make_shared<bool>(false);
    std::function<std::optional<WriteResult>()> again;
    if (lookAgain) {
        again = [path, write, skipped, wasOnDisk]() -> std::optional<WriteResult> {
            const DataFileWrite held = std::exchange(*write, nullptr);
            if (!*wasOnDisk || !held || fileStamp(path).exists)
                return std::nullopt;
            const ExitProgress::Writing writing(path);
            *skipped = false;
            return writeNow(held);
        };
    }
    exit.add(
        [=] {
            const ExitProgress::Writing writing(path);
            if (underWayIsThisState) {
                endUnderWay();
                for (const BackgroundWriter::Result& r : underWay->results) {
                    if (size_t(r.file) == file && r.tag == tag && r.written)
                        *skipped = true;
                }
            } else if (!writer && onDisk) {
                *skipped = !checkFile || disk->holdsKnownBytes(path);
            }
            WriteResult result{true, {}};
            if (!*skipped)
                result = writeNow(*write);
            *wasOnDisk = result.written;
            // What the write holds goes once it has run, or once the file has had its second look.
            if (!lookAgain)
                *write = nullptr;
            // Also when this write never came to its replace.
            endUnderWay();
            return result;
        },
        [this, file, tag, underWay, outcome, skipped](const WriteResult& result) {
            for (const BackgroundWriter::Result& r : underWay->results) {
                Entry& under = m_entries[static_cast<size_t>(r.file)];
                if (under.writing != r.tag)
                    continue;
                under.writing.reset();
                this->take(under, r.tag, r.written, r.reason, *under.outcome, false);
            }
            tellKept();
            if (*skipped)
                return;
            Entry& done = m_entries[file];
            this->take(done, tag, result.written, result.reason, *outcome, false);
            if (!result.written && !done.file.saveError.isEmpty())
                tellExitFailure(done.file.saveError, {done.file.path, result.reason, outcome->earlierKept});
        },
        std::move(again));
}

void ExitWrites::add(std::function<WriteResult()> run, std::function<void(const WriteResult&)> done,
                     std::function<std::optional<WriteResult>()> again)
{
    m_jobs.push_back({std::move(run), std::move(done), std::move(again)});
}

namespace {

// Counts down `latch` when it goes, however the step it stands for ended.
struct CountDown
{
    std::latch& latch;
    ~CountDown() { latch.count_down(); }
};

} // namespace

void ExitWrites::run()
{
    std::vector<Job> jobs = std::exchange(m_jobs, {});
    if (jobs.empty())
        return;
    // Each job's first step counts down once it has ended; the second steps wait for all of them.
    auto firstSteps = std::make_shared<std::latch>(static_cast<std::ptrdiff_t>(jobs.size()));
    const auto steps = [firstSteps](Job& job, bool firstOnly) {
        WriteResult result;
        {
            const CountDown counted{*firstSteps};
            if (job.run)
                result = std::exchange(job.run, nullptr)();
        }
        if (!firstOnly && job.again) {
            firstSteps->wait();
            if (std::optional<WriteResult> looked = std::exchange(job.again, nullptr)())
                result = *looked;
        }
        return result;
    };
    std::vector<std::future<WriteResult>> running(jobs.size());
    std::vector<WriteResult> results(jobs.size());
    std::vector<size_t> here;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].run && !jobs[i].again) {
            firstSteps->count_down();
            continue;
        }
        // The write goes to its thread, which lets go of what it holds once it has run.
        auto job = std::make_shared<Job>(Job{std::move(jobs[i].run), {}, std::move(jobs[i].again)});
        try {
            running[i] = std::async(std::launch::async, [job, steps] { return steps(*job, false); });
        } catch (const std::system_error&) {
            // No thread: written here, while those begun are under way.
            jobs[i].run = std::move(job->run);
            jobs[i].again = std::move(job->again);
            here.push_back(i);
        }
    }
    for (const size_t i : here)
        results[i] = steps(jobs[i], true);
    ExitProgress::waitFor(running);
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (running[i].valid())
            results[i] = running[i].get();
    }
    for (const size_t i : here) {
        if (jobs[i].again) {
            if (std::optional<WriteResult> looked = std::exchange(jobs[i].again, nullptr)())
                results[i] = *looked;
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i].done(results[i]);
    tellFailedWritesNow();
}

void ExitWrites::runHere(const std::function<void(ExitWrites&)>& add)
{
    ExitWrites writes;
    add(writes);
    writes.run();
}

ExitWrites::~ExitWrites()
{
    run();
}

} // namespace platform
