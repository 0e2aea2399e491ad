#include "platform/SettingsFiles.h"

#include "platform/SavePolicy.h"
#include "platform/Timer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::SettingsFiles {

namespace {

// One settings file as the writes know it: how it is written, the newest content asked for it
// (or read from it; nothing: not known) and the number of that content, its state for the save
// policy, whose file of the same place it is.
struct Entry
{
    File file;
    std::optional<Content> newest;
    quint64 tag = 0;
};

void retryFailed();

// The writes from the first one asked for to the exit.
struct Writes
{
    std::vector<Entry> entries;
    SavePolicy policy{&retryFailed};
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

size_t indexOf(Writes& w, const Entry& e)
{
    return static_cast<size_t>(&e - w.entries.data());
}

Entry& entryOf(Writes& w, const QString& path)
{
    if (Entry* e = find(w, path))
        return *e;
    w.entries.push_back({});
    w.entries.back().file.path = path;
    w.policy.add({path, {}, {}});
    return w.entries.back();
}

bool notOnDisk(Writes& w, const Entry& e)
{
    return e.newest && !w.policy.isOnDisk(indexOf(w, e), e.tag);
}

// The write of `e`'s newest content: its first step gives the content taken here, its replace
// writes it.
std::function<DataFileWrite()> takeOf(const Entry& e)
{
    return [replace = e.file.replace, content = *e.newest] {
        return DataFileWrite(
            [replace, content] { return DataFileReplace([replace, content] { return replace(content); }); });
    };
}

// The exit's write of `e`, added to `exit`. A file that is to be absent is not removed again
// when another program has made it since.
void writeAtExit(Writes& w, Entry& e, ExitWrites& exit)
{
    const bool checkFile = *e.newest && e.file.restoredAtExit;
    w.policy.writeAtExit(indexOf(w, e), e.tag, takeOf(e), exit,
                         checkFile ? SavePolicy::ExitCheck::StateAndFile : SavePolicy::ExitCheck::StateOnly);
}

// Hands the newest content of `e` to be written.
void send(Writes& w, Entry& e)
{
    w.policy.write(indexOf(w, e), e.tag, takeOf(e));
}

void retryFailed()
{
    if (!s_writes)
        return;
    Writes& w = *s_writes;
    for (Entry& e : w.entries) {
        if (w.policy.failed(indexOf(w, e)))
            send(w, e);
    }
}

// What was read of a settings file (a small file, read whole where it is asked for); nothing for
// a file that is not there.
std::optional<BytesRead> takenOf(const QString& path, const Content& read)
{
    if (!read)
        return std::nullopt;
    return bytesRead(path, *read);
}

} // namespace

void known(const QString& path, const Content& content, const Content& read)
{
    Writes& w = writes();
    Entry& e = entryOf(w, path);
    if (notOnDisk(w, e))
        return;
    if (!e.newest || *e.newest != content)
        ++e.tag;
    e.newest = content;
    w.policy.known(indexOf(w, e), e.tag, takenOf(path, read));
}

void readAsItStands(const QString& path, const Content& read)
{
    Writes& w = writes();
    Entry& e = entryOf(w, path);
    if (!notOnDisk(w, e))
        w.policy.readAsItStands(indexOf(w, e), takenOf(path, read));
}

void write(const File& file, const Content& content)
{
    Writes& w = writes();
    w.policy.takeResults();
    Entry& e = entryOf(w, file.path);
    e.file = file;
    w.policy.setFile(indexOf(w, e), {file.path, file.holds, file.saveError, file.restoredAtExit});
    if (!e.newest || *e.newest != content) {
        e.newest = content;
        ++e.tag;
        send(w, e);
    }
    retryFailed();
}

std::optional<Content> waiting(const QString& path)
{
    if (!s_writes)
        return std::nullopt;
    Writes& w = *s_writes;
    w.policy.takeResults();
    Entry* e = find(w, path);
    return e && notOnDisk(w, *e) ? e->newest : std::nullopt;
}

void finish(const std::function<void()>& lastChanges, ExitWrites& exit)
{
    Writes& w = writes();
    if (w.policy.exitBegun())
        return;
    // What had not begun is written with the exit's writes, in its newest content, and so are
    // the last changes; a write under way is waited for there.
    w.policy.beginExit();
    if (lastChanges)
        lastChanges();
    for (Entry& e : w.entries) {
        if (e.newest && e.file.replace)
            writeAtExit(w, e, exit);
    }
}

void finish(const std::function<void()>& lastChanges)
{
    ExitWrites::runHere([&](ExitWrites& exit) { finish(lastChanges, exit); });
}

void finishWrites()
{
    if (s_writes)
        s_writes->policy.finishWrites();
}

Timer* retryTimer()
{
    return s_writes ? &s_writes->policy.retryTimer() : nullptr;
}

void reset()
{
    s_writes.reset();
}

} // namespace platform::SettingsFiles
