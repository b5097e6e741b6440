#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Animation/Item.h"
#include "Composition/AudioStreamProvider.h"
#include "Composition/Controller.h"
#include "Composition/VideoStreamProvider.h"
#include "Effect/Helper.h"
#include "Effect/SettingsFactory.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "StaticPreview/Object.h"
#include "Transformation/Object.h"
#include "Transition/SettingsFactory.h"

#include <libVQtMediaUtil/ImageUtils.h>
#include <procbase/IDataAudio.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace CompositionTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

// A solid colour picture with a 440 Hz tone.
QString colourClip(QString const& colour, int seconds)
{
    return Klipwerk::Test::TestMedia::generate(QString("composition-%1-%2s.mp4").arg(colour).arg(seconds),
        {"-f", "lavfi", "-i", QString("color=c=%1:size=160x90:rate=25:duration=%2").arg(colour).arg(seconds), "-f",
            "lavfi", "-i", QString("sine=frequency=440:duration=%1").arg(seconds), "-c:v", "libx264", "-pix_fmt",
            "yuv420p", "-c:a", "aac", "-shortest"});
}

// Keeps the previews announced for the ranges it knows, as the timeline's clips do.
class PreviewKeeper : public Connection::View<Composition::Range, StaticPreview::Object>
{
public:
    PreviewKeeper()
        : PubSub::Agent("PreviewKeeper")
    { }
    void follow(Composition::Range const* range) { addSource(range); }
    int kept = 0;

protected:
    void connectionAdded(Composition::Range const*, StaticPreview::Object const* preview) override
    {
        if (preview)
            ++kept;
    }
};

// The editor's controllers, created in the order of the application's start-up.
class CompositionRenderTest : public ::testing::Test
{
protected:
    CompositionRenderTest()
    {
        output.width = 160;
        output.height = 90;
        output.frameRateN = 25;
        output.frameRateD = 1;
    }

    Media::File* open(QString const& path)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        return file;
    }

    Media::Source<Media::Video>* videoSource(Media::File const* file, long long from, long long to)
    {
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = from;
        source->to = to;
        source->sourceDuration = file->length;
        videoSources.emplace_back(source);
        return source;
    }

    Media::Source<Media::Audio>* audioSource(Media::File const* file, long long from, long long to)
    {
        auto* source = new Media::Source<Media::Audio>;
        source->source = file->audioTracks.front();
        source->from = from;
        source->to = to;
        source->sourceDuration = file->length;
        audioSources.emplace_back(source);
        return source;
    }

    // The frame shown at `ms`, as an image. Black fillers may come through in their own planar format.
    static QImage frameAt(Stream::VideoObject const* request, long long ms)
    {
        RefPtr<Proc::IStreamVideo> const stream = request->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataVideo> const frame = stream->Read();
        if (!frame)
            return {};
        QImage image = Vorlix::Util::ImageUtils::FrameToImage(frame);
        if (!image.isNull() || frame->GetPlaneCount() != 3)
            return image;
        // 4:2:0 planes, limited range.
        Vorlix::Conf::FrameInfo const info = frame->GetFrameInfo();
        image = QImage(static_cast<int>(info.width), static_cast<int>(info.height), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                double const luma = frame->GetPlaneData(0)[y * frame->GetLineSize(0) + x] - 16.0;
                double const u = frame->GetPlaneData(1)[(y / 2) * frame->GetLineSize(1) + x / 2] - 128.0;
                double const v = frame->GetPlaneData(2)[(y / 2) * frame->GetLineSize(2) + x / 2] - 128.0;
                auto clamp = [](double c) { return std::clamp(static_cast<int>(std::lround(c)), 0, 255); };
                image.setPixelColor(x, y,
                    QColor(clamp(1.164 * luma + 1.596 * v), clamp(1.164 * luma - 0.392 * u - 0.813 * v),
                        clamp(1.164 * luma + 2.017 * u)));
            }
        }
        return image;
    }

    static QColor centre(QImage const& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

    // Loudest sample of the block that holds `ms`, 0..1.
    static double levelAt(Stream::AudioObject const* request, long long ms)
    {
        RefPtr<Proc::IStreamAudio> const stream = request->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataAudio> const block = stream->Read();
        if (!block)
            return -1;
        auto const* samples = reinterpret_cast<std::int16_t const*>(block->GetPlaneData(0));
        std::size_t const count = block->GetPlaneSize() / sizeof(std::int16_t);
        double peak = 0;
        for (std::size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(samples[i]) / 32768.0);
        return peak;
    }

    MediaTest::Rig rig;
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    Composition::Controller compositions;
    MediaTest::FileRequester files;
    Media::Video output;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    ClipTimeline timeline;
    VideoPlayer player;
    AudioPlayer listener;
};

