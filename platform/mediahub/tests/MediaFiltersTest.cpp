#include <array>

#include <QStringList>
#include <vector>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsFilters.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/ImplNames.h>
#include <testsupport/TestMedia.h>

using namespace Vorlix;
using namespace Vorlix::Proc;
using Klipwerk::Test::TestMedia;

namespace {

Core::CoreManager& core()
{
    return Core::CoreManager::Instance();
}

RefPtr<IStreamVideo> video(const QString& path)
{
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    return core().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
}

RefPtr<IStreamAudio> audio(const QString& path)
{
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    return core().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
}

QString clip()
{
    Klipwerk::Test::VideoSpec spec;
    spec.size = QSize(320, 180);
    spec.durationSec = 1.0;
    spec.withAudio = false;
    return TestMedia::video(spec);
}

// Frames a stream gives until its end: (time stamp, duration).
template <class Stream> std::vector<std::pair<long long, long long>> times(const RefPtr<Stream>& stream)
{
    std::vector<std::pair<long long, long long>> result;
    while (auto data = stream->Read())
        result.emplace_back(data->GetTimeStamp(), data->GetDuration());
    return result;
}

RefPtr<IDataVideo> solid(int format, unsigned width, unsigned height, Color color)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(format, Conf::FrameInfo(width, height));
    frame->Fill(color);
    return frame;
}

const std::uint8_t* pixel(const RefPtr<IDataVideo>& frame, int x, int y)
{
    return frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
}

} // namespace

TEST(MediaFiltersTest, CodecSupportFollowsTheDecoders)
{
    EXPECT_FALSE(core().GetCodecFactory()->GetCodecNames("h264", false, true).empty());
    EXPECT_FALSE(core().GetCodecFactory()->GetCodecNames("mjpeg", false, true).empty());
    EXPECT_TRUE(core().GetCodecFactory()->GetCodecNames("no-such-codec", false, true).empty());
    EXPECT_TRUE(core().GetCodecFactory()->GetCodecNames("h264", false, false).empty());
}

TEST(MediaFiltersTest, FlipAndTurnChangeSizeAndDescription)
{
    RefPtr<IFilterEffectsVideo> effects
        = core().GetFilterFactory()->CreateEffectsVideo(video(clip()), ImplNames::DEFAULT);
    ASSERT_TRUE(effects);
    effects->AddEffect(SettingsEffectFlip(false, true));
    SettingsEffectTranspose turn;
    turn.AddAngle90();
    effects->AddEffect(turn);
    EXPECT_EQ(effects->GetEffectCount(), 2);
    EXPECT_EQ(effects->GetFormatCodec()->GetFrameInfo(), Conf::FrameInfo(180, 320, 1, 1));
    RefPtr<IDataVideo> frame = effects->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetWidth(), 180u);
    EXPECT_EQ(frame->GetHeight(), 320u);
    EXPECT_EQ(frame->GetTimeStamp(), 0);
}

// A vertical flip comes out of the filter library with its rows bottom up (a negative line size);
// readers of frames walk rows top down from the plane's start, so the flipped frame is one of
// rows top down.
TEST(MediaFiltersTest, FlippedFramesKeepTheirRowsTopDown)
{
    RefPtr<IDataVideo> frame = solid(PixFmt::BGRA, 6, 4, Color {0, 0, 0, 255});
    for (int x = 0; x < 6; ++x)
        frame->GetPlaneData(0)[x * 4 + 2] = 255; // a red top row
    RefPtr<IStreamOneFrameVideo> one = StreamOneFrameVideo::Create(frame);
    RefPtr<IFilterEffectsVideo> effects = core().GetFilterFactory()->CreateEffectsVideo(one, ImplNames::DEFAULT);
    effects->AddEffect(SettingsEffectFlip(false, true));
    RefPtr<IDataVideo> flipped = effects->Read();
    ASSERT_TRUE(flipped);
    ASSERT_EQ(flipped->GetHeight(), 4u);
    EXPECT_GE(flipped->GetLineSize(0), 6 * 4);
    EXPECT_EQ(pixel(flipped, 0, 0)[2], 0);
    EXPECT_EQ(pixel(flipped, 5, 3)[2], 255);
}

