#include <gtest/gtest.h>

#include <QFile>

#include <corebase/Exception.h>
#include <formatconf/IFormatFile.h>
#include <mediaclient/PresetStorage.h>
#include <mediahub/CoreManager.h>
#include <procbase/ProcessingError.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include "Util/MM/MMUtils.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using Conf::IFormatCodec;
using Conf::IFormatCodecAudio;
using Conf::IFormatCodecVideo;
using Conf::IPreset;
using Klipwerk::Test::AudioSpec;
using Klipwerk::Test::TestMedia;
using Klipwerk::Test::VideoSpec;

namespace {

PresetPtr shippedPreset(const std::string& name)
{
    static const RefPtr<ClientAPI::PresetStorage> storage = [] {
        RefPtr<ClientAPI::PresetStorage> loaded = ClientAPI::PresetStorage::Create();
        EXPECT_TRUE(loaded->LoadPresets(ioPath(std::string(KW_PRESET_DIR) + "/Presets-utf8-klipwerk.json"), ioPath()));
        return loaded;
    }();
    PresetPtr preset = storage->GetPreset(name);
    EXPECT_TRUE(preset) << name;
    return preset;
}

// One audio stream entry in a preset of the container.
PresetPtr audioPreset(const std::string& container, const std::string& codecId, long long rate = 48000)
{
    Core::Property format(IPreset::KEY_FORMAT);
    format.SetChild(Conf::IFormatFile::TAG_CONTAINER, container);
    Core::Property stream("stream");
    stream.SetChild(IPreset::KEY_TYPE_ID, std::string(IPreset::STREAM_TYPE_AUDIO));
    stream[IPreset::KEY_FILTER_AUDIO_CODEC].SetChild(IFormatCodec::TAG_CODEC_ID, codecId);
    stream[IPreset::KEY_FILTER_AUDIO_CODEC].SetChild(IFormatCodec::TAG_BITRATE, 128000LL);
    Core::Property& resampler = stream["resample"]["resampler"];
    resampler.SetChild(IFormatCodecAudio::TAG_SAMPLE_RATE, rate);
    resampler.SetChild(IFormatCodecAudio::TAG_LAYOUT, std::string("stereo"));
    return IPreset::Create("test", "x", {}, false, format, {stream});
}

RefPtr<Proc::IStreamReader> generated(const QString& path)
{
    EXPECT_FALSE(path.isEmpty()) << "ffmpeg could not make the test media";
    return CreateStreamReader(ioPath(path.toStdString()));
}

RefPtr<Proc::IStreamRaw> streamOf(const RefPtr<Proc::IStreamReader>& reader, int mediaType)
{
    for (int i = 0; i < reader->GetStreamCount(); ++i) {
        if (reader->GetStream(i)->GetMediaType() == mediaType)
            return reader->GetStream(i);
    }
    return nullptr;
}

template <class Codec> RefPtr<const Codec> codecOf(const RefPtr<Proc::IStreamReader>& reader, int mediaType)
{
    const RefPtr<Proc::IStreamRaw> stream = streamOf(reader, mediaType);
    EXPECT_TRUE(stream);
    return stream ? RefPtr<const Codec>(dynamic_cast<const Codec*>(stream->GetFormatCodec().get())) : nullptr;
}

RefPtr<const IFormatCodecVideo> videoOf(const RefPtr<Proc::IStreamReader>& reader)
{
    return codecOf<IFormatCodecVideo>(reader, Proc::IStreamRaw::MediaVideo);
}

RefPtr<const IFormatCodecAudio> audioOf(const RefPtr<Proc::IStreamReader>& reader)
{
    return codecOf<IFormatCodecAudio>(reader, Proc::IStreamRaw::MediaAudio);
}

// The tag's value; none when the description lacks it.
Core::Property tagOf(const RefPtr<const IFormatCodec>& codec, const char* name)
{
    const Core::Property tree = codec->GetProperty();
    const Core::Property* child = tree.FindChild(name);
    return child ? *child : Core::Property();
}

std::string codecIdOf(const RefPtr<const IFormatCodec>& codec)
{
    return tagOf(codec, IFormatCodec::TAG_CODEC_ID).GetString().value_or("");
}

} // namespace

class MediaHelpersFiles : public Klipwerk::Test::TempDir
{ };

