#include "shell/UnaskedExit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Set by the destructor of an object of static storage: a flag outside the object, which no
// optimiser may drop as a store to an object whose life ends.
std::atomic<bool> s_tornDown{false};

struct Watched
{
    ~Watched() { s_tornDown = true; }
};

// Made at its first use: after a guard made before it, so an exit destroys it first of all.
void makeLater()
{
    static Watched watched;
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
                std::fprintf(stderr, "end ran, %s\n", s_tornDown ? "torn down" : "whole");
                std::_Exit(3);
            });
            makeLater();
            std::exit(1);
        },
        ::testing::ExitedWithCode(3), "end ran, whole");
}

// The program's own way out comes after the guard has gone: its end does not run (whatever else
// the run time or Qt says on standard error).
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
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::HasSubstr("guard gone\n"),
                         ::testing::Not(::testing::HasSubstr("end ran"))));
}

} // namespace
