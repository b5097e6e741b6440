#include <climits>

#include <gtest/gtest.h>

#include <playertest/FakeRenderers.h>
#include <playertest/SyntheticStreams.h>
#include <rtengine/PlayerCoreImpl.h>
#include <rtengine/PlayerException.h>

#include "PlayerCoreTestAccess.h"

using namespace Vorlix;
using namespace Vorlix::Player;
using namespace Klipwerk::Test;

namespace {

constexpr long long Frame = 40000; // 25 fps

// Single passes of the video loop against a clock under the test's control: the audio output's
// position. Frames are read directly (no read-ahead), so every read is visible on the stream.
class PlaybackLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core->SetRenderer(RefPtr<IVideoRenderer>(video));
        core->SetRenderer(RefPtr<IAudioRenderer>(audio));
        core->SetBufferSize(0);
        VideoSpec spec;
        spec.frameCount = 1500; // 60 s
        stream = new SyntheticVideoStream(spec);
        AudioSpec sound;
        sound.duration = 60000000;
        audioStream = new SyntheticAudioStream(sound);
        core->SetStreamsSync(stream, audioStream);
        core->SetPositionSync(0); // frame 0 is current, the next is due at one frame
        ASSERT_EQ(PlayerCoreTestAccess::nextFrameTime(*core), Frame);
        PlayerCoreTestAccess::setStatus(*core, IPlayerControl::StatusPlaying);
        audio->setPlayingFlag(true);
        stream->clearLog();
        audioStream->clearLog();
    }

    void TearDown() override
    {
        audio->setPlayingFlag(false);
        PlayerCoreTestAccess::setStatus(*core, IPlayerControl::StatusStopped);
        core->Deinitialize();
    }

    // Runs one pass with the clock `lag` past the next frame's due time.
    void passWithLag(long long lag)
    {
        audio->setManualPosition(PlayerCoreTestAccess::nextFrameTime(*core) + lag);
        EXPECT_FALSE(PlayerCoreTestAccess::videoPass(*core));
    }

    RefPtr<PlayerCoreImpl> core {new PlayerCoreImpl()};
    RefPtr<FakeVideoRenderer> video {new FakeVideoRenderer()};
    RefPtr<FakeAudioRenderer> audio {new FakeAudioRenderer()};
    RefPtr<SyntheticVideoStream> stream;
    RefPtr<SyntheticAudioStream> audioStream;
};

struct CatchUpCase
{
    long long lag;
    int reads; // frames read from the stream in the pass
    long long shownFrame; // time stamp drawn last
};

class PlayerCatchUpTest : public PlaybackLoopTest, public ::testing::WithParamInterface<CatchUpCase>
{
};

TEST_P(PlayerCatchUpTest, CatchUpStartsAboveTwiceTheAverage)
{
    passWithLag(GetParam().lag);
    EXPECT_EQ(stream->readCount(), GetParam().reads);
    EXPECT_EQ(video->lastTimeStamp(), GetParam().shownFrame);
}

INSTANTIATE_TEST_SUITE_P(Lags, PlayerCatchUpTest,
    ::testing::Values(CatchUpCase {-1, 0, 0}, // not yet due
        CatchUpCase {0, 1, Frame}, // due: the next frame
        CatchUpCase {2 * Frame, 1, Frame}, // twice the average: no catch-up
        CatchUpCase {2 * Frame + 1, 2, 2 * Frame}), // one dropped, the next shown
    [](const auto& info) {
        const long long lag = info.param.lag;
        return (lag < 0 ? "Minus" : "") + std::to_string(lag < 0 ? -lag : lag);
    });

TEST_F(PlaybackLoopTest, SkipsUpToFifteenSecondsAndSeeksBeyond)
{
    const long long limit = 15000000;
    // lag - average == limit: frames are dropped.
    const long long next = PlayerCoreTestAccess::nextFrameTime(*core);
    passWithLag(limit + Frame);
    EXPECT_TRUE(audioStream->seekTargets().empty());
    EXPECT_EQ(stream->readCount(), static_cast<int>(limit / Frame) + 1);

    // One microsecond more: a seek to the next frame's time plus the lag.
    const long long nextAfterSkip = PlayerCoreTestAccess::nextFrameTime(*core);
    passWithLag(limit + Frame + 1);
    ASSERT_EQ(audioStream->seekTargets().size(), 1u);
    EXPECT_EQ(audioStream->seekTargets().front(), nextAfterSkip + limit + 1);
    EXPECT_GT(nextAfterSkip, next);
}

