#include "Module/Capturing/SchedulerController.h"

#include "Module/Capturing/UI/VideoPanel/tests/PanelFixture.h"

#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUiWidgets/CountdownIndicatorWidget.h>
#include <libTWUserSettings/IUiSettings.h>
#include <timekit/SystemClock.h>

#include <testsupport/Wait.h>

#include <gtest/gtest.h>

#include <QObject>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Vorlix::Tarnwell::RecordTime;
using Vorlix::TW::Module::Capturing::SchedulerController;
using Vorlix::TW::Module::Capturing::UI::VideoPanel;

constexpr std::int64_t Second = 1'000'000;
// Any wall-clock moment would do.
constexpr std::int64_t Base = 1'930'403'100LL * Second;

RecordTime At(std::int64_t startUs)
{
    RecordTime time;
    time.start = startUs;
    time.length = 60 * Second;
    return time;
}

class SchedulerControllerTest : public ::testing::Test
{
protected:
    SchedulerControllerTest() { parts.settings->SetCountdownDuration(std::chrono::seconds(3)); }

    std::unique_ptr<SchedulerController> Make()
    {
        return std::make_unique<SchedulerController>(
            receiver, scheduler, parts.settings,
            [this]() -> VideoPanel* {
                if (!withPanel)
                    return nullptr;
                ++handed;
                return panel.get();
            },
            clock);
    }

    // What the panel shows: whole seconds, 0 with no pending schedule.
    unsigned long long Shown() const
    {
        return panel->findChild<Vorlix::Tarnwell::CountdownIndicatorWidget*>("timerWidget")->GetSeconds();
    }

    VideoPanelTest::PanelParts parts;
    std::unique_ptr<VideoPanel> panel = parts.Make();
    std::shared_ptr<Vorlix::Tarnwell::SchedulerSettings> scheduler
        = std::make_shared<Vorlix::Tarnwell::SchedulerSettings>();
    std::shared_ptr<Vorlix::Time::ManualSystemClock> clock = std::make_shared<Vorlix::Time::ManualSystemClock>(Base);
    QObject receiver;
    bool withPanel = true;
    int handed = 0;
};

TEST_F(SchedulerControllerTest, RefusesMissingServices)
{
    auto const ui = parts.settings;
    std::shared_ptr<Vorlix::Tarnwell::SchedulerSettings> const noScheduler;
    std::shared_ptr<Vorlix::Tarnwell::IUiSettings> const noUi;
    std::shared_ptr<Vorlix::Time::ManualSystemClock> const noClock;
    auto const none = [] { return static_cast<VideoPanel*>(nullptr); };
    std::function<void()> const makes[] = {
        [&] { SchedulerController(receiver, noScheduler, ui, none, clock); },
        [&] { SchedulerController(receiver, scheduler, noUi, none, clock); },
        [&] { SchedulerController(receiver, scheduler, ui, none, noClock); },
    };
    for (auto const& make : makes) {
        std::string message;
        try {
            make();
        } catch (std::logic_error const& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind("NotNull can not initialized by null\n", 0), 0u) << message;
    }
    // Nothing was left registered by the failed constructions.
    scheduler->SetSchedule({At(Base + 30 * Second)});
}

// Ten seconds ahead with a three-second countdown: 10, 9, ... while at least 3 s remain, then 0 and silence.
TEST_F(SchedulerControllerTest, CountsDownToTheCountdownThenShowsZeroOnce)
{
    auto indicator = Make();
    scheduler->SetSchedule({At(Base + 10 * Second)});
    ASSERT_TRUE(indicator->IsTicking());
    EXPECT_EQ(indicator->TickIntervalMs(), 1000);
    EXPECT_EQ(indicator->NextStartUs(), Base + 10 * Second);

    std::vector<unsigned long long> shown;
    for (int tick = 0; tick < 12 && indicator->IsTicking(); ++tick) {
        indicator->UpdateScheduleIndicator();
        shown.push_back(Shown());
        clock->Advance(Second);
    }
    EXPECT_EQ(shown, (std::vector<unsigned long long> {10, 9, 8, 7, 6, 5, 4, 3, 0}));
    EXPECT_FALSE(indicator->IsTicking());
}

// The real timer drives the ticks, and stops once the countdown takes over.
TEST_F(SchedulerControllerTest, TheTimerTicksEverySecondUntilHandedOver)
{
    auto indicator = Make();
    scheduler->SetSchedule({At(Base + 5 * Second)});
    ASSERT_EQ(handed, 0);
    KW_TRY_COMPARE(handed, 1);
    EXPECT_EQ(Shown(), 5ULL);
    EXPECT_TRUE(indicator->IsTicking());

    clock->Advance(2'500'000);
    KW_TRY_COMPARE(handed, 2);
    EXPECT_EQ(Shown(), 0ULL);
    EXPECT_FALSE(indicator->IsTicking());
    QTest::qWait(1300);
    EXPECT_EQ(handed, 2);
}

