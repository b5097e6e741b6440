#include "Animation/Item.h"
#include "Animation/ItemTypes.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "EditorCollection/Messages.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"
#include "State/ExportState.h"
#include "State/LoadState.h"
#include "State/NewProject.h"
#include "State/StateViews.h"
#include "Statistics/Controller.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/FileEngine.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <Tracking/Tracker.h>
#include <formatconf/LayoutRecord.h>
#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libApplication/SessionRegistry.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using Vorlix::App::Application;
using Vorlix::Tracking::Params;

namespace {

// Every call the controller makes on the tracker, in order; "event" calls carry the filled parameters.
struct Call
{
    std::string kind;
    std::string name;
    Params params;
};

class RecordingTracker : public Vorlix::Tracking::IApplicationTracker
{
public:
    void Start(const std::string& parameter, const std::array<unsigned char, 16>&, const std::string& text) override
    {
        calls.push_back({"start", parameter + "|" + text, {}});
    }
    void Event(const std::string& name, const Params& params) override { calls.push_back({"event", name, params}); }
    void Session(const Params& params) override { calls.push_back({"session", "", params}); }
    void Stop() override { calls.push_back({"stop", "", {}}); }

    std::vector<Call> calls;
};

class Bus
    : public PubSub::Publisher<Statistics::ExportClickedNotification, Statistics::ExportAdvancedApplied,
          Statistics::CollectionItemAddedNotification, Statistics::FileAddedInFilmMakerNotification,
          Statistics::TutorialAchievedNotification, Statistics::TransitionInspectorDone,
          Statistics::AppliedNotification<Effect::MaskHighlight>, Statistics::AppliedNotification<Effect::MaskConceal>,
          Statistics::AppliedNotification<Effect::AudioEqualizer::Preset>, State::NewProjectDoneNotification,
          EditorCollection::RegisterItemRequest<Import::Object>, Timeline::UserFileAnalyzedNotification>
{
public:
    Bus()
        : PubSub::Agent("Test::StatisticsBus")
    { }
};

template <class T> class RecordOwner : public Message::View<T>
{
public:
    RecordOwner()
        : PubSub::Agent("Test::RecordOwner")
    { }
    void add() { this->doAdd(&record, true); }
    void set(T edited) { this->doChange(&record, &edited); }
    void remove() { this->doRemove(&record); }
    T record;
};

class StatisticsController : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        appSettings = Vorlix::App::SettingsManager::AtPath(filePath("app.ini"));
        productSettings = Vorlix::App::SettingsManager::AtPath(filePath("product.ini"));
        lookAndFeel = std::make_shared<Vorlix::App::LookAndFeelManager>("de");
        sessions = std::make_shared<Vorlix::App::SessionRegistry>(filePath("sessions"));
        Application::SetSettingsManager(appSettings);
        Application::SetProductSettingsManager(productSettings);
        Application::SetLookAndFeel(lookAndFeel);
        Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"TrackerInitializerString", "init"}}));
        Application::SetSessionRegistry(sessions);
        Vorlix::Tracking::ApplicationTrackerFactory::InstallApplicationTracker(tracker);
    }

    void TearDown() override
    {
        controller.reset();
        Vorlix::Tracking::ApplicationTrackerFactory::InstallApplicationTracker(nullptr);
        Application::SetSessionRegistry(nullptr);
        Application::SetCustomizationManager(nullptr);
        Application::SetLookAndFeel(nullptr);
        Application::SetProductSettingsManager(nullptr);
        Application::SetSettingsManager(nullptr);
    }

    // Starts the controller and forgets the start-up calls.
    void startQuietly()
    {
        controller = std::make_unique<Statistics::Controller>();
        tracker->calls.clear();
    }

    std::vector<Call> events() const
    {
        std::vector<Call> result;
        for (Call const& call : tracker->calls) {
            if (call.kind == "event")
                result.push_back(call);
        }
        return result;
    }

    static void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 50)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::shared_ptr<Vorlix::App::SettingsManager> appSettings;
    std::shared_ptr<Vorlix::App::SettingsManager> productSettings;
    std::shared_ptr<Vorlix::App::LookAndFeelManager> lookAndFeel;
    std::shared_ptr<Vorlix::App::SessionRegistry> sessions;
    std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
    std::unique_ptr<Statistics::Controller> controller;
    Bus bus;
};

