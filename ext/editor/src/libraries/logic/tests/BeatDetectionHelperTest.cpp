#include "BeatDetectionTestSupport.h"
#include "MediaTestSupport.h"

#include "Analysis/BeatDetectionHelper.h"
#include "BeatDetection/Controller.h"
#include "Media/Audio.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <typeinfo>

using namespace BeatTest;

namespace {

// Plays the controller: records the requests and answers with the notifications the test gives.
class FakeController
    : public PubSub::Subscriber<BeatDetection::DetectRequest, BeatDetection::DetectBeatsFromFileRequest,
          BeatDetection::CancelRequest, BeatDetection::PauseRequest, BeatDetection::ResumeRequest>,
      public PubSub::Publisher<Detection>
{
public:
    struct Request
    {
        std::string kind;
        BeatDetection::SubscriptionObject const* subscription;
        Media::Audio const* audio = nullptr;
        Types::String const* path = nullptr;
    };

    FakeController()
        : PubSub::Agent("BeatDetectionHelperTest::FakeController")
    {
        subscribeAll(typeid(BeatDetection::SubscriptionObject).name());
    }
    ~FakeController() override { unsubscribeAll(typeid(BeatDetection::SubscriptionObject).name()); }

    void notify(BeatDetection::DetectRequest const& r) override { requests.push_back({"detect", r.object, r.audio}); }
    void notify(BeatDetection::DetectBeatsFromFileRequest const& r) override
    {
        requests.push_back({"file", r.object, nullptr, r.path});
    }
    void notify(BeatDetection::CancelRequest const& r) override { requests.push_back({"cancel", r.object}); }
    void notify(BeatDetection::PauseRequest const& r) override { requests.push_back({"pause", r.object}); }
    void notify(BeatDetection::ResumeRequest const& r) override { requests.push_back({"resume", r.object}); }

    void tell(BeatDetection::SubscriptionObject const* subscription, Detection::State state, double progress,
        BeatDetection::Object const* result = nullptr)
    {
        publish(Detection(subscription, state, progress, result));
    }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> seen;
        for (Request const& r : requests)
            seen.push_back(r.kind);
        return seen;
    }

    std::vector<Request> requests;
};

BeatDetection::Object* rhythm(std::map<long long, double> beats)
{
    auto* object = new BeatDetection::Object;
    object->beats = std::move(beats);
    return object;
}

TEST(BeatDetectionHelperTest, StartAsksForTheGivenInputOnceAndTheControlsNameTheSubscription)
{
    Media::Audio sound;
    Types::String const path(QStringLiteral("/music/song.mp3"));
    struct Case
    {
        char const* name;
        std::function<BeatDetectionHelper*()> make;
        std::vector<std::string> started;
    };
    for (Case const& c : {Case {"audio", [&] { return new BeatDetectionHelper(&sound); }, {"detect"}},
             Case {"audio set later",
                 [&] {
                     auto* helper = new BeatDetectionHelper;
                     helper->setAudio(&sound);
                     return helper;
                 },
                 {"detect"}},
             Case {"path", [&] { return new BeatDetectionHelper(path); }, {"file"}},
             Case {"nothing to analyse", [] { return new BeatDetectionHelper; }, {}}}) {
        SCOPED_TRACE(c.name);
        FakeController controller;
        std::unique_ptr<BeatDetectionHelper> helper(c.make());
        QSignalSpy states(helper.get(), &AbstractAnalyzeHelper::stateChanged);
        helper->start();
        helper->start();
        EXPECT_EQ(controller.kinds(), c.started) << "a second start while running asks nothing";
        EXPECT_EQ(helper->currentState(), Progress::Running);
        EXPECT_EQ(states.count(), 0) << "the start itself is silent";
        for (auto const& r : controller.requests) {
            EXPECT_EQ(r.subscription, helper->subscription());
            if (r.kind == "detect") {
                EXPECT_EQ(r.audio, &sound);
            }
            if (r.kind == "file") {
                EXPECT_EQ(*r.path, path);
            }
        }

        controller.requests.clear();
        helper->pause();
        helper->resume();
        helper->cancel();
        EXPECT_EQ(controller.kinds(), (std::vector<std::string> {"pause", "resume", "cancel"}));
        for (auto const& r : controller.requests)
            EXPECT_EQ(r.subscription, helper->subscription());
    }
}

TEST(BeatDetectionHelperTest, ProgressIsTheRoundedPercentage)
{
    FakeController controller;
    BeatDetectionHelper helper(Types::String(QStringLiteral("/music/song.mp3")));
    QSignalSpy percents(&helper, &AbstractAnalyzeHelper::progress);
    helper.start();
    for (auto const& [fraction, percent] : std::vector<std::pair<double, int>> {
             {0.0, 0}, {0.004, 0}, {0.005, 1}, {0.334, 33}, {0.335, 34}, {0.999, 100}, {1.0, 100}}) {
        controller.tell(helper.subscription(), Detection::Running, fraction);
        ASSERT_FALSE(percents.isEmpty());
        EXPECT_EQ(percents.takeLast().at(0).toInt(), percent) << fraction;
        EXPECT_EQ(helper.currentProgress(), percent);
    }
    EXPECT_EQ(helper.currentState(), Progress::Running);
}