TEST(MediaHelpersTest, StreamReaderDescribesAGeneratedFile)
{
    VideoSpec spec;
    spec.size = QSize(320, 240);
    const RefPtr<Proc::IStreamReader> reader = generated(TestMedia::video(spec));
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->GetStreamCount(), 2);
    EXPECT_GT(reader->GetDuration(), 1500000);
    EXPECT_NE(reader->GetFormatFile()->GetProperty().FindChild(Conf::IFormatFile::TAG_CONTAINER), nullptr);
    const RefPtr<const IFormatCodecVideo> video = videoOf(reader);
    ASSERT_TRUE(video);
    EXPECT_EQ(codecIdOf(video), "h264");
    EXPECT_EQ(video->GetFrameInfo(), Conf::FrameInfo(320, 240, 1, 1));
    const RefPtr<const IFormatCodecAudio> audio = audioOf(reader);
    ASSERT_TRUE(audio);
    EXPECT_EQ(codecIdOf(audio), "aac");
}

TEST_F(MediaHelpersFiles, StreamReaderRefusesWhatIsNoMediaFile)
{
    QFile text(filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no media here\n");
    text.close();
    for (const QString& path : {filePath("notes.txt"), filePath("missing.mp4"), path(), QString()}) {
        EXPECT_THROW(CreateStreamReader(ioPath(path.toStdString())), Proc::ProcessingError) << path.toStdString();
    }
}

TEST(MediaHelpersTest, ParserOnAnInputAlreadyParsedOpensTheFileAgain)
{
    const QString path = TestMedia::audio();
    ASSERT_FALSE(path.isEmpty());
    const RefPtr<Proc::IDataInput> input = Core::DataInputFF::Create(ioPath(path.toStdString()));
    const RefPtr<Proc::IParserFactory> parsers = Core::CoreManager::Instance().GetParserFactory();
    const RefPtr<Proc::IParser> first = parsers->CreateParser(input);
    const RefPtr<Proc::IParser> second = parsers->CreateParser(input);
    EXPECT_EQ(first->GetStreams().size(), 1u);
    EXPECT_EQ(second->GetStreams().size(), 1u);
    EXPECT_THROW(parsers->CreateParser(nullptr), InvalidArgumentException);
    EXPECT_THROW(Proc::DemuxerQueue::Create(nullptr), InvalidArgumentException);
    EXPECT_THROW(Proc::StreamReader::Create(nullptr), InvalidArgumentException);
}

TEST(MediaHelpersTest, PresetWithoutAStreamOfTheTypeGivesUnsetResults)
{
    const RefPtr<Proc::IStreamReader> reader = generated(TestMedia::video());
    ASSERT_TRUE(reader);

    const PresetPtr gif = shippedPreset("Animated GIF");
    ASSERT_TRUE(gif);
    const Core::Property none = GetStreamSettingsByType(IPreset::STREAM_TYPE_AUDIO, gif);
    EXPECT_TRUE(none.GetName().empty());
    EXPECT_TRUE(none.GetChildren().empty());
    EXPECT_FALSE(none.HasValue());
    EXPECT_EQ(GetSampleInfo(gif, audioOf(reader)), Conf::SampleInfo(-1, -1, 0));
    EXPECT_FALSE(CorrectFormatCodec(gif, audioOf(reader)));

    const PresetPtr mp3 = shippedPreset("MP3 192 kbps");
    ASSERT_TRUE(mp3);
    EXPECT_EQ(GetFrameInfo(mp3, videoOf(reader)), Conf::FrameInfo(0, 0, 0, 0));
    EXPECT_FALSE(CorrectFormatCodec(mp3, videoOf(reader)));
}

TEST(MediaHelpersTest, VideoDescriptionFollowsThePresetsResizeCodecAndRate)
{
    VideoSpec spec;
    spec.size = QSize(320, 240);
    const RefPtr<const IFormatCodecVideo> source = videoOf(generated(TestMedia::video(spec)));
    ASSERT_TRUE(source);
    // An odd picture: the encoders of subsampled pictures take even sizes.
    RefPtr<IFormatCodecVideo> odd = IFormatCodecVideo::Create();
    odd->InitByFrameAspect(321, 241, 16, 15);

    struct Case
    {
        std::string preset;
        RefPtr<const IFormatCodecVideo> codec;
        Conf::FrameInfo frame;
        std::string codecId;
    };
    const Case cases[] = {
        {"MP4 H.264 / AAC", source, {320, 240, 1, 1}, "h264"},
        {"MP4 H.264 / AAC", odd, {320, 240, 16, 15}, "h264"},
        {"Phone 720p", source, {1280, 720, 1, 1}, "h264"},
        {"Animated GIF", source, {480, 270, 1, 1}, "gif"},
        {"WebM VP9 / Opus", odd, {320, 240, 16, 15}, "vp9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const PresetPtr preset = shippedPreset(c.preset);
        ASSERT_TRUE(preset);
        const RefPtr<IFormatCodecVideo> result = CorrectFormatCodec(preset, c.codec);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetFrameInfo(), c.frame);
        EXPECT_EQ(codecIdOf(result), c.codecId);
        Core::Property settings = GetStreamSettingsByType(IPreset::STREAM_TYPE_VIDEO, preset);
        const Core::Property* wanted = settings[IPreset::KEY_FILTER_VIDEO_CODEC].FindChild(IFormatCodec::TAG_BITRATE);
        EXPECT_EQ(tagOf(result, IFormatCodec::TAG_BITRATE).GetValue(), wanted ? wanted->GetValue() : Core::Property::Value());
    }

    // The frame rate comes from the preset as it is, the mark of the source's rate included.
    const RefPtr<IFormatCodecVideo> mp4 = CorrectFormatCodec(shippedPreset("MP4 H.264 / AAC"), source);
    ASSERT_TRUE(mp4);
    EXPECT_EQ(tagOf(mp4, IFormatCodecVideo::TAG_FPS).GetRatio(), (Core::Ratio {0, 0}));
}

TEST(MediaHelpersTest, ZeroFrameGivesNoVideoDescription)
{
    const PresetPtr preset = shippedPreset("MP4 H.264 / AAC");
    ASSERT_TRUE(preset);
    const RefPtr<IFormatCodecVideo> empty = IFormatCodecVideo::Create();
    EXPECT_EQ(GetFrameInfo(preset, empty), Conf::FrameInfo(0, 0, 0, 0));
    EXPECT_FALSE(CorrectFormatCodec(preset, RefPtr<const IFormatCodecVideo>(empty)));
}

TEST(MediaHelpersTest, AudioDescriptionTakesWhatThePresetLeavesOpenFromTheSource)
{
    AudioSpec mono;
    mono.channels = 1;
    mono.codec = "aac";
    mono.container = "m4a";
    const RefPtr<const IFormatCodecAudio> aacMono = audioOf(generated(TestMedia::audio(mono)));
    const RefPtr<const IFormatCodecAudio> pcmStereo = audioOf(generated(TestMedia::audio()));
    ASSERT_TRUE(aacMono && pcmStereo);

    struct Case
    {
        PresetPtr preset;
        RefPtr<const IFormatCodecAudio> codec;
        Conf::SampleInfo samples;
        std::string codecId;
        long long bitrate; // -1: none
    };
    const Case cases[] = {
        // Rate and layout from the preset, the sample format from the source.
        {shippedPreset("MP4 H.264 / AAC"), aacMono,
            {aacMono->GetSampleFormat(), 48000, Conf::ChannelLayoutStereo}, "aac", 192000},
        // Rate and layout left to the source; lossless presets have no bitrate.
        {shippedPreset("WAV PCM 16-bit"), pcmStereo, {Conf::SampleFormatS16, 44100, Conf::ChannelLayoutStereo},
            "pcm_s16le", -1},
        // The codec's fixed list of rates wins over the preset's.
        {audioPreset("webm", "opus", 44100), pcmStereo, {Conf::SampleFormatS16, 48000, Conf::ChannelLayoutStereo},
            "opus", 128000},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.preset);
        SCOPED_TRACE(c.preset->GetName() + " " + c.codecId);
        const RefPtr<IFormatCodecAudio> result = CorrectFormatCodec(c.preset, c.codec);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetSampleInfo(), c.samples);
        EXPECT_EQ(codecIdOf(result), c.codecId);
        const Core::Property bitrate = tagOf(result, IFormatCodec::TAG_BITRATE);
        EXPECT_EQ(bitrate.HasValue() ? bitrate.GetInt().value_or(-2) : -1, c.bitrate);
    }
}

