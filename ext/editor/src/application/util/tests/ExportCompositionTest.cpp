// The export job over the editor's own controllers, created as the application creates them: the
// composition engine renders what the export encodes.
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/AudioStreamProvider.h"
#include "Composition/Controller.h"
#include "Composition/VideoStreamProvider.h"
#include "Effect/Helper.h"
#include "Media/StreamProvider.h"
#include "MediaSource/SourceController.h"
#include "Resource/Controller.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <mediahub/ExportServices.h>

#include "ExportJobFixture.h"

using namespace ExportTest;
using Export::PresetProvider;

namespace {

double rate(const QString& fraction)
{
    const QStringList parts = fraction.split('/');
    return parts.size() == 2 && parts[1].toDouble() != 0 ? parts[0].toDouble() / parts[1].toDouble() : 0;
}

struct Expected
{
    const char* preset;
    const char* extension;
    const char* container; // one of ffprobe's format names
    const char* videoCodec;
    const char* audioCodec;
    int sampleRate;
    double frameLimit; // mean grey difference of a frame to its source frame
};

void PrintTo(const Expected& expected, std::ostream* out)
{
    *out << expected.preset;
}

class ExportTimeline : public ExportJob, protected CompositionTest::ExportControllers
{
protected:
    void SetUp() override
    {
        ExportJob::SetUp();
        sound.sampleRate = 44100;
        sound.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
        sound.sampleFormat = Vorlix::Conf::SampleFormatS16;
    }

    Media::File* open(const QString& path)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        EXPECT_FALSE(file->videoTracks.empty());
        EXPECT_FALSE(file->audioTracks.empty());
        return file->isOpened && !file->videoTracks.empty() && !file->audioTracks.empty() ? file : nullptr;
    }

    // The timeline: one picture and one sound range over the first `ms` of `file`.
    Composition::Object* timelineOf(Media::File const* file, long long ms)
    {
        Composition::Object* composition = timeline.compose(&settings, &sound);
        timeline.setLength(composition, ms);
        Composition::Range* picture = timeline.range(composition, 0, ms, 16);
        videoSources.push_back(std::make_unique<Media::Source<Media::Video>>());
        videoSources.back()->source = file->videoTracks.front();
        videoSources.back()->from = 0;
        videoSources.back()->to = ms;
        videoSources.back()->sourceDuration = file->length;
        timeline.link(picture, videoSources.back().get());
        Composition::Range* tone = timeline.range(composition, 0, ms, 64);
        audioSources.push_back(std::make_unique<Media::Source<Media::Audio>>());
        audioSources.back()->source = file->audioTracks.front();
        audioSources.back()->from = 0;
        audioSources.back()->to = ms;
        audioSources.back()->sourceDuration = file->length;
        timeline.link(tone, audioSources.back().get());
        return composition;
    }

    static QString clip(double seconds)
    {
        Klipwerk::Test::VideoSpec spec;
        spec.durationSec = seconds;
        return Klipwerk::Test::TestMedia::video(spec);
    }

    // The requests for `media` each provider took.
    template <class Provider, class M> static int servedBy(Provider const& provider, M const* media)
    {
        int count = 0;
        for (auto const& entry : provider.engines)
            count += entry.first->source == media ? 1 : 0;
        return count;
    }
    template <class Provider, class M> static int decodedBy(Provider const& provider, M const* media)
    {
        int count = 0;
        for (auto const& entry : provider.requestToEngine)
            count += entry.first->source == media ? 1 : 0;
        return count;
    }

    MediaTest::FileRequester files;
    Media::Video settings = CompositionTest::outputVideo(320, 240);
    Media::Audio sound;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    CompositionTest::ClipTimeline timeline;
};

class ExportComposition : public ExportTimeline, public ::testing::WithParamInterface<Expected>
{
};