TEST(BeatDetectionHelperTest, TheEndIsToldOnceAndAFinishedHelperKeepsTheResultAndHandsOutCopies)
{
    struct Case
    {
        char const* name;
        Detection::State state;
        bool withResult;
    };
    for (Case const& c : {Case {"found", Detection::Finished, true}, Case {"nothing found", Detection::Finished, false},
             Case {"cancelled", Detection::Cancelled, false}, Case {"failed", Detection::Failed, false}}) {
        SCOPED_TRACE(c.name);
        FakeController controller;
        BeatDetectionHelper helper(Types::String(QStringLiteral("/music/song.mp3")));
        QSignalSpy states(&helper, &AbstractAnalyzeHelper::stateChanged);
        QSignalSpy percents(&helper, &AbstractAnalyzeHelper::progress);
        helper.start();
        controller.tell(helper.subscription(), Detection::Running, 0.5);
        // The helper takes the result over, as from the controller.
        controller.tell(
            helper.subscription(), c.state, 1.0, c.withResult ? rhythm({{250000, 0.5}, {750000, 1.0}}) : nullptr);
        ASSERT_EQ(states.count(), 1);
        EXPECT_EQ(states.at(0).at(0).value<Progress::State>(), static_cast<Progress::State>(c.state));
        EXPECT_EQ(percents.count(), 1) << "the end sends no percentage";
        EXPECT_EQ(helper.currentProgress(), c.state == Detection::Finished ? 100 : 50);

        // No longer listening.
        controller.tell(helper.subscription(), Detection::Running, 0.75);
        controller.tell(helper.subscription(), Detection::Finished, 1.0);
        EXPECT_EQ(states.count(), 1);
        EXPECT_EQ(percents.count(), 1);

        std::unique_ptr<BeatDetection::Object> first(helper.rhythmObject());
        std::unique_ptr<BeatDetection::Object> second(helper.rhythmObject());
        ASSERT_EQ(first != nullptr, c.withResult);
        if (!c.withResult)
            continue;
        ASSERT_TRUE(second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->beats, (std::map<long long, double> {{250000, 0.5}, {750000, 1.0}}));
        EXPECT_EQ(first->interval, 2000);
        first.reset();
        second->beats.clear();
        std::unique_ptr<BeatDetection::Object> third(helper.rhythmObject());
        ASSERT_TRUE(third);
        EXPECT_EQ(third->beats.size(), 2u) << "the copies are independent of the kept result";
    }
}

TEST(BeatDetectionHelperTest, ARunningHelperCancelsWhenDestroyedAndLeavesABorrowedSubscriptionAlone)
{
    FakeController controller;
    BeatDetection::SubscriptionObject panels;
    Media::Audio sound;
    {
        BeatDetectionHelper idle(&panels);
        BeatDetectionHelper running(&panels);
        EXPECT_EQ(running.subscription(), &panels);
        running.setAudio(&sound);
        running.start();
    }
    EXPECT_EQ(controller.kinds(), (std::vector<std::string> {"detect", "cancel"}));
    EXPECT_EQ(controller.requests.back().subscription, &panels);

    // The subscription object is still the panel's: a helper on it again works.
    BeatDetectionHelper again(&panels);
    again.setAudio(&sound);
    again.start();
    controller.tell(&panels, Detection::Finished, 1.0, rhythm({{500000, 1.0}}));
    EXPECT_EQ(again.currentState(), Progress::Finished);

    // An ended helper may outlive the subscription object it borrowed.
    {
        auto borrowed = std::make_unique<BeatDetection::SubscriptionObject>();
        BeatDetectionHelper ended(borrowed.get());
        ended.setAudio(&sound);
        ended.start();
        controller.tell(borrowed.get(), Detection::Cancelled, 0.0);
        EXPECT_EQ(ended.currentState(), Progress::Cancelled);
        borrowed.reset();
    }

    // Without a subscription object its requests name none: the controller drops such requests.
    controller.requests.clear();
    BeatDetectionHelper unrouted(static_cast<BeatDetection::SubscriptionObject const*>(nullptr));
    unrouted.setAudio(&sound);
    unrouted.start();
    unrouted.cancel();
    EXPECT_EQ(unrouted.subscription(), nullptr);
    for (auto const& r : controller.requests)
        EXPECT_EQ(r.subscription, nullptr);
}

TEST(BeatDetectionHelperTest, WithTheControllerAFileGivesItsBeatsAndAHelperWithoutInputStaysRunning)
{
    MediaTest::Rig rig;
    BeatDetection::Controller controller;
    QString const path = clickTrack();
    ASSERT_FALSE(path.isEmpty());

    BeatDetectionHelper helper {Types::String(path)};
    QSignalSpy states(&helper, &AbstractAnalyzeHelper::stateChanged);
    helper.start();
    ASSERT_TRUE(MediaTest::waitUntil([&] { return !states.isEmpty(); }));
    EXPECT_EQ(states.at(0).at(0).value<Progress::State>(), Progress::Finished);
    std::unique_ptr<BeatDetection::Object> found(helper.rhythmObject());
    ASSERT_TRUE(found);
    EXPECT_EQ(missedClick(found->beats), -1);

    BeatDetectionHelper empty;
    empty.start();
    empty.cancel();
    MediaTest::settle();
    EXPECT_EQ(empty.currentState(), Progress::Running) << "the controller knows no detection to cancel";
}

} // namespace
