#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

// A point a write on another thread waits at until the test lets it go.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;

    // Waits here until released; true, for steps that answer whether they went through.
    bool pass()
    {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        return true;
    }
    // False when nothing came within `seconds`: a write that never comes fails the test instead
    // of hanging it.
    bool waitEntered(int seconds = 20)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return entered; });
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

} // namespace testsupport
