#include "Animation/Item.h"
#include "Animation/ItemTypes.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "EditorCollection/Messages.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"
#include "Stabilization/Object.h"
#include "Statistics/Controller.h"
#include "Statistics/Helpers.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <Tracking/Tracker.h>
#include <libApplication/Application.h>
#include <libApplication/SessionRegistry.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using Vorlix::App::Application;
using Vorlix::Tracking::Params;

namespace {

class SummaryTracker : public Vorlix::Tracking::IApplicationTracker
{
public:
    void Start(const std::string&, const std::array<unsigned char, 16>&, const std::string&) override { }
    void Event(const std::string& name, const Params& params) override
    {
        if (name == "EXPORT_CLICKED")
            summaries.push_back(params);
    }
    void Session(const Params&) override { }
    void Stop() override { }

    std::vector<Params> summaries;
};

class Bus : public PubSub::Publisher<Statistics::ExportClickedNotification,
                EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    Bus()
        : PubSub::Agent("Test::StatisticsBus")
    { }
    void registerImport(Import::Object const* item)
    {
        publish(EditorCollection::RegisterItemRequest<Import::Object>("import", item, nullptr, {}, 0));
    }
};

// A timeline whose clips, files and attached records live as long as it does.
struct Project
{
    Timeline::Clip& clip(Timeline::Clip::ClipType type, long long sourceDuration = 1000, long long timed = 1000)
    {
        clips.emplace_back();
        Timeline::Clip& clip = clips.back();
        clip.type = type;
        clip.timeline = &timeline;
        clip.sourceDuration = sourceDuration;
        Timeline::ClipTiming timing;
        timing.sourceDuration = timed;
        timeline.clips[&clip] = timing;
        return clip;
    }
    Media::File& file(QString const& path)
    {
        paths.emplace_back(path);
        files.emplace_back();
        files.back().path = &paths.back();
        return files.back();
    }
    Overlay::Preset const* overlay(int type)
    {
        overlays.emplace_back();
        overlays.back().type = type;
        return &overlays.back();
    }
    Effect::Object const* effect(std::string tag)
    {
        effects.emplace_back();
        effects.back().tag = std::move(tag);
        return &effects.back();
    }

    Timeline::Object timeline;
    std::deque<Timeline::Clip> clips;
    std::deque<Types::String> paths;
    std::deque<Media::File> files;
    std::deque<Overlay::Preset> overlays;
    std::deque<Effect::Object> effects;
    Composition::Object composition;
    Composition::Range range;
    Transition::Object transition;
    Stabilization::Object stabilization;
    Animation::TransformationEnvelope movement;
};

Params emptySummary()
{
    return {{"VIDEOFILES_COUNT", "0"}, {"AUDIOFILES_COUNT", "0"}, {"PROJECT_DURATION", "0"},
        {"TRANSITIONS_COUNT", "0"}, {"TITLES_COUNT", "0"}, {"CALLOUTS_COUNT", "0"}, {"STICKERS_COUNT", "0"},
        {"ANIMATION_ADDED", "NO"}, {"STABILIZE", "NO"}, {"SPEED", "NO"}, {"SLOW_MOTION", "NO"},
        {"SAMPLE_SOUNDS_ADDED", "NO"}, {"SAMPLE_MUSIC_ADDED", "NO"}, {"SAMPLE_VIDEO_ADDED", "NO"},
        {"SAMPLE_BACKGROUND_ADDED", "NO"}};
}

class StatisticsExportSummary : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        Application::SetSessionRegistry(std::make_shared<Vorlix::App::SessionRegistry>(filePath("sessions")));
        Application::SetProductSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("product.ini")));
        Vorlix::Tracking::ApplicationTrackerFactory::InstallApplicationTracker(tracker);
        controller = std::make_unique<Statistics::Controller>();
    }
    void TearDown() override
    {
        controller.reset();
        Vorlix::Tracking::ApplicationTrackerFactory::InstallApplicationTracker(nullptr);
        Application::SetProductSettingsManager(nullptr);
        Application::SetSessionRegistry(nullptr);
    }

    Params summarize(Project const& project)
    {
        tracker->summaries.clear();
        bus.publish(Statistics::ExportClickedNotification(&project.timeline));
        EXPECT_EQ(tracker->summaries.size(), 1u);
        return tracker->summaries.empty() ? Params() : tracker->summaries.back();
    }

    std::shared_ptr<SummaryTracker> tracker = std::make_shared<SummaryTracker>();
    std::unique_ptr<Statistics::Controller> controller;
    Bus bus;
};

TEST_F(StatisticsExportSummary, AnEmptyTimelineCountsNothing)
{
    Project project;
    EXPECT_EQ(summarize(project), emptySummary());
}

