#include "TaskTestSupport.h"

#include "Analysis/Analyzer.h"
#include "Analysis/SceneDetectionHelper.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Task/Controller.h"
#include "Types/String.h"
#include "VideoAnalysis/Controller.h"
#include "VideoAnalysis/FileSceneDetectRequest.h"
#include "VideoAnalysis/SceneDetectionNotification.h"

#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/IStreamReader.h>
#include <testsupport/TestMedia.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace TaskTest;
using VideoAnalysis::SceneMap;

namespace {

// Three scenes of very different colour, cut hard at 2 s and 5 s, with a moving, animated box across all of
// them: the box is the motion within each scene.
QString threeSceneClip()
{
    return Klipwerk::Test::TestMedia::generate("three-scenes-moving.mp4",
        {"-f", "lavfi", "-i",
            "color=c=0xE02020:s=640x360:r=25:d=2[a];color=c=0x004848:s=640x360:r=25:d=3[b];"
            "color=c=0xF0F020:s=640x360:r=25:d=2[c];[a][b][c]concat=n=3:v=1:a=0[bg];"
            "testsrc2=s=160x120:r=25:d=7[box];[bg][box]overlay=x='20+t*60':y=120:shortest=1[out0]",
            "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

QString longClip()
{
    return Klipwerk::Test::TestMedia::generate("scene-long-20s.mp4",
        {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=25:d=20", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
}

struct Heard
{
    VideoAnalysis::SubscriptionObject const* subscription;
    SceneMap scenes;
    double progress;
    Progress::State state;
};

// Stands for the requester's side of the bus: sends requests and records every notification.
class Requester : public PubSub::Subscriber<VideoAnalysis::SceneDetectionNotification>,
                  public PubSub::Publisher<VideoAnalysis::FileSceneDetectRequest, VideoAnalysis::CancelRequest>
{
public:
    Requester()
        : PubSub::Agent("SceneDetectionTest::Requester")
    {
        subscribeAll(typeid(VideoAnalysis::SubscriptionObject).name());
    }

    void notify(VideoAnalysis::SceneDetectionNotification const& n) override
    {
        heard.push_back({n.object, n.scenes, n.progress, n.state});
        if (onHeard)
            onHeard(heard.back());
    }

    int count(Progress::State state) const
    {
        int n = 0;
        for (Heard const& h : heard)
            n += h.state == state ? 1 : 0;
        return n;
    }

    Heard const* last(Progress::State state) const
    {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->state == state)
                return &*it;
        }
        return nullptr;
    }

    std::vector<Heard> heard;
    std::function<void(Heard const&)> onHeard;
};

// Stands for the controller: records the helper's requests and answers on the bus.
class FakeController : public PubSub::Subscriber<VideoAnalysis::FileSceneDetectRequest, VideoAnalysis::CancelRequest>,
                       public PubSub::Publisher<VideoAnalysis::SceneDetectionNotification>
{
public:
    FakeController()
        : PubSub::Agent("SceneDetectionTest::FakeController")
    {
        subscribeAll(typeid(VideoAnalysis::SubscriptionObject).name());
    }

    void notify(VideoAnalysis::FileSceneDetectRequest const& r) override
    {
        requests.push_back(r.object);
        paths.push_back(r.path ? QString(*r.path) : QString());
    }
    void notify(VideoAnalysis::CancelRequest const& r) override { cancels.push_back(r.object); }

    void answer(SceneMap const& scenes, double progress, Progress::State state)
    {
        ASSERT_FALSE(requests.empty());
        publish(VideoAnalysis::SceneDetectionNotification(requests.back(), scenes, progress, state));
    }

    std::vector<VideoAnalysis::SubscriptionObject const*> requests;
    std::vector<QString> paths;
    std::vector<VideoAnalysis::SubscriptionObject const*> cancels;
};

class SceneDetectionTest : public ::testing::Test
{
protected:
    SceneDetectionTest() { qRegisterMetaType<Progress::State>("Progress::State"); }

    // Runs a helper with the wizard's settings to its end; its state afterwards.
    Progress::State runHelper(SceneDetectionHelper& helper)
    {
        helper.start();
        waitUntil([&] { return helper.currentState() != Progress::Running; }, 60000);
        return helper.currentState();
    }

    Task::Controller tasks;
    VideoAnalysis::Controller controller;
    Requester requester;
};

} // namespace

TEST(SceneDetectionHelperTest, SceneStartsFollowThresholdAndSceneLengths)
{
    struct Case
    {
        char const* name;
        SceneMap scenes;
        std::set<qint64> starts;
    };
    Case const cases[] = {
        {"strong frames need more than the shortest scene after the last start, weak ones more than the longest",
            {{500, 50}, {1500, 40}, {2000, 45}, {3000, 10}, {6000, 5}, {6500, 31}, {7600, 35}}, {1500, 6000, 7600}},
        {"exactly the shortest scene after time 0 or a start is too early",
            {{1000, 90}, {1001, 90}, {2001, 90}, {2002, 90}}, {1001, 2002}},
        {"exactly the longest scene after a start is not taken whatever its value", {{4000, 99}, {4001, 0}}, {4001}},
        {"the threshold itself counts as strong", {{1500, 30.0}, {2600, 29.999}}, {1500}},
        {"time 0 is never a start", {{0, 100}, {-5, 100}}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<qint64> times;
        SceneDetectionHelper::addSceneStarts(c.scenes, 30.0, 1000, 4000, times);
        EXPECT_EQ(times, c.starts);
    }
}

TEST(SceneDetectionHelperTest, FollowsTheControllersNotificationsToTheSceneTimes)
{
    qRegisterMetaType<Progress::State>("Progress::State");
    FakeController fake;
    SceneDetectionHelper helper(Types::String(QStringLiteral("/videos/holiday.mov")), 30.0, 1000, 4000);
    QSignalSpy progress(&helper, &AbstractAnalyzeHelper::progress);
    QSignalSpy states(&helper, &AbstractAnalyzeHelper::stateChanged);

    helper.start();
    helper.start();
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.paths.front(), QStringLiteral("/videos/holiday.mov"));
    EXPECT_EQ(helper.currentState(), Progress::Running);
    EXPECT_EQ(states.count(), 0);

    fake.answer({}, 0.335, Progress::Running);
    fake.answer({}, 0.334, Progress::Running);
    ASSERT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.at(0).at(0).toInt(), 34);
    EXPECT_EQ(progress.at(1).at(0).toInt(), 33);
    EXPECT_EQ(states.count(), 0);

    fake.answer(
        {{500, 50}, {1500, 40}, {2000, 45}, {3000, 10}, {6000, 5}, {6500, 31}, {7600, 35}}, 100.0, Progress::Finished);
    EXPECT_EQ(helper.sceneTimes(), (std::set<qint64> {1500, 6000, 7600}));
    EXPECT_EQ(helper.currentProgress(), 100);
    EXPECT_EQ(progress.count(), 2);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).value<Progress::State>(), Progress::Finished);

