#include "platform/BackgroundWriter.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace platform {

BackgroundWriter::BackgroundWriter(std::function<void()> finished, std::function<void()> idle)
    : m_finished(std::move(finished)), m_idle(std::move(idle))
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread: post runs each write itself.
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
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWriter::post(int file, quint64 tag, DataFileWrite write)
{
    if (!m_thread.joinable()) {
        Job job{file, tag, std::move(write)};
        const Result result = runJob(job);
        {
            const std::lock_guard lock(m_mutex);
            m_results.push_back(result);
        }
        if (m_idle)
            m_idle();
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        const auto waiting =
            std::find_if(m_jobs.begin(), m_jobs.end(), [file](const Job& job) { return job.file == file; });
        if (waiting != m_jobs.end())
            *waiting = Job{file, tag, std::move(write)};
        else
            m_jobs.push_back(Job{file, tag, std::move(write)});
    }
    m_changed.notify_all();
}

std::vector<BackgroundWriter::Result> BackgroundWriter::takeResults()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_results, {});
}

void BackgroundWriter::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

void BackgroundWriter::cancelAndWait()
{
    std::deque<Job> dropped;
    {
        std::unique_lock lock(m_mutex);
        dropped.swap(m_jobs);
        m_changed.wait(lock, [this] { return !m_running; });
    }
    // What the dropped writes hold is given back here, outside the lock.
}

BackgroundWriter::Result BackgroundWriter::runJob(Job& job)
{
    Result result{job.file, job.tag, job.write && job.write()};
    // What the write held is given back before its result is told.
    job.write = nullptr;
    return result;
}

void BackgroundWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopped
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        const Result result = runJob(job);
        lock.lock();
        m_results.push_back(result);
        lock.unlock();
        // Told while the write still counts as under way: whoever waits for the writes finds the
        // call made.
        if (m_finished)
            m_finished();
        lock.lock();
        if (m_jobs.empty() && m_idle) {
            lock.unlock();
            m_idle();
            lock.lock();
        }
        m_running = false;
        m_changed.notify_all();
    }
}

} // namespace platform