TEST_P(ExportComposition, RendersTheTimelineIntoThePresetsFile)
{
    const Expected expected = GetParam();
    const QString input = clip(3.0);
    ASSERT_FALSE(input.isEmpty());
    Media::File* file = open(input);
    ASSERT_NE(file, nullptr);
    Composition::Object* composition = timelineOf(file, 2000);

    PresetProvider provider;
    ASSERT_TRUE(choose(provider, expected.preset));
    const QString output = filePath(QString("timeline.") + expected.extension);
    QStringList events;
    Vorlix::Proc::ProcessingError error;
    int servedVideo = -1, servedAudio = -1, decodedVideo = -1, decodedAudio = -1;
    {
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::started, [&] {
            events << "started";
            // Taken by the render engine alone; the media decoders leave them be.
            servedVideo = servedBy(compositions.videoProvider(), &job.outputVideo());
            servedAudio = servedBy(compositions.audioProvider(), &job.outputAudio());
            decodedVideo = decodedBy(rig.media.videoProvider(), &job.outputVideo());
            decodedAudio = decodedBy(rig.media.audioProvider(), &job.outputAudio());
        });
        QObject::connect(&job, &Export::Transcoder::failed, [&](Vorlix::Proc::ProcessingError e) {
            error = e;
            events << "failed";
        });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { events << "stopped"; });
        QString initError;
        ASSERT_TRUE(job.initialize({composition, output, &provider}, initError)) << initError.toStdString();
        ASSERT_TRUE(CompositionTest::waitFor([&] { return events.contains("stopped"); }, 120000));
    }
    ASSERT_EQ(events, QStringList({"started", "stopped"})) << error.what();
    EXPECT_EQ(servedVideo, 1);
    EXPECT_EQ(servedAudio, 1);
    EXPECT_EQ(decodedVideo, 0);
    EXPECT_EQ(decodedAudio, 0);
    // The job's output settings leave the composition with it.
    EXPECT_EQ(composition->videos.size(), 1u);
    EXPECT_EQ(composition->audios.size(), 1u);

    const QJsonObject probed = probe(output);
    ASSERT_FALSE(probed.isEmpty());
    EXPECT_TRUE(probed["format"].toObject()["format_name"].toString().split(',').contains(expected.container))
        << probed["format"].toObject()["format_name"].toString().toStdString();
    const QJsonObject video = streamOf(probed, "video");
    EXPECT_EQ(video["codec_name"].toString(), expected.videoCodec);
    EXPECT_EQ(video["width"].toInt(), 320);
    EXPECT_EQ(video["height"].toInt(), 240);
    EXPECT_DOUBLE_EQ(rate(video["r_frame_rate"].toString()), 25.0);
    EXPECT_NEAR(video["duration"].toString().toDouble(), 2.0, 1.0 / 25);
    const QJsonObject audio = streamOf(probed, "audio");
    EXPECT_EQ(audio["codec_name"].toString(), expected.audioCodec);
    EXPECT_EQ(audio["sample_rate"].toString().toInt(), expected.sampleRate);
    EXPECT_EQ(audio["channels"].toInt(), 2);
    EXPECT_EQ(audio["channel_layout"].toString(), "stereo");
    EXPECT_NEAR(audio["duration"].toString().toDouble(), 2.0, 1.0 / 25);
    EXPECT_NEAR(probed["format"].toObject()["duration"].toString().toDouble(), 2.0, 1.0 / 25);

    // The source's frames at 25, 50 and 75 % are where they belong, not their neighbours.
    for (int frame : {12, 25, 37}) {
        const QByteArray wanted = thumbnail(input, frame);
        const double same = difference(wanted, thumbnail(output, frame));
        EXPECT_LT(same, expected.frameLimit) << frame;
        for (int other : {frame - 1, frame + 1})
            EXPECT_LT(same, difference(wanted, thumbnail(output, other))) << frame << " vs " << other;
    }
}

