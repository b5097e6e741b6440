#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/PixFmt.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/ProcessingError.h>
#include <testsupport/TestMedia.h>

#include "AvCommon.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

using namespace Vorlix;
using namespace Vorlix::Proc;
using Klipwerk::Test::TestMedia;

namespace {

QString mp4()
{
    Klipwerk::Test::VideoSpec spec;
    spec.size = QSize(640, 360);
    spec.rate = 25;
    spec.durationSec = 3.0;
    return TestMedia::video(spec);
}

RefPtr<IStreamVideo> decodedVideo(const RefPtr<IStreamReader>& reader, int index = 0)
{
    return Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(index));
}

} // namespace

TEST(MediaLayerTest, PixelCodesMapToNamedFormats)
{
    struct Row
    {
        int code;
        const char* name;
    };
    const Row rows[]
        = {{PixFmt::YUV420P, "yuv420p"}, {PixFmt::RGB24, "rgb24"}, {PixFmt::GRAY8, "gray"}, {PixFmt::NV12, "nv12"},
            {PixFmt::RGBA, "rgba"}, {PixFmt::BGRA, "bgra"}, {PixFmt::ARGB, "argb"}, {PixFmt::YUVJ420P, "yuvj420p"}};
    for (const Row& row : rows) {
        const AVPixelFormat format = Av::toAvPixelFormat(row.code);
        ASSERT_NE(format, AV_PIX_FMT_NONE) << row.name;
        EXPECT_STREQ(av_get_pix_fmt_name(format), row.name);
        EXPECT_EQ(Av::fromAvPixelFormat(format), row.code);
    }
    EXPECT_EQ(Av::fromAvPixelFormat(AV_PIX_FMT_YUV420P10LE), -1);
    EXPECT_EQ(Av::toAvSampleFormat(Conf::SampleFormatFloatPlanar), AV_SAMPLE_FMT_FLTP);
    EXPECT_EQ(Av::fromAvSampleFormat(AV_SAMPLE_FMT_S16), Conf::SampleFormatS16);
}

TEST(MediaLayerTest, OpensAndDescribesAnMp4)
{
    const QString path = mp4();
    ASSERT_FALSE(path.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    ASSERT_EQ(reader->GetStreamCount(), 2);
    EXPECT_NEAR(reader->GetDuration(), 3000000, 50000);
    const Core::Property file = reader->GetFormatFile()->GetProperty();
    for (const char* tag :
        {Conf::IFormatFile::TAG_CONTAINER, Conf::IFormatFile::TAG_FORMAT_FILE_SIZE, Conf::IFormatFile::TAG_ENCRYPTION})
        ASSERT_TRUE(file.HasChild(tag)) << tag;
    EXPECT_NE(
        file.FindChild(Conf::IFormatFile::TAG_CONTAINER)->GetString().value_or("").find("mp4"), std::string::npos);
    EXPECT_EQ(file.FindChild(Conf::IFormatFile::TAG_FORMAT_FILE_SIZE)->GetInt(), QFile(path).size());
    EXPECT_EQ(file.FindChild(Conf::IFormatFile::TAG_ENCRYPTION)->GetString(), "");

    RefPtr<IStreamRaw> video = reader->GetStream(0);
    ASSERT_EQ(video->GetMediaType(), IStreamRaw::MediaVideo);
    auto codec = boost::dynamic_pointer_cast<const Conf::IFormatCodecVideo>(video->GetFormatCodec());
    ASSERT_TRUE(codec);
    ASSERT_TRUE(codec->GetProperty().HasChild(Conf::IFormatCodec::TAG_CODEC_ID));
    ASSERT_TRUE(codec->GetProperty().HasChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG));
    EXPECT_EQ(codec->GetProperty().FindChild(Conf::IFormatCodec::TAG_CODEC_ID)->GetString(), "h264");
    EXPECT_EQ(codec->GetFrameInfo(), Conf::FrameInfo(640, 360, 1, 1));
    EXPECT_EQ(codec->GetFrameRate(), 25.0);
    EXPECT_EQ(codec->GetProperty().FindChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG)->GetBool(), false);
    EXPECT_FALSE(codec->GetMetadata().HasChild("rotate"));

    RefPtr<IStreamRaw> audio = reader->GetStream(1);
    ASSERT_EQ(audio->GetMediaType(), IStreamRaw::MediaAudio);
    auto sound = boost::dynamic_pointer_cast<const Conf::IFormatCodecAudio>(audio->GetFormatCodec());
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->GetProperty().HasChild(Conf::IFormatCodec::TAG_CODEC_ID));
    EXPECT_EQ(sound->GetProperty().FindChild(Conf::IFormatCodec::TAG_CODEC_ID)->GetString(), "aac");
    EXPECT_EQ(sound->GetSampleInfo().GetFrequency(), 44100);
    EXPECT_EQ(sound->GetSampleFormat(), Conf::SampleFormatFloatPlanar);
    EXPECT_EQ(sound->GetChannelLayout(), Conf::ChannelLayoutMono);
}

