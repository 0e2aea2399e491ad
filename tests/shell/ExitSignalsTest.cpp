#include "shell/ExitSignals.h"

#include <QSignalSpy>

#include <csignal>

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

} // namespace