    // The helper is done: destroying it cancels nothing, and pause and resume never reach the bus.
    helper.pause();
    helper.resume();
    EXPECT_TRUE(fake.cancels.empty());
}

TEST(SceneDetectionHelperTest, CancelledHelperStopsListeningAndARunningOneCancelsWhenDestroyed)
{
    qRegisterMetaType<Progress::State>("Progress::State");
    FakeController fake;
    {
        SceneDetectionHelper helper(Types::String(QStringLiteral("a.mp4")), 30.0, 1000, 4000);
        QSignalSpy states(&helper, &AbstractAnalyzeHelper::stateChanged);
        helper.start();
        helper.cancel();
        ASSERT_EQ(fake.cancels.size(), 1u);
        EXPECT_EQ(fake.cancels.front(), fake.requests.front());
        fake.answer({}, 0.0, Progress::Cancelled);
        fake.answer({{2000, 90}}, 100.0, Progress::Finished);
        ASSERT_EQ(states.count(), 1);
        EXPECT_EQ(states.at(0).at(0).value<Progress::State>(), Progress::Cancelled);
        EXPECT_TRUE(helper.sceneTimes().empty());
    }
    EXPECT_EQ(fake.cancels.size(), 1u);

    {
        SceneDetectionHelper running(Types::String(QStringLiteral("b.mp4")), 30.0, 1000, 4000);
        running.start();
    }
    ASSERT_EQ(fake.cancels.size(), 2u);
    EXPECT_EQ(fake.cancels.back(), fake.requests.back());
}

