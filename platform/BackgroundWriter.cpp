#include "platform/BackgroundWriter.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

namespace platform {

BackgroundWriter::BackgroundWriter(std::function<void()> finished, std::function<void()> idle,
                                   Threads threads)
    : m_finished(std::move(finished)), m_idle(std::move(idle))
{
    if (threads == Threads::None)
        return;
    try {
        m_reader = std::thread([this] { readLoop(); });
        m_replacer = std::thread([this] { replaceLoop(); });
    } catch (const std::system_error&) {
        // Not both threads: post runs each write itself.
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_reader.joinable())
            m_reader.join();
        m_stop = false;
    }
}

BackgroundWriter::~BackgroundWriter()
{
    cancelAndWait();
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_reader.joinable())
        m_reader.join();
    if (m_replacer.joinable())
        m_replacer.join();
}

template <typename Step>
BackgroundWriter::Job<Step> BackgroundWriter::enqueue(std::deque<Job<Step>>& queue, Job<Step> job)
{
    const auto waiting =
        std::find_if(queue.begin(), queue.end(), [&job](const Job<Step>& j) { return j.file == job.file; });
    if (waiting == queue.end()) {
        queue.push_back(std::move(job));
        return {};
    }
    std::swap(*waiting, job);
    return job;
}

void BackgroundWriter::post(int file, quint64 tag, DataFileWrite write)
{
    if (!m_replacer.joinable()) {
        ToReplace ready{file, tag, write ? write() : DataFileReplace()};
        write = nullptr;
        Result result = replace(ready);
        std::unique_lock lock(m_mutex);
        finish(lock, std::move(result));
        return;
    }
    ToRead displaced;
    {
        const std::lock_guard lock(m_mutex);
        displaced = enqueue(m_toRead, ToRead{file, tag, std::move(write)});
    }
    m_changed.notify_all();
    // What the displaced write held is given back here, outside the lock.
}

std::vector<BackgroundWriter::Result> BackgroundWriter::takeResults()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

bool BackgroundWriter::idleLocked() const
{
    return m_toRead.empty() && m_toReplace.empty() && !m_reading && !m_replacing;
}

void BackgroundWriter::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return idleLocked(); });
}

void BackgroundWriter::cancelAndWait()
{
    cancelNotBegun();
    waitIdle();
}

std::optional<int> BackgroundWriter::cancelNotBegun()
{
    std::optional<int> underWay;
    std::deque<ToRead> droppedReads;
    std::deque<ToReplace> droppedReplaces;
    {
        std::unique_lock lock(m_mutex);
        droppedReads.swap(m_toRead);
        m_changed.wait(lock, [this] { return !m_reading; });
        // What was read and not yet replaced, a read under way's included.
        droppedReplaces.swap(m_toReplace);
        if (m_replacing)
            underWay = m_replacingFile;
    }
    m_changed.notify_all();
    // What the dropped writes hold is given back here, outside the lock.
    return underWay;
}

void BackgroundWriter::finish(std::unique_lock<std::mutex>& lock, Result result)
{
    m_results.push_back(std::move(result));
    lock.unlock();
    // Told while the write still counts as under way: whoever waits for the writes finds the call
    // made.
    if (m_finished)
        m_finished();
    lock.lock();
    if (m_toRead.empty() && m_toReplace.empty() && !m_reading && m_idle) {
        lock.unlock();
        m_idle();
        lock.lock();
    }
}

template <typename Step>
std::optional<BackgroundWriter::Job<Step>> BackgroundWriter::next(std::unique_lock<std::mutex>& lock,
                                                                  std::deque<Job<Step>>& queue, bool& busy)
{
    m_changed.wait(lock, [&] { return m_stop || !queue.empty(); });
    if (queue.empty())
        return std::nullopt; // stopped
    Job<Step> job = std::move(queue.front());
    queue.pop_front();
    busy = true;
    return job;
}

BackgroundWriter::Result BackgroundWriter::replace(ToReplace& job)
{
    Result result{job.file, job.tag, false, {}};
    if (job.step) {
        WriteResult written = job.step();
        result.written = written.written;
        result.reason = std::move(written.reason);
    }
    // What the write held is given back before its result is told.
    job.step = nullptr;
    return result;
}

void BackgroundWriter::readLoop()
{
    std::unique_lock lock(m_mutex);
    while (std::optional<ToRead> job = next(lock, m_toRead, m_reading)) {
        lock.unlock();
        ToReplace ready{job->file, job->tag, job->step ? job->step() : DataFileReplace()};
        // The state the write held is given back as soon as it has been read.
        job.reset();
        lock.lock();
        ToReplace displaced = enqueue(m_toReplace, std::move(ready));
        m_reading = false;
        lock.unlock();
        m_changed.notify_all();
        // What an older replace of the same file held goes here, outside the lock.
        displaced.step = nullptr;
        lock.lock();
    }
}

void BackgroundWriter::replaceLoop()
{
    std::unique_lock lock(m_mutex);
    while (std::optional<ToReplace> job = next(lock, m_toReplace, m_replacing)) {
        m_replacingFile = job->file;
        lock.unlock();
        Result result = replace(*job);
        job.reset();
        lock.lock();
        finish(lock, std::move(result));
        m_replacing = false;
        m_changed.notify_all();
    }
}

} // namespace platform
