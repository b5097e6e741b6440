#include <gtest/gtest.h>

#include <playertest/SyntheticStreams.h>
#include <rtengine/PlayerStreams.h>

using namespace Vorlix;
using namespace Vorlix::Player;
using Klipwerk::Test::AudioSpec;
using Klipwerk::Test::SyntheticAudioStream;
using Klipwerk::Test::SyntheticVideoStream;
using Klipwerk::Test::VideoSpec;

namespace {

TEST(PlayerStreamAdapterTest, SeekClampsAtTheEnd)
{
    VideoSpec spec;
    spec.frameCount = 25; // 1 s at 25 fps
    RefPtr<SyntheticVideoStream> stream(new SyntheticVideoStream(spec));
    RefPtr<IPlayerVideoStream> adapter = MakePlayerVideoStreamInt(stream);
    const long long duration = stream->GetDuration();

    struct Case
    {
        long long requested;
        long long expected;
    };
    const Case cases[]
        = {{duration, duration - 1000}, {duration + 5, duration - 1000}, {duration - 1, duration - 1}, {0, 0}};
    for (const Case& c : cases) {
        stream->clearLog();
        EXPECT_TRUE(adapter->Seek(c.requested));
        ASSERT_EQ(stream->seekTargets().size(), 1u);
        EXPECT_EQ(stream->seekTargets().front(), c.expected) << c.requested;
    }
}

TEST(PlayerStreamAdapterTest, FailingSeekReportsFalse)
{
    VideoSpec spec;
    spec.failSeeksFrom = 0;
    RefPtr<IPlayerVideoStream> adapter = MakePlayerVideoStreamInt(new SyntheticVideoStream(spec));
    EXPECT_FALSE(adapter->Seek(100));
}

TEST(PlayerStreamAdapterTest, VideoFormatReadOnce)
{
    VideoSpec ntsc;
    ntsc.fpsNum = 30000;
    ntsc.fpsDen = 1001;
    ntsc.width = 1920;
    ntsc.height = 1080;
    RefPtr<IPlayerVideoStream> adapter = MakePlayerVideoStreamInt(new SyntheticVideoStream(ntsc));
    EXPECT_NEAR(adapter->GetFrameRate(), 29.97002997, 1e-8);
    EXPECT_EQ(adapter->GetWidth(), 1920u);
    EXPECT_EQ(adapter->GetHeight(), 1080u);

    VideoSpec bare;
    bare.withCodec = false;
    RefPtr<IPlayerVideoStream> without = MakePlayerVideoStreamInt(new SyntheticVideoStream(bare));
    EXPECT_EQ(without->GetFrameRate(), 0.0);
    EXPECT_EQ(without->GetWidth(), 0u);
    EXPECT_EQ(without->GetHeight(), 0u);

    RefPtr<Conf::IFormatCodecVideo> badRate = Conf::IFormatCodecVideo::Create();
    badRate->SetFrameRate(25, 0);
    EXPECT_EQ(badRate->GetFrameRate(), 0.0);
}

TEST(PlayerStreamAdapterTest, EmptyStreamsAndSkipping)
{
    VideoSpec empty;
    empty.frameCount = 0;
    RefPtr<IPlayerVideoStream> adapter = MakePlayerVideoStreamInt(new SyntheticVideoStream(empty));
    EXPECT_FALSE(adapter->HasData());
    EXPECT_FALSE(adapter->SkipVideo(0));

    VideoSpec three;
    three.frameCount = 3;
    RefPtr<IPlayerVideoStream> short3 = MakePlayerVideoStreamInt(new SyntheticVideoStream(three));
    EXPECT_TRUE(short3->HasData());
    EXPECT_TRUE(short3->SkipVideo(3));
    EXPECT_FALSE(short3->SkipVideo(1));

    EXPECT_FALSE(MakePlayerVideoStreamInt(nullptr));
    EXPECT_FALSE(MakePlayerAudioStreamInt(nullptr));
}

TEST(PlayerStreamAdapterTest, AudioSampleLayout)
{
    AudioSpec spec;
    spec.frequency = 44100;
    spec.channelLayout = 12;
    spec.sampleFormat = 3;
    RefPtr<SyntheticAudioStream> stream(new SyntheticAudioStream(spec));
    RefPtr<IPlayerAudioStream> adapter = MakePlayerAudioStreamInt(stream);
    EXPECT_EQ(adapter->GetFrequency(), 44100);
    EXPECT_EQ(adapter->GetChannels(), 6);
    EXPECT_EQ(adapter->GetFormat(), 3);
    EXPECT_EQ(adapter->GetInternal(), stream);
    EXPECT_TRUE(adapter->Seek(spec.duration));
    EXPECT_EQ(stream->seekTargets().back(), spec.duration - 1000);
}

} // namespace
