#include <atomic>
#include <chrono>
#include <thread>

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

using S = IPlayerControl::Statuses;
using Statuses = std::vector<int>;

class PlayerCoreTest : public ::testing::Test
{
protected:
    void SetUp() override { core->GetEventSender()->RegisterEventHandler(&recorder); }

    void TearDown() override
    {
        if (audio)
            audio->shutdown();
        core->Deinitialize();
        core->GetEventSender()->UnregisterEventHandler(&recorder);
    }

    void useRenderers(bool autoReady = true, bool pull = false)
    {
        video = new FakeVideoRenderer();
        audio = new FakeAudioRenderer(autoReady, pull);
        core->SetRenderer(RefPtr<IVideoRenderer>(video));
        core->SetRenderer(RefPtr<IAudioRenderer>(audio));
    }

    static RefPtr<SyntheticVideoStream> makeVideo(int frames = 50, long long fps = 25)
    {
        VideoSpec spec;
        spec.frameCount = frames;
        spec.fpsNum = fps;
        return new SyntheticVideoStream(spec);
    }

    static RefPtr<SyntheticAudioStream> makeAudio(long long duration = 2000000)
    {
        AudioSpec spec;
        spec.duration = duration;
        return new SyntheticAudioStream(spec);
    }

    RefPtr<PlayerCoreImpl> core {new PlayerCoreImpl()};
    StatusRecorder recorder;
    RefPtr<FakeVideoRenderer> video;
    RefPtr<FakeAudioRenderer> audio;
};

TEST_F(PlayerCoreTest, StartWithAudioWaitsForReadiness)
{
    useRenderers(false);
    core->SetStreamsSync(makeVideo(), makeAudio());
    EXPECT_EQ(recorder.statuses(), (Statuses {S::StatusVideoStreamChanged, S::StatusAudioStreamChanged}));
    recorder.clear();

    core->StartSync();
    EXPECT_EQ(recorder.statuses(), (Statuses {S::StatusStarting}));
    EXPECT_EQ(core->GetStatus(), S::StatusStarting);
    EXPECT_EQ(audio->initializeCount(), 1);

    audio->signalReady();
    EXPECT_EQ(recorder.statuses(), (Statuses {S::StatusStarting, S::StatusPlaying}));
}

TEST_F(PlayerCoreTest, StartWithoutAudioPlaysAtOnce)
{
    useRenderers();
    core->SetStreamSync(RefPtr<Proc::IStreamVideo>(makeVideo()));
    recorder.clear();
    core->StartSync();
    EXPECT_EQ(recorder.statuses(), (Statuses {S::StatusStarting, S::StatusPlaying}));
    EXPECT_EQ(audio->initializeCount(), 0);
}

TEST_F(PlayerCoreTest, StartWithoutStreamsDoesNothing)
{
    useRenderers();
    core->StartSync();
    EXPECT_TRUE(recorder.statuses().empty());
    EXPECT_EQ(core->GetStatus(), S::StatusStopped);
}

TEST_F(PlayerCoreTest, StopWhilePlayingPausesAndStartResumes)
{
    useRenderers();
    core->SetStreamsSync(makeVideo(), makeAudio());
    core->StartSync();
    ASSERT_EQ(core->GetStatus(), S::StatusPlaying);
    recorder.clear();

    core->StopSync();
    EXPECT_EQ(recorder.statuses(), (Statuses {S::StatusStopping, S::StatusStopped}));
    EXPECT_FALSE(audio->IsPlaying());
    recorder.clear();

    core->StartSync();
    EXPECT_EQ(recorder.statuses(), (Statuses {S::StatusStarting, S::StatusPlaying}));
    EXPECT_EQ(audio->initializeCount(), 1) << "a resume does not initialize the output again";
    EXPECT_EQ(audio->startCount(), 2);
}

TEST_F(PlayerCoreTest, StopWhilePausedReallyStopsSilently)
{
    useRenderers();
    core->SetStreamsSync(makeVideo(), makeAudio());
    core->StartSync();
    core->StopSync();
    recorder.clear();

    core->StopSync();
    EXPECT_TRUE(recorder.statuses().empty());
    EXPECT_EQ(core->GetStatus(), S::StatusStopped);

    core->StartSync(); // a fresh start, not a resume
    EXPECT_EQ(audio->initializeCount(), 2);
    EXPECT_EQ(core->GetStatus(), S::StatusPlaying);
}

TEST_F(PlayerCoreTest, SettingStreamsWhilePlayingStopsFirst)
{
    useRenderers();
    core->SetStreamsSync(makeVideo(), makeAudio());
    core->StartSync();
    recorder.clear();
    core->SetStreamsSync(makeVideo(), makeAudio());
    EXPECT_EQ(recorder.statuses(),
        (Statuses {S::StatusStopping, S::StatusStopped, S::StatusVideoStreamChanged, S::StatusAudioStreamChanged}));
}

TEST_F(PlayerCoreTest, VideoOnlyPlaybackEndsWithEndOfStream)
{
    useRenderers();
    RefPtr<SyntheticVideoStream> stream = makeVideo(10, 50);
    core->SetStreamSync(RefPtr<Proc::IStreamVideo>(stream));
    core->SetPositionSync(0);
    core->StartSync();
    ASSERT_TRUE(recorder.waitForStatus(S::StatusEndOfStream));
    EXPECT_EQ(core->GetStatus(), S::StatusEndOfStream);

    long long previous = -1;
    for (const FakeVideoRenderer::Shown& shown : video->shown()) {
        EXPECT_GE(shown.timeStamp, previous);
        previous = shown.timeStamp;
    }
    EXPECT_EQ(previous, 9 * stream->frameDuration()) << "the last frame stays on screen";
}