TEST_F(PlaybackLoopTest, DisabledSyncShowsEveryFrameEarlyOrLate)
{
    core->DisableSync(true);
    passWithLag(-Frame);
    EXPECT_EQ(video->lastTimeStamp(), Frame);
    passWithLag(10 * Frame);
    EXPECT_EQ(stream->readCount(), 2) << "no frame is dropped";
    EXPECT_EQ(video->lastTimeStamp(), 2 * Frame);
}

TEST_F(PlaybackLoopTest, EndOfVideoIsReportedWhenTheClockPassesTheAudio)
{
    stream->setPosition(stream->GetDuration());
    passWithLag(0); // reads nothing: the video has ended, the audio goes on
    EXPECT_TRUE(PlayerCoreTestAccess::videoEnded(*core));
    audio->setManualPosition(audioStream->GetDuration());
    EXPECT_TRUE(PlayerCoreTestAccess::videoPass(*core));
}

TEST_F(PlaybackLoopTest, FramesSkippedAtTheEndLeaveTheLastOneOnScreen)
{
    const long long end = stream->GetDuration();
    core->SetPositionSync(end - 5 * Frame);
    // The clock is past the end of the sound: catching up reads the remaining frames and the video ends.
    audio->setManualPosition(audioStream->GetDuration() + 25 * Frame);
    EXPECT_TRUE(PlayerCoreTestAccess::videoPass(*core));
    EXPECT_TRUE(PlayerCoreTestAccess::videoEnded(*core));
    EXPECT_EQ(video->lastTimeStamp(), end - Frame);
}

TEST_F(PlaybackLoopTest, AverageFrameDurationMovesHalfwayOnLargeDifferences)
{
    // One duration of 40000 was fed by the frame read in SetUp; the mean counts over exactly ten.
    for (int i = 0; i < 8; ++i)
        PlayerCoreTestAccess::feedFrameDuration(*core, 20000);
    EXPECT_DOUBLE_EQ(PlayerCoreTestAccess::averageFrameDuration(*core), 40000.0) << "fewer than ten durations";
    PlayerCoreTestAccess::feedFrameDuration(*core, 0);
    EXPECT_DOUBLE_EQ(PlayerCoreTestAccess::averageFrameDuration(*core), 40000.0) << "zero is ignored";
    PlayerCoreTestAccess::feedFrameDuration(*core, 20000);
    // Mean of (40000, 20000 x 9) is 22000: the average moves half of 18000 towards it.
    EXPECT_DOUBLE_EQ(PlayerCoreTestAccess::averageFrameDuration(*core), 31000.0);
}

TEST_F(PlaybackLoopTest, AverageFrameDurationIgnoresSmallDifferences)
{
    for (int i = 0; i < 10; ++i)
        PlayerCoreTestAccess::feedFrameDuration(*core, 44000);
    EXPECT_DOUBLE_EQ(PlayerCoreTestAccess::averageFrameDuration(*core), 40000.0);
}

class PlayerFrameStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core->SetRenderer(RefPtr<IVideoRenderer>(video));
        core->SetBufferSize(0);
    }
    void TearDown() override { core->Deinitialize(); }

    RefPtr<SyntheticVideoStream> setVideo(VideoSpec spec = {})
    {
        RefPtr<SyntheticVideoStream> stream(new SyntheticVideoStream(spec));
        core->SetStreamSync(RefPtr<Proc::IStreamVideo>(stream));
        return stream;
    }

    template <class Step> void expectFailure(Step step, const char* description, const char* method)
    {
        try {
            step();
            ADD_FAILURE() << "no exception";
        } catch (const PlayerException& error) {
            EXPECT_EQ(error.description(), description);
            EXPECT_EQ(error.methodName(), method);
            EXPECT_EQ(error.fileName(), "RTPlayer/Engine/Core/PlayerCore");
            EXPECT_FALSE(error.callStack().empty());
        }
    }

    RefPtr<PlayerCoreImpl> core {new PlayerCoreImpl()};
    RefPtr<FakeVideoRenderer> video {new FakeVideoRenderer()};
};