TEST(MediaLayerTest, DecodedVideoIsStampedFromZeroAndSeeksAccurately)
{
    const QString path = mp4();
    ASSERT_FALSE(path.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    RefPtr<IStreamVideo> stream = decodedVideo(reader);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetFormatCodec()->GetPixelFormat(), PixFmt::YUV420P);

    long long expected = 0;
    int frames = 0;
    while (RefPtr<IDataVideo> frame = stream->Read()) {
        EXPECT_EQ(frame->GetTimeStamp(), expected);
        EXPECT_EQ(frame->GetDuration(), 40000);
        EXPECT_EQ(frame->GetPixelFormat(), PixFmt::YUV420P);
        EXPECT_EQ(frame->GetWidth(), 640u);
        expected += 40000;
        ++frames;
    }
    EXPECT_EQ(frames, 75);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(stream->Read());

    for (long long target : {1000000LL, 1020000LL, 0LL, 2960000LL}) {
        stream->RequestSeek(target, nullptr);
        stream->DoSeek();
        EXPECT_EQ(stream->GetPosition(), target);
        RefPtr<IDataVideo> frame = stream->Read();
        ASSERT_TRUE(frame) << target;
        EXPECT_LE(frame->GetTimeStamp(), target);
        EXPECT_GT(frame->GetTimeStamp() + frame->GetDuration(), target);
    }
    stream->RequestSeek(5000000, nullptr);
    stream->DoSeek();
    EXPECT_FALSE(stream->Read());
    EXPECT_FALSE(stream->Read());
}

// At rates whose frames last no whole number of microseconds, each frame ends where the next begins:
// a gap between them is a stretch without a picture to a reader at a time inside it.
TEST(MediaLayerTest, DecodedFramesFollowEachOtherWithoutGaps)
{
    for (int rate : {30, 24, 60}) {
        Klipwerk::Test::VideoSpec spec;
        spec.rate = rate;
        spec.durationSec = 1.0;
        spec.withAudio = false;
        const QString path = TestMedia::video(spec);
        ASSERT_FALSE(path.isEmpty()) << rate;
        RefPtr<IStreamVideo> stream = decodedVideo(OpenMediaFile(path.toStdString()));
        ASSERT_TRUE(stream) << rate;
        long long end = 0;
        int frames = 0;
        while (RefPtr<IDataVideo> frame = stream->Read()) {
            EXPECT_EQ(frame->GetTimeStamp(), end) << rate << " fps, frame " << frames;
            EXPECT_NEAR(static_cast<double>(frame->GetDuration()), 1e6 / rate, 1.0) << rate << " fps";
            end = frame->GetTimeStamp() + frame->GetDuration();
            ++frames;
        }
        EXPECT_EQ(frames, rate) << rate;
        EXPECT_NEAR(static_cast<double>(end), 1e6, 1.0) << rate;
    }
}

