#include <libTWScheduler/SchedulerSettings.h>

#include <libApplication/SettingsManager.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace Vorlix::Tarnwell;

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

class ScheduleSpy : public ICaptureSchedulerSettingsObserver
{
public:
    void OnSchedulerEnabledChanged(bool) override { }
    void OnScheduleTimeChanged(const std::vector<RecordTime>& value) override { received.push_back(value); }

    std::vector<std::vector<RecordTime>> received;
};

class SchedulerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        manager = Vorlix::App::SettingsManager::AtPath(m_dir.filePath("settings.ini"));
    }

    QTemporaryDir m_dir;
    std::shared_ptr<Vorlix::App::SettingsManager> manager;
};

TEST_F(SchedulerSettingsTest, ScheduleIsStoredAndReadBackExactly)
{
    const std::vector<std::vector<RecordTime>> cases = {
        {}, {{1'777'627'800'000'000, 0, 90'000'000}},
        // Beyond what a double holds exactly, and both ends of the range.
        {{9'007'199'254'740'993, 0, 1}, {kMax, 0, kMax}, {kMin, 0, kMin}, {-1, 0, 0}},
        {{1, 7, 2}}, // what the second field holds is kept too
    };
    for (const auto& schedule : cases) {
        SchedulerSettings(manager).SetSchedule(schedule);
        EXPECT_EQ(SchedulerSettings(manager).GetSchedule(), schedule);
        EXPECT_EQ(SchedulerSettings(Vorlix::App::SettingsManager::AtPath(m_dir.filePath("settings.ini"))).GetSchedule(),
            schedule);
    }
}

TEST_F(SchedulerSettingsTest, EntriesThatCannotBeReadWholeAreLeftOut)
{
    manager->SetString("tw/Scheduler/Schedule",
        R"([{"start":"100","reserved":"0","length":"5"},)"
        R"({"start":"soon","reserved":"0","length":"5"},)"
        R"({"start":"300","length":"5"},)"
        R"({"start":"400","reserved":"0","length":"99999999999999999999"},)"
        R"({"start":"500","reserved":"0","length":"6"}])");
    EXPECT_EQ(SchedulerSettings(manager).GetSchedule(), (std::vector<RecordTime> {{100, 0, 5}, {500, 0, 6}}));
}

TEST_F(SchedulerSettingsTest, EveryFieldCountsAsAChange)
{
    SchedulerSettings settings(manager);
    ICaptureSchedulerSettings& asService = settings;
    ScheduleSpy spy;
    asService.RegisterEventHandler(&spy);
    const std::vector<std::vector<RecordTime>> steps = {
        {{10, 0, 20}},
        {{10, 0, 20}}, // no change
        {{11, 0, 20}},
        {{11, 1, 20}},
        {{11, 1, 21}},
        {{11, 1, 21}, {11, 1, 21}},
    };
    for (const auto& step : steps)
        settings.SetSchedule(step);
    asService.UnregisterEventHandler(&spy);
    EXPECT_EQ(spy.received, (std::vector<std::vector<RecordTime>> {steps[0], steps[2], steps[3], steps[4], steps[5]}));
    EXPECT_EQ(asService.GetSchedule(), steps.back());
}

} // namespace