TEST_F(PlayerFrameStepTest, FailuresWithoutStreams)
{
    try {
        core->GoToNextFrameSync();
        ADD_FAILURE() << "no exception";
    } catch (const InvalidArguments& error) {
        EXPECT_EQ(error.description(), "m_pVideoStream==NULL");
        EXPECT_EQ(error.methodName(), "GoToNextFrame");
    }
    expectFailure([&] { core->GoToPrevFrameSync(); }, "GoToPrevFrame FAILED", "GoToPrevFrame");
    expectFailure([&] { core->GoToFirstFrameSync(); }, "GoToFirstFrame FAILED", "GoToFirstFrame");
    expectFailure([&] { core->GoToLastFrameSync(); }, "GoToLastFrame FAILED", "GoToLastFrame");
}

TEST_F(PlayerFrameStepTest, ForwardAndBackOneFrame)
{
    setVideo();
    core->SetPositionSync(10 * Frame);
    EXPECT_EQ(video->lastTimeStamp(), 10 * Frame);
    core->GoToNextFrameSync();
    EXPECT_EQ(video->lastTimeStamp(), 11 * Frame);
    EXPECT_EQ(core->GetPlayPosition(), 11 * Frame);
    core->GoToPrevFrameSync();
    EXPECT_EQ(video->lastTimeStamp(), 10 * Frame);
    EXPECT_EQ(core->GetPlayPosition(), 10 * Frame);
}

TEST_F(PlayerFrameStepTest, StepsStopAtBothEnds)
{
    VideoSpec spec;
    spec.frameCount = 5;
    RefPtr<SyntheticVideoStream> stream = setVideo(spec);

    core->SetPositionSync(0);
    const std::size_t shownAtStart = video->shownCount();
    stream->clearLog();
    core->GoToPrevFrameSync();
    EXPECT_EQ(video->shownCount(), shownAtStart) << "at the first frame nothing moves";
    EXPECT_TRUE(stream->seekTargets().empty());

    core->GoToLastFrameSync();
    EXPECT_EQ(video->lastTimeStamp(), 4 * Frame);
    ASSERT_EQ(PlayerCoreTestAccess::nextFrameTime(*core), stream->GetDuration());
    const std::size_t shownAtEnd = video->shownCount();
    core->GoToNextFrameSync();
    EXPECT_EQ(video->shownCount(), shownAtEnd) << "at the last frame nothing new is shown";
    EXPECT_EQ(PlayerCoreTestAccess::lastFrameDuration(*core), 0);
}

TEST_F(PlayerFrameStepTest, BackStepOnAStreamThatLandsOnTheSameFrameRetriesTwentyTimes)
{
    VideoSpec spec;
    spec.seekFloorFrame = 11; // every seek before frame 11 lands on it
    RefPtr<SyntheticVideoStream> stream = setVideo(spec);
    core->SetPositionSync(11 * Frame);
    stream->clearLog();

    core->GoToPrevFrameSync();
    const std::vector<long long> targets = stream->seekTargets();
    ASSERT_EQ(targets.size(), 21u);
    EXPECT_EQ(targets.front(), 12 * Frame - 2 * Frame);
    for (std::size_t i = 1; i < targets.size(); ++i)
        EXPECT_EQ(targets[i], targets[i - 1] - 10);
    EXPECT_EQ(video->lastTimeStamp(), 11 * Frame);
}

TEST_F(PlayerFrameStepTest, BackStepClampsToStepRange)
{
    VideoSpec fast;
    fast.fpsNum = 100; // 10 ms frames: the step is at least 16666 us
    fast.frameCount = 200;
    RefPtr<SyntheticVideoStream> stream = setVideo(fast);
    core->SetPositionSync(100 * 10000);
    stream->clearLog();
    core->GoToPrevFrameSync();
    ASSERT_FALSE(stream->seekTargets().empty());
    const long long next = 101 * 10000;
    EXPECT_EQ(stream->seekTargets().front(), next - 16666 - 10000);
}

} // namespace