TEST(MediaLayerTest, MoreDecodingThreadsGiveTheSameFrames)
{
    const QString path = mp4();
    ASSERT_FALSE(path.isEmpty());
    // Time stamp and a sum over the first plane of every frame.
    const auto decodeAll = [&](long long threads) {
        RefPtr<IStreamVideo> stream = decodedVideo(OpenMediaFile(path.toStdString()));
        if (threads > 0) {
            Core::Property settings = stream->GetSettings();
            settings.SetChild(ICodecFactory::DECODER_THREADS_KEY, threads);
            stream->Initialize(settings);
        }
        std::vector<std::pair<long long, std::uint64_t>> frames;
        while (RefPtr<IDataVideo> frame = stream->Read()) {
            std::uint64_t sum = 0;
            const std::uint8_t* plane = frame->GetPlaneData(0);
            for (unsigned y = 0; y < frame->GetHeight(); ++y)
                for (unsigned x = 0; x < frame->GetWidth(); ++x)
                    sum += plane[std::ptrdiff_t(y) * frame->GetLineSize(0) + x];
            frames.emplace_back(frame->GetTimeStamp(), sum);
        }
        return frames;
    };
    const auto usual = decodeAll(0);
    ASSERT_EQ(usual.size(), 75u);
    for (long long threads : {1LL, 12LL, 1000LL}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(decodeAll(threads), usual);
    }
}

TEST(MediaLayerTest, ReleasedStreamReopensWhereItWas)
{
    const QString path = mp4();
    ASSERT_FALSE(path.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    RefPtr<IStreamVideo> stream = decodedVideo(reader);
    ASSERT_TRUE(stream);
    stream->ReleaseInternalData();
    RefPtr<IDataVideo> first = stream->Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTimeStamp(), 0);
    for (int i = 0; i < 9; ++i)
        stream->Read();
    stream->ReleaseInternalData();
    RefPtr<IDataVideo> eleventh = stream->Read();
    ASSERT_TRUE(eleventh);
    EXPECT_EQ(eleventh->GetTimeStamp(), 400000);
}

TEST(MediaLayerTest, AFreshDecoderSeeksBeforeItsFirstRead)
{
    const QString path = mp4();
    ASSERT_FALSE(path.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    for (long long target : {1020000LL, 0LL}) {
        RefPtr<IStreamVideo> stream = decodedVideo(reader);
        ASSERT_TRUE(stream);
        stream->RequestSeek(target, nullptr);
        stream->DoSeek();
        RefPtr<IDataVideo> frame = stream->Read();
        ASSERT_TRUE(frame) << target;
        EXPECT_LE(frame->GetTimeStamp(), target);
        EXPECT_GT(frame->GetTimeStamp() + frame->GetDuration(), target);
        EXPECT_EQ(frame->GetWidth(), 640u);
    }
}

TEST(MediaLayerTest, DecodedAudioIsContinuousAndSeekTrimsTheFirstBlock)
{
    const QString path = TestMedia::audio();
    ASSERT_FALSE(path.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    RefPtr<IStreamAudio> stream
        = Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetFormatCodec()->GetSampleInfo(), Conf::SampleInfo(Conf::SampleFormatS16, 44100, 2));
    long long next = 0;
    long long samples = 0;
    while (RefPtr<IDataAudio> block = stream->Read()) {
        EXPECT_EQ(block->GetTimeStamp(), next);
        next = block->GetTimeStamp() + block->GetDuration();
        samples += block->GetSampleCount();
    }
    EXPECT_EQ(samples, 88200);

    stream->RequestSeek(500000, nullptr);
    stream->DoSeek();
    RefPtr<IDataAudio> block = stream->Read();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetTimeStamp(), 500000);
}

