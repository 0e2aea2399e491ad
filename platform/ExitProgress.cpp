#include "platform/ExitProgress.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace platform::ExitProgress {

namespace {

std::atomic<bool> s_begun{false};
std::mutex s_mutex;
// The same file may be written twice at once (a write asked for after the exit beside the
// exit's own): each write counts.
QStringList s_writing;
std::function<void(const QStringList&)> s_watcher;

} // namespace

void begin()
{
    s_begun = true;
}

bool hasBegun()
{
    return s_begun;
}

Writing::Writing(const QString& path) : m_path(path)
{
    const std::lock_guard lock(s_mutex);
    s_writing.append(m_path);
}

Writing::~Writing()
{
    const std::lock_guard lock(s_mutex);
    s_writing.removeOne(m_path);
}

QStringList filesBeingWritten()
{
    const std::lock_guard lock(s_mutex);
    QStringList files = s_writing;
    files.removeDuplicates();
    return files;
}

void setWatcher(std::function<void(const QStringList& files)> watcher)
{
    s_watcher = std::move(watcher);
}

void tellWatcher(const QStringList& files)
{
    if (s_watcher)
        s_watcher(files);
}

void reset()
{
    s_begun = false;
    s_watcher = {};
    const std::lock_guard lock(s_mutex);
    s_writing.clear();
}

} // namespace platform::ExitProgress
