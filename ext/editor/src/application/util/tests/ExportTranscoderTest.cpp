#include <cmath>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <formatconf/IFormatFile.h>
#include <libSettings/ExportResize.h>
#include <mediahub/ExportServices.h>

#include "ExportJobFixture.h"
#include "Settings.h"

using namespace ExportTest;
using Export::PresetProvider;

namespace {

double ratioOf(const QString& text)
{
    const QStringList parts = text.split('/');
    return parts.size() == 2 && parts[1].toDouble() != 0 ? parts[0].toDouble() / parts[1].toDouble() : 0.0;
}

double durationOf(const QJsonObject& probed, const QJsonObject& stream)
{
    const double own = stream["duration"].toString().toDouble();
    return own > 0 ? own : probed["format"].toObject()["duration"].toString().toDouble();
}

// The family the demuxer reports for the container a preset names.
QString familyOf(const std::string& container)
{
    if (container == "ipod")
        return "m4a";
    return QString::fromStdString(container);
}

std::string textOf(const Core::Property& root, const char* key)
{
    const Core::Property* child = root.FindChild(key);
    return child ? child->GetString().value_or("") : "";
}

} // namespace

TEST_F(ExportJob, InitializeRefusesIncompleteRequestsWithTheirTexts)
{
    PresetProvider provider;
    provider.load();
    CompositionOwner owner;
    Composition::Object noVideo;
    noVideo.audio = &owner.audio;
    Composition::Object noAudio;
    noAudio.video = &owner.video;
    struct Case
    {
        Composition::Object const* composition;
        PresetProvider* provider;
        const char* preset;
        const char* text;
    } cases[] = {
        {nullptr, &provider, nullptr, "No composition provided"},
        {&noVideo, &provider, nullptr, "No video provided"},
        {&noAudio, &provider, nullptr, "No audio provided"},
        {&owner.composition, nullptr, nullptr, "No export preset provided"},
        {&owner.composition, &provider, "Test no streams", "No export preset provided"},
    };
    FakeStreamProvider streams(source());
    for (const Case& c : cases) {
        if (c.preset) {
            ASSERT_TRUE(choose(provider, c.preset));
        }
        Export::Transcoder job;
        QString error;
        EXPECT_FALSE(job.initialize({c.composition, filePath("x.mp4"), c.provider}, error));
        EXPECT_EQ(error, QString(c.text));
        EXPECT_FALSE(job.videoNeeded() || job.audioNeeded());
    }
    EXPECT_TRUE(owner.composition.videos.empty() && owner.composition.audios.empty());
    EXPECT_EQ(streams.videoRequests + streams.audioRequests, 0);
}

TEST_F(ExportJob, UnknownRememberedPresetIsNoPreset)
{
    Settings::setLastUsedPresetGroup("no_such_tag");
    Settings::setLastUsedPresetId("no such preset");
    PresetProvider provider;
    provider.load();
    EXPECT_EQ(provider.currentPresetId(), "no such preset");
    CompositionOwner owner;
    Export::Transcoder job;
    QString error;
    EXPECT_FALSE(job.initialize({&owner.composition, filePath("x.mp4"), &provider}, error));
    EXPECT_EQ(error, QString("No export preset provided"));
}