TEST(SceneDetectionControllerTest, FrameTimesBecomeMillisecondsWithTheEarliestFrameOfEachMillisecond)
{
    EXPECT_EQ(VideoAnalysis::Controller::toMilliseconds({{40499, 1.5}, {40999, 7.0}}), (SceneMap {{40, 1.5}}));
    EXPECT_EQ(VideoAnalysis::Controller::toMilliseconds({{0, 0.0}, {999, 2.0}, {1000, 3.0}, {2000999, 4.0}}),
        (SceneMap {{0, 0.0}, {1, 3.0}, {2000, 4.0}}));
    EXPECT_TRUE(VideoAnalysis::Controller::toMilliseconds({}).empty());
}

TEST_F(SceneDetectionTest, HardCutsScoreWellAboveThirtyAndGiveTheSceneStarts)
{
    QString const path = threeSceneClip();
    ASSERT_FALSE(path.isEmpty());

    SceneDetectionHelper helper(Types::String(path), 30.0, 1000, 4000);
    QSignalSpy progress(&helper, &AbstractAnalyzeHelper::progress);
    ASSERT_EQ(runHelper(helper), Progress::Finished);
    EXPECT_EQ(helper.sceneTimes(), (std::set<qint64> {2000, 5000}));
    EXPECT_EQ(helper.currentProgress(), 100);
    EXPECT_GT(progress.count(), 0);

    Heard const* end = requester.last(Progress::Finished);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(requester.count(Progress::Finished), 1);
    EXPECT_DOUBLE_EQ(end->progress, 100.0);
    EXPECT_EQ(end->scenes.size(), 175u);
    for (auto const& [timeMs, value] : end->scenes) {
        SCOPED_TRACE(timeMs);
        if (timeMs == 2000 || timeMs == 5000)
            EXPECT_GT(value, 40.0);
        else
            EXPECT_LT(value, 15.0);
    }
    for (Heard const& h : requester.heard) {
        if (h.state == Progress::Running) {
            EXPECT_TRUE(h.scenes.empty());
            EXPECT_GE(h.progress, 0.0);
            EXPECT_LE(h.progress, 1.0);
        }
    }
}

TEST_F(SceneDetectionTest, FilesWithoutVideoFinishWithAnEmptyMap)
{
    struct Case
    {
        char const* name;
        QString path;
    };
    Case const cases[] = {
        {"audio only", Klipwerk::Test::TestMedia::audio()},
        {"missing file", QStringLiteral("/nonexistent/scene-detection.mp4")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        requester.heard.clear();
        VideoAnalysis::SubscriptionObject subscription;
        Types::String const path(c.path);
        requester.publish(VideoAnalysis::FileSceneDetectRequest(&subscription, &path));
        ASSERT_TRUE(waitUntil([&] { return requester.count(Progress::Finished) == 1; }));
        Heard const* end = requester.last(Progress::Finished);
        EXPECT_EQ(end->subscription, &subscription);
        EXPECT_TRUE(end->scenes.empty());
        EXPECT_DOUBLE_EQ(end->progress, 100.0);
    }
}

// A long run cancelled at its first progress is stopped while it works; a run cancelled at its last progress has
// as good as ended when the cancel arrives. Either way the requester hears of the cancel once and of no end.
TEST_F(SceneDetectionTest, CancellingARunningAnalysisTellsOnceAndNeverFinishes)
{
    struct Case
    {
        char const* name;
        QString path;
        double cancelAt; // progress
    };
    Case const cases[] = {
        {"long run", longClip(), 0.0},
        {"run ending as the cancel arrives",
            Klipwerk::Test::TestMedia::video({QSize(160, 120), 25, 0.4, "libx264", "mp4", false}), 1.0},
    };
    bool idle = false;
    QObject::connect(&tasks, &Task::Controller::isIdle, [&] { idle = true; });
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        requester.heard.clear();
        idle = false;
        VideoAnalysis::SubscriptionObject subscription;
        Types::String const file(c.path);
        requester.onHeard = [&](Heard const& h) {
            if (h.state == Progress::Running && h.progress >= c.cancelAt && requester.count(Progress::Cancelled) == 0)
                requester.publish(VideoAnalysis::CancelRequest(&subscription));
        };
        requester.publish(VideoAnalysis::FileSceneDetectRequest(&subscription, &file));
        ASSERT_TRUE(waitUntil([&] { return requester.count(Progress::Cancelled) == 1 && idle; }));
        // Let any late delivery of the run arrive.
        for (int pass = 0; pass < 10; ++pass) {
            settle();
            QThread::msleep(20);
        }
        EXPECT_EQ(requester.count(Progress::Cancelled), 1);
        EXPECT_EQ(requester.count(Progress::Finished), 0);
        Heard const* cancelled = requester.last(Progress::Cancelled);
        EXPECT_TRUE(cancelled->scenes.empty());
        EXPECT_DOUBLE_EQ(cancelled->progress, 0.0);
        EXPECT_EQ(requester.heard.back().state, Progress::Cancelled);

        // A cancel for a subscription that has nothing under way changes nothing, nor does a request without one.
        VideoAnalysis::SubscriptionObject stranger;
        requester.onHeard = nullptr;
        requester.publish(VideoAnalysis::CancelRequest(&stranger));
        requester.publish(VideoAnalysis::CancelRequest(&subscription));
        requester.publish(VideoAnalysis::FileSceneDetectRequest(nullptr, &file));
        settle();
        EXPECT_EQ(requester.count(Progress::Cancelled), 1);
    }
}

