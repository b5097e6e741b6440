#include "BeatDetectionTestSupport.h"
#include "MediaTestSupport.h"

#include "BeatDetection/BeatDetector.h"
#include "BeatDetection/Controller.h"
#include "Media/Audio.h"

#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ICodecFactory.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamReader.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <stdexcept>

using namespace BeatTest;
using MediaTest::waitUntil;

namespace {

class BeatDetectionControllerTest : public ::testing::Test
{
protected:
    ~BeatDetectionControllerTest() override
    {
        for (Media::File const* file : m_files)
            files.close(file);
        MediaTest::settle();
    }

    // The first sound track of an opened file.
    Media::Audio const* soundOf(QString const& path)
    {
        Media::File* file = files.open(path);
        m_files.push_back(file);
        if (!files.waitDone(file) || file->audioTracks.empty())
            return nullptr;
        return file->audioTracks.front();
    }

    // Lets the event loop run for a while.
    static void idle(int ms)
    {
        QDeadlineTimer quiet(ms);
        while (!quiet.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    MediaTest::Rig rig;
    BeatDetection::Controller controller;
    MediaTest::FileRequester files;
    TaskWatcher tasks;

private:
    std::vector<Media::File const*> m_files;
};

TEST_F(BeatDetectionControllerTest, AClickTrackGivesProgressThenItsBeatsNearEveryClickInTheQueueOfItsKind)
{
    QString const path = clickTrack();
    ASSERT_FALSE(path.isEmpty());
    struct Case
    {
        char const* name;
        bool byPath;
        Task::Object::Type queue;
    };
    for (Case const& c : {Case {"an opened file's sound", false, Task::Object::Analyzing},
             Case {"a file path", true, Task::Object::Computing}}) {
        SCOPED_TRACE(c.name);
        std::size_t const before = tasks.added.size();
        Requester requester;
        Types::String const text(path);
        if (c.byPath) {
            requester.publish(BeatDetection::DetectBeatsFromFileRequest(&requester.subscription, &text));
        } else {
            Media::Audio const* sound = soundOf(path);
            ASSERT_TRUE(sound);
            requester.publish(BeatDetection::DetectRequest(&requester.subscription, sound));
        }
        ASSERT_TRUE(waitUntil([&] { return requester.ended(); }));

        ASSERT_EQ(tasks.added.size(), before + 1);
        EXPECT_EQ(tasks.added.back().type, c.queue);
        EXPECT_EQ(tasks.added.back().priority, 1);

        ASSERT_GE(requester.heard.size(), 2u);
        EXPECT_EQ(requester.count(Detection::Finished), 1);
        EXPECT_EQ(requester.heard.back().state, Detection::Finished);
        EXPECT_EQ(requester.heard.back().progress, 1.0);
        double last = 0.0;
        for (std::size_t k = 0; k + 1 < requester.heard.size(); ++k) {
            Requester::Heard const& h = requester.heard[k];
            EXPECT_EQ(h.state, Detection::Running);
            EXPECT_EQ(h.result, nullptr);
            EXPECT_GE(h.progress, last);
            EXPECT_LE(h.progress, 1.0);
            last = h.progress;
        }
        EXPECT_GE(requester.count(Detection::Running), 1) << "progress comes before the end";

        ASSERT_EQ(requester.results.size(), 1u);
        BeatDetection::Object const& found = *requester.results.front();
        EXPECT_EQ(found.interval, 2000);
        EXPECT_EQ(missedClick(found.beats), -1) << "beats are microseconds from the start of the sound";
        EXPECT_LT(found.beats.size(), 30u);
        EXPECT_TRUE(waitUntil([&] { return tasks.removed == static_cast<int>(tasks.added.size()); }))
            << "ended tasks are removed";
    }
}

TEST_F(BeatDetectionControllerTest, SoundWithoutBeatsOrAFileWithoutSoundFinishesWithoutAResultAndSaysSo)
{
    struct Case
    {
        char const* name;
        QString path;
        bool byPath;
    };
    for (Case const& c : {Case {"silence", silence(), false}, Case {"silence by path", silence(), true},
             Case {"a picture without sound", silentFilm(), true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.path.isEmpty());
        ErrorLines errors;
        Requester requester;
        Types::String const text(c.path);
        if (c.byPath) {
            requester.publish(BeatDetection::DetectBeatsFromFileRequest(&requester.subscription, &text));
        } else {
            Media::Audio const* sound = soundOf(c.path);
            ASSERT_TRUE(sound);
            requester.publish(BeatDetection::DetectRequest(&requester.subscription, sound));
        }
        ASSERT_TRUE(waitUntil([&] { return requester.ended(); }));
        MediaTest::settle();
        EXPECT_EQ(requester.heard.back().state, Detection::Finished);
        EXPECT_EQ(requester.count(Detection::Finished), 1);
        EXPECT_TRUE(requester.results.empty());
        EXPECT_TRUE(errors.contains("Detected beat map is empty"));
    }
}

TEST_F(BeatDetectionControllerTest, ACancelWhileTheStreamIsOnItsWayEndsTheRequestSilently)
{
    Media::Audio const* sound = soundOf(clickTrack());
    ASSERT_TRUE(sound);
    Requester requester;
    requester.publish(BeatDetection::DetectRequest(&requester.subscription, sound));
    requester.publish(BeatDetection::CancelRequest(&requester.subscription));
    idle(600);
    EXPECT_TRUE(requester.heard.empty());
    EXPECT_TRUE(tasks.added.empty()) << "no task once the stream is served";

    // The same requester may ask again afterwards.
    requester.publish(BeatDetection::DetectRequest(&requester.subscription, sound));
    ASSERT_TRUE(waitUntil([&] { return requester.ended(); }));
    EXPECT_EQ(requester.heard.back().state, Detection::Finished);
    EXPECT_EQ(tasks.added.size(), 1u);
}

TEST_F(BeatDetectionControllerTest, ACancelWhileRunningIsAnsweredOnceAndNoEndFollows)
{
    Media::Audio const* sound = soundOf(clickTrack());
    ASSERT_TRUE(sound);
    Requester requester;
    requester.onHeard = [&](Detection const& notification) {
        // At once: the run may be about to end.
        if (notification.state == Detection::Running && requester.count(Detection::Running) == 1)
            requester.publish(BeatDetection::CancelRequest(&requester.subscription));
    };
    requester.publish(BeatDetection::DetectRequest(&requester.subscription, sound));
    ASSERT_TRUE(waitUntil([&] { return requester.ended(); }));
    ASSERT_TRUE(waitUntil([&] { return tasks.removed == 1; }));
    idle(300);
    EXPECT_EQ(requester.states(), (std::vector<Detection::State> {Detection::Running, Detection::Cancelled}));
    EXPECT_GT(requester.heard.back().progress, 0.0) << "the cancel carries the progress reached";
    EXPECT_TRUE(requester.results.empty());

    // Nothing to cancel any more: ignored.
    requester.publish(BeatDetection::CancelRequest(&requester.subscription));
    EXPECT_EQ(requester.heard.size(), 2u);
}

TEST_F(BeatDetectionControllerTest, PausedDetectionsThatAreCancelledGiveTheirPlaceInTheQueueBack)
{
    Media::Audio const* sound = soundOf(clickTrack());
    ASSERT_TRUE(sound);
    // As many as the queue runs at once, each paused as soon as its task exists, before the analysis has
    // read anything: held detections would keep a third one from ever starting.
    Requester first;
    Requester second;
    tasks.onAdded = [&] {
        for (Requester* requester : {&first, &second})
            requester->publish(BeatDetection::PauseRequest(&requester->subscription));
    };
    for (Requester* requester : {&first, &second})
        requester->publish(BeatDetection::DetectRequest(&requester->subscription, sound));
    ASSERT_TRUE(waitUntil([&] { return tasks.added.size() == 2; }));
    tasks.onAdded = nullptr;
    idle(500);
    for (Requester* requester : {&first, &second}) {
        EXPECT_TRUE(requester->heard.empty()) << "a paused analysis makes no progress";
        requester->publish(BeatDetection::CancelRequest(&requester->subscription));
        EXPECT_EQ(requester->states(), std::vector<Detection::State> {Detection::Cancelled});
        // Too late to hold the run again.
        requester->publish(BeatDetection::PauseRequest(&requester->subscription));
    }

    Requester third;
    third.publish(BeatDetection::DetectRequest(&third.subscription, sound));
    ASSERT_TRUE(waitUntil([&] { return third.ended(); }));
    EXPECT_EQ(third.heard.back().state, Detection::Finished);
    EXPECT_EQ(third.results.size(), 1u);
    idle(200);
    for (Requester* requester : {&first, &second})
        EXPECT_EQ(requester->states(), std::vector<Detection::State> {Detection::Cancelled});
}

TEST_F(BeatDetectionControllerTest, RequestsWithoutARequesterOrASoundAndControlsWithoutADetectionAreIgnored)
{
    Requester requester;
    Types::String const path(clickTrack());
    requester.publish(BeatDetection::DetectRequest(nullptr, nullptr));
    requester.publish(BeatDetection::DetectRequest(&requester.subscription, nullptr));
    requester.publish(BeatDetection::DetectBeatsFromFileRequest(nullptr, &path));
    requester.publish(BeatDetection::PauseRequest(&requester.subscription));
    requester.publish(BeatDetection::ResumeRequest(&requester.subscription));
    requester.publish(BeatDetection::CancelRequest(&requester.subscription));
    idle(300);
    EXPECT_TRUE(requester.heard.empty());
    EXPECT_TRUE(tasks.added.empty());
}

// The executor alone, on the click track's sound.
class Reporter : public Task::Object::Reporter
{
public:
    explicit Reporter(bool cancelled)
        : m_cancelled(cancelled)
    { }
    void report(double) override
    {
        if (m_cancelled)
            throw Task::Object::Cancel();
    }

private:
    bool const m_cancelled;
};

Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> clickSound()
{
    auto const reader = Vorlix::ClientAPI::OpenSource(clickTrack().toStdString());
    return Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(1));
}

TEST(BeatDetectorTest, ARunKeepsItsBeatsOnlyWhenNothingWentWrongMeanwhile)
{
    struct Case
    {
        char const* name;
        bool cancelled;
        bool failedMeanwhile;
        int result;
    };
    for (Case const& c : {Case {"clean", false, false, BeatDetection::BeatDetector::Completed},
             Case {"cancelled at its first report", true, false, BeatDetection::BeatDetector::Cancelled},
             Case {"a failure told before the analyzer ends", false, true, BeatDetection::BeatDetector::Failed}}) {
        SCOPED_TRACE(c.name);
        BeatDetection::BeatDetectorImpl detector(
            clickSound(), Vorlix::Core::CoreManager::Instance().GetFilterFactory());
        if (c.failedMeanwhile)
            detector.OnException(std::make_exception_ptr(std::runtime_error("decoder broke")));
        Reporter reporter(c.cancelled);
        detector.execute(&reporter);
        EXPECT_EQ(detector.result(), c.result);
        EXPECT_EQ(detector.beats().empty(), c.result != BeatDetection::BeatDetector::Completed);
    }
}

TEST(BeatDetectorTest, WithoutAStreamOrAnAudioStreamInTheFileTheRunFails)
{
    Reporter reporter(false);
    BeatDetection::BeatDetectorImpl streamless(nullptr, Vorlix::Core::CoreManager::Instance().GetFilterFactory());
    streamless.pause();
    streamless.execute(&reporter);
    EXPECT_EQ(streamless.result(), BeatDetection::BeatDetector::Failed);

    for (QString const& path : {silentFilm(), QStringLiteral("/nonexistent/beats.wav")}) {
        SCOPED_TRACE(path.toStdString());
        Types::String const text(path);
        BeatDetection::BeatDetectorForFileImpl detector(&text);
        detector.resume();
        detector.execute(&reporter);
        EXPECT_EQ(detector.result(), BeatDetection::BeatDetector::Failed);
        EXPECT_TRUE(detector.beats().empty());
    }
}

} // namespace