// Every shipped preset writes what it says: container, codecs, picture, rate, sound and length.
TEST_F(ExportJob, EveryShippedPresetWritesItsFormat)
{
    const QString input = source();
    ASSERT_FALSE(input.isEmpty());
    PresetProvider provider;
    int exported = 0;
    for (const std::string& tag : std::vector<std::string>(provider.tags())) {
        if (tag == "test_only")
            continue;
        provider.selectTag(tag);
        for (int row = 0; row < provider.model()->rowCount(); ++row) {
            provider.selectPreset(row);
            auto preset = provider.preset();
            ASSERT_TRUE(preset);
            const std::string name = preset->GetName();
            const QString output
                = filePath(QString("out%1.%2").arg(exported++).arg(QString::fromStdString(preset->GetExtension())));
            const Run run = exportFile(provider, input, output);
            ASSERT_TRUE(run.initialized) << name << ": " << run.initError.toStdString();
            ASSERT_EQ(run.events.back(), "stopped") << name << ": " << run.error.what();
            const QJsonObject probed = probe(output);
            ASSERT_FALSE(probed.isEmpty()) << name;
            const std::string container
                = textOf(preset->GetContainerSettings(), Vorlix::Conf::IFormatFile::TAG_CONTAINER);
            EXPECT_TRUE(probed["format"].toObject()["format_name"].toString().split(',').contains(familyOf(container)))
                << name << ": " << probed["format"].toObject()["format_name"].toString().toStdString();

            const bool hasVideo = !preset->GetStreamIndices(Vorlix::Conf::IPreset::STREAM_TYPE_VIDEO).empty();
            const bool hasAudio = !preset->GetStreamIndices(Vorlix::Conf::IPreset::STREAM_TYPE_AUDIO).empty();
            const QJsonObject video = streamOf(probed, "video");
            const QJsonObject audio = streamOf(probed, "audio");
            EXPECT_EQ(!video.isEmpty(), hasVideo) << name;
            EXPECT_EQ(!audio.isEmpty(), hasAudio) << name;
            const double frame
                = 1.0 / (hasVideo ? double(run.outputVideo.frameRateN) / run.outputVideo.frameRateD : 25.0);
            if (hasVideo) {
                const Core::Property codec
                    = *provider.presetVideoStream().FindChild(Vorlix::Conf::IPreset::KEY_FILTER_VIDEO_CODEC);
                EXPECT_EQ(video["codec_name"].toString().toStdString(), textOf(codec, "codec_id")) << name;
                const auto resizer = Vorlix::Proc::IFilterResize::Property2Settings(
                    *provider.presetVideoStream().FindChild(Vorlix::Proc::IFilterResize::CLASS_ID));
                const auto expected = Vorlix::Proc::GetOutputFrameSize(resizer, {320, 240});
                EXPECT_EQ(video["width"].toInt(), int(expected.width)) << name;
                EXPECT_EQ(video["height"].toInt(), int(expected.height)) << name;
                const auto fps = provider.frameRate(&run.outputVideo);
                EXPECT_NEAR(ratioOf(video["r_frame_rate"].toString()), double(fps.num) / fps.den, 1e-3) << name;
                EXPECT_NEAR(durationOf(probed, video), 2.0, frame + 1e-3) << name;
            }
            if (hasAudio) {
                const Core::Property codec
                    = *provider.presetAudioStream().FindChild(Vorlix::Conf::IPreset::KEY_FILTER_AUDIO_CODEC);
                EXPECT_EQ(audio["codec_name"].toString().toStdString(), textOf(codec, "codec_id")) << name;
                const auto info = provider.sampleInfo(&run.outputAudio);
                EXPECT_EQ(audio["sample_rate"].toString().toInt(), info.GetFrequency()) << name;
                EXPECT_EQ(audio["channels"].toInt(), info.GetChannels()) << name;
                // Audio encoders add up to one of their frames of priming or padding.
                EXPECT_NEAR(durationOf(probed, audio), 2.0, frame + 0.05) << name;
            }
        }
    }
    EXPECT_GE(exported, 10);
}

TEST_F(ExportJob, QualityScalesTheBitrateOfAutomaticPresets)
{
    const QString input = source();
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    CompositionOwner owner;
    describe(owner, 320, 240, 25);
    provider.setQuality(Export::Good);
    const auto good = provider.bitrate(&owner.video);
    const auto audio = provider.bitrate(&owner.audio);
    double previous = 0;
    for (auto [quality, factor] : {std::pair {Export::Good, 1.0}, {Export::Better, 5.0}, {Export::Best, 8.0}}) {
        provider.setQuality(quality);
        EXPECT_EQ(provider.bitrate(&owner.video).upper, std::llround(good.upper * factor)) << quality;
        EXPECT_EQ(provider.bitrate(&owner.audio), audio) << quality;
        const QString output = filePath(QString("q%1.mp4").arg(quality));
        const Run run = exportFile(provider, input, output);
        ASSERT_EQ(run.events.back(), "stopped");
        const double rate = streamOf(probe(output), "video")["bit_rate"].toString().toDouble();
        EXPECT_GT(rate, previous) << quality;
        EXPECT_NEAR(rate, double(good.upper) * factor, double(good.upper) * factor * 0.5) << quality;
        previous = rate;
    }
}