// A seek hands out the samples from the one nearest its time, as a straight read has them there.
TEST(MediaLayerTest, AnAudioSeekLandsOnTheSampleNearestItsTime)
{
    struct Case
    {
        const char* what;
        QString path;
    };
    const auto noise = [](const char* codec, const char* extension) {
        return TestMedia::generate(QString("media-noise-44100.%1").arg(extension),
            {"-f", "lavfi", "-i", "anoisesrc=color=white:amplitude=0.5:seed=3:sample_rate=44100:duration=3", "-ac", "2",
                "-sample_fmt", "s16", "-c:a", codec});
    };
    const Case cases[] = {{"flac", noise("flac", "flac")}, {"wav", noise("pcm_s16le", "wav")}};
    const auto decoded = [](const QString& path) {
        RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
        return Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
    };
    // The bytes of the first plane, and how many of them a sample takes there.
    const auto bytesOf = [](const RefPtr<IDataAudio>& block, std::size_t& unit) {
        unit = block->GetPlaneSize() / block->GetSampleCount();
        return std::vector<std::uint8_t>(block->GetPlaneData(0), block->GetPlaneData(0) + block->GetPlaneSize());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.isEmpty());
        RefPtr<IStreamAudio> straight = decoded(c.path);
        ASSERT_TRUE(straight);
        std::vector<std::uint8_t> all;
        std::size_t unit = 0;
        while (RefPtr<IDataAudio> block = straight->Read()) {
            const std::vector<std::uint8_t> bytes = bytesOf(block, unit);
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        ASSERT_GT(unit, 0u);
        for (const long long us : {640000LL, 990000LL, 1234567LL, 333333LL, 2000011LL}) {
            SCOPED_TRACE(us);
            RefPtr<IStreamAudio> stream = decoded(c.path);
            stream->RequestSeek(us, nullptr);
            stream->DoSeek();
            RefPtr<IDataAudio> block = stream->Read();
            ASSERT_TRUE(block);
            EXPECT_EQ(block->GetTimeStamp(), us);
            std::size_t blockUnit = 0;
            const std::vector<std::uint8_t> bytes = bytesOf(block, blockUnit);
            ASSERT_EQ(blockUnit, unit);
            const std::size_t first = static_cast<std::size_t>((us * 44100 + 500000) / 1000000) * unit;
            ASSERT_LE(first + bytes.size(), all.size());
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), all.begin() + static_cast<std::ptrdiff_t>(first)));
        }
    }
}

TEST(MediaLayerTest, RotationAndPixelAspectAreReported)
{
    const QString path = TestMedia::turnedSar(90);
    ASSERT_FALSE(path.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    auto codec = boost::dynamic_pointer_cast<const Conf::IFormatCodecVideo>(reader->GetStream(0)->GetFormatCodec());
    ASSERT_TRUE(codec);
    EXPECT_EQ(codec->GetFrameInfo(), Conf::FrameInfo(720, 576, 16, 15));
    ASSERT_TRUE(codec->GetMetadata().HasChild("rotate"));
    EXPECT_EQ(codec->GetMetadata().FindChild("rotate")->GetString(), "90");
    // The decoded stream carries the same description.
    RefPtr<IStreamVideo> decoded = decodedVideo(reader);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->GetFormatCodec()->GetMetadata().HasChild("rotate"));
    EXPECT_EQ(decoded->GetFormatCodec()->GetMetadata().FindChild("rotate")->GetString(), "90");

    for (int degrees : {180, 270}) {
        const QString turnedPath = TestMedia::turnedSar(degrees);
        ASSERT_FALSE(turnedPath.isEmpty()) << degrees;
        RefPtr<IStreamReader> turned = OpenMediaFile(turnedPath.toStdString());
        const Core::Property& metadata = turned->GetStream(0)->GetFormatCodec()->GetMetadata();
        ASSERT_TRUE(metadata.HasChild("rotate")) << degrees;
        EXPECT_EQ(metadata.FindChild("rotate")->GetString(), std::to_string(degrees));
    }
}