TEST_F(StatisticsController, StartsWithEachCrashedSessionThenTheSessionAndOneStartEventAndEndsWithExitThenStop)
{
    QDir().mkpath(filePath("sessions"));
    const QStringList crashed = {"00000000-0000-4000-8000-000000000003", "00000000-0000-4000-8000-000000000001",
        "00000000-0000-4000-8000-000000000002"};
    // Markers of sessions whose process is gone, oldest first.
    QProcess gone;
    gone.start("true", QStringList());
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    for (int i = 0; i < crashed.size(); ++i) {
        QFile marker(filePath("sessions/" + crashed[i] + ".session"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(QString("%1\nklipwerk\n%2\n").arg(pid).arg(QSysInfo::machineHostName()).toUtf8());
        ASSERT_TRUE(marker.flush());
        ASSERT_TRUE(
            marker.setFileTime(QDateTime::currentDateTime().addSecs(i - 10), QFileDevice::FileModificationTime));
    }

    controller = std::make_unique<Statistics::Controller>();
    const std::string session = sessions->SessionId().toStdString();
    std::vector<Call> const& calls = tracker->calls;
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, "start");
    EXPECT_EQ(calls[0].name, "init|" + Application::GetCustomizationManager()->GetProductNameVersioned());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[1 + i].name, "APP_FAILED");
        // The language filler completes the crash report.
        EXPECT_EQ(calls[1 + i].params,
            (Params {{"SID", crashed[i].toStdString()}, {"EXCEPTION_TYPE", ""}, {"EXCEPTION_MESSAGE", ""},
                {"EXCEPTION_STACKTRACE", ""}, {"APP_LANGUAGE", "de"}}));
    }
    EXPECT_EQ(calls[4].kind, "session");
    EXPECT_EQ(calls[4].params, (Params {{"SID", session}}));
    EXPECT_EQ(calls[5].name, "APP_EVERY_START");
    EXPECT_EQ(calls[5].params, (Params {{"APP_LANGUAGE", "de"}}));

    tracker->calls.clear();
    controller.reset();
    ASSERT_EQ(tracker->calls.size(), 2u);
    EXPECT_EQ(tracker->calls[0].name, "APP_EXIT");
    EXPECT_EQ(tracker->calls[0].params, (Params {{"APP_LANGUAGE", "de"}}));
    EXPECT_EQ(tracker->calls[1].kind, "stop");
}

TEST_F(StatisticsController, NothingReachesTheTrackerWhenStatisticsAreOffOrNoTrackerIsOffered)
{
    for (bool statisticsOn : {false, true}) {
        SCOPED_TRACE(statisticsOn ? "no tracker offered" : "statistics off");
        productSettings->SetBool("sendStatistics", statisticsOn);
        Vorlix::Tracking::ApplicationTrackerFactory::InstallApplicationTracker(statisticsOn ? nullptr : tracker);
        tracker->calls.clear();
        controller = std::make_unique<Statistics::Controller>();
        // Switching the preference on later changes nothing in this session.
        productSettings->SetBool("sendStatistics", true);
        Vorlix::Tracking::ApplicationTrackerFactory::InstallApplicationTracker(tracker);
        appSettings->SetBool("dontShowStartDialog", true);
        settle();
        Timeline::Object timeline;
        bus.publish(Statistics::ExportClickedNotification(&timeline));
        bus.publish(Statistics::TransitionInspectorDone(1000, false, Transition::Smart));
        controller.reset();
        EXPECT_TRUE(tracker->calls.empty());
        appSettings->SetBool("dontShowStartDialog", false);
    }
}

