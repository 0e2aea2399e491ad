#include "shell/ExitSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QSignalSpy>

#include <csignal>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class ExitSignalsTest : public ::testing::TestWithParam<int>
{};

TEST_P(ExitSignalsTest, ASignalReachesTheEventLoop)
{
    ExitSignals exitSignals;
    ASSERT_TRUE(exitSignals.isActive());
    QSignalSpy received(&exitSignals, &ExitSignals::received);
    ASSERT_EQ(::raise(GetParam()), 0); // would end the test process without the handler
    ASSERT_TRUE(received.wait(2000));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toInt(), GetParam());
}

std::string signalName(const ::testing::TestParamInfo<int>& row)
{
    switch (row.param) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "SIGINT";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ExitSignalsTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT), signalName);

TEST(ExitSignals, TheEarlierHandlersComeBackAfterwards)
{
    struct sigaction before = {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        ExitSignals exitSignals;
        struct sigaction during = {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after = {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// The descriptors the process has open now.
QSet<int> openDescriptors()
{
    QSet<int> fds;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
        fds.insert(name.toInt());
    return fds;
}

bool readable(int fd)
{
    pollfd p = {fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

// A handler that is still running on another thread as an instance goes (it began before the
// earlier handlers came back) writes into the instance's own pipe, never into a file opened
// since under a reused descriptor; and the next instance does not take its byte for a signal.
TEST(ExitSignals, AHandlerRunningAsAnInstanceGoesWritesNowhereElse)
{
    void (*lateHandler)(int) = nullptr;
    QSet<int> ofTheInstance;
    {
        const QSet<int> before = openDescriptors();
        ExitSignals exitSignals;
        ASSERT_TRUE(exitSignals.isActive());
        struct sigaction during = {};
        ::sigaction(SIGTERM, nullptr, &during);
        lateHandler = during.sa_handler;
        ofTheInstance = openDescriptors() - before;
    }
    int opened[2];
    ASSERT_EQ(::pipe(opened), 0);
    lateHandler(SIGTERM);
    EXPECT_FALSE(readable(opened[0])) << "the byte went into a file opened after the instance";
    for (int fd : ofTheInstance) {
        struct stat st = {};
        EXPECT_TRUE(::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode)) << "descriptor " << fd << " let go";
    }
    ::close(opened[0]);
    ::close(opened[1]);

    ExitSignals next;
    ASSERT_TRUE(next.isActive());
    QSignalSpy received(&next, &ExitSignals::received);
    QCoreApplication::processEvents();
    EXPECT_EQ(received.count(), 0) << "a byte of the earlier instance's time";
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_TRUE(received.wait(2000));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGHUP);
}

} // namespace
