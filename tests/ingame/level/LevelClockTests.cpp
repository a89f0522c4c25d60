#include "ingame/timing/LevelClock.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

TEST(LevelClockTest, CountsOnlyCountedTimeAndLetsAFarTooSlowTrialAddNoMoreThanAUsualOne) {
    LevelClock clock;
    clock.Tick(true, 1.5f);
    clock.Tick(false, 10);
    clock.SetHeld(true);
    clock.Tick(true, 10);
    clock.SetHeld(false);
    EXPECT_FLOAT_EQ(clock.Seconds(), 1.5f);

    // Three times the usual two seconds is still a trial like any other.
    clock.EndTrial(true, 6, 2);
    EXPECT_FLOAT_EQ(clock.Seconds(), 1.5f);
    // A strict level counts even a child who wandered off.
    clock.Tick(true, 20);
    clock.EndTrial(false, 20, 2);
    EXPECT_FLOAT_EQ(clock.Seconds(), 21.5f);
    // Otherwise the trial adds the usual time to the clock as it stood after the trial before.
    clock.Tick(true, 30);
    clock.EndTrial(true, 30, 2);
    EXPECT_FLOAT_EQ(clock.Seconds(), 23.5f);

    EXPECT_TRUE(clock.IsPast(23));
    EXPECT_FALSE(clock.IsPast(23.5f));
    EXPECT_FALSE(clock.IsPast(0));
}

}
}
