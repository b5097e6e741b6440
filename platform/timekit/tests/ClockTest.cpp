#include "timekit/Clock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Vorlix::Time;

TEST(ChronometerTest, StartsNearZeroAndNeverGoesBack)
{
    auto chronometer = ClockFactory::CreateChronometer();
    auto const first = chronometer->GetCurrentTimeStamp();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000000);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto const second = chronometer->GetCurrentTimeStamp();
    EXPECT_GE(second - first, 2000);
    // Now() and the stamp share one time line.
    auto const now = chronometer->Now().time_since_epoch().count();
    EXPECT_GE(now, second);
}

TEST(ChronometerTest, ManualChronometerMovesOnlyWhenTold)
{
    ManualChronometer chronometer(500);
    EXPECT_EQ(chronometer.GetCurrentTimeStamp(), 500);
    chronometer.Advance(1500);
    EXPECT_EQ(chronometer.GetCurrentTimeStamp(), 2000);
    EXPECT_EQ(chronometer.Now().time_since_epoch().count(), 2000);
    chronometer.Set(-7);
    EXPECT_EQ(chronometer.GetCurrentTimeStamp(), -7);
}
