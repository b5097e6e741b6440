#include "SchedulerTestSupport.h"

#include <libTWScheduler/Scheduler.h>

#include <timekit/SystemClock.h>

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Vorlix::Tarnwell;
using Vorlix::Tarnwell::Test::EventLog;
using Vorlix::Tarnwell::Test::WatchedClock;

namespace {

constexpr std::int64_t kT0 = 1'935'000'000'000'000; // an arbitrary moment, in microseconds since the epoch
constexpr std::int64_t kSecond = 1'000'000;

using Events = std::vector<std::string>;

class SchedulerTest : public ::testing::Test
{
protected:
    SchedulerTest() { scheduler.RegisterEventHandler(&log); }
    ~SchedulerTest() override { scheduler.UnregisterEventHandler(&log); }

    void AdvanceTo(std::int64_t us) { clock->MoveTo(us); }

    std::shared_ptr<WatchedClock> clock = std::make_shared<WatchedClock>(kT0);
    Scheduler scheduler {clock, std::chrono::milliseconds(5)};
    EventLog log;
};

TEST_F(SchedulerTest, StartsAndStopsOnTimeThenDropsTheRecording)
{
    scheduler.SetScheduleTime({{kT0 + 10 * kSecond, 0, 5 * kSecond}});
    scheduler.SetSchedulerEnabled(true);

    AdvanceTo(kT0 + 10 * kSecond - 1);
    EXPECT_EQ(log.events, Events {});
    AdvanceTo(kT0 + 10 * kSecond);
    EXPECT_EQ(log.events, Events {"start"});
    EXPECT_EQ(scheduler.GetScheduleTime().size(), 1u) << "a recording under way is still planned";
    AdvanceTo(kT0 + 15 * kSecond - 1);
    EXPECT_EQ(log.events, Events {"start"});
    AdvanceTo(kT0 + 15 * kSecond);
    EXPECT_EQ(log.events, (Events {"start", "stop"}));
    EXPECT_TRUE(scheduler.GetScheduleTime().empty());
    AdvanceTo(kT0 + 100 * kSecond);
    EXPECT_EQ(log.events, (Events {"start", "stop"}));
    EXPECT_FALSE(log.offGuiThread);
}

TEST_F(SchedulerTest, KeepsEarliestFirstAndDropsWhatCannotBeRecorded)
{
    const RecordTime later {kT0 + 20 * kSecond, 0, kSecond};
    const RecordTime sooner {kT0 + 10 * kSecond, 0, kSecond};
    const RecordTime ended {kT0 - 10 * kSecond, 0, 5 * kSecond};
    const RecordTime noLength {kT0 + 5 * kSecond, 0, 0};
    const RecordTime negativeLength {kT0 + 6 * kSecond, 0, -kSecond};
    const RecordTime farAway {
        std::numeric_limits<std::int64_t>::max() - 1, 0, std::numeric_limits<std::int64_t>::max()};
    scheduler.SetScheduleTime({farAway, later, ended, noLength, sooner, negativeLength});
    EXPECT_EQ(scheduler.GetScheduleTime(),
        (std::vector<RecordTime> {ended, noLength, negativeLength, sooner, later, farAway}))
        << "while off the list is only ordered";

    scheduler.SetSchedulerEnabled(true);
    AdvanceTo(kT0);
    EXPECT_EQ(scheduler.GetScheduleTime(), (std::vector<RecordTime> {sooner, later, farAway}));
    for (std::int64_t second : {10, 11, 20, 21})
        AdvanceTo(kT0 + second * kSecond);
    EXPECT_EQ(log.events, (Events {"start", "stop", "start", "stop"}));
    EXPECT_EQ(scheduler.GetScheduleTime(), (std::vector<RecordTime> {farAway}));
}

TEST_F(SchedulerTest, FollowsThePlanOnlyWhileOn)
{
    struct Case
    {
        const char* name;
        std::int64_t enableAt; // clock when switched on
        Events atEnable;
        Events atEnd;
    };
    const Case cases[] = {
        {"before the start", kT0, {}, {"start", "stop"}},
        {"while it should be recording", kT0 + 12 * kSecond, {"start"}, {"start", "stop"}},
        {"after its end", kT0 + 16 * kSecond, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock->Set(kT0);
        log.events.clear();
        scheduler.SetSchedulerEnabled(false);
        scheduler.SetScheduleTime({{kT0 + 10 * kSecond, 0, 5 * kSecond}});
        AdvanceTo(c.enableAt);
        EXPECT_EQ(log.events, Events {}) << "nothing is announced while off";
        scheduler.SetSchedulerEnabled(true);
        EXPECT_EQ(log.events, Events {}) << "never from inside the setter";
        AdvanceTo(c.enableAt);
        EXPECT_EQ(log.events, c.atEnable);
        if (c.enableAt < kT0 + 10 * kSecond)
            AdvanceTo(kT0 + 10 * kSecond);
        AdvanceTo(kT0 + 15 * kSecond);
        EXPECT_EQ(log.events, c.atEnd);
    }
}

TEST_F(SchedulerTest, TheSamePlanAgainKeepsTheRecordingUnderWay)
{
    const RecordTime planned {kT0 + 10 * kSecond, 0, 5 * kSecond};
    scheduler.SetScheduleTime({planned});
    scheduler.SetSchedulerEnabled(true);
    AdvanceTo(kT0 + 11 * kSecond);
    ASSERT_EQ(log.events, Events {"start"});

    // The settings hand the list and the switch again after any change.
    scheduler.SetScheduleTime({planned, {kT0 + 60 * kSecond, 0, kSecond}});
    scheduler.SetSchedulerEnabled(true);
    AdvanceTo(kT0 + 11 * kSecond);
    EXPECT_EQ(log.events, Events {"start"}) << "no second start";
    AdvanceTo(kT0 + 15 * kSecond);
    EXPECT_EQ(log.events, (Events {"start", "stop"}));

    // A different plan forgets the recording under way: its end is not announced.
    AdvanceTo(kT0 + 60 * kSecond);
    ASSERT_EQ(log.events, (Events {"start", "stop", "start"}));
    scheduler.SetScheduleTime({{kT0 + 59 * kSecond, 0, 10 * kSecond}});
    AdvanceTo(kT0 + 60 * kSecond);
    EXPECT_EQ(log.events, (Events {"start", "stop", "start", "start"}));
}

TEST_F(SchedulerTest, AnObserverMayChangeThePlanFromInsideANotification)
{
    scheduler.SetScheduleTime({{kT0 + 10 * kSecond, 0, 5 * kSecond}, {kT0 + 12 * kSecond, 0, 5 * kSecond}});
    scheduler.SetSchedulerEnabled(true);
    log.onEvent = [this](const std::string& event) {
        if (event == "start")
            scheduler.SetScheduleTime({});
    };
    AdvanceTo(kT0 + 10 * kSecond);
    AdvanceTo(kT0 + 30 * kSecond);
    EXPECT_EQ(log.events, Events {"start"});
    EXPECT_TRUE(scheduler.GetScheduleTime().empty());
}

TEST(SchedulerWallClockTest, WaitsForTheStartAndTheEndOnTheRealClock)
{
    Scheduler scheduler(Vorlix::Time::CreateSystemClock());
    EventLog log;
    scheduler.RegisterEventHandler(&log);
    QElapsedTimer elapsed;
    std::vector<std::pair<std::string, qint64>> arrivals;
    log.onEvent = [&](const std::string& event) { arrivals.emplace_back(event, elapsed.elapsed()); };

    const std::int64_t now = Vorlix::Time::SystemClock::Now().time_since_epoch().count();
    elapsed.start();
    scheduler.SetScheduleTime({{now + 300'000, 0, 300'000}});
    scheduler.SetSchedulerEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arrivals.size() == 2; }, 5000));
    scheduler.UnregisterEventHandler(&log);

    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].first, "start");
    EXPECT_EQ(arrivals[1].first, "stop");
    EXPECT_GE(arrivals[0].second, 299);
    EXPECT_LT(arrivals[0].second, 1500);
    EXPECT_GE(arrivals[1].second, 599);
    EXPECT_LT(arrivals[1].second, 2000);
    EXPECT_FALSE(log.offGuiThread);
}

} // namespace