// Cancelled at its first progress: the run ends, and the job's going takes the render engines with it.
TEST_F(ExportTimeline, StopEndsARunOfTheRenderEngine)
{
    Media::File* file = open(clip(12.0));
    ASSERT_NE(file, nullptr);
    Composition::Object* composition = timelineOf(file, 12000);
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const QString output = filePath("cancelled.mp4");
    QStringList events;
    QList<int> percents;
    bool stopReturned = false;
    {
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::started, [&] { events << "started"; });
        QObject::connect(&job, &Export::Transcoder::progressChanged, [&](int percent, int) {
            if (percents.isEmpty())
                QTimer::singleShot(0, [&] {
                    job.stop();
                    stopReturned = true;
                });
            percents << percent;
        });
        QObject::connect(&job, &Export::Transcoder::failed, [&] { events << "failed"; });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { events << "stopped"; });
        QString initError;
        ASSERT_TRUE(job.initialize({composition, output, &provider}, initError)) << initError.toStdString();
        ASSERT_TRUE(CompositionTest::waitFor([&] { return stopReturned && events.contains("stopped"); }, 120000));
        EXPECT_EQ(servedBy(compositions.videoProvider(), &job.outputVideo()), 1);
    }
    EXPECT_EQ(events, QStringList({"started", "stopped"}));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_LT(percents.back(), 100);
    CompositionTest::idle();
    EXPECT_TRUE(compositions.videoProvider().engines.empty());
    EXPECT_TRUE(compositions.audioProvider().engines.empty());
    EXPECT_EQ(composition->videos.size(), 1u);
    EXPECT_EQ(composition->audios.size(), 1u);
    // The caller deletes what was written.
    Vorlix::Core::RemoveFile(Vorlix::ioPath(output.toStdString()));
    EXPECT_FALSE(QFile::exists(output));
}

// At 30 frames a second a frame lasts no whole number of microseconds: every exported frame is still
// the clip's own, none a black stretch between two of them.
TEST_F(ExportTimeline, EveryFrameOfAThirtyFramesASecondTimelineIsTheClips)
{
    Klipwerk::Test::VideoSpec spec;
    spec.rate = 30;
    spec.durationSec = 2.0;
    const QString input = Klipwerk::Test::TestMedia::video(spec);
    ASSERT_FALSE(input.isEmpty());
    Media::File* file = open(input);
    ASSERT_NE(file, nullptr);
    settings.frameRateN = 30;
    Composition::Object* composition = timelineOf(file, 1000);
    PresetProvider provider;
    ASSERT_TRUE(choose(provider, "MP4 H.264 / AAC"));
    const QString output = filePath("thirty.mp4");
    ASSERT_EQ(exportComposition(composition, output, provider), QStringList({"stopped"}));
    const QStringList grey {
        "-vf", "scale=80:60", "-vsync", "0", "-frames:v", "30", "-f", "rawvideo", "-pix_fmt", "gray"};
    const QByteArray wanted = decode(input, grey);
    const QByteArray written = decode(output, grey);
    const int frameBytes = 80 * 60;
    ASSERT_EQ(wanted.size(), 30 * frameBytes);
    ASSERT_EQ(written.size(), wanted.size());
    // The encoder's loss stays well under the limit; a black frame is far over it.
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_LT(
            difference(wanted.mid(frame * frameBytes, frameBytes), written.mid(frame * frameBytes, frameBytes)), 16.0)
            << frame;
}

const Expected presets[] = {
    {"MP4 H.264 / AAC", "mp4", "mp4", "h264", "aac", 48000, 8.0},
    {"MOV ProRes 422 / PCM", "mov", "mov", "prores", "pcm_s16le", 48000, 3.0},
};

INSTANTIATE_TEST_SUITE_P(Shipped, ExportComposition, ::testing::ValuesIn(presets),
    [](const ::testing::TestParamInfo<Expected>& info) { return info.index == 0 ? "H264" : "ProRes"; });

} // namespace
