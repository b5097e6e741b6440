#include <chrono>
#include <climits>
#include <thread>

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <playctl/CoreControl.h>
#include <playertest/FakeRenderers.h>
#include <playertest/SyntheticStreams.h>
#include <rtengine/PlayerCoreImpl.h>

using namespace Vorlix;
using namespace Vorlix::Player;
using namespace Klipwerk::Test;
using Request = Control::UpdateRequest;

namespace {

constexpr long long Frame = 40000;

RefPtr<SyntheticVideoStream> makeVideo(unsigned width = 640, unsigned height = 360, int frames = 250)
{
    VideoSpec spec;
    spec.width = width;
    spec.height = height;
    spec.frameCount = frames;
    return new SyntheticVideoStream(spec);
}

RefPtr<SyntheticAudioStream> makeAudio(int frequency = 48000, int layout = 2, long long duration = 10000000)
{
    AudioSpec spec;
    spec.frequency = frequency;
    spec.channelLayout = layout;
    spec.duration = duration;
    return new SyntheticAudioStream(spec);
}

Request at(long long ms)
{
    Request request;
    request.pos = ms;
    return request;
}

Request steps(int count)
{
    Request request;
    request.frame = count;
    return request;
}

// Waits on the engine's own threads while letting queued reports reach the wrapper.
template <class Predicate> bool eventually(Predicate predicate)
{
    return QTest::qWaitFor(predicate, 10000);
}

class CoreControlTest : public ::testing::Test
{
protected:
    ~CoreControlTest() override
    {
        core.reset();
        audio->shutdown();
    }

    void useRenderers(bool withAudio) { core->setRenderers(video.get(), withAudio ? audio.get() : nullptr); }

