#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// One write of a data file, taken where its table lives: it holds a copy of what is to be written
// and writes it, through the file's failed-load guard and writeFileSafely, on whatever thread runs
// it. Shows nothing. True when the new file is in place.
using DataFileWrite = std::function<bool()>;

// Runs writes of data files on a thread of its own, one at a time, in the order they were asked
// for. A write asked for a file whose earlier write has not begun takes that one's place, so the
// newest state of a file is the one written. When no thread can be started the writes run where
// they are asked for.
//
// The thread gets a heap of its own from the C library, which keeps it at its largest size
// between writes; so no write gathers a whole file in memory (a 40 MB buffer made here would stay
// in that heap all day): the writers hand the file over in parts of 256 KB
// (BinaryWriter::Gather::Parts). Measured at 100,000 reminders, the program's resident memory after
// 40 writes is within a few MB of that after the first (bench/AutoSaveBench.cpp).
class BackgroundWriter
{
public:
    // What a write gave: the file it was for, the tag it was asked with and whether the file is
    // in place.
    struct Result
    {
        int file = 0;
        quint64 tag = 0;
        bool written = false;
    };

    // `finished`, when given, is called on the writing thread after each write (a thread that
    // wants to know posts itself a call; the results are taken with takeResults). `idle`, when
    // given, is called there after the last write of a burst, once none is waiting: the moment to
    // give back what the writes left free.
    explicit BackgroundWriter(std::function<void()> finished = {}, std::function<void()> idle = {});
    // Drops the writes not begun and waits for the one under way.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Asks for `write` of file `file`, in place of an earlier one of that file not begun yet.
    void post(int file, quint64 tag, DataFileWrite write);
    // The results of the writes finished since the last call, in the order they finished.
    std::vector<Result> takeResults();
    // Waits until every write asked for has finished.
    void waitIdle();
    // Drops the writes not begun and waits for the one under way.
    void cancelAndWait();

private:
    struct Job
    {
        int file = 0;
        quint64 tag = 0;
        DataFileWrite write;
    };

    void run();
    Result runJob(Job& job);

    std::function<void()> m_finished;
    std::function<void()> m_idle;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    bool m_running = false; // a job is under way
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace platform
