#include "shell/SingleInstance.h"

#include "TempEnv.h"
#include "platform/ExitProgress.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(SingleInstance, SecondCopyAsksTheFirstToActivateAndStops)
{
    testsupport::TempEnv env;
    SingleInstance first(platform::dataDir());
    ASSERT_TRUE(first.acquire());
    first.listen();
    EXPECT_TRUE(QFile::exists(first.lockPath()));
    QSignalSpy activated(&first, &SingleInstance::activateRequested);

    SingleInstance second(platform::dataDir());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isPrimary());
    EXPECT_TRUE(second.runningCopy().reached);
    EXPECT_FALSE(second.runningCopy().ending);
    EXPECT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

// Once the running copy's exit has begun, a later copy hears that it is ending and which files it
// still writes, also while the running copy's thread runs no events (here the test's, as the exit
// waits for its writes); the running copy is not asked to come forward.
TEST(SingleInstance, ALaterCopyHearsThatTheRunningOneIsEndingAndWhatItStillWrites)
{
    const QStringList rows[] = {{},
                                {"/home/user/.local/share/tolvane/User-1/reminders.dat", "/tmp/a\nb.reg"}};
    for (const QStringList& files : rows) {
        SCOPED_TRACE(files.join(' ').toStdString());
        testsupport::TempEnv env;
        SingleInstance first(platform::dataDir());
        ASSERT_TRUE(first.acquire());
        first.listen();
        QSignalSpy activated(&first, &SingleInstance::activateRequested);
        platform::ExitProgress::begin();
        std::vector<std::unique_ptr<platform::ExitProgress::Writing>> writing;
        for (const QString& f : files)
            writing.push_back(std::make_unique<platform::ExitProgress::Writing>(f));

        SingleInstance second(platform::dataDir());
        EXPECT_FALSE(second.acquire());
        EXPECT_TRUE(second.runningCopy().reached);
        EXPECT_TRUE(second.runningCopy().ending);
        EXPECT_EQ(second.runningCopy().files, files);
        QCoreApplication::processEvents();
        EXPECT_EQ(activated.count(), 0);
        writing.clear();
        platform::ExitProgress::reset();
    }
}

TEST(SingleInstance, OnlyTheActivateMessageIsObeyed)
{
    testsupport::TempEnv env;
    SingleInstance first(platform::dataDir());
    ASSERT_TRUE(first.acquire());
    first.listen();
    QSignalSpy activated(&first, &SingleInstance::activateRequested);

    for (const QByteArray& message : {QByteArray("quit\n"), QByteArray("activate"), QByteArray(200, 'a')}) {
        QLocalSocket socket;
        socket.connectToServer(first.serverName());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(message);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    // Delivered last: when it arrives, the others have been read and refused.
    ASSERT_TRUE(SingleInstance::sendActivate(first.serverName()));
    ASSERT_TRUE(activated.wait(2000));
    EXPECT_EQ(activated.count(), 1);
}

TEST(SingleInstance, TheSocketIsPrivateAndLetGoOnRelease)
{
    testsupport::TempEnv env;
    SingleInstance first(platform::dataDir());
    ASSERT_TRUE(first.acquire());
    first.listen();
    QFile::Permissions p = QFileInfo(first.serverName()).permissions();
    EXPECT_FALSE(p & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup));

    first.release();
    EXPECT_FALSE(QFile::exists(first.lockPath()));
    SingleInstance next(platform::dataDir());
    EXPECT_TRUE(next.acquire());
}

TEST(SingleInstance, LeftoversOfACrashedRunDoNotBlockTheStart)
{
    testsupport::TempEnv env;
    const QString folder = platform::dataDir();
    SingleInstance probe(folder);
    // A lock naming a process that no longer runs, and the socket file it left.
    QFile lock(probe.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147483646\ntolvane\n\n");
    lock.close();
    {
        QLocalServer stale;
        ASSERT_TRUE(stale.listen(probe.serverName()));
        // Closing a listening server removes its socket file: put one back as a crash leaves it.
        stale.close();
        QFile(probe.serverName()).open(QIODevice::WriteOnly);
    }

    SingleInstance restarted(folder);
    EXPECT_TRUE(restarted.acquire());
    restarted.listen();
    QSignalSpy activated(&restarted, &SingleInstance::activateRequested);
    EXPECT_TRUE(SingleInstance::sendActivate(restarted.serverName()));
    EXPECT_TRUE(activated.wait(2000));
}

TEST(SingleInstance, LongDataFoldersStillGetASocket)
{
    testsupport::TempEnv env;
    const QString folder = env.root() + "/" + QString(120, 'x');
    ASSERT_TRUE(QDir().mkpath(folder));
    SingleInstance first(folder);
    ASSERT_TRUE(first.acquire());
    first.listen();
    EXPECT_FALSE(first.serverName().contains('/'));
    SingleInstance second(folder);
    QSignalSpy activated(&first, &SingleInstance::activateRequested);
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(activated.wait(2000));
}

} // namespace
