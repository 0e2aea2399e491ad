// The threads that write the data files after a change: each write's state read at once, the
// files replaced one at a time off the caller's thread, and a newer state of a file replaces one
// that has not begun.
#include "platform/BackgroundWriter.h"

#include "Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A write whose first step does nothing and whose replace runs `replace`.
platform::DataFileWrite replacing(std::function<bool()> replace)
{
    return [replace = std::move(replace)] {
        return platform::DataFileReplace([replace] { return platform::WriteResult{replace(), {}}; });
    };
}

using testsupport::Gate;

TEST(BackgroundWriter, WritesOffTheCallersThreadAndTheNewestStateOfAFileWins)
{
    std::vector<std::pair<int, int>> ran; // file, state
    std::thread::id writing;
    Gate gate;
    platform::BackgroundWriter writer;
    writer.post(0, 1, replacing([&] {
                    writing = std::this_thread::get_id();
                    return gate.pass();
                }));
    gate.waitEntered();
    // While file 0 is written, file 1 is asked for three times and file 2 once.
    for (int state = 1; state <= 3; ++state)
        writer.post(1, quint64(state), replacing([&ran, state] {
                        ran.emplace_back(1, state);
                        return state != 2;
                    }));
    // The reading thread reads them in the order asked for: once file 2's is read, file 1's
    // newest waits for its replace in place of the older ones.
    Gate lastRead;
    writer.post(2, 7, [&ran, &lastRead] {
        lastRead.release();
        lastRead.pass();
        return platform::DataFileReplace([&ran] {
            ran.emplace_back(2, 7);
            return platform::WriteResult{false, {}};
        });
    });
    ASSERT_TRUE(lastRead.waitEntered());
    gate.release();
    writer.waitIdle();
    EXPECT_NE(writing, std::this_thread::get_id());
    EXPECT_EQ(ran, (std::vector<std::pair<int, int>>{{1, 3}, {2, 7}}));
    const std::vector<platform::BackgroundWriter::Result> results = writer.takeResults();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].file, 0);
    EXPECT_TRUE(results[0].written);
    EXPECT_EQ(results[1].tag, 3u);
    EXPECT_TRUE(results[1].written);
    EXPECT_EQ(results[2].file, 2);
    EXPECT_FALSE(results[2].written);
    EXPECT_TRUE(writer.takeResults().empty());
}

// What the writes leave free is given back once after each burst: after its last write, on the
// writing thread, never between two writes of a burst.
TEST(BackgroundWriter, TellsItIsIdleOnceAfterTheLastWriteOfABurst)
{
    std::mutex mutex;
    std::vector<std::string> events;
    std::thread::id idleOn;
    const auto note = [&](std::string what) {
        const std::lock_guard lock(mutex);
        events.push_back(std::move(what));
    };
    Gate gate;
    platform::BackgroundWriter writer({}, [&] {
        note("idle");
        idleOn = std::this_thread::get_id();
    });
    writer.post(0, 1, replacing([&] {
                    note("write 0");
                    return gate.pass();
                }));
    gate.waitEntered();
    for (int file = 1; file <= 2; ++file)
        writer.post(file, 1, replacing([&note, file] {
                        note("write " + std::to_string(file));
                        return true;
                    }));
    gate.release();
    writer.waitIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"write 0", "write 1", "write 2", "idle"}));
    EXPECT_NE(idleOn, std::this_thread::get_id());

    writer.post(0, 2, replacing([&] {
                    note("write 0");
                    return true;
                }));
    writer.waitIdle();
    EXPECT_EQ(events.size(), 6u);
    EXPECT_EQ(events.back(), "idle");
}

// A write's state is read as soon as it is asked for and given back before its file is touched:
// while one file's replace waits for the disk, the next write's state is read, given back and its
// reason kept once its own replace fails.
TEST(BackgroundWriter, AStateIsReadAtOnceWhileAnotherFileWaitsForTheDisk)
{
    Gate disk;
    platform::BackgroundWriter writer;
    writer.post(0, 1, replacing([&] { return disk.pass(); }));
    disk.waitEntered();
    Gate read;
    std::atomic<bool> given{false};
    writer.post(1, 1, [&] {
        read.pass();
        given = true; // what the state held goes here
        return platform::DataFileReplace([] {
            return platform::WriteResult{false, "No space left on device"};
        });
    });
    read.waitEntered();
    read.release();
    // The first replace still waits for the disk.
    while (!given)
        std::this_thread::yield();
    EXPECT_TRUE(writer.takeResults().empty());
    disk.release();
    writer.waitIdle();
    const std::vector<platform::BackgroundWriter::Result> results = writer.takeResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].written);
    EXPECT_EQ(results[1].file, 1);
    EXPECT_FALSE(results[1].written);
    EXPECT_EQ(results[1].reason, "No space left on device");
}

// Without threads of its own every write runs where it is asked for, and each is told as a
// write on a thread is, so the caller takes its result (and tries a failed one again).
TEST(BackgroundWriter, WithoutThreadsEachWriteRunsHereAndIsTold)
{
    int finished = 0;
    int idle = 0;
    platform::BackgroundWriter writer([&] { ++finished; }, [&] { ++idle; },
                                      platform::BackgroundWriter::Threads::None);
    std::thread::id ranOn;
    writer.post(3, 9, replacing([&] {
                    ranOn = std::this_thread::get_id();
                    return false;
                }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(idle, 1);
    const std::vector<platform::BackgroundWriter::Result> results = writer.takeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].file, 3);
    EXPECT_EQ(results[0].tag, 9u);
    EXPECT_FALSE(results[0].written);
}

} // namespace
