#include <climits>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <playctl/Control.h>
#include <playertest/FakeRenderers.h>
#include <playertest/SyntheticStreams.h>

using namespace Vorlix;
using namespace Vorlix::Player;
using namespace Klipwerk::Test;

namespace {

constexpr long long Frame = 40000;
constexpr int WaitMs = 10000;

RefPtr<SyntheticVideoStream> makeVideo(int frames = 250)
{
    VideoSpec spec;
    spec.frameCount = frames;
    return new SyntheticVideoStream(spec);
}

RefPtr<SyntheticAudioStream> makeAudio(long long duration = 10000000)
{
    AudioSpec spec;
    spec.duration = duration;
    return new SyntheticAudioStream(spec);
}

class PlayCtlControlTest : public ::testing::Test
{
protected:
    PlayCtlControlTest() { control->setRenderers(video.get(), audio.get()); }
    ~PlayCtlControlTest() override
    {
        control.reset();
        audio->shutdown();
    }

    bool waitForMedia(Control::MediaState state)
    {
        return QTest::qWaitFor([&] { return control->mediaState() == state; }, WaitMs);
    }
    bool waitForPlayback(Control::PlaybackState state)
    {
        return QTest::qWaitFor([&] { return control->playbackState() == state; }, WaitMs);
    }
    // Streams held, positioned at `ms` and shown, the engine idle.
    void prepare(long long ms, RefPtr<Proc::IStreamVideo> picture, RefPtr<Proc::IStreamAudio> sound)
    {
        control->setStreams(std::move(picture), std::move(sound));
        control->seekTo(ms);
        control->setStreamsAvailable(true);
        ASSERT_TRUE(waitForMedia(Control::MediaInUse));
        ASSERT_TRUE(waitForMedia(Control::MediaReady));
    }

    RefPtr<FakeVideoRenderer> video {new FakeVideoRenderer()};
    RefPtr<FakeAudioRenderer> audio {new FakeAudioRenderer()};
    std::unique_ptr<Control> control {new Control()};
};

TEST_F(PlayCtlControlTest, PlayThenPauseInOneTurnAppliesOnlyThePause)
{
    control->setStreams(makeVideo(), makeAudio());
    control->setStreamsAvailable(true);
    control->play();
    control->pause();
    ASSERT_TRUE(waitForMedia(Control::MediaInUse));
    ASSERT_TRUE(waitForMedia(Control::MediaReady));
    EXPECT_EQ(control->playbackState(), Control::Paused);
    EXPECT_EQ(audio->startCount(), 0) << "the engine never started";
    EXPECT_EQ(video->lastTimeStamp(), 0) << "the first frame is shown";
}

TEST_F(PlayCtlControlTest, FrameStepsOfOneTurnAddUp)
{
    prepare(400, makeVideo(), nullptr);
    ASSERT_EQ(video->lastTimeStamp(), 10 * Frame);
    QSignalSpy positions(control.get(), &Control::positionChanged);
    control->frameSeek(1);
    control->frameSeek(1);
    control->frameSeek(-1);
    ASSERT_TRUE(positions.wait(WaitMs));
    EXPECT_EQ(control->position(), 440);
    EXPECT_EQ(video->lastTimeStamp(), 11 * Frame) << "one step forward";
}

TEST_F(PlayCtlControlTest, PlayWithUnusableStreamsReportsPlayingThenStartsWhenAvailable)
{
    control->setStreams(makeVideo(), makeAudio());
    control->play();
    ASSERT_TRUE(waitForPlayback(Control::Playing));
    EXPECT_EQ(control->mediaState(), Control::MediaReady);
    EXPECT_EQ(audio->startCount(), 0);

    control->setStreamsAvailable(true);
    ASSERT_TRUE(waitForMedia(Control::MediaInUse));
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->startCount() > 0; }, WaitMs));
}