TEST(MediaHelpersTest, AutomaticAudioCodecTakesTheSourcesElseTheContainersCodec)
{
    AudioSpec spec;
    spec.codec = "libmp3lame";
    spec.container = "mp3";
    const RefPtr<const IFormatCodecAudio> mp3 = audioOf(generated(TestMedia::audio(spec)));
    ASSERT_TRUE(mp3);
    // A description with samples but no codec id.
    RefPtr<IFormatCodecAudio> bare = IFormatCodecAudio::Create();
    bare->SetSampleInfo(Conf::SampleInfo(Conf::SampleFormatS16, 44100, Conf::ChannelLayoutStereo));

    struct Case
    {
        std::string container;
        RefPtr<const IFormatCodecAudio> codec;
        std::string codecId;
    };
    const Case cases[] = {
        {"mp4", mp3, "mp3"},
        {"mp4", bare, "aac"},
        {"webm", bare, "opus"},
        {"wav", bare, "pcm_s16le"},
        {"nut", bare, IFormatCodec::CODEC_ID_AUTO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container + " " + c.codecId);
        const RefPtr<IFormatCodecAudio> result
            = CorrectFormatCodec(audioPreset(c.container, IFormatCodec::CODEC_ID_AUTO), c.codec);
        ASSERT_TRUE(result);
        EXPECT_EQ(codecIdOf(result), c.codecId);
    }
}