TEST_F(PlayerCoreTest, AudioOnlyPlaybackEndsThroughTheJobThread)
{
    useRenderers(true, true);
    core->SetStreamSync(RefPtr<Proc::IStreamAudio>(makeAudio(200000)));
    core->SetPositionSync(0);
    core->StartSync();
    ASSERT_TRUE(recorder.waitForStatus(S::StatusEndOfStream));
    // The end can be announced while the renderer's pull that saw no data is still returning.
    const auto deadline = std::chrono::steady_clock::now() + GenerousTimeout;
    while (!audio->dataEnded() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(audio->dataEnded());
}

TEST_F(PlayerCoreTest, PositionsMoveForwardWhilePlaying)
{
    useRenderers();
    core->SetStreamsSync(makeVideo(250), makeAudio(10000000));
    core->SetPositionSync(0);
    recorder.clear();
    core->StartSync();
    ASSERT_TRUE(recorder.waitForPositions(6));
    const std::vector<long long> positions = recorder.positions();
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_GE(positions[i], positions[i - 1]);
    EXPECT_GT(positions.back(), positions.front());
    EXPECT_TRUE(video->waitFor([](const auto& shown) { return shown.size() >= 3; }));
}

TEST_F(PlayerCoreTest, ReplacedRendererShowsTheCurrentFrameAtOnce)
{
    useRenderers();
    core->SetStreamSync(RefPtr<Proc::IStreamVideo>(makeVideo()));
    core->SetPositionSync(0);
    ASSERT_TRUE(core->GetCurrentImage());

    RefPtr<FakeVideoRenderer> replacement(new FakeVideoRenderer());
    core->SetRenderer(RefPtr<IVideoRenderer>(replacement));
    ASSERT_EQ(replacement->shownCount(), 1u);
    EXPECT_EQ(replacement->lastTimeStamp(), 0);
}

TEST_F(PlayerCoreTest, RequestsAfterTeardownAreReleased)
{
    core->Deinitialize();
    const long before = core->GetRefCount();
    core->Start();
    core->SetPosition(5000);
    core->SetStreams(makeVideo(), makeAudio());
    EXPECT_EQ(core->GetRefCount(), before) << "a refused job must not keep the core alive";
}

TEST_F(PlayerCoreTest, LastReferenceDroppedByAJobTearsDownWithoutHanging)
{
    std::atomic<bool> rendererGone {false};
    {
        RefPtr<PlayerCoreImpl> owner(new PlayerCoreImpl());
        owner->SetRenderer(RefPtr<IVideoRenderer>(new FakeVideoRenderer(&rendererGone)));
        owner->SetImage(nullptr);
        owner->GoToFirstFrame();
    }
    const auto deadline = std::chrono::steady_clock::now() + GenerousTimeout;
    while (!rendererGone && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(rendererGone);
}

TEST_F(PlayerCoreTest, SeekToOrPastTheEndOfTwoStreamsLandsBeforeTheLonger)
{
    useRenderers();
    RefPtr<SyntheticVideoStream> stream = makeVideo(25); // 1 s
    RefPtr<SyntheticAudioStream> sound = makeAudio(2000000);
    core->SetStreamsSync(stream, sound);
    for (long long target : {2000000LL, 9000000LL}) {
        stream->clearLog();
        EXPECT_TRUE(core->SetPositionSync(target));
        EXPECT_EQ(sound->seekTargets().back(), 2000000 - 1000);
        ASSERT_FALSE(stream->seekTargets().empty());
        EXPECT_EQ(stream->seekTargets().back(), 2000000 - 1000);
    }
    EXPECT_TRUE(core->SetPositionSync(1999999));
    EXPECT_EQ(sound->seekTargets().back(), 1999999);
}

TEST_F(PlayerCoreTest, FailedSeekOfOneStreamRetriesBeforeTheEndAndDrains)
{
    useRenderers();
    VideoSpec spec;
    spec.frameCount = 100;
    spec.failFirstSeeks = 1;
    spec.seekGroup = 20; // lands 19 frames before the end: more than the drain reads
    RefPtr<SyntheticVideoStream> stream(new SyntheticVideoStream(spec));
    core->SetBufferSize(0);
    core->SetStreamSync(RefPtr<Proc::IStreamVideo>(stream));
    stream->clearLog();

    const long long duration = stream->GetDuration();
    EXPECT_FALSE(core->SetPositionSync(duration + 5));
    EXPECT_EQ(stream->seekTargets(), (std::vector<long long> {duration - 1000, duration - 1}));
    EXPECT_EQ(stream->readCount(), 11);
    EXPECT_FALSE(core->GetCurrentImage()) << "a failed positioning shows no frame";
}

TEST_F(PlayerCoreTest, FrameRateExtremesGiveAUsableTick)
{
    VideoSpec none;
    none.withCodec = false;
    core->SetStreamSync(RefPtr<Proc::IStreamVideo>(new SyntheticVideoStream(none)));
    EXPECT_DOUBLE_EQ(PlayerCoreTestAccess::averageFrameDuration(*core), 1000000.0 / PlayerCoreImpl::DefaultFrameRate);
    EXPECT_EQ(PlayerCoreTestAccess::tickPeriod(*core), 20u);

    core->SetStreamSync(RefPtr<Proc::IStreamVideo>(makeVideo(50, 1000)));
    EXPECT_EQ(PlayerCoreTestAccess::tickPeriod(*core), 1u) << "never a 0 ms spinning timer";
}

} // namespace