TEST_F(PlayCtlControlTest, UnavailableStreamsHaltButKeepPlaybackRequested)
{
    control->setStreams(makeVideo(), makeAudio());
    control->setStreamsAvailable(true);
    control->play();
    ASSERT_TRUE(waitForPlayback(Control::Playing));
    ASSERT_TRUE(QTest::qWaitFor([&] { return audio->IsPlaying(); }, WaitMs));

    control->setStreamsAvailable(false);
    ASSERT_TRUE(waitForMedia(Control::MediaReady));
    EXPECT_EQ(control->playbackState(), Control::Playing);
    EXPECT_FALSE(audio->IsPlaying());

    const int starts = audio->startCount();
    control->setStreamsAvailable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->startCount() > starts && audio->IsPlaying(); }, WaitMs));
}

TEST_F(PlayCtlControlTest, ManualSchedulingWaitsForApplyRequest)
{
    control->setManualScheduling(true);
    control->setStreams(makeVideo(), makeAudio());
    control->setStreamsAvailable(true);
    control->play();
    QTest::qWait(50);
    EXPECT_EQ(control->playbackState(), Control::Paused);
    EXPECT_EQ(control->mediaState(), Control::NoMedia);

    control->applyRequest(Control::UpdateRequest());
    EXPECT_EQ(control->mediaState(), Control::MediaInUse) << "the play branch marks the media at once";
    ASSERT_TRUE(waitForPlayback(Control::Playing));
}

TEST_F(PlayCtlControlTest, SignalsComeInFixedOrder)
{
    std::vector<std::string> order;
    QObject::connect(control.get(), &Control::playbackStateChanged, [&] { order.push_back("playback"); });
    QObject::connect(control.get(), &Control::mediaStateChanged, [&] { order.push_back("media"); });
    QObject::connect(control.get(), &Control::positionChanged, [&] { order.push_back("position"); });
    QObject::connect(control.get(), &Control::stateChanged, [&] { order.push_back("state"); });

    control->setStreams(makeVideo(), nullptr);
    control->seekTo(500);
    control->play();
    ASSERT_TRUE(waitForPlayback(Control::Playing));
    EXPECT_EQ(order, (std::vector<std::string> {"playback", "media", "position", "state"}));
    const Control::State state = control->state();
    EXPECT_EQ(state.playbackState, Control::Playing);
    EXPECT_EQ(state.mediaState, Control::MediaReady);
    EXPECT_EQ(state.position, 500);
}

TEST_F(PlayCtlControlTest, EndOfStreamsFinishesTheMediaButNotThePlayback)
{
    control->setStreams(makeVideo(10), nullptr);
    control->setStreamsAvailable(true);
    control->play();
    ASSERT_TRUE(waitForMedia(Control::MediaFinished));
    EXPECT_EQ(control->playbackState(), Control::Playing);

    control->pause();
    ASSERT_TRUE(waitForPlayback(Control::Paused));
    const long long position = control->position();
    QTest::qWait(50);
    EXPECT_EQ(control->position(), position) << "no position reports while paused";
}

TEST_F(PlayCtlControlTest, FailingEngineOperationDoesNotWedgeTheControl)
{
    prepare(0, nullptr, makeAudio());
    control->frameSeek(1); // a forward step needs a video stream: the engine throws
    QSignalSpy states(control.get(), &Control::stateChanged);
    ASSERT_TRUE(states.wait(WaitMs));
    ASSERT_TRUE(waitForMedia(Control::MediaReady)) << "the completion ran";

    control->play();
    EXPECT_TRUE(waitForPlayback(Control::Playing));
    EXPECT_EQ(control->mediaState(), Control::MediaInUse);
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->IsPlaying(); }, WaitMs));
}

TEST_F(PlayCtlControlTest, StepDuringPlaybackWithoutAudioOutputKeepsPlaying)
{
    control->setRenderers(video.get(), nullptr);
    control->setStreams(makeVideo(500), nullptr);
    control->setStreamsAvailable(true);
    control->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->position() > 200; }, WaitMs));

    control->frameSeek(1);
    QSignalSpy states(control.get(), &Control::stateChanged);
    ASSERT_TRUE(states.wait(WaitMs));
    const long long afterStep = control->position();
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->position() > afterStep + 200; }, WaitMs))
        << "the engine is back to playing";
}

} // namespace