TEST_F(StatisticsController, WatchedSettingsWrittenFromAWorkerThreadGiveOnePreferenceEvent)
{
    startQuietly();
    std::thread writer([this] {
        lookAndFeel->SetLocale("fr");
        appSettings->SetString("locale", "fr");
        productSettings->SetBool("autoUpdate", false);
        appSettings->SetBool("dontShowStartDialog", true);
    });
    writer.join();
    settle();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].name, "PREF_CHANGED");
    EXPECT_EQ(
        events()[0].params, (Params {{"APP_LANGUAGE", "fr"}, {"UPDATE_CHECKING", "NO"}, {"SHOW_NEW_PROJECT", "NO"}}));

    // The same values again, or a setting nobody watches: nothing.
    productSettings->SetBool("autoUpdate", false);
    appSettings->SetBool("someOtherFlag", true);
    appSettings->SetInt("dontShowStartDialog", 1);
    settle();
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(StatisticsController, ExportStateChangesGiveStartedThenFinishedOrFailed)
{
    using ExportState = State::ExportState<Timeline::Object>;
    struct Case
    {
        char const* what;
        bool started, finished, aborted, failed;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"started only", true, false, false, false, {"EXPORT_STARTED"}},
        {"started and finished at once", true, true, false, false, {"EXPORT_STARTED", "EXPORT_FINISHED"}},
        {"finished after an abort", false, true, true, false, {"EXPORT_FINISHED"}},
        {"failed", false, true, false, true, {"EXPORT_FAILED"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        startQuietly();
        RecordOwner<ExportState> owner;
        owner.record.presetId = "mp4_hd";
        owner.record.formatId = "mp4";
        owner.record.videoCodecId = "h264";
        owner.record.audioCodecId = "aac";
        owner.record.outputVideo.width = 1280;
        owner.record.outputVideo.height = 720;
        owner.record.outputVideo.resizeMode = Media::Video::ResizeMode(2);
        owner.record.quality = 7;
        owner.record.estimatedSize = 1572864;
        owner.add();
        if (!c.started) {
            ExportState running = owner.record;
            running.isStarted = true;
            owner.set(running);
            tracker->calls.clear();
        }
        ExportState next = owner.record;
        next.isStarted = c.started || next.isStarted;
        next.isFinished = c.finished;
        next.isAborted = c.aborted;
        next.isFailed = c.failed;
        next.errorMessage = "disk full";
        next.elapsedTime = 42;
        owner.set(next);
        // A change that repeats the flags sends nothing more.
        owner.set(next);

        std::vector<std::string> names;
        for (Call const& call : events())
            names.push_back(call.name);
        EXPECT_EQ(names, c.events);
        for (Call const& call : events()) {
            // 1,572,864 bytes are 1 MB; a quality outside the table keeps its entry, empty.
            const std::map<std::string, Params> expected = {
                {"EXPORT_STARTED",
                    {{"PRESET_ID", "mp4_hd"}, {"OUTPUT_VIDEO_CODEC", "h264"}, {"OUTPUT_AUDIO_CODEC", "aac"},
                        {"OUTPUT_FORMAT", "mp4"}, {"WIDTH_HEIGHT", "1280x720"}, {"ESTIMATED_SIZE", "1"},
                        {"QUALITY", ""}, {"FRAMING", "Crop"}}},
                {"EXPORT_FINISHED", {{"ABORTED", c.aborted ? "YES" : "NO"}, {"EXPORT_TIME", "42"}}},
                {"EXPORT_FAILED",
                    {{"REASON", "disk full"}, {"PRESET_ID", "mp4_hd"}, {"OUTPUT_VIDEO_CODEC", "h264"},
                        {"OUTPUT_AUDIO_CODEC", "aac"}, {"OUTPUT_FORMAT", "mp4"}}},
            };
            EXPECT_EQ(call.params, expected.at(call.name));
        }
        owner.remove();
        controller.reset();
    }
}

TEST_F(StatisticsController, ProjectOpenedReportsTheLoadStateBeingRemoved)
{
    startQuietly();
    Types::String missing("/gone.mp4");
    Types::String found("/found.mp4");
    struct Case
    {
        bool finished, aborted, failed, lost;
        char const* success;
    };
    for (Case const& c : {Case {true, false, false, true, "YES"}, Case {true, true, false, false, "NO"},
             Case {true, false, true, false, "NO"}, Case {false, false, false, false, "NO"}}) {
        tracker->calls.clear();
        RecordOwner<State::LoadState<Timeline::Object>> owner;
        owner.record.isFinished = c.finished;
        owner.record.isAborted = c.aborted;
        owner.record.isFailed = c.failed;
        if (c.lost)
            owner.record.invalidPath2updatedPath[&missing] = &found;
        owner.add();
        EXPECT_TRUE(events().empty());
        owner.remove();
        ASSERT_EQ(events().size(), 1u);
        EXPECT_EQ(events()[0].name, "PROJECT_OPENED");
        EXPECT_EQ(events()[0].params,
            (Params {{"SUCCESS", c.success}, {"LOST_FILES", c.lost ? "YES" : "NO"}, {"ERROR_REASON", ""}}));
    }
}

TEST_F(StatisticsController, NotificationsBecomeEventsWithTheirValueForms)
{
    startQuietly();
    Media::Video ntsc;
    ntsc.width = 720;
    ntsc.height = 480;
    Media::Video pal = ntsc;
    pal.frameRateN = 25;
    pal.frameRateD = 1;
    Media::Audio audio;
    audio.sampleRate = 48000;
    Effect::MaskHighlight highlight;
    highlight.method = 1;
    highlight.opacity = 0.25;
    Effect::MaskHighlight highlightFramed = highlight;
    highlightFramed.frames.resize(2);
    highlightFramed.frames.back().shape = 1;
    highlightFramed.frames.back().outline = true;
    Effect::MaskConceal conceal;
    conceal.pixelSize = 0.125;
    State::NewProject easyShown;
    easyShown.isEasyMode = true;
    easyShown.isDialogShown = true;
    State::NewProject advancedShown;
    advancedShown.isDialogShown = true;
    State::NewProject notShown;
    notShown.isEasyMode = true;

    Types::String moviePath("/media/Holiday.final.MP4");
    Media::File movie;
    movie.path = &moviePath;
    movie.size = 1572864;
    movie.format = "mov,mp4,m4a";
    Media::File::Track::Video picture;
    picture.codecId = "h264";
    movie.videoTracks = {&picture};
    Composition::Object movieComposition;
    Composition::Range movieRange;
    movieRange.to = 2999;
    Media::Video movieVideo;
    movieVideo.width = 1280;
    movieVideo.height = 720;
    movieComposition.range = &movieRange;
    movieComposition.video = &movieVideo;
    movie.composition = &movieComposition;
    Media::File bare;
    Media::File::Track::Audio sound;
    sound.codecId = "mp3";
    bare.audioTracks = {&sound};
    Types::String brokenPath("/media/broken.avi");
    Media::File broken;
    broken.path = &brokenPath;
    broken.isFailed = true;

    struct Case
    {
        char const* what;
        std::function<void()> publish;
        std::vector<std::pair<std::string, Params>> expected;
    };
    const std::vector<Case> cases = {
        {"file opened", [&] { bus.publish(Timeline::UserFileAnalyzedNotification(&movie)); },
            {{"FILE_OPENED",
                {{"INPUT_FORMAT", "mov,mp4,m4a"}, {"INPUT_VIDEO_CODEC", "h264"}, {"INPUT_AUDIO_CODEC", ""},
                    {"INPUT_VIDEO_TRACK_COUNT", "1"}, {"INPUT_AUDIO_TRACK_COUNT", "0"}, {"FILE_EXTENSION", "MP4"},
                    {"DURATION", "2"}, {"SIZE", "1"}, {"FILE_WIDTH_HEIGHT", "1280x720"}}}}},
        {"file without path or composition", [&] { bus.publish(Timeline::UserFileAnalyzedNotification(&bare)); },
            {{"FILE_OPENED",
                {{"INPUT_FORMAT", ""}, {"INPUT_VIDEO_CODEC", ""}, {"INPUT_AUDIO_CODEC", "mp3"},
                    {"INPUT_VIDEO_TRACK_COUNT", "0"}, {"INPUT_AUDIO_TRACK_COUNT", "1"}, {"FILE_EXTENSION", ""},
                    {"DURATION", "0"}, {"SIZE", "0"}, {"FILE_WIDTH_HEIGHT", "0x0"}}}}},
        {"file failed", [&] { bus.publish(Timeline::UserFileAnalyzedNotification(&broken)); },
            {{"FILE_FAILED", {{"FILE_EXTENSION", "avi"}, {"REASON", ""}}}}},
        {"frame rate 30000/1001", [&] { bus.publish(Statistics::ExportAdvancedApplied(&ntsc, &audio, "h264", "aac")); },
            {{"EXPORT_ADVANCED_APPLIED",
                {{"VIDEO_CODEC", "h264"}, {"AUDIO_CODEC", "aac"}, {"RESOLUTION", "720x480"}, {"FRAME_RATE", "29.97"},
                    {"AUDIO_SAMPLERATE", "48000"},
                    {"AUDIO_CHANNELS", Vorlix::Conf::LayoutRecord::Find(int(audio.channelLayout)).name}}}}},
        {"frame rate 25/1", [&] { bus.publish(Statistics::ExportAdvancedApplied(&pal, &audio, "mpeg4", "mp3")); },
            {{"EXPORT_ADVANCED_APPLIED",
                {{"VIDEO_CODEC", "mpeg4"}, {"AUDIO_CODEC", "mp3"}, {"RESOLUTION", "720x480"}, {"FRAME_RATE", "25"},
                    {"AUDIO_SAMPLERATE", "48000"},
                    {"AUDIO_CHANNELS", Vorlix::Conf::LayoutRecord::Find(int(audio.channelLayout)).name}}}}},
        {"title by context menu",
            [&] {
                bus.publish(Statistics::CollectionItemAddedNotification(
                    Statistics::TitleItem, "title_simple", Statistics::ContextMenu));
            },
            {{"TITLE_ADDED", {{"TITLE_NAME", "title_simple"}, {"ADDING_METHOD", "context_menu"}}}}},
        {"unknown adding method keeps the entry",
            [&] {
                bus.publish(Statistics::CollectionItemAddedNotification(
                    Statistics::MusicItem, "song", Statistics::AddingMethod(7)));
            },
            {{"MUSIC_ADDED", {{"MUSIC_NAME", "song"}, {"ADDING_METHOD", ""}}}}},
        {"film maker files dropped",
            [&] {
                bus.publish(Statistics::FileAddedInFilmMakerNotification(
                    Statistics::OtherFile, Statistics::FilmMakerDragAndDrop, "", ""));
            },
            {{"WU_FILES_DRAG_AND_DROP_ADDED_CLICKED", {}}}},
        {"film maker drop of an unknown file type",
            [&] {
                bus.publish(Statistics::FileAddedInFilmMakerNotification(
                    Statistics::FileType(2), Statistics::FilmMakerDragAndDrop, "", ""));
            },
            {}},
        {"film maker sample music",
            [&] {
                bus.publish(Statistics::FileAddedInFilmMakerNotification(
                    Statistics::MusicFile, Statistics::FilmMakerSample, "Sunrise", "Calm"));
            },
            {{"WU_SAMPLE_MUSIC_ADDED", {{"CATEGORY_NAME", "Calm"}, {"MUSIC_NAME", "Sunrise"}}}}},
        {"tutorial closed by escape",
            [&] {
                bus.publish(Statistics::TutorialAchievedNotification(
                    "timeline", -3, Statistics::TutorialAchievedNotification::Escape));
            },
            {{"TUTORIAL_CLOSED", {{"NAME", "timeline"}, {"DURATION", "-3"}, {"TRIGGER", "esc"}}}}},
        {"transition settings",
            [&] { bus.publish(Statistics::TransitionInspectorDone(1500, true, Transition::Stretch)); },
            {{"TRANSITION_SETTINGS_APPLIED",
                {{"TRANSITION_DURATION", "1.5"}, {"DURATION_ALLCLIPS", "YES"}, {"FILL_TYPE", "slow_motion"}}}}},
        {"equalizer preset",
            [&] {
                bus.publish(Statistics::AppliedNotification<Effect::AudioEqualizer::Preset>(
                    Effect::AudioEqualizer::Preset(15)));
            },
            {{"EQUALIZER_APPLIED", {{"PRESET_ID", "Hip-hop"}}}}},
        {"highlight with key frames",
            [&] { bus.publish(Statistics::AppliedNotification<Effect::MaskHighlight>(highlightFramed)); },
            {{"HIGHLIGHT_APPLIED",
                {{"PARAM_MASK", "circle"}, {"PARAM_MODE", "blur"}, {"PARAM_OPACITY", "0.25"},
                    {"PARAM_SMOOTH_BORDER", "0"}, {"PARAM_OUTLINE", "YES"}}}}},
        {"highlight without key frames",
            [&] { bus.publish(Statistics::AppliedNotification<Effect::MaskHighlight>(highlight)); },
            {{"HIGHLIGHT_APPLIED",
                {{"PARAM_MASK", ""}, {"PARAM_MODE", "blur"}, {"PARAM_OPACITY", "0.25"}, {"PARAM_SMOOTH_BORDER", "0"},
                    {"PARAM_OUTLINE", ""}}}}},
        {"conceal without key frames",
            [&] { bus.publish(Statistics::AppliedNotification<Effect::MaskConceal>(conceal)); },
            {{"CONCEAL_APPLIED",
                {{"PARAM_MASK", ""}, {"PARAM_MODE", ""}, {"PARAM_OPACITY", ""}, {"PARAM_SMOOTH_BORDER", ""},
                    {"PARAM_PIXELATION_PERCENT", "0.125"}, {"PARAM_OUTLINE", ""}}}}},
        {"new project dialog in easy mode", [&] { bus.publish(State::NewProjectDoneNotification(&easyShown)); },
            {{"NEW_PROJECT_EASY_MODE", {}}}},
        {"new project dialog in advanced mode", [&] { bus.publish(State::NewProjectDoneNotification(&advancedShown)); },
            {{"NEW_PROJECT_ADVANCED_MODE", {}}}},
        {"new project without the dialog", [&] { bus.publish(State::NewProjectDoneNotification(&notShown)); }, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        tracker->calls.clear();
        c.publish();
        std::vector<std::pair<std::string, Params>> seen;
        for (Call const& call : events())
            seen.emplace_back(call.name, call.params);
        EXPECT_EQ(seen, c.expected);
    }
}

} // namespace