TEST(MediaLayerTest, CoverArtIsNoVideoAndStillsAreMarked)
{
    const QString cover = TestMedia::still({QSize(64, 64), "png"});
    const QString mp3 = TestMedia::generate("with-cover.mp3",
        {"-f", "lavfi", "-i", "sine=duration=1", "-i", cover, "-map", "0:a", "-map", "1:v", "-c:a", "libmp3lame",
            "-c:v", "png", "-disposition:v", "attached_pic", "-id3v2_version", "3"});
    ASSERT_FALSE(mp3.isEmpty());
    RefPtr<IStreamReader> reader = OpenMediaFile(mp3.toStdString());
    ASSERT_EQ(reader->GetStreamCount(), 2);
    EXPECT_EQ(reader->GetStream(0)->GetMediaType(), IStreamRaw::MediaAudio);
    EXPECT_EQ(reader->GetStream(1)->GetMediaType(), IStreamRaw::MediaOther);

    RefPtr<IStreamReader> still = OpenMediaFile(cover.toStdString());
    ASSERT_EQ(still->GetStreamCount(), 1);
    auto codec = boost::dynamic_pointer_cast<const Conf::IFormatCodecVideo>(still->GetStream(0)->GetFormatCodec());
    ASSERT_TRUE(codec);
    ASSERT_TRUE(codec->GetProperty().HasChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG));
    EXPECT_EQ(codec->GetProperty().FindChild(Conf::IFormatCodecVideo::TAG_IMAGE_FLAG)->GetBool(), true);
    RefPtr<IStreamVideo> picture = decodedVideo(still);
    ASSERT_TRUE(picture);
    RefPtr<IDataVideo> frame = picture->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetWidth(), 64u);
    EXPECT_FALSE(picture->Read());
    picture->RequestSeek(0, nullptr);
    picture->DoSeek();
    EXPECT_TRUE(picture->Read());
}

TEST(MediaLayerTest, OnlyLocalRegularFilesOpen)
{
    QTemporaryDir dir;
    const std::vector<std::string> paths = {
        dir.filePath("missing.mp4").toStdString(),
        dir.path().toStdString(),
        "http://127.0.0.1:9/clip.mp4",
        "concat:" + mp4().toStdString() + "|" + mp4().toStdString(),
        "",
    };
    for (const std::string& path : paths)
        EXPECT_THROW(OpenMediaFile(path), ProcessingError) << path;
}

TEST(MediaLayerTest, DamagedFilesFailOrEndWithoutHanging)
{
    QTemporaryDir dir;
    QFile source(mp4());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();

    struct Damage
    {
        const char* name;
        QByteArray content;
    };
    QByteArray scrambled = bytes;
    for (int i = 4096; i < scrambled.size(); i += 97)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    const Damage damages[] = {
        {"truncated.mp4", bytes.left(bytes.size() / 2)},
        {"header-only.mp4", bytes.left(64)},
        {"scrambled.mp4", scrambled},
        {"noise.mp4", QByteArray(20000, '\x47')},
        {"empty.mp4", QByteArray()},
    };
    for (const Damage& damage : damages) {
        QFile file(dir.filePath(damage.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage.content);
        file.close();
        try {
            RefPtr<IStreamReader> reader = OpenMediaFile(file.fileName().toStdString());
            for (int i = 0; i < reader->GetStreamCount(); ++i) {
                if (reader->GetStream(i)->GetMediaType() != IStreamRaw::MediaVideo)
                    continue;
                RefPtr<IStreamVideo> stream = decodedVideo(reader, i);
                ASSERT_TRUE(stream) << damage.name;
                int frames = 0;
                while (stream->Read() && frames < 1000)
                    ++frames;
                EXPECT_LT(frames, 1000) << damage.name;
            }
        } catch (const ProcessingError&) {
            // Refusing a damaged file is fine; crashing or hanging is not.
        }
    }
}