TEST_F(StatisticsExportSummary, ClipsAreCountedByFileOverlayEffectSpeedAndSample)
{
    Project project;
    Media::File& shared = project.file("/media/shot.mp4");
    Media::File& music = project.file("/stock/music/calm.mp3");
    Media::File& own = project.file("/media/voice.wav");
    Import::Object sample;
    sample.location = "/stock/music/calm.mp3";
    sample.kind = Import::Object::Music;
    Import::Object unused;
    unused.location = "/stock/video/waves.mp4";
    unused.kind = Import::Object::Video;
    bus.registerImport(&sample);
    bus.registerImport(&unused);

    // One video file in three clips, and its sound: one video file. Two audio-only files.
    Timeline::Clip& fast = project.clip(Timeline::Clip::VideoClip, 2000, 1000);
    fast.file = &shared;
    fast.effects = {project.effect("blur")};
    fast.transition = &project.transition;
    Timeline::Clip& slow = project.clip(Timeline::Clip::VideoClip, 500, 1000);
    slow.file = &shared;
    slow.effects = {project.effect("blur"), project.effect("blur"), project.effect("sepia")};
    slow.stabilization = &project.stabilization;
    project.movement.keyValues.emplace_back();
    Timeline::Clip& moving = project.clip(Timeline::Clip::VideoClip);
    moving.file = &shared;
    moving.moveEnvelope = &project.movement;
    project.clip(Timeline::Clip::AudioClip).file = &shared;
    project.clip(Timeline::Clip::AudioClip).file = &music;
    project.clip(Timeline::Clip::AudioClip).file = &own;
    project.clip(Timeline::Clip::AudioClip);
    for (int type : {1, 1, 2, 3, 0})
        project.clip(Timeline::Clip::OverlayClip).overlay = project.overlay(type);
    project.clip(Timeline::Clip::OverlayClip);
    project.range.to = 2999;
    project.composition.range = &project.range;
    project.timeline.composition = &project.composition;

    Params expected = emptySummary();
    expected["VIDEOFILES_COUNT"] = "1";
    expected["AUDIOFILES_COUNT"] = "2";
    expected["PROJECT_DURATION"] = "2";
    expected["TRANSITIONS_COUNT"] = "1";
    expected["TITLES_COUNT"] = "2";
    expected["CALLOUTS_COUNT"] = "1";
    expected["STICKERS_COUNT"] = "1";
    expected["ANIMATION_ADDED"] = "YES";
    expected["STABILIZE"] = "YES";
    expected["SPEED"] = "YES";
    expected["SLOW_MOTION"] = "YES";
    expected["EFFECT_blur"] = "3";
    expected["EFFECT_sepia"] = "1";
    expected["SAMPLE_MUSIC_ADDED"] = "YES";
    EXPECT_EQ(summarize(project), expected);
}

TEST_F(StatisticsExportSummary, ATimingWithoutSourceIsASpeedUpOnlyWhenTheClipHasSource)
{
    struct Case
    {
        long long own, timed;
        char const* speed;
        char const* slowMotion;
    };
    for (Case const& c : {Case {1000, 0, "YES", "NO"}, Case {0, 0, "NO", "NO"}, Case {1000, 1000, "NO", "NO"}}) {
        SCOPED_TRACE(testing::Message() << c.own << "/" << c.timed);
        Project project;
        project.clip(Timeline::Clip::VideoClip, c.own, c.timed);
        const Params summary = summarize(project);
        EXPECT_EQ(summary.at("SPEED"), c.speed);
        EXPECT_EQ(summary.at("SLOW_MOTION"), c.slowMotion);
    }
}

TEST_F(StatisticsExportSummary, ImportItemsAreKeptWithoutATrackerAndTheLaterKindWins)
{
    controller.reset();
    Application::GetProductSettingsManager()->SetBool("sendStatistics", false);
    controller = std::make_unique<Statistics::Controller>();
    Import::Object item;
    item.location = "/stock/a.mp4";
    item.kind = Import::Object::Video;
    bus.registerImport(&item);
    item.kind = Import::Object::Background;
    bus.registerImport(&item);

    EXPECT_FALSE(controller->trackingHelper()->hasTracker());
    EXPECT_EQ(controller->trackingHelper()->importKinds(),
        (QMap<QString, Import::Object::Kind> {{"/stock/a.mp4", Import::Object::Background}}));
    Project project;
    tracker->summaries.clear();
    bus.publish(Statistics::ExportClickedNotification(&project.timeline));
    EXPECT_TRUE(tracker->summaries.empty());
}

} // namespace
