#include "shell/UnaskedExit.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// An object of static storage that says whether it has been destroyed yet.
struct Watched
{
    bool destroyed = false;
    ~Watched() { destroyed = true; }
};

// Made at its first use: after a guard made before it, so an exit destroys it first of all.
Watched& madeLater()
{
    static Watched watched;
    return watched;
}

class UnaskedExitTest : public ::testing::Test
{
protected:
    UnaskedExitTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// exit() on the guard's thread while it lives runs its end before any teardown: an object of
// static storage made after the guard is still whole.
TEST_F(UnaskedExitTest, AnExitRunsTheEndBeforeAnyTeardown)
{
    EXPECT_EXIT(
        {
            UnaskedExit guard([] {
                std::fprintf(stderr, "end ran, %s\n", madeLater().destroyed ? "torn down" : "whole");
                std::_Exit(3);
            });
            madeLater();
            std::exit(1);
        },
        ::testing::ExitedWithCode(3), "end ran, whole");
}

// The program's own way out comes after the guard has gone: its end does not run.
TEST_F(UnaskedExitTest, AnExitAfterTheGuardHasGoneRunsNothing)
{
    EXPECT_EXIT(
        {
            {
                UnaskedExit guard([] {
                    std::fprintf(stderr, "end ran\n");
                    std::_Exit(3);
                });
            }
            std::fprintf(stderr, "guard gone\n");
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "^guard gone\n$");
}

} // namespace