TEST_F(SceneDetectionTest, SceneAnalysisWaitsBehindBeatDetectionsOfTheSameQueue)
{
    QString const path = threeSceneClip();
    ASSERT_FALSE(path.isEmpty());
    Client client;
    Shared blockers;
    Gate blockersGate;
    std::vector<Task::Object*> added;
    for (int k = 0; k < 2; ++k)
        added.push_back(client.add(Task::Object::Analyzing, 2, new GatedExecutor(blockers, blockersGate)));
    ASSERT_TRUE(waitUntil([&] { return blockers.entered == 2; }));

    // The scene analysis is asked for first, so only its lower priority lets the beat detections pass it.
    VideoAnalysis::SubscriptionObject subscription;
    Types::String const file(path);
    requester.publish(VideoAnalysis::FileSceneDetectRequest(&subscription, &file));
    Shared beats;
    Gate beatsGate;
    for (int k = 0; k < 2; ++k)
        added.push_back(client.add(Task::Object::Analyzing, 1, new GatedExecutor(beats, beatsGate)));

    // A second analysis cancelled while it waits is told once and never runs.
    VideoAnalysis::SubscriptionObject withdrawn;
    requester.publish(VideoAnalysis::FileSceneDetectRequest(&withdrawn, &file));
    requester.publish(VideoAnalysis::CancelRequest(&withdrawn));
    ASSERT_EQ(requester.heard.size(), 1u);
    EXPECT_EQ(requester.heard.front().subscription, &withdrawn);
    EXPECT_EQ(requester.heard.front().state, Progress::Cancelled);
    requester.heard.clear();

    blockersGate.open();
    ASSERT_TRUE(waitUntil([&] { return beats.entered == 2; }));
    settle();
    EXPECT_TRUE(requester.heard.empty());

    beatsGate.open();
    ASSERT_TRUE(waitUntil([&] { return requester.count(Progress::Finished) == 1; }, 60000));
    ASSERT_TRUE(waitUntil([&] { return client.finished.size() == 4; }));
    for (Task::Object* task : added)
        client.remove(task);
    settle();
    for (Heard const& h : requester.heard)
        EXPECT_EQ(h.subscription, &subscription);
}