TEST(MediaHelpersTest, EncodersAreMadeFromCorrectedDescriptions)
{
    const RefPtr<Proc::IStreamReader> reader = generated(TestMedia::video());
    ASSERT_TRUE(reader);
    const RefPtr<Proc::ICodecFactory> codecs = Core::CoreManager::Instance().GetCodecFactory();
    const PresetPtr preset = shippedPreset("MKV H.265 / AAC");
    ASSERT_TRUE(preset);

    const RefPtr<Proc::IStreamVideo> video = codecs->CreateDecoderVideo(streamOf(reader, Proc::IStreamRaw::MediaVideo));
    const RefPtr<Proc::IStreamAudio> audio = codecs->CreateDecoderAudio(streamOf(reader, Proc::IStreamRaw::MediaAudio));
    ASSERT_TRUE(video && audio);
    Core::Property videoSettings = CorrectFormatCodec(preset, videoOf(reader))->GetProperty();
    // The encoder of this build's H.264 stands in: the test needs no H.265 encoder.
    videoSettings.SetChild(IFormatCodec::TAG_CODEC_ID, std::string("h264"));
    const RefPtr<Proc::IEncodedStream> videoEncoder = CreateEncoder(video, videoSettings);
    ASSERT_TRUE(videoEncoder);
    EXPECT_EQ(videoEncoder->GetType(), "video");
    const RefPtr<Proc::IEncodedStream> audioEncoder
        = CreateEncoder(audio, CorrectFormatCodec(preset, audioOf(reader))->GetProperty());
    ASSERT_TRUE(audioEncoder);
    EXPECT_EQ(audioEncoder->GetType(), "audio");

    Core::Property unknown = videoSettings;
    unknown.SetChild(IFormatCodec::TAG_CODEC_ID, std::string("no-such-codec"));
    EXPECT_THROW(CreateEncoder(video, unknown), Proc::ProcessingError);
}

TEST(MediaHelpersTest, StreamEntryWithoutCodecIdIsRefused)
{
    Core::Property stream("stream");
    stream.SetChild(IPreset::KEY_TYPE_ID, std::string(IPreset::STREAM_TYPE_VIDEO));
    stream[IPreset::KEY_FILTER_VIDEO_CODEC].SetChild(IFormatCodec::TAG_BITRATE, 1000000LL);
    const PresetPtr preset = IPreset::Create("no id", "mp4", {}, false, Core::Property(IPreset::KEY_FORMAT), {stream});
    RefPtr<IFormatCodecVideo> codec = IFormatCodecVideo::Create();
    codec->InitByFrameAspect(320, 240, 1, 1);
    EXPECT_THROW(CorrectFormatCodec(preset, RefPtr<const IFormatCodecVideo>(codec)), InvalidArgumentException);
}