TEST_F(CompositionRenderTest, NewCompositionHasTheDefaults)
{
    Composition::Object* composition = timeline.compose();
    ASSERT_NE(composition->video, nullptr);
    EXPECT_EQ(composition->video->width, 1920);
    EXPECT_EQ(composition->video->height, 1080);
    EXPECT_EQ(composition->video->frameRateN, 30000);
    EXPECT_EQ(composition->video->frameRateD, 1001);
    ASSERT_NE(composition->audio, nullptr);
    EXPECT_EQ(composition->audio->sampleRate, 44100);
    EXPECT_EQ(composition->audio->channelLayout, 2);
    ASSERT_NE(composition->range, nullptr);
    EXPECT_EQ(composition->range->from, 0);
    EXPECT_EQ(composition->range->to, 0);
    ASSERT_NE(composition->marker, nullptr);
    EXPECT_EQ(composition->marker->position, 0);
}

TEST_F(CompositionRenderTest, GapsOfTheMainLevelAreBlackAndSilent)
{
    Media::File* file = open(colourClip("0xC08040", 10));
    ASSERT_FALSE(file->videoTracks.empty());
    ASSERT_FALSE(file->audioTracks.empty());

    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 12000);
    PreviewKeeper previews;
    std::vector<Composition::Range*> pictures;
    struct Clip
    {
        long long from, to;
    };
    for (Clip clip : {Clip {0, 5000}, Clip {7000, 9000}}) {
        Composition::Range* picture = timeline.range(composition, clip.from, clip.to, 16);
        previews.follow(picture);
        pictures.push_back(picture);
        timeline.link(picture, videoSource(file, 0, clip.to - clip.from));
        Composition::Range* sound = timeline.range(composition, clip.from, clip.to, 64);
        timeline.link(sound, audioSource(file, 0, clip.to - clip.from));
    }

    auto const* video = player.request(composition->video);
    auto const* audio = listener.request(composition->audio);
    ASSERT_TRUE(player.waitAvailable(video));
    ASSERT_TRUE(listener.waitAvailable(audio));
    EXPECT_EQ(video->impl->GetDuration(), 12000000);
    EXPECT_EQ(audio->impl->GetDuration(), 12000000);

    Composition::EngineVideo const* engine = compositions.videoProvider().engineOf(video);
    ASSERT_NE(engine, nullptr);
    ASSERT_GE(engine->fillerStreams.size(), 2);
    EXPECT_EQ(engine->fillerStreams[0]->GetStartTime(), 5000000);
    EXPECT_EQ(engine->fillerStreams[1]->GetStartTime(), 9000000);
    // The crossfading level plays silence over the whole composition.
    Composition::EngineAudio const* sound = compositions.audioProvider().engineOf(audio);
    ASSERT_NE(sound, nullptr);
    ASSERT_GE(sound->fillerStreams.size(), 1);
    EXPECT_EQ(sound->fillerStreams[0]->GetStartTime(), 0);
    EXPECT_EQ(sound->fillerStreams[0]->GetStream()->GetDuration(), 12000000);
    EXPECT_TRUE(sound->maps.contains(48));
    // One small preview per picture range, announced once.
    ASSERT_TRUE(waitFor([&] { return previews.kept == 2; }));
    EXPECT_EQ(compositions.videoProvider().previewedRanges.size(), 2u);

    struct Probe
    {
        long long ms;
        bool picture;
    };
    Probe const probes[] = {{0, true}, {2500, true}, {4960, true}, {5000, false}, {6000, false}, {6960, false},
        {7000, true}, {8000, true}, {9000, false}, {11960, false}};
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.ms);
        QImage const image = frameAt(video, probe.ms);
        ASSERT_FALSE(image.isNull());
        QColor const colour = centre(image);
        if (probe.picture) {
            EXPECT_NEAR(colour.red(), 0xC0, 12);
            EXPECT_NEAR(colour.green(), 0x80, 12);
            EXPECT_NEAR(colour.blue(), 0x40, 12);
        } else {
            EXPECT_LE(colour.red() + colour.green() + colour.blue(), 6);
        }
        double const level = levelAt(audio, probe.ms + 20);
        if (probe.picture)
            EXPECT_GT(level, 0.05);
        else
            EXPECT_EQ(level, 0.0);
    }

    // Every frame of the 12 s, in order and at the composition's rate.
    video->impl->RequestSeek(0, nullptr);
    video->impl->DoSeek();
    int frames = 0;
    long long last = -1;
    while (RefPtr<Proc::IDataVideo> frame = video->impl->Read()) {
        EXPECT_GT(frame->GetTimeStamp(), last);
        last = frame->GetTimeStamp();
        ++frames;
    }
    EXPECT_EQ(frames, 300);
    EXPECT_LT(last, 12000000);

    // A disabled range keeps its slave but shows nothing; the gap it leaves is black.
    long long const version = video->version;
    timeline.setEnabled(pictures[1], false);
    ASSERT_TRUE(waitFor([&] { return video->isAvailable && video->version > version; }));
    EXPECT_EQ(engine->slaves.size(), 2);
    EXPECT_EQ(engine->mappedStreams.size(), 1u);
    QColor const colour = centre(frameAt(video, 8000));
    EXPECT_LE(colour.red() + colour.green() + colour.blue(), 6);
}

