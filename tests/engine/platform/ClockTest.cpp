/*
 * Checks that manual time stays put until advance moves it, at ten million ticks per second (10.0
 * s is 100000000 ticks), and that system time never runs backwards.
 */
#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ClockTest, ManualTimeMovesOnlyWhenDriven)
{
    Clock::useManualTime(10.0);
    EXPECT_DOUBLE_EQ(Clock::seconds(), 10.0);
    EXPECT_EQ(Clock::ticks(), 100000000);
    Clock::advance(0.25);
    EXPECT_DOUBLE_EQ(Clock::seconds(), 10.25);
    EXPECT_EQ(Clock::ticks(), 102500000);
    Clock::useSystemTime();
    EXPECT_FALSE(Clock::isManual());
}

TEST(ClockTest, SystemTimeIsMonotonic)
{
    Clock::useSystemTime();
    const long long first = Clock::ticks();
    const long long second = Clock::ticks();
    EXPECT_LE(first, second);
}