TEST(StreamAnalyzerTest, ShowsEveryFrameToEachDetectorAndReportsWholePercents)
{
    QString const path = Klipwerk::Test::TestMedia::video({QSize(160, 120), 25, 2.0, "libx264", "mp4", false});
    ASSERT_FALSE(path.isEmpty());
    auto const openStream = [&] {
        auto const reader = Vorlix::ClientAPI::OpenSource(path.toStdString());
        return Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    };

    struct Detector : Vorlix::RefCountImpl<Vorlix::Proc::IFrameProcessor<Vorlix::Proc::IDataVideo>>
    {
        bool Initialize(Vorlix::Core::Property const&) override { return true; }
        Vorlix::Core::Property GetResult() const override { return {}; }
        void Detect(Vorlix::RefPtr<Vorlix::Proc::IDataVideo>& frame) override
        {
            times.push_back(frame->GetTimeStamp());
            if (failAt >= 0 && int(times.size()) == failAt)
                throw std::runtime_error("broken frame");
            // Hands back something else; the next detector must still see the decoded frame.
            frame.reset();
        }
        std::vector<long long> times;
        int failAt = -1;
    };
    struct Events : Vorlix::Proc::IProcessingEvents
    {
        void OnException(std::exception_ptr) override { log.push_back("exception"); }
        void OnProgress(int percent, long long, long long, int, int) override
        {
            percents.push_back(percent);
            if (stopAt >= 0 && percent >= stopAt && analyzer)
                analyzer->Stop();
        }
        void OnStart() override { log.push_back(analyzer && analyzer->IsRunning() ? "start" : "start off"); }
        void OnPause() override { log.push_back("pause"); }
        void OnResume() override { log.push_back("resume"); }
        void OnStop() override { log.push_back("stop"); }
        std::vector<std::string> log;
        std::vector<int> percents;
        int stopAt = -1;
        Vorlix::Proc::IStreamProcessor* analyzer = nullptr;
    };

    {
        Vorlix::RefPtr<Analysis::Analyzer<Vorlix::Proc::IStreamVideo>> analyzer(
            new Analysis::Analyzer<Vorlix::Proc::IStreamVideo>(openStream()));
        Vorlix::RefPtr<Detector> first(new Detector), second(new Detector), removed(new Detector);
        analyzer->AddObjectDetector(removed);
        analyzer->AddObjectDetector(first);
        analyzer->AddObjectDetector(removed);
        analyzer->AddObjectDetector(second);
        analyzer->RemoveObjectDetector(removed);
        Events events;
        events.analyzer = analyzer.get();
        analyzer->SetEventsHandler(&events);
        EXPECT_EQ(analyzer->GetProgress(), -1);
        EXPECT_EQ(analyzer->GetPosition(), LLONG_MIN);
        analyzer->Start();
        EXPECT_FALSE(analyzer->IsRunning());
        EXPECT_EQ(analyzer->GetProgress(), -1);
        EXPECT_EQ(events.log, (std::vector<std::string> {"start", "stop"}));
        ASSERT_EQ(first->times.size(), 50u);
        EXPECT_EQ(second->times, first->times);
        EXPECT_TRUE(removed->times.empty());
        // Each whole percent once, the first frame's 0 not at all, and 100 at the end.
        std::vector<int> expected;
        for (int k = 1; k < 50; ++k)
            expected.push_back(2 * k);
        expected.push_back(100);
        EXPECT_EQ(events.percents, expected);
    }

    struct Run
    {
        char const* name;
        int stopAt;
        int failAt;
        std::size_t frames;
        std::vector<std::string> log;
        int lastPercent;
    };
    Run const runs[] = {
        {"a stop from the handler ends after the current frame", 10, -1, 6u, {"start", "stop"}, 100},
        {"a failing detector ends the run with the failure", -1, 5, 5u, {"start", "exception"}, 6},
    };
    for (Run const& run : runs) {
        SCOPED_TRACE(run.name);
        Vorlix::RefPtr<Analysis::Analyzer<Vorlix::Proc::IStreamVideo>> analyzer(
            new Analysis::Analyzer<Vorlix::Proc::IStreamVideo>(openStream()));
        Vorlix::RefPtr<Detector> detector(new Detector);
        detector->failAt = run.failAt;
        analyzer->AddObjectDetector(detector);
        Events events;
        events.analyzer = analyzer.get();
        events.stopAt = run.stopAt;
        analyzer->SetEventsHandler(&events);
        analyzer->Start();
        EXPECT_EQ(detector->times.size(), run.frames);
        EXPECT_EQ(events.log, run.log);
        ASSERT_FALSE(events.percents.empty());
        EXPECT_EQ(events.percents.back(), run.lastPercent);
    }
}