TEST(MediaFiltersTest, TurnsMovePixelsClockwise)
{
    // A red left half: turned clockwise it becomes the top half.
    RefPtr<IDataVideo> frame = solid(PixFmt::RGB24, 4, 2, Color {0, 0, 255, 255});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            std::copy_n(std::array<std::uint8_t, 3> {255, 0, 0}.data(), 3,
                frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 3);
    RefPtr<IStreamOneFrameVideo> one = StreamOneFrameVideo::Create(frame);
    RefPtr<IFilterEffectsVideo> effects = core().GetFilterFactory()->CreateEffectsVideo(one, ImplNames::DEFAULT);
    SettingsEffectTranspose turn;
    turn.AddAngle90();
    effects->AddEffect(turn);
    RefPtr<IDataVideo> turned = effects->Read();
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->GetWidth(), 2u);
    ASSERT_EQ(turned->GetHeight(), 4u);
    const std::uint8_t* top = turned->GetPlaneData(0);
    const std::uint8_t* bottom = turned->GetPlaneData(0) + 3 * turned->GetLineSize(0);
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(bottom[2], 255);
    // The source frame is untouched.
    EXPECT_EQ(frame->GetWidth(), 4u);
}

TEST(MediaFiltersTest, ResizeFitsWithTransparentBarsAndDownloadGivesBgra)
{
    RefPtr<IDataVideo> frame = solid(PixFmt::RGB24, 640, 360, Color {255, 0, 0, 255});
    RefPtr<IEffectVideo> resize
        = core().GetEffectFactory()->CreateEffectVideo(IResize::CLASS_ID, ImplNames::DEFAULT, nullptr);
    ASSERT_TRUE(resize);
    resize->SetSettings(SettingsResizer(110, 110, 1, 1, SettingsResizer::FitTransparent, 4, 9));
    RefPtr<IDataVideo> source = frame;
    resize->Process(frame);
    EXPECT_EQ(frame->GetPixelFormat(), PixFmt::BGRA);
    EXPECT_EQ(frame->GetFrameInfo(), Conf::FrameInfo(110, 110, 1, 1));
    EXPECT_EQ(source->GetWidth(), 640u);
    // 110 x 62 picture in the middle, transparent above and below.
    EXPECT_EQ(pixel(frame, 55, 0)[3], 0);
    const std::uint8_t* middle = pixel(frame, 55, 55);
    EXPECT_EQ(middle[0], 0);
    EXPECT_EQ(middle[2], 255);
    EXPECT_EQ(middle[3], 255);

    RefPtr<IEffectVideo> download
        = core().GetEffectFactory()->CreateEffectVideo(SettingsFrameDownloader::CLASS_ID, ImplNames::DEFAULT, nullptr);
    RefPtr<IDataVideo> yuv = solid(PixFmt::YUV420P, 16, 16, Color {0, 255, 0, 255});
    download->Process(yuv);
    EXPECT_EQ(yuv->GetPixelFormat(), PixFmt::BGRA);
    EXPECT_GT(pixel(yuv, 8, 8)[1], 240);
    EXPECT_EQ(core().GetEffectFactory()->CreateEffectVideo(0xdead, ImplNames::DEFAULT, nullptr), nullptr);
}

