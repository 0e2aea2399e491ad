#include "platform/SettingsFiles.h"

#include "platform/BackgroundWriter.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::SettingsFiles {

namespace {

// One settings file as the writes know it: how it is written, the newest content asked for it
// (or read from it; nothing: not known), whether that content is on disk, the tag of its last
// request, whether its last write failed (and is to be tried again), and what the user has been
// told of its failures.
struct Entry
{
    File file;
    std::optional<Content> newest;
    bool onDisk = false;
    quint64 tag = 0;
    bool failed = false;
    WriteFailureNotice notice;
};

// The writes from the first one asked for to the exit; each entry's place is its file number
// for the writer, which is made at the first write (a run that writes no settings starts no
// thread).
struct Writes
{
    Writes();

    std::vector<Entry> entries;
    std::unique_ptr<BackgroundWriter> writer;
    Timer retry{kFailedWriteRetryMs, false};
    // Where the run stands: writing on the writer's threads; in the exit, which takes the last
    // contents and then writes each file itself; after the exit, where a write is made where it
    // is asked for.
    enum class Stage { Running, Exiting, Finished };
    Stage stage = Stage::Running;
};

std::unique_ptr<Writes> s_writes;

Writes& writes()
{
    if (!s_writes)
        s_writes = std::make_unique<Writes>();
    return *s_writes;
}

Entry* find(Writes& w, const QString& path)
{
    const auto it = std::find_if(w.entries.begin(), w.entries.end(),
                                 [&path](const Entry& e) { return e.file.path == path; });
    return it == w.entries.end() ? nullptr : &*it;
}

Entry& entryOf(Writes& w, const QString& path)
{
    if (Entry* e = find(w, path))
        return *e;
    w.entries.push_back({});
    w.entries.back().file.path = path;
    return w.entries.back();
}

bool notOnDisk(const Entry& e)
{
    return e.newest && !e.onDisk;
}

void onDisk(Entry& e)
{
    e.onDisk = true;
    e.failed = false;
    e.notice.written();
}

// What the writer finished: each file's content on disk, or tried again later. A result of a
// content that a newer one has replaced since tells nothing: the newer one's write tells.
void takeResults(Writes& w, bool tell = true)
{
    if (w.writer) {
        for (const BackgroundWriter::Result& r : w.writer->takeResults()) {
            Entry& e = w.entries[static_cast<size_t>(r.file)];
            if (r.tag != e.tag)
                continue;
            if (r.written) {
                onDisk(e);
                continue;
            }
            e.failed = true;
            if (tell)
                e.notice.failed(e.file.holds, e.file.path, r.reason);
        }
    }
    // From the exit on nothing is tried again: the exit writes what is left itself.
    const bool retry =
        w.stage == Writes::Stage::Running &&
        std::any_of(w.entries.begin(), w.entries.end(), [](const Entry& e) { return e.failed; });
    if (retry != w.retry.isEnabled())
        w.retry.setEnabled(retry);
}

// The exit's write of `e`, here; what it cannot write it says.
void writeHere(Entry& e)
{
    const WriteResult result = e.file.replace(*e.newest);
    if (result.written) {
        onDisk(e);
        return;
    }
    e.failed = true;
    tellExitFailure(e.file.saveError, result.reason);
}

// Hands the writer the newest content of entry `i`: the write's first step gives the content
// taken here, its replace writes it.
void send(Writes& w, size_t i)
{
    Entry& e = w.entries[i];
    if (w.stage == Writes::Stage::Exiting)
        return; // the exit writes it, once
    e.failed = false;
    if (w.stage == Writes::Stage::Finished) {
        writeHere(e);
        return;
    }
    if (!w.writer) {
        // The results are taken on the caller's thread by whichever writes run when the call
        // arrives, so nothing posted outlives what it reaches.
        w.writer = std::make_unique<BackgroundWriter>([] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [] {
                        if (s_writes)
                            takeResults(*s_writes);
                    },
                    Qt::QueuedConnection);
        });
    }
    w.writer->post(static_cast<int>(i), e.tag, [replace = e.file.replace, content = *e.newest] {
        return DataFileReplace([replace, content] { return replace(content); });
    });
}

void retryFailed(Writes& w)
{
    for (size_t i = 0; i < w.entries.size(); ++i) {
        if (w.entries[i].failed)
            send(w, i);
    }
}

Writes::Writes()
{
    retry.setHandler([] {
        if (!s_writes)
            return;
        takeResults(*s_writes);
        retryFailed(*s_writes);
    });
}

} // namespace

void known(const QString& path, const Content& content)
{
    Entry& e = entryOf(writes(), path);
    if (notOnDisk(e))
        return;
    e.newest = content;
    e.onDisk = true;
}

void write(const File& file, const Content& content)
{
    Writes& w = writes();
    takeResults(w);
    Entry& e = entryOf(w, file.path);
    e.file = file;
    if (!e.newest || *e.newest != content) {
        e.newest = content;
        e.onDisk = false;
        ++e.tag;
        send(w, static_cast<size_t>(&e - w.entries.data()));
    }
    retryFailed(w);
}

std::optional<Content> waiting(const QString& path)
{
    if (!s_writes)
        return std::nullopt;
    takeResults(*s_writes);
    const Entry* e = find(*s_writes, path);
    return e && notOnDisk(*e) ? e->newest : std::nullopt;
}

void finish(const std::function<void()>& lastChanges)
{
    Writes& w = writes();
    if (w.stage != Writes::Stage::Running)
        return;
    w.stage = Writes::Stage::Exiting;
    w.retry.setEnabled(false);
    if (w.writer) {
        // What is under way ends first and what it gave is known; what had not begun is
        // written below, in its newest content.
        w.writer->cancelAndWait();
        takeResults(w, false);
        w.writer.reset();
    }
    if (lastChanges)
        lastChanges();
    w.stage = Writes::Stage::Finished;
    for (Entry& e : w.entries) {
        if (notOnDisk(e))
            writeHere(e);
    }
}

void finishWrites()
{
    if (!s_writes)
        return;
    if (s_writes->writer)
        s_writes->writer->waitIdle();
    takeResults(*s_writes);
    tellFailedWritesNow();
}

Timer* retryTimer()
{
    return s_writes ? &s_writes->retry : nullptr;
}

void reset()
{
    if (s_writes && s_writes->writer)
        s_writes->writer->cancelAndWait();
    s_writes.reset();
}

} // namespace platform::SettingsFiles
