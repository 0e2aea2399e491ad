#pragma once

#include "platform/DataFileWrite.h"

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

// Runs writes of data files off the caller's thread, in two steps on two threads of their own: a
// reading thread reads each write's state into what its file is made of as soon as it is asked
// for, in the order asked, and gives the state back; a writing thread then replaces the files, one
// at a time in the same order. So a state taken of a table is held only while it is read, never
// while another file's write waits for the disk or its own write does. A write asked for a file
// whose earlier write has not begun a step takes that one's place, so the newest state of a file
// is the one written. When its threads cannot be started the writes run where they are asked for.
//
// Each thread gets a heap of its own from the C library, which keeps it at its largest size between
// writes; so no step gathers a whole file in one block (a 40 MB buffer made there would stay in
// that heap all day): the writers make the file in parts of 256 KB
// (BinaryWriter::Gather::Parts), each a mapping of its own that goes back whole. Measured at
// 100,000 reminders, the program's resident memory after 40 writes is within a few MB of that
// after the first (bench/AutoSaveBench.cpp).
class BackgroundWriter
{
public:
    // What a write gave: the file it was for, the tag it was asked with, whether the file is in
    // place, and the system's reason when it is not.
    struct Result
    {
        int file = 0;
        quint64 tag = 0;
        bool written = false;
        QString reason;
    };
    enum class Threads {
        Own,  // two threads of its own
        None, // every write where it is asked for (also when no thread can be started)
    };

    // `finished`, when given, is called after each write on the thread that ran it (a thread that
    // wants to know posts itself a call; the results are taken with takeResults). `idle`, when
    // given, is called there after the last write of a burst, once none is waiting: the moment to
    // give back what the writes left free.
    explicit BackgroundWriter(std::function<void()> finished = {}, std::function<void()> idle = {},
                              Threads threads = Threads::Own);
    // Drops the writes not begun and waits for those under way.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Asks for `write` of file `file`, in place of an earlier one of that file not begun yet.
    void post(int file, quint64 tag, DataFileWrite write);
    // The results of the writes finished since the last call, in the order they finished.
    std::vector<Result> takeResults();
    // Waits until every write asked for has finished.
    void waitIdle();
    // Drops the writes not begun and waits for those under way.
    void cancelAndWait();
    // Drops the writes not begun, waiting only for a state being read: afterwards at most one
    // replace is under way, whose result comes as any (waitIdle waits for it). The file of that
    // replace, when there is one.
    std::optional<int> cancelNotBegun();

private:
    template <typename Step>
    struct Job
    {
        int file = 0;
        quint64 tag = 0;
        Step step;
    };
    using ToRead = Job<DataFileWrite>;
    using ToReplace = Job<DataFileReplace>;

    // Puts `job` at the end of `queue`, or in the place of the waiting one of its file, which it
    // returns (to be let go of outside the lock).
    template <typename Step>
    static Job<Step> enqueue(std::deque<Job<Step>>& queue, Job<Step> job);
    bool idleLocked() const;
    // The next job of `queue`, marked under way in `busy`; nothing once stopped.
    template <typename Step>
    std::optional<Job<Step>> next(std::unique_lock<std::mutex>& lock, std::deque<Job<Step>>& queue,
                                  bool& busy);
    // Runs the replace of `job` and gives back what it held.
    static Result replace(ToReplace& job);
    void readLoop();
    void replaceLoop();
    // After a write: the result kept, `finished` and, when none is left, `idle`.
    void finish(std::unique_lock<std::mutex>& lock, Result result);

    std::function<void()> m_finished;
    std::function<void()> m_idle;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ToRead> m_toRead;
    std::deque<ToReplace> m_toReplace;
    std::vector<Result> m_results;
    bool m_reading = false;   // a read is under way
    bool m_replacing = false; // a replace is under way
    int m_replacingFile = 0;  // and its file
    bool m_stop = false;
    std::thread m_reader;
    std::thread m_replacer;
};

} // namespace platform
