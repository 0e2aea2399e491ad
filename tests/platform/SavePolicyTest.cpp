// The one save policy of the user's files: the newest state wins, an older write's result after a
// newer request tells nothing, a failure is said once and tried again, and the exit writes what is
// not on disk, or no longer as last read or written, side by side.
#include "platform/SavePolicy.h"

#include "FileTouches.h"
#include "Gate.h"
#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::Gate;

class SavePolicyTest : public ::testing::Test
{
protected:
    SavePolicyTest()
    {
        file = policy.add({path, QStringLiteral("your things"), QStringLiteral("Error saving things")});
    }

    // A write that passes `gate` (when given), then writes `bytes` to the file, or fails with
    // "No space left on device" for empty bytes, leaving the file as it was.
    std::function<platform::DataFileWrite()> writing(QByteArray bytes, Gate* gate = nullptr)
    {
        return [this, bytes, gate] {
            return platform::DataFileWrite([this, bytes, gate] {
                return platform::DataFileReplace([this, bytes, gate] {
                    if (gate)
                        gate->pass();
                    ++replaces;
                    if (bytes.isEmpty())
                        return platform::WriteResult{false, QStringLiteral("No space left on device")};
                    platform::WriteResult result;
                    result.written = platform::writeFileSafely(path, bytes, &result.reason);
                    return result;
                });
            });
        };
    }
    QByteArray onDisk() const { return platform::readWholeFile(path).value_or("(none)"); }
    void finish()
    {
        policy.waitIdle();
        policy.takeResults();
        platform::tellFailedWritesNow();
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    const QString path = env.root() + QStringLiteral("/things.dat");
    int retries = 0;
    std::atomic<int> replaces{0};
    std::function<void()> onRetry;
    platform::SavePolicy policy{[this] {
        ++retries;
        if (onRetry)
            onRetry();
    }};
    size_t file = 0;
};

// A write of an older state whose result comes after a newer state was handed over tells nothing
// and marks nothing, whether it failed or not: what the newer write gives is what counts.
TEST_F(SavePolicyTest, AnOlderWritesResultAfterANewerRequestTellsNothing)
{
    const struct
    {
        const char* name;
        QByteArray older;
        QByteArray newer;
    } rows[] = {
        {"both fail", {}, {}},
        {"the older fails, the newer is written", {}, "newer"},
        // Said, since a write succeeded since the first row's failure was said.
        {"the older is written, the newer fails", "older", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ts.dialogs.clear();
        QFile::remove(path);
        policy.known(file, 1);
        Gate olderGate, newerGate;
        policy.write(file, 2, writing(row.older, &olderGate));
        ASSERT_TRUE(olderGate.waitEntered());
        policy.write(file, 3, writing(row.newer, &newerGate));
        olderGate.release();
        // The older write has ended once the newer one is under way.
        ASSERT_TRUE(newerGate.waitEntered());
        policy.takeResults();
        platform::tellFailedWritesNow();
        EXPECT_TRUE(ts.dialogs.prompts().isEmpty()) << "nothing said of the older write";
        EXPECT_FALSE(policy.failed(file));
        EXPECT_FALSE(policy.retryTimer().isEnabled());
        EXPECT_FALSE(policy.isOnDisk(file, 2));

        newerGate.release();
        finish();
        const bool newerWritten = !row.newer.isEmpty();
        EXPECT_EQ(policy.isOnDisk(file, 3), newerWritten);
        EXPECT_EQ(policy.failed(file), !newerWritten);
        EXPECT_EQ(ts.dialogs.prompts().size(), newerWritten ? 0 : 1);
        EXPECT_EQ(policy.retryTimer().isEnabled(), !newerWritten);
        policy.stop();
    }
}

// The first failure is said once, with the path and the reason (and no earlier version where
// there was none); the owner is asked each minute to write again, quietly, until a write
// succeeds; a failure after that is said again, with the earlier version kept.
TEST_F(SavePolicyTest, AFailureIsSaidOnceAndTriedAgainEachMinuteUntilWritten)
{
    QByteArray retryWith;
    onRetry = [&] { policy.write(file, 1, writing(retryWith)); };
    policy.write(file, 1, writing({}));
    finish();
    EXPECT_EQ(ts.dialogs.prompts(),
              QStringList{"Tolvane could not save your things to " + path +
                          ":\r\nNo space left on device\r\nTolvane keeps trying to save it."});
    ASSERT_TRUE(policy.retryTimer().isEnabled());
    EXPECT_EQ(policy.retryTimer().interval(), 60 * 1000);

    policy.retryTimer().fire();
    finish();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(replaces, 2);
    EXPECT_EQ(ts.dialogs.prompts().size(), 1) << "the retries are quiet";

    retryWith = "written";
    policy.retryTimer().fire();
    finish();
    EXPECT_EQ(onDisk(), "written");
    EXPECT_TRUE(policy.isOnDisk(file, 1));
    EXPECT_FALSE(policy.retryTimer().isEnabled()) << "nothing left to try again";

    policy.write(file, 1, writing("same state"));
    finish();
    EXPECT_EQ(replaces, 3) << "a state on disk is not written again";

    policy.write(file, 2, writing({}));
    finish();
    ASSERT_EQ(ts.dialogs.prompts().size(), 2);
    EXPECT_EQ(ts.dialogs.prompts()[1],
              "Tolvane could not save your things to " + path +
                  ":\r\nNo space left on device\r\nThe earlier version of the file is "
                  "kept. Tolvane keeps trying to save it.");
    EXPECT_EQ(onDisk(), "written");
}

// The exit writes a file unless its state is on disk and the file is as the program last read or
// wrote it; a file to be absent is trusted as known, and a file written always is written. Bytes
// that another program put in the file are kept beside it before the exit writes over them, and
// said once, with both paths.
TEST_F(SavePolicyTest, TheExitWritesWhatIsNotOnDiskOrNoLongerAsKnown)
{
    using Check = platform::SavePolicy::ExitCheck;
    const struct
    {
        const char* name;
        std::function<void(const QString&)> meanwhile;
        quint64 state;
        Check check;
        bool written;
        QByteArray kept; // what the copy beside it holds; empty: no copy
    } rows[] = {
        {"unchanged", [](const QString&) {}, 1, Check::StateAndFile, false, {}},
        {"a newer state", [](const QString&) {}, 2, Check::StateAndFile, true, {}},
        {"removed", [](const QString& p) { QFile::remove(p); }, 1, Check::StateAndFile, true, {}},
        {"replaced by a file of the same size",
         [](const QString& p) { ASSERT_TRUE(platform::writeFileSafely(p, "other")); }, 1, Check::StateAndFile,
         true, "other"},
        {"cut", [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 2)); }, 1, Check::StateAndFile, true,
         "kn"},
        {"cut to nothing",
         [](const QString& p) { ASSERT_TRUE(QFile::resize(p, 0)); },
         1,
         Check::StateAndFile,
         true,
         {}},
        {"written over in place",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("KNOWN");
         },
         1, Check::StateAndFile, true, "KNOWN"},
        {"removed, trusted as known",
         [](const QString& p) { QFile::remove(p); },
         1,
         Check::StateOnly,
         false,
         {}},
        {"unchanged, written always", [](const QString&) {}, 1, Check::Always, true, {}},
        {"replaced, written always",
         [](const QString& p) { ASSERT_TRUE(platform::writeFileSafely(p, "theirs")); }, 1, Check::Always,
         true, "theirs"},
    };
    const QString copy = path + ".changed";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ts.dialogs.clear();
        QFile::remove(copy);
        ASSERT_TRUE(platform::writeFileSafely(path, "known"));
        policy.known(file, 1);
        row.meanwhile(path);
        platform::ExitWrites exit;
        policy.beginExit();
        policy.writeAtExit(file, row.state, writing("exit!"), exit, row.check);
        exit.run();
        EXPECT_EQ(onDisk() == "exit!", row.written) << onDisk().toStdString();
        EXPECT_TRUE(policy.isOnDisk(file, row.state) || !row.written);
        EXPECT_EQ(platform::readWholeFile(copy).value_or(QByteArray()), row.kept);
        EXPECT_EQ(ts.dialogs.prompts(),
                  row.kept.isEmpty()
                      ? QStringList()
                      : QStringList{"Another program changed " + path +
                                    " while Tolvane was running.\r\nThat version of the file was "
                                    "kept as " +
                                    copy + ", and Tolvane saved your things in its place."});
    }
}