TEST_F(SchedulerControllerTest, WithoutTheCountdownTicksGoOnPastTheStart)
{
    parts.settings->SetShowCountdownWindow(false);
    auto indicator = Make();
    scheduler->SetSchedule({At(Base + Second)});
    clock->Advance(5 * Second);
    indicator->UpdateScheduleIndicator();
    EXPECT_TRUE(indicator->IsTicking());
    EXPECT_EQ(Shown(), 0ULL);
    EXPECT_EQ(handed, 1);

    // A new schedule takes over at once.
    scheduler->SetSchedule({At(Base + 65 * Second)});
    indicator->UpdateScheduleIndicator();
    EXPECT_EQ(Shown(), 60ULL);
}

// With nothing scheduled the remaining time is negative: 0 with the countdown on, the negative value without.
TEST_F(SchedulerControllerTest, AnEmptiedScheduleResetsTheIndicator)
{
    for (bool countdown : {true, false}) {
        SCOPED_TRACE(countdown);
        parts.settings->SetShowCountdownWindow(countdown);
        scheduler->SetSchedule({});
        auto indicator = Make();
        scheduler->SetSchedule({At(Base + 30 * Second)});
        indicator->UpdateScheduleIndicator();
        ASSERT_EQ(Shown(), 30ULL);
        handed = 0;

        scheduler->SetSchedule({});
        EXPECT_EQ(indicator->NextStartUs(), 0);
        EXPECT_FALSE(indicator->IsTicking());
        EXPECT_EQ(handed, 1);
        EXPECT_EQ(Shown(), 0ULL);
    }
}

TEST_F(SchedulerControllerTest, TheSchedulerSwitchAloneChangesNothing)
{
    scheduler->SetSchedulerEnabled(true);
    scheduler->SetSchedule({At(Base + 30 * Second)});
    auto indicator = Make();
    ASSERT_TRUE(indicator->IsTicking());
    scheduler->SetSchedulerEnabled(false);
    EXPECT_TRUE(indicator->IsTicking());
    EXPECT_EQ(indicator->NextStartUs(), Base + 30 * Second);
    EXPECT_EQ(handed, 0);
}

// At construction a stored schedule is picked up only while the scheduler is on; later changes count either way.
TEST_F(SchedulerControllerTest, AStoredScheduleCountsOnlyWithTheSchedulerOn)
{
    scheduler->SetSchedule({At(Base + 30 * Second)});
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        scheduler->SetSchedulerEnabled(enabled);
        auto indicator = Make();
        EXPECT_EQ(indicator->IsTicking(), enabled);
        EXPECT_EQ(indicator->NextStartUs(), enabled ? Base + 30 * Second : 0);
        EXPECT_EQ(handed, 0);
    }
    scheduler->SetSchedulerEnabled(false);
    auto indicator = Make();
    scheduler->SetSchedule({At(Base + 40 * Second)});
    EXPECT_TRUE(indicator->IsTicking());
    EXPECT_EQ(indicator->NextStartUs(), Base + 40 * Second);
}

TEST_F(SchedulerControllerTest, TheNextStartIsTheEarliestStoredEntry)
{
    struct Case
    {
        char const* name;
        std::vector<RecordTime> stored;
        std::vector<RecordTime> notified;
        std::int64_t next;
    };
    Case const cases[] = {
        {"earliest first", {At(Base + 20 * Second), At(Base + 90 * Second)}, {}, Base + 20 * Second},
        {"later entry given first", {At(Base + 90 * Second), At(Base + 20 * Second)}, {}, Base + 20 * Second},
        // A stale notification does not override what the settings hold now.
        {"stale notification", {At(Base + 50 * Second)}, {At(Base + 7 * Second)}, Base + 50 * Second},
    };
    auto indicator = Make();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler->SetSchedule(c.stored);
        if (!c.notified.empty())
            indicator->OnScheduleTimeChanged(c.notified);
        EXPECT_EQ(indicator->NextStartUs(), c.next);
        EXPECT_TRUE(indicator->IsTicking());
    }
    // Notified of entries while the settings hold none: as for no schedule.
    scheduler->SetSchedule({});
    indicator->OnScheduleTimeChanged({At(Base + 7 * Second)});
    EXPECT_EQ(indicator->NextStartUs(), 0);
    EXPECT_FALSE(indicator->IsTicking());
}

// A recording that should have started already: handed over at once with the countdown on.
TEST_F(SchedulerControllerTest, APastEntryShowsZeroAndStops)
{
    auto indicator = Make();
    scheduler->SetSchedule({At(Base - 10 * Second)});
    ASSERT_TRUE(indicator->IsTicking());
    indicator->UpdateScheduleIndicator();
    EXPECT_EQ(Shown(), 0ULL);
    EXPECT_FALSE(indicator->IsTicking());
}

TEST_F(SchedulerControllerTest, NothingIsHandedOnWithoutAPanel)
{
    withPanel = false;
    auto indicator = Make();
    scheduler->SetSchedule({At(Base + 30 * Second)});
    indicator->UpdateScheduleIndicator();
    scheduler->SetSchedule({});
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(Shown(), 0ULL);
}

TEST_F(SchedulerControllerTest, StopsListeningWhenDestroyed)
{
    auto indicator = Make();
    indicator.reset();
    scheduler->SetSchedule({At(Base + 30 * Second)});
    scheduler->SetSchedule({});
    EXPECT_EQ(handed, 0);
}

} // namespace