TEST_F(ExportJob, FixedBitratePresetsKeepTheirBitrateAndAudioSettings)
{
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "Test fixed bitrate"));
    provider.setQuality(Export::Best);
    const QString output = filePath("fixed.mkv");
    const Run run = exportFile(provider, source(), output);
    ASSERT_EQ(run.events.back(), "stopped");
    const QJsonObject probed = probe(output);
    const double total = probed["format"].toObject()["bit_rate"].toString().toDouble();
    EXPECT_NEAR(total, 400000 + 96000, 250000);
    EXPECT_EQ(streamOf(probed, "audio")["sample_rate"].toString(), "32000");
    EXPECT_EQ(streamOf(probed, "audio")["channels"].toInt(), 1);
}

TEST_F(ExportJob, ResizeModesGiveBarsStretchOrCrop)
{
    // Red with a green band along the top: bars, stretch and crop each leave their own trace.
    const QString input = Klipwerk::Test::TestMedia::generate("export-band.mp4",
        {"-f", "lavfi", "-i", "color=c=red:s=320x240:r=25:d=2,drawbox=x=0:y=0:w=320:h=24:color=lime:t=fill", "-f",
            "lavfi", "-i", "sine=f=440:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
    ASSERT_FALSE(input.isEmpty());
    enum Colour { Black, Red, Green };
    struct Case
    {
        const char* preset;
        int resizeMode;
        QSize size;
        Colour leftEdge;
        Colour topRow;
    } cases[] = {
        {"Test letterbox", Media::Video::Letterbox, {640, 360}, Black, Green},
        {"Test stretch", Media::Video::Stretch, {640, 360}, Red, Green},
        {"Test crop", Media::Video::Crop, {640, 360}, Red, Red},
        {"Test keep size", Media::Video::Letterbox, {320, 240}, Red, Green},
    };
    const auto colourAt = [](const QByteArray& rgb, int width, int x, int y) {
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.constData()) + (y * width + x) * 3;
        if (p[0] < 60 && p[1] < 60 && p[2] < 60)
            return Black;
        return p[0] > p[1] ? Red : Green;
    };
    for (const Case& c : cases) {
        PresetProvider provider;
        ASSERT_TRUE(choose(provider, c.preset));
        const QString output = filePath(QString(c.preset).replace(' ', '_') + ".mp4");
        const Run run = exportFile(provider, input, output);
        ASSERT_EQ(run.events.back(), "stopped") << c.preset;
        EXPECT_EQ(run.outputVideo.resizeMode, c.resizeMode) << c.preset;
        EXPECT_EQ(QSize(run.outputVideo.width, run.outputVideo.height), c.size) << c.preset;
        const QByteArray rgb = decode(output, {"-ss", "1", "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24"});
        ASSERT_EQ(rgb.size(), c.size.width() * c.size.height() * 3) << c.preset;
        EXPECT_EQ(colourAt(rgb, c.size.width(), 4, c.size.height() / 2), c.leftEdge) << c.preset;
        EXPECT_EQ(colourAt(rgb, c.size.width(), c.size.width() / 2, 2), c.topRow) << c.preset;
        EXPECT_EQ(colourAt(rgb, c.size.width(), c.size.width() / 2, c.size.height() / 2), Red) << c.preset;
    }
}

TEST_F(ExportJob, SignalsArriveOnTheGuiThreadInOrder)
{
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const Run run = exportFile(provider, source(), filePath("order.mp4"));
    EXPECT_EQ(run.events, (QStringList {"started", "progress", "stopped"}));
    EXPECT_TRUE(run.allOnGuiThread);
    EXPECT_TRUE(std::is_sorted(run.percents.begin(), run.percents.end()));
    EXPECT_EQ(run.percents.back(), 100);
    EXPECT_EQ(run.videoRequests, 1);
    EXPECT_EQ(run.audioRequests, 1);
    EXPECT_EQ(run.videosInComposition, 1);
    EXPECT_TRUE(run.outputVideo.forExport);
}

TEST_F(ExportJob, AudioOnlyPresetRequestsNoVideo)
{
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "Test audio only"));
    const QString output = filePath("sound.wav");
    const Run run = exportFile(provider, source(), output);
    ASSERT_EQ(run.events.back(), "stopped");
    EXPECT_EQ(run.videoRequests, 0);
    EXPECT_EQ(run.videosInComposition, 0);
    const QJsonObject probed = probe(output);
    EXPECT_TRUE(streamOf(probed, "video").isEmpty());
    EXPECT_EQ(streamOf(probed, "audio")["codec_name"].toString(), "pcm_s16le");
}

