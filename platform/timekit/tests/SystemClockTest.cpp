#include "timekit/SystemClock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace Vorlix::Time;

TEST(SystemClockTest, NowIsTheWallClockInMicroseconds)
{
    const std::time_t before = std::time(nullptr);
    const auto now = CreateSystemClock()->Now();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(SystemClock::ToTimeT(now), before);
    EXPECT_LE(SystemClock::ToTimeT(now), after);
    EXPECT_LE(SystemClock::Now() - now, std::chrono::seconds(5));
}

TEST(SystemClockTest, TimeTConversionsRoundDown)
{
    struct Case
    {
        std::int64_t us;
        std::time_t seconds;
    };
    const Case cases[] = {
        {0, 0},
        {999'999, 0},
        {1'000'000, 1},
        {-1, -1}, // before the epoch rounds towards the past, not towards zero
        {-1'000'000, -1},
        {1'935'000'000'123'456, 1'935'000'000},
    };
    for (const Case& c : cases) {
        const SystemClock::time_point t {SystemClock::duration(c.us)};
        EXPECT_EQ(SystemClock::ToTimeT(t), c.seconds) << c.us;
        EXPECT_EQ(SystemClock::ToTimeT(c.us), c.seconds) << c.us;
        EXPECT_EQ(SystemClock::FromTimeT(c.seconds).time_since_epoch().count(), c.seconds * 1'000'000) << c.us;
    }
    ManualSystemClock clock(1'935'000'000'123'456);
    EXPECT_EQ(clock.ToTimeT(clock.Now()), 1'935'000'000);
    EXPECT_EQ(clock.FromTimeT(1'935'000'000), SystemClock::FromTimeT(1'935'000'000));
}

TEST(SystemClockTest, ManualClockMovesOnlyWhenTold)
{
    ManualSystemClock clock(500);
    EXPECT_EQ(clock.Now().time_since_epoch().count(), 500);
    clock.Advance(1500);
    EXPECT_EQ(clock.Now().time_since_epoch().count(), 2000);
    clock.Set(-7);
    EXPECT_EQ(clock.Now().time_since_epoch().count(), -7);
}
