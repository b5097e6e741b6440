#include "SchedulerTestSupport.h"

#include <libTWScheduler/DurationLimiter.h>
#include <libTWScheduler/SchedulerSettings.h>

#include <timekit/SystemClock.h>

#include <QTest>

#include <gtest/gtest.h>

using namespace Vorlix::Tarnwell;
using namespace std::chrono_literals;
using Vorlix::Tarnwell::Test::EventLog;
using Vorlix::Tarnwell::Test::WatchedClock;

namespace {

constexpr std::int64_t kT0 = 1'935'000'000'000'000;
constexpr std::int64_t kSecond = 1'000'000;

using Events = std::vector<std::string>;

class DurationLimiterTest : public ::testing::Test
{
public:
    DurationLimiterTest()
    {
        settings->SetDurationLimitEnabled(true);
        settings->SetDurationLimit(60s);
        limiter.RegisterEventHandler(&log);
    }
    ~DurationLimiterTest() override { limiter.UnregisterEventHandler(&log); }

    void AdvanceTo(std::int64_t us) { clock->MoveTo(us); }

    std::shared_ptr<SchedulerSettings> settings = std::make_shared<SchedulerSettings>();
    std::shared_ptr<WatchedClock> clock = std::make_shared<WatchedClock>(kT0);
    DurationLimiter limiter {settings, clock, std::chrono::milliseconds(5)};
    EventLog log;
};

TEST_F(DurationLimiterTest, StopsOnceWhenTheLimitIsReached)
{
    limiter.Start();
    AdvanceTo(kT0 + 60 * kSecond - 1);
    EXPECT_EQ(log.events, Events {});
    EXPECT_TRUE(limiter.IsRunning());
    AdvanceTo(kT0 + 60 * kSecond);
    EXPECT_EQ(log.events, Events {"limit"});
    EXPECT_FALSE(limiter.IsRunning());
    AdvanceTo(kT0 + 200 * kSecond);
    EXPECT_EQ(log.events, Events {"limit"});
    EXPECT_FALSE(log.offGuiThread);

    // The next recording is measured from its own start.
    limiter.Start();
    AdvanceTo(kT0 + 259 * kSecond);
    EXPECT_EQ(log.events, Events {"limit"});
    AdvanceTo(kT0 + 260 * kSecond);
    EXPECT_EQ(log.events, (Events {"limit", "limit"}));
}

TEST_F(DurationLimiterTest, SettingsAndStopDecideWhetherItFires)
{
    struct Case
    {
        const char* name;
        std::function<void(DurationLimiterTest&)> during; // at 30 s into the recording
        std::int64_t checkAt; // seconds into the recording
        Events expected;
    };
    const Case cases[] = {
        {"stopped by the user first", [](DurationLimiterTest& t) { t.limiter.Stop(); }, 120, {}},
        {"limit switched off", [](DurationLimiterTest& t) { t.settings->SetDurationLimitEnabled(false); }, 120, {}},
        {"limit shortened below what has passed", [](DurationLimiterTest& t) { t.settings->SetDurationLimit(20s); }, 30,
            {"limit"}},
        {"limit lengthened", [](DurationLimiterTest& t) { t.settings->SetDurationLimit(90s); }, 89, {}},
        {"limit of nothing", [](DurationLimiterTest& t) { t.settings->SetDurationLimit(0s); }, 120, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->SetDurationLimitEnabled(true);
        settings->SetDurationLimit(60s);
        log.events.clear();
        clock->Set(kT0);
        limiter.Start();
        AdvanceTo(kT0 + 30 * kSecond);
        c.during(*this);
        AdvanceTo(kT0 + c.checkAt * kSecond);
        EXPECT_EQ(log.events, c.expected);
        limiter.Stop();
    }
}

TEST_F(DurationLimiterTest, SwitchingTheLimitOnLateStopsARecordingAlreadyTooLong)
{
    settings->SetDurationLimitEnabled(false);
    limiter.Start();
    AdvanceTo(kT0 + 90 * kSecond);
    EXPECT_EQ(log.events, Events {});
    settings->SetDurationLimitEnabled(true);
    EXPECT_EQ(log.events, Events {}) << "never from inside the setter";
    AdvanceTo(kT0 + 90 * kSecond);
    EXPECT_EQ(log.events, Events {"limit"});
}

} // namespace