// Before any write replaces a file, another program's version of it is kept as a numbered copy
// and said once, while the program runs as at the exit; the program's own earlier writes, an empty
// file and a file whose edits by others stand cost no copy. When no copy can be kept, the file is
// not written over and the write fails with the reason.
TEST_F(SavePolicyTest, AnotherProgramsVersionIsKeptBeforeAWriteReplacesIt)
{
    const QString copy = path + ".changed";
    ASSERT_TRUE(platform::writeFileSafely(path, "known"));
    policy.known(file, 1);
    policy.write(file, 2, writing("ours 2"));
    finish();
    policy.write(file, 3, writing("ours 3"));
    finish();
    EXPECT_EQ(onDisk(), "ours 3");
    EXPECT_FALSE(QFileInfo::exists(copy)) << "our own writes are no other program's";
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    quint64 state = 3;
    for (const char* theirs : {"theirs", "theirs again"}) {
        ASSERT_TRUE(platform::writeFileSafely(path, theirs));
        policy.write(file, ++state, writing("ours"));
        finish();
    }
    EXPECT_EQ(onDisk(), "ours");
    EXPECT_EQ(platform::readWholeFile(copy), QByteArray("theirs"));
    EXPECT_EQ(platform::readWholeFile(copy + ".2"), QByteArray("theirs again"));
    ASSERT_EQ(ts.dialogs.calls().size(), 2) << "each said once";
    EXPECT_TRUE(ts.dialogs.calls()[1].byItself);
    EXPECT_EQ(ts.dialogs.prompts()[1],
              "Another program changed " + path +
                  " while Tolvane was running.\r\nThat version of the file was kept as " + copy +
                  ".2, and Tolvane saved your things in its place.");

    // Nothing left to keep: an empty file.
    ts.dialogs.clear();
    ASSERT_TRUE(QFile::resize(path, 0));
    policy.write(file, ++state, writing("over an empty file"));
    finish();
    EXPECT_EQ(onDisk(), "over an empty file");
    EXPECT_FALSE(QFileInfo::exists(copy + ".3"));

    // Something that is no file stands where the copy would go: the file stays as it is.
    ASSERT_TRUE(platform::writeFileSafely(path, "kept in place"));
    ASSERT_TRUE(QDir().mkpath(copy + ".3"));
    policy.write(file, ++state, writing("refused"));
    finish();
    EXPECT_EQ(onDisk(), "kept in place");
    EXPECT_TRUE(policy.failed(file));
    ASSERT_EQ(ts.dialogs.prompts().size(), 1);
    EXPECT_TRUE(
        ts.dialogs.prompts()[0].contains("Another program changed the file, and no copy of its version "
                                         "could be kept (things.dat.changed.3: File exists)"))
        << ts.dialogs.prompts()[0].toStdString();
    policy.stop();

    // A file whose edits by others stand.
    ts.dialogs.clear();
    platform::SavePolicy::File standing{path, QStringLiteral("your things"), {}};
    standing.keepsOthersVersions = false;
    policy.setFile(file, standing);
    policy.write(file, ++state, writing("over theirs"));
    finish();
    EXPECT_EQ(onDisk(), "over theirs");
    EXPECT_FALSE(QFileInfo::exists(copy + ".4"));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// A file that another program only went over (a new time, mode or link, or the same bytes put
// back) is the program's own, whether the program last read it (as a load reads it) or wrote it: a
// write while the program runs keeps no copy and says nothing, and the exit leaves it alone when
// its state is on disk. Other bytes of the same size are still kept.
TEST_F(SavePolicyTest, AFileOnlyGoneOverByAnotherProgramIsNoOtherProgramsVersion)
{
    const QString copy = path + ".changed";
    quint64 state = 0;
    // The file as the program last read or wrote it, then gone over by `way`.
    const auto goneOver = [&](const testsupport::FileTouch& way, bool wroteLast) {
        policy.stop();
        ts.dialogs.clear();
        QFile::remove(copy);
        ASSERT_TRUE(platform::writeFileSafely(path, "the bytes the program read"));
        platform::loadSettled(path, 1 << 20,
                              [](const platform::DataFileBytes& read) { return read.bytes.has_value(); });
        policy.known(file, ++state, platform::takeLoadedBytes(path));
        if (wroteLast) {
            policy.write(file, ++state, writing("the bytes the program wrote"));
            finish();
        }
        testsupport::touchUntilItShows(path, way);
    };
    for (const testsupport::FileTouch& way : testsupport::fileTouches()) {
        for (const bool wroteLast : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (wroteLast ? ", last written" : ", last read"));
            goneOver(way, wroteLast);
            const QByteArray theirs = onDisk();
            policy.write(file, ++state, writing("a change"));
            finish();
            EXPECT_EQ(onDisk(), "a change");
            EXPECT_EQ(platform::readWholeFile(copy), way.sameBytes ? std::nullopt : std::optional(theirs));
            EXPECT_EQ(ts.dialogs.calls().size(), way.sameBytes ? 0 : 1);

            goneOver(way, wroteLast);
            platform::ExitWrites exit;
            policy.beginExit();
            policy.writeAtExit(file, state, writing("the exit's"), exit);
            exit.run();
            EXPECT_EQ(onDisk() == "the exit's", !way.sameBytes) << "written at the exit";
            EXPECT_EQ(QFileInfo::exists(copy), !way.sameBytes);
            EXPECT_EQ(ts.dialogs.calls().size(), way.sameBytes ? 0 : 1);
        }
    }
}