namespace {

// A stream that fails after some frames, as a broken source would.
class FailingVideo final : public ForwardingVideo
{
public:
    using ForwardingVideo::ForwardingVideo;
    RefPtr<Proc::IDataVideo> Read() override
    {
        if (++m_reads > 10)
            VORLIX_THROW(Vorlix::RuntimeException, "source went away");
        return ForwardingVideo::Read();
    }

private:
    int m_reads = 0;
};

} // namespace

TEST_F(ExportJob, ProcessingFailureEmitsFailedThenStoppedAndDeletesTheFile)
{
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const QString output = filePath("broken.mp4");
    const Run run = exportFile(provider, source(), output, {320, 240}, 25,
        [](RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> { return new FailingVideo(video); });
    EXPECT_EQ(run.events, (QStringList {"started", "progress", "failed", "stopped"}));
    EXPECT_TRUE(run.allOnGuiThread);
    EXPECT_NE(std::string(run.error.what()).find("source went away"), std::string::npos) << run.error.what();
    EXPECT_FALSE(QFile::exists(output));
}

TEST_F(ExportJob, SetUpFailureEmitsFailedThenStoppedAndLeavesTheFile)
{
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const QString output = filePath("kept.mp4");
    QFile existing(output);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier");
    existing.close();
    // The provider hands out no decoded video: the encoder cannot be built.
    const Run run = exportFile(provider, source(), output, {320, 240}, 25,
        [](RefPtr<Proc::IStreamVideo>) { return RefPtr<Proc::IStreamVideo>(); });
    EXPECT_EQ(run.events, (QStringList {"failed", "stopped"}));
    EXPECT_TRUE(run.allOnGuiThread);
    EXPECT_TRUE(QFile::exists(output));
}

namespace {

// A stream whose reads wait for the GUI thread, as overlay drawing does.
class GuiBoundVideo final : public ForwardingVideo
{
public:
    GuiBoundVideo(RefPtr<Proc::IStreamVideo> input, QObject* guiObject)
        : ForwardingVideo(std::move(input))
        , m_gui(guiObject)
    { }
    RefPtr<Proc::IDataVideo> Read() override
    {
        QMetaObject::invokeMethod(
            m_gui, [] { QThread::msleep(1); }, Qt::BlockingQueuedConnection);
        return ForwardingVideo::Read();
    }

private:
    QObject* m_gui;
};

} // namespace

TEST_F(ExportJob, StopEndsTheRunSoonEvenWhenItWaitsForTheGuiThread)
{
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const QString output = filePath("cancelled.mp4");
    QObject gui;
    qint64 stopTook = -1;
    const Run run = exportFile(
        provider, source({320, 240}, 20.0), output, {320, 240}, 25,
        [&gui](
            RefPtr<Proc::IStreamVideo> video) -> RefPtr<Proc::IStreamVideo> { return new GuiBoundVideo(video, &gui); },
        [&stopTook](Export::Transcoder& job) {
            QElapsedTimer timer;
            timer.start();
            job.stop();
            stopTook = timer.elapsed();
        });
    ASSERT_GE(stopTook, 0);
    // A generous bound: the point is that stop returns at all.
    EXPECT_LT(stopTook, 5000);
    EXPECT_EQ(run.events.back(), "stopped");
    EXPECT_LT(run.percents.back(), 100);
    // The caller deletes what was written.
    Vorlix::Core::RemoveFile(Vorlix::ioPath(output.toStdString()));
    EXPECT_FALSE(QFile::exists(output));
}