TEST(MediaFiltersTest, ProgressiveAndInterlacedMaterialKeepTheirFrames)
{
    const QString interlaced = TestMedia::generate("interlaced.mkv",
        QStringList {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=1", "-vf",
            "tinterlace=interleave_top,fieldorder=tff", "-c:v", "libx264", "-flags", "+ildct+ilme", "-x264opts",
            "interlaced=1:tff=1", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(interlaced.isEmpty());
    for (const QString& path : {clip(), interlaced}) {
        const auto plain = times(video(path));
        RefPtr<IStreamVideo> filtered
            = core().GetFilterFactory()->CreateFilterVideo(video(path), SettingsDeinterlace(0, 1), ImplNames::DEFAULT);
        ASSERT_TRUE(filtered);
        EXPECT_EQ(times(filtered), plain) << path.toStdString();
        filtered->RequestSeek(400000, nullptr);
        filtered->DoSeek();
        RefPtr<IDataVideo> frame = filtered->Read();
        ASSERT_TRUE(frame);
        EXPECT_GE(frame->GetTimeStamp() + frame->GetDuration(), 400000);
    }
}

TEST(MediaFiltersTest, TrimmersEndAtTheirDuration)
{
    RefPtr<IStreamVideo> trimmed = core().GetFilterFactory()->CreateFilterVideo(
        video(clip()), SettingsFilterDurationTrimmer(500000), ImplNames::DEFAULT);
    const auto frames = times(trimmed);
    ASSERT_EQ(frames.size(), 13u);
    EXPECT_EQ(frames.back(), std::make_pair(480000LL, 20000LL));
    EXPECT_EQ(trimmed->GetDuration(), 500000);

    RefPtr<IStreamAudio> sound = core().GetFilterFactory()->CreateFilterAudio(
        audio(TestMedia::audio()), SettingsFilterDurationTrimmer(1234567), ImplNames::DEFAULT);
    const auto blocks = times(sound);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.back().first + blocks.back().second, 1234567);
}

TEST(MediaFiltersTest, RechunkerCutsPlanarPiecesOnTimeBorders)
{
    RefPtr<IStreamAudio> pieces = core().GetFilterFactory()->CreateFilterAudio(
        audio(TestMedia::audio()), SettingsFilterAudioRechunker(5000), ImplNames::DEFAULT);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->GetFormatCodec()->GetSampleFormat(), Conf::SampleFormatS16Planar);
    int count = 0;
    long long samples = 0;
    while (RefPtr<IDataAudio> piece = pieces->Read()) {
        EXPECT_EQ(piece->GetSampleInfo().GetSampleFormat(), Conf::SampleFormatS16Planar);
        EXPECT_EQ(piece->GetPlaneCount(), 2);
        EXPECT_TRUE(piece->GetSampleCount() == 220 || piece->GetSampleCount() == 221) << piece->GetSampleCount();
        EXPECT_EQ(piece->GetTimeStamp(), count * 5000LL);
        EXPECT_EQ(piece->GetDuration(), 5000);
        samples += piece->GetSampleCount();
        ++count;
    }
    EXPECT_EQ(count, 400);
    EXPECT_EQ(samples, 88200);
}

TEST(MediaFiltersTest, GeneratorGivesSilenceInTenthsOfASecond)
{
    for (int rate : {48000, 44100, 22050}) {
        RefPtr<IStreamAudio> silence = core().GetFilterFactory()->CreateGeneratorAudio(
            SettingsAudioGenerator(1000000, rate / 10, 0, rate, Conf::SampleFormatS16, Conf::ChannelLayoutStereo),
            ImplNames::DEFAULT);
        ASSERT_TRUE(silence);
        RefPtr<IDataAudio> block = silence->Read();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetSampleCount(), static_cast<unsigned>(rate / 10));
        EXPECT_EQ(block->GetPlaneData(0)[0], 0);
        EXPECT_EQ(times(silence).size(), 9u);
    }
}

TEST(MediaFiltersTest, FrameRateFilterHoldsFramesOnItsSlots)
{
    RefPtr<IStreamVideo> doubled = core().GetFilterFactory()->CreateFilterVideo(
        video(clip()), SettingsFilterFrameRate(50, 1), ImplNames::DEFAULT);
    const auto frames = times(doubled);
    ASSERT_EQ(frames.size(), 50u);
    EXPECT_EQ(frames[1], std::make_pair(20000LL, 20000LL));
    EXPECT_EQ(doubled->GetFormatCodec()->GetFrameRate(), 50.0);

    doubled->RequestSeek(510000, nullptr);
    doubled->DoSeek();
    RefPtr<IDataVideo> frame = doubled->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTimeStamp(), 500000);
}

TEST(MediaFiltersTest, OneFrameStreamsShareThePixels)
{
    RefPtr<IDataVideo> frame = solid(PixFmt::BGRA, 8, 8, Color {10, 20, 30, 255});
    RefPtr<IStreamOneFrameVideo> one = StreamOneFrameVideo::Create(frame);
    one->Configure(SettingsStreamOneFrame(1));
    RefPtr<IDataVideo> read = one->Read();
    ASSERT_TRUE(read);
    EXPECT_FALSE(one->Read());
    read->SetTimeStamp(777);
    read->Fill(Color {0, 0, 0, 0});
    EXPECT_EQ(frame->GetTimeStamp(), 0);
    EXPECT_EQ(frame->GetPlaneData(0)[0], 30);
    one->RequestSeek(123, nullptr);
    one->DoSeek();
    EXPECT_TRUE(one->Read());
}