// A write asked for while the exit takes its states is only noted, and the exit writes it; one
// asked for once the exit's writes are added is written at once, as the exit writes, for a file a
// later start reads, and only noted for one that no start reads.
TEST_F(SavePolicyTest, AWriteAskedForDuringOrAfterTheExitGoesWithTheExit)
{
    platform::SavePolicy::File unread{env.root() + "/unread.dat", QStringLiteral("a copy"), {}};
    unread.readAtStart = false;
    const size_t other = policy.add(unread);
    int unreadTaken = 0;
    const auto takeUnread = [&unreadTaken] {
        ++unreadTaken;
        return platform::DataFileWrite();
    };

    policy.beginExit();
    policy.write(file, 1, writing("during"));
    EXPECT_EQ(replaces, 0) << "noted only";
    {
        platform::ExitWrites exit;
        policy.writeAtExit(file, 1, writing("during"), exit);
        policy.writeAtExit(other, 1, takeUnread, exit);
        exit.run();
    }
    EXPECT_EQ(onDisk(), "during");
    EXPECT_EQ(replaces, 1);

    policy.write(file, 2, writing("after"));
    EXPECT_EQ(onDisk(), "after") << "written at once";
    EXPECT_TRUE(policy.isOnDisk(file, 2));
    policy.write(other, 2, takeUnread);
    EXPECT_EQ(unreadTaken, 0) << "no start reads it";
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// The exit's write of a file whose write is under way waits for it; when that write puts the
// exit's state on disk the file is not written again, otherwise it is written after it. The exit's
// other writes do not wait for it.
TEST_F(SavePolicyTest, TheExitWaitsForTheWriteUnderWayOfItsFileOnly)
{
    const struct
    {
        const char* name;
        quint64 underWay;
        int replaces;
    } rows[] = {
        {"the write under way holds the exit's state", 2, 1},
        {"the write under way holds an older state", 1, 2},
    };
    const QString otherPath = env.root() + QStringLiteral("/other.dat");
    const size_t other =
        policy.add({otherPath, QStringLiteral("your others"), QStringLiteral("Error saving others")});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        replaces = 0;
        policy.known(file, 0);
        policy.known(other, 0);
        QFile::remove(otherPath);
        Gate underWay;
        policy.write(file, row.underWay, writing("under way", &underWay));
        ASSERT_TRUE(underWay.waitEntered());

        platform::ExitWrites exit;
        policy.beginExit();
        policy.writeAtExit(file, 2, writing("exit"), exit);
        Gate otherWritten;
        policy.writeAtExit(
            other, 1,
            [&] {
                return platform::DataFileWrite([&] {
                    return platform::DataFileReplace([&] {
                        platform::WriteResult r;
                        r.written = platform::writeFileSafely(otherPath, "other", &r.reason);
                        otherWritten.release();
                        otherWritten.pass();
                        return r;
                    });
                });
            },
            exit);
        // Lets the write under way go once the other file is written, or after a while when the
        // exit wrote one file after another.
        bool otherFirst = false;
        std::thread letGo([&] {
            std::unique_lock lock(otherWritten.mutex);
            otherFirst = otherWritten.changed.wait_for(lock, std::chrono::seconds(20),
                                                       [&] { return otherWritten.entered; });
            lock.unlock();
            underWay.release();
        });
        exit.run();
        letGo.join();
        EXPECT_TRUE(otherFirst) << "the other file was written while the write under way waited";
        EXPECT_EQ(onDisk(), row.underWay == 2 ? "under way" : "exit");
        EXPECT_EQ(replaces, row.replaces);
        EXPECT_TRUE(policy.isOnDisk(file, 2));
        EXPECT_TRUE(policy.isOnDisk(other, 1));
        policy.stop();
    }
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// The exit's writes run side by side: every one of them is under way at the same time.
TEST(ExitWrites, RunsEveryWriteAtOnceAndTakesTheResultsInOrder)
{
    constexpr int kWrites = 8;
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    int waiting = 0;
    int mostAtOnce = 0;
    bool timedOut = false;
    std::vector<int> done;
    {
        platform::ExitWrites exit;
        for (int i = 0; i < kWrites; ++i) {
            exit.add(
                [&] {
                    std::unique_lock lock(mutex);
                    ++arrived;
                    mostAtOnce = std::max(mostAtOnce, ++waiting);
                    changed.notify_all();
                    // Each waits until all have come, bounded (once) so that writes made one after
                    // another fail the test instead of hanging it.
                    if (!timedOut &&
                        !changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived == kWrites; }))
                        timedOut = true;
                    --waiting;
                    return platform::WriteResult{true, {}};
                },
                [&done, i](const platform::WriteResult& r) {
                    EXPECT_TRUE(r.written);
                    done.push_back(i);
                });
        }
        exit.run();
        exit.run();
    }
    EXPECT_FALSE(timedOut) << "a write waited for the others in vain";
    EXPECT_EQ(mostAtOnce, kWrites);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "each once, in the order added";
}

} // namespace
