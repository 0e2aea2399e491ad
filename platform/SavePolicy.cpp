#include "platform/SavePolicy.h"

#include "platform/BackgroundWriter.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <future>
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

void SavePolicy::known(size_t file, quint64 tag)
{
    Entry& e = m_entries[file];
    e.newest = tag;
    e.onDisk = tag;
    e.stamp = fileStamp(e.file.path);
    e.failed = false;
}

void SavePolicy::unknown(size_t file, quint64 tag)
{
    Entry& e = m_entries[file];
    e.newest = tag;
    e.onDisk.reset();
    e.failed = false;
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

DataFileWrite SavePolicy::noting(const QString& path, DataFileWrite write, std::shared_ptr<Outcome> outcome,
                                 std::function<void()> before)
{
    return [path, write = std::move(write), outcome, before]() -> DataFileReplace {
        DataFileReplace replace = write ? write() : DataFileReplace();
        return [path, replace = std::move(replace), outcome, before] {
            const ReplaceCheck check(path, [&](QString*) {
                if (before)
                    before();
                return true;
            });
            WriteResult result = replace ? replace() : WriteResult();
            if (result.written)
                outcome->stamp = fileStamp(path);
            else
                outcome->earlierKept = earlierVersionKept(path);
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
    m_writer->post(static_cast<int>(file), tag, noting(e.file.path, take(), e.outcome));
}

void SavePolicy::take(Entry& e, quint64 tag, bool written, const QString& reason, const Outcome& outcome,
                      bool tell)
{
    if (written) {
        e.onDisk = tag;
        e.stamp = outcome.stamp;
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
    armRetry();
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
    const FileStamp stamp = e.stamp;
    DataFileWrite write = noting(path, take(), outcome, endUnderWay);
    e.newest = tag;
    exit.add(
        [=, write = std::move(write)]() mutable {
            if (underWayIsThisState) {
                endUnderWay();
                for (const BackgroundWriter::Result& r : underWay->results) {
                    if (size_t(r.file) == file && r.tag == tag && r.written)
                        *skipped = true;
                }
            } else if (!writer && onDisk) {
                *skipped = !checkFile || fileStamp(path) == stamp;
            }
            WriteResult result{true, {}};
            if (!*skipped)
                result = writeNow(write);
            write = nullptr;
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
            if (*skipped)
                return;
            Entry& done = m_entries[file];
            this->take(done, tag, result.written, result.reason, *outcome, false);
            if (!result.written && !done.file.saveError.isEmpty())
                tellExitFailure(done.file.saveError, {done.file.path, result.reason, outcome->earlierKept});
        });
}

void ExitWrites::add(std::function<WriteResult()> run, std::function<void(const WriteResult&)> done)
{
    m_jobs.push_back({std::move(run), std::move(done)});
}

void ExitWrites::run()
{
    std::vector<Job> jobs = std::exchange(m_jobs, {});
    if (jobs.empty())
        return;
    std::vector<std::future<WriteResult>> running(jobs.size());
    std::vector<WriteResult> results(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!jobs[i].run)
            continue;
        // The write goes to its thread, which lets go of what it holds once it has run.
        auto job = std::make_shared<std::function<WriteResult()>>(std::move(jobs[i].run));
        try {
            running[i] = std::async(std::launch::async, [job] { return std::exchange(*job, nullptr)(); });
        } catch (const std::system_error&) {
            // No thread: written here once those begun are under way.
            jobs[i].run = std::move(*job);
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (running[i].valid())
            results[i] = running[i].get();
        else if (jobs[i].run)
            results[i] = std::exchange(jobs[i].run, nullptr)();
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i].done(results[i]);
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