TEST_F(CompositionRenderTest, SoundRangesAnnounceTheirWaveforms)
{
    Media::File* file = open(colourClip("0xC08040", 10));
    ASSERT_FALSE(file->audioTracks.empty());
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 6000);
    PreviewKeeper previews;
    for (long long from : {0, 3000}) {
        Composition::Range* sound = timeline.range(composition, from, from + 2000, 64);
        previews.follow(sound);
        timeline.link(sound, audioSource(file, 0, 2000));
    }

    auto const* audio = listener.request(composition->audio);
    ASSERT_TRUE(listener.waitAvailable(audio));
    ASSERT_TRUE(waitFor([&] { return previews.kept == 2; }));
    EXPECT_EQ(compositions.audioProvider().previewedRanges.size(), 2u);
    EXPECT_TRUE(compositions.videoProvider().previewedRanges.empty());
}

TEST_F(CompositionRenderTest, DissolveIsHalfwayAtMidSpan)
{
    Media::File* red = open(colourClip("red", 4));
    Media::File* blue = open(colourClip("blue", 4));
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 5000);
    Composition::Range* outgoing = timeline.range(composition, 0, 3000, 16, 0);
    Composition::Range* incoming = timeline.range(composition, 2000, 5000, 16, 1);
    timeline.link(outgoing, videoSource(red, 0, 3000));
    timeline.link(incoming, videoSource(blue, 0, 3000));
    Transition::Object dissolve;
    dissolve.id = Transition::SettingsFactory::Crossfade;
    Composition::Range* span = timeline.range(composition, 2000, 3000, 16);
    timeline.link(span, &dissolve);

    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    Composition::EngineVideo const* engine = compositions.videoProvider().engineOf(video);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->mappedEffects.size(), 2); // the dissolve and the blender

    struct Probe
    {
        long long ms;
        int red, blue;
    };
    Probe const probes[] = {{1000, 255, 0}, {2500, 128, 128}, {4000, 0, 255}};
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.ms);
        QColor const colour = centre(frameAt(video, probe.ms));
        EXPECT_NEAR(colour.red(), probe.red, 16);
        EXPECT_NEAR(colour.blue(), probe.blue, 16);
        EXPECT_LE(colour.green(), 16);
    }
}

TEST_F(CompositionRenderTest, PictureInPictureFollowsTheMoveEnvelope)
{
    Media::File* red = open(colourClip("red", 4));
    Media::File* blue = open(colourClip("blue", 4));
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 3000);
    Composition::Range* main = timeline.range(composition, 0, 3000, 16);
    Composition::Range* upper = timeline.range(composition, 0, 3000, 32);
    timeline.link(main, videoSource(red, 0, 3000));
    // Half size in the upper right quarter (the envelope works on the unit square).
    Animation::TransformationEnvelope move;
    move.defaultValue.matrix.m11 = 0.5;
    move.defaultValue.matrix.m22 = 0.5;
    move.defaultValue.matrix.m31 = 0.5;
    Media::Source<Media::Video>* pip = videoSource(blue, 0, 3000);
    pip->moveEnvelope = &move;
    timeline.link(upper, pip);

    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    QImage const image = frameAt(video, 1500);
    ASSERT_FALSE(image.isNull());
    struct Probe
    {
        double x, y;
        bool upper;
    };
    Probe const probes[] = {{0.75, 0.25, true}, {0.6, 0.1, true}, {0.9, 0.4, true}, {0.25, 0.25, false},
        {0.25, 0.75, false}, {0.75, 0.75, false}, {0.4, 0.1, false}};
    for (Probe const& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.x << ", " << probe.y);
        QColor const colour
            = image.pixelColor(static_cast<int>(probe.x * image.width()), static_cast<int>(probe.y * image.height()));
        EXPECT_NEAR(colour.blue(), probe.upper ? 255 : 0, 16);
        EXPECT_NEAR(colour.red(), probe.upper ? 0 : 255, 16);
    }
}

} // namespace
