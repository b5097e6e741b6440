#include <gtest/gtest.h>

#include "Capture/CaptureClock.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using std::chrono::microseconds;

namespace {

constexpr long long Second = 1000000;

// A chronometer whose clock time and stamps can drift apart.
class DriftingChronometer final : public Time::IChronometer
{
public:
    time_point Now() const override { return time_point(duration(now.load())); }
    std::int64_t GetCurrentTimeStamp() const override { return stamp.load(); }

    std::atomic<long long> now {0};
    std::atomic<long long> stamp {0};
};

PauseInterval pause(long long begin, long long end)
{
    return {microseconds(begin), microseconds(end)};
}

} // namespace

TEST(CaptureClock, DurationLeavesThePausesOut)
{
    auto time = std::make_shared<Time::ManualChronometer>(5 * Second);
    CaptureClock clock(time);
    clock.Start();
    time->Advance(Second / 2);
    // The pause before the start is not subtracted.
    EXPECT_EQ(clock.GetDuration(), Second / 2);
    time->Advance(Second + Second / 2);
    clock.Pause();
    time->Advance(3 * Second);
    EXPECT_EQ(clock.GetDuration(), 2 * Second);
    clock.Resume();
    time->Advance(Second);
    EXPECT_EQ(clock.GetDuration(), 3 * Second);
    EXPECT_EQ(clock.GetStartTime().time_since_epoch().count(), 5 * Second);
}

TEST(CaptureClock, DurationNeverGoesBelowZero)
{
    auto time = std::make_shared<DriftingChronometer>();
    CaptureClock clock(time);
    time->now = Second;
    time->stamp = Second;
    clock.Start();
    time->stamp = 2 * Second;
    clock.Pause();
    time->stamp = 20 * Second;
    clock.Resume();
    time->now = 2 * Second;
    EXPECT_EQ(clock.GetDuration(), 0);
}

TEST(CaptureClock, IntersectionsAreWholePausesThatTouchTheRange)
{
    auto time = std::make_shared<Time::ManualChronometer>(1000);
    CaptureClock clock(time);
    clock.Start();
    time->Set(5000);
    clock.Pause();
    time->Set(8000);
    clock.Resume();
    time->Set(12000);
    clock.Pause();

    const PauseIntervals all = clock.GetAllPauses();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2], pause(12000, 0));

    const struct
    {
        long long from;
        long long to;
        PauseIntervals expected;
    } cases[] = {
        {0, 500, {pause(0, 1000)}},
        {900, 6000, {pause(0, 1000), pause(5000, 8000)}},
        // Ending exactly at `from` does not touch.
        {8000, 9000, {}},
        {7999, 9000, {pause(5000, 8000)}},
        // An open pause ends at `to`.
        {11000, 15000, {pause(12000, 15000)}},
        {12000, 12500, {pause(12000, 12500)}},
        // Beginning at `to` does not touch.
        {9000, 12000, {}},
        {0, 20000, {pause(0, 1000), pause(5000, 8000), pause(12000, 20000)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clock.GetIntersectionPauses(microseconds(c.from), microseconds(c.to)), c.expected)
            << c.from << ".." << c.to;
}

TEST(CaptureClock, StartForgetsEarlierPausesAndStopForgetsAll)
{
    auto time = std::make_shared<Time::ManualChronometer>(0);
    CaptureClock clock(time);
    // Started on the chronometer's first microsecond: the start pause must not read as open.
    clock.Start();
    time->Set(Second);
    EXPECT_EQ(clock.GetIntersectionPauses(microseconds(10), microseconds(20)), PauseIntervals());
    clock.Pause();
    time->Set(2 * Second);
    clock.Start();
    EXPECT_EQ(clock.GetAllPauses(), PauseIntervals({pause(0, 2 * Second)}));
    clock.Stop();
    EXPECT_TRUE(clock.GetAllPauses().empty());
    EXPECT_EQ(clock.GetStartTime().time_since_epoch().count(), 2 * Second);
}