    RefPtr<FakeVideoRenderer> video {new FakeVideoRenderer()};
    RefPtr<FakeAudioRenderer> audio {new FakeAudioRenderer()};
    std::unique_ptr<CoreControl> core {new CoreControl()};
};

struct ReadAheadCase
{
    unsigned width;
    unsigned height;
    unsigned expected;
};

class CoreControlReadAheadTest : public CoreControlTest, public ::testing::WithParamInterface<ReadAheadCase>
{
};

TEST_P(CoreControlReadAheadTest, FollowsTheFrameSize)
{
    core->setStreams(makeVideo(GetParam().width, GetParam().height), nullptr);
    core->restorePlayback(at(0));
    EXPECT_EQ(core->engine()->GetBufferSize(), GetParam().expected);
    core->haltPlayback(Request());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CoreControlReadAheadTest,
    ::testing::Values(ReadAheadCase {640, 360, 117}, ReadAheadCase {1920, 1080, 13}, ReadAheadCase {3840, 2160, 3},
        ReadAheadCase {0, 1080, 0}, ReadAheadCase {1280, 0, 0}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

TEST_F(CoreControlTest, NoReadAheadWithFrameSteps)
{
    useRenderers(false);
    core->setStreams(makeVideo(), nullptr);
    Request request = at(0);
    request.frame = 1;
    core->restorePlayback(request);
    EXPECT_EQ(core->engine()->GetBufferSize(), 0u);
    core->haltPlayback(Request());
}

TEST_F(CoreControlTest, HaltPositionsShowsTheFrameAndGivesTheStreamsBack)
{
    useRenderers(false);
    core->setStreams(makeVideo(), makeAudio());
    core->haltPlayback(at(400));
    EXPECT_EQ(video->lastTimeStamp(), 10 * Frame);
    EXPECT_FALSE(core->engine()->GetVideoStream());
    EXPECT_FALSE(core->engine()->GetAudioStream());
    ASSERT_TRUE(core->engine()->GetCurrentImage()) << "the frame stays as a still picture";
    EXPECT_EQ(core->engine()->GetCurrentImage()->GetTimeStamp(), 10 * Frame);
}

TEST_F(CoreControlTest, StepCountsMakeOneStepInTheirDirection)
{
    useRenderers(false);
    core->setStreams(makeVideo(), nullptr);
    core->haltPlayback(at(400));
    QCoreApplication::processEvents();

    core->haltPlayback(steps(3));
    EXPECT_EQ(video->lastTimeStamp(), 11 * Frame);
    ASSERT_TRUE(eventually([&] { return core->playingPosition() == 440; }));
    QCoreApplication::processEvents();

    core->haltPlayback(steps(-2));
    EXPECT_EQ(video->lastTimeStamp(), 10 * Frame);
}

TEST_F(CoreControlTest, ClearingTheStreamsClearsThePictureAtOnce)
{
    useRenderers(false);
    core->setStreams(makeVideo(), nullptr);
    core->haltPlayback(at(0));
    ASSERT_NE(video->lastTimeStamp(), LLONG_MIN);
    core->setStreams(nullptr, nullptr);
    EXPECT_EQ(video->lastTimeStamp(), LLONG_MIN);
}

TEST_F(CoreControlTest, WorkaroundSeeksBothStreamsOrRealignsDriftedAudio)
{
    RefPtr<PlayerCoreImpl> engine = core->engine();
    RefPtr<SyntheticVideoStream> picture = makeVideo();
    RefPtr<SyntheticAudioStream> sound = makeAudio(44100, 1);

    setStreamsWorkaround(engine, picture, sound, 2000LL);
    EXPECT_EQ(picture->seekTargets().back(), 2001000);
    EXPECT_EQ(sound->seekTargets().back(), 2001000);
    // The engine plays the audio through a converter to 16-bit stereo at 48 kHz.
    RefPtr<const Conf::IFormatCodecAudio> format = engine->GetFormatCodec();
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetSampleInfo(), Conf::SampleInfo(1, 48000, 2));
    EXPECT_NE(engine->GetAudioStream(), RefPtr<Proc::IStreamAudio>(sound));

    struct Case
    {
        long long audioBehind;
        bool realigned;
    };
    for (const Case& c : {Case {200000, true}, Case {100000, false}, Case {-200000, true}}) {
        SCOPED_TRACE(c.audioBehind);
        picture = makeVideo();
        sound = makeAudio(48000, 2);
        picture->setPosition(1000000);
        sound->setPosition(1000000 - c.audioBehind);
        setStreamsWorkaround(engine, picture, sound, boost::none);
        EXPECT_EQ(sound->seekTargets(), c.realigned ? std::vector<long long> {1000000} : std::vector<long long> {});
        EXPECT_TRUE(picture->seekTargets().empty());
    }
}

struct StepDuringPlaybackCase
{
    bool audioRenderer;
    bool audioStream;
};

class CoreControlStepDuringPlaybackTest : public CoreControlTest,
                                          public ::testing::WithParamInterface<StepDuringPlaybackCase>
{
};

TEST_P(CoreControlStepDuringPlaybackTest, ReturnsToPlayingAndKeepsMoving)
{
    useRenderers(GetParam().audioRenderer);
    core->setStreams(makeVideo(1280, 720, 500), GetParam().audioStream ? makeAudio() : nullptr);
    core->restorePlayback(at(0));
    ASSERT_TRUE(eventually([&] { return core->engine()->GetStatus() == IPlayerControl::StatusPlaying; }));
    ASSERT_TRUE(eventually([&] { return core->playingPosition() > 100; }));

    core->restorePlayback(steps(1));
    EXPECT_TRUE(eventually([&] { return core->engine()->GetStatus() == IPlayerControl::StatusPlaying; }));
    const long long afterStep = core->playingPosition();
    EXPECT_TRUE(eventually([&] { return core->playingPosition() > afterStep + 100; })) << "positions keep moving";

    core->restorePlayback(steps(-1));
    EXPECT_TRUE(eventually([&] { return core->engine()->GetStatus() == IPlayerControl::StatusPlaying; }));
    const long long afterBack = core->playingPosition();
    EXPECT_TRUE(eventually([&] { return core->playingPosition() > afterBack + 100; }));
    core->haltPlayback(Request());
}

INSTANTIATE_TEST_SUITE_P(Outputs, CoreControlStepDuringPlaybackTest,
    ::testing::Values(StepDuringPlaybackCase {true, true}, StepDuringPlaybackCase {false, false},
        StepDuringPlaybackCase {true, false}),
    [](const auto& info) {
        return std::string(info.param.audioRenderer ? "Output" : "NoOutput")
            + (info.param.audioStream ? "WithAudio" : "VideoOnly");
    });

} // namespace
