#include "CompositionRig.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Composition/AudioStreamProvider.h"
#include "Composition/Controller.h"
#include "Composition/Slave.h"
#include "Composition/VideoStreamProvider.h"
#include "Effect/Helper.h"
#include "Effect/Transpose.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "StaticPreview/ImageObject.h"
#include "StaticPreview/Object.h"
#include "Timeline/AudioCrossfade.h"
#include "Transformation/Object.h"
#include "Types/Image.h"
#include "Util/Scheduler.h"
#include "effects/SettingsFactory.h"
#include "transitions/Records.h"
#include "transitions/SettingsFactory.h"

#include <formatconf/PixFmt.h>
#include <libVQtMediaUtil/ImageUtils.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/IDataAudio.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// Lossless clips, so that the decoded pictures and samples are exactly what the generator made.
QString losslessClip(QString const& name, QString const& picture, QString const& pixelFormat, QString const& tone)
{
    QStringList arguments {"-f", "lavfi", "-i", picture};
    if (!tone.isEmpty())
        arguments << "-f"
                  << "lavfi"
                  << "-i" << tone << "-c:a"
                  << "flac";
    arguments << "-c:v"
              << "ffv1"
              << "-pix_fmt" << pixelFormat << "-shortest";
    return Klipwerk::Test::TestMedia::generate(name, arguments);
}

// FNV-1a, 64 bits.
struct Digest
{
    std::uint64_t value = 14695981039346656037ull;
    void add(void const* data, std::size_t size)
    {
        auto const* bytes = static_cast<std::uint8_t const*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void add(long long number) { add(&number, sizeof number); }
};

// What a frame shows (visible bytes only, never the padding of its rows) and when; 0 for a format
// the test does not know.
std::uint64_t frameDigest(Proc::IDataVideo const& frame)
{
    Digest digest;
    digest.add(frame.GetTimeStamp());
    digest.add(frame.GetDuration());
    int const width = static_cast<int>(frame.GetWidth());
    int const height = static_cast<int>(frame.GetHeight());
    digest.add(static_cast<long long>(frame.GetPixelFormat()) << 32 | width << 16 | height);
    bool const packed = frame.GetPixelFormat() == Vorlix::PixFmt::BGRA;
    if (!packed && frame.GetPixelFormat() != Vorlix::PixFmt::YUV420P)
        return 0;
    for (int p = 0; p < (packed ? 1 : 3); ++p) {
        int const bytes = packed ? width * 4 : p == 0 ? width : (width + 1) / 2;
        int const rows = p == 0 ? height : (height + 1) / 2;
        std::uint8_t const* row = frame.GetPlaneData(p);
        for (int y = 0; y < rows; ++y, row += frame.GetLineSize(p))
            digest.add(row, static_cast<std::size_t>(bytes));
    }
    return digest.value;
}

std::uint64_t blockDigest(Proc::IDataAudio const& block)
{
    Digest digest;
    digest.add(block.GetTimeStamp());
    digest.add(block.GetDuration());
    digest.add(static_cast<long long>(block.GetSampleCount()));
    for (int p = 0; p < block.GetPlaneCount(); ++p)
        digest.add(block.GetPlaneData(p), block.GetPlaneSize());
    return digest.value;
}

// The digests as a table to paste into the test when the rendering is meant to change.
std::string table(std::vector<std::uint64_t> const& digests)
{
    std::string text;
    char item[32];
    for (std::size_t i = 0; i < digests.size(); ++i) {
        std::snprintf(item, sizeof item, "0x%016llxull,", static_cast<unsigned long long>(digests[i]));
        text += (i % 4 == 0 ? "\n    " : " ") + std::string(item);
    }
    return text;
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
    // The centre of the last picture announced for each range; invalid for a preview without one.
    std::map<Composition::Range const*, QColor> centres;

protected:
    void connectionAdded(Composition::Range const* range, StaticPreview::Object const* preview) override
    {
        if (!preview)
            return;
        ++kept;
        auto const* picture = dynamic_cast<StaticPreview::ImageObject const*>(preview);
        QImage const image = picture && picture->image ? picture->image->toImage() : QImage();
        centres[range] = image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
};

// The editor's controllers, created in the order of the application's start-up.
class CompositionRenderTest : public ::testing::Test, protected CompositionTest::Controllers
{
protected:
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

    MediaTest::FileRequester files;
    Media::Video output = CompositionTest::outputVideo(160, 90);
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

// Ranges that show one file from one time share its preview stream; each gets the picture.
TEST_F(CompositionRenderTest, EveryRangeOfOneFileAnnouncesItsPicture)
{
    Media::File* file = open(colourClip("0xC08040", 10));
    Composition::Object* composition = timeline.compose(&output);
    constexpr int ranges = 6;
    timeline.setLength(composition, ranges * 2000);
    PreviewKeeper previews;
    for (long long i = 0; i < ranges; ++i) {
        Composition::Range* picture = timeline.range(composition, i * 2000, i * 2000 + 2000, 16);
        previews.follow(picture);
        timeline.link(picture, videoSource(file, 0, 2000));
    }

    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    ASSERT_TRUE(waitFor([&] { return previews.centres.size() == std::size_t(ranges); }));
    idle();
    EXPECT_EQ(previews.kept, ranges) << "one announcement per range";
    EXPECT_EQ(compositions.videoProvider().previewedRanges.size(), std::size_t(ranges));
    for (auto const& [range, colour] : previews.centres) {
        SCOPED_TRACE(range->from);
        ASSERT_TRUE(colour.isValid());
        EXPECT_NEAR(colour.red(), 0xC0, 12);
        EXPECT_NEAR(colour.green(), 0x80, 12);
        EXPECT_NEAR(colour.blue(), 0x40, 12);
    }
}

// Counts the timer events that reach the video provider's deferred passes while it lives.
class ProviderWakes : public QObject
{
public:
    using Pass = Vorlix::Util::Scheduler<
        Composition::StreamProvider<Media::Video, Proc::IStreamVideo, Composition::EngineVideo>>;

    ProviderWakes() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProviderWakes() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && dynamic_cast<Pass*>(watched))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

struct PreviewPassRow
{
    char const* name;
    int budgetMs;
    bool fewerWakesThanRanges;
};

class PreviewPassTest : public CompositionRenderTest, public ::testing::WithParamInterface<PreviewPassRow>
{
};

// A project of many clips of one file makes all their previews after it opens. A pass makes previews until
// its budget is spent and leaves the rest to the next wake of the thread: with room for many, they come in
// fewer wakes than ranges however long one takes on this machine; with room for one, each has a wake of its
// own, and all of them still come.
TEST_P(PreviewPassTest, APassMakesPreviewsUntilItsBudgetIsSpent)
{
    PreviewPassRow const& row = GetParam();
    compositions.videoProvider().setPreviewPassBudget(row.budgetMs);
    Media::File* file = open(colourClip("0xC08040", 10));
    Composition::Object* composition = timeline.compose(&output);
    constexpr int ranges = 48;
    timeline.setLength(composition, ranges * 1000);
    PreviewKeeper previews;
    for (long long i = 0; i < ranges; ++i) {
        Composition::Range* picture = timeline.range(composition, i * 1000, i * 1000 + 1000, 16);
        previews.follow(picture);
        timeline.link(picture, videoSource(file, 0, 1000));
    }
    ProviderWakes wakes;
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    ASSERT_TRUE(waitFor([&] { return previews.centres.size() == std::size_t(ranges); }));
    if (row.fewerWakesThanRanges) {
        EXPECT_LT(wakes.count, ranges);
    } else {
        EXPECT_GE(wakes.count, ranges);
    }
    idle();
    EXPECT_EQ(previews.kept, ranges) << "one announcement per range";
}

INSTANTIATE_TEST_SUITE_P(CompositionRender, PreviewPassTest,
    ::testing::Values(PreviewPassRow {"RoomForMany", 60000, true}, PreviewPassRow {"RoomForOne", 0, false}),
    [](::testing::TestParamInfo<PreviewPassRow> const& info) { return std::string(info.param.name); });

// Previews made over several passes leave the provider part way round its ranges; a range before that
// point and one after it, linked again, both get their pictures again.
TEST_F(CompositionRenderTest, RangesLinkedAgainAfterManyPreviewsAnnounceTheirPicturesWhereverTheyLie)
{
    Media::File* file = open(colourClip("0xC08040", 10));
    Composition::Object* composition = timeline.compose(&output);
    constexpr int ranges = 48;
    timeline.setLength(composition, ranges * 1000);
    PreviewKeeper previews;
    std::vector<std::pair<Composition::Range*, Media::Source<Media::Video>*>> links;
    for (long long i = 0; i < ranges; ++i) {
        Composition::Range* picture = timeline.range(composition, i * 1000, i * 1000 + 1000, 16);
        previews.follow(picture);
        links.emplace_back(picture, videoSource(file, 0, 1000));
        timeline.link(picture, links.back().second);
    }
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    ASSERT_TRUE(waitFor([&] { return previews.kept == ranges; }));
    int expected = ranges;
    for (int index : {0, ranges / 2, ranges - 1}) {
        auto const [picture, source] = links[std::size_t(index)];
        timeline.unlink(picture, source);
        timeline.link(picture, source);
        ++expected;
        ASSERT_TRUE(waitFor([&] { return previews.kept == expected; })) << index;
    }
    idle();
    EXPECT_EQ(previews.kept, expected);
}

// The timeline links a clip's range again whenever the clip's content changes, and on undo.
TEST_F(CompositionRenderTest, ARangeLinkedAgainAnnouncesItsPictureAgain)
{
    Media::File* file = open(colourClip("0xC08040", 10));
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 2000);
    PreviewKeeper previews;
    Composition::Range* picture = timeline.range(composition, 0, 2000, 16);
    previews.follow(picture);
    Media::Source<Media::Video>* source = videoSource(file, 0, 2000);
    timeline.link(picture, source);
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    ASSERT_TRUE(waitFor([&] { return previews.kept == 1; }));

    for (int again = 2; again <= 3; ++again) {
        timeline.unlink(picture, source);
        timeline.link(picture, source);
        ASSERT_TRUE(waitFor([&] { return previews.kept == again; })) << again;
        QColor const colour = previews.centres[picture];
        ASSERT_TRUE(colour.isValid()) << again;
        EXPECT_NEAR(colour.red(), 0xC0, 12);
        EXPECT_NEAR(colour.green(), 0x80, 12);
    }
}

// The video provider's preview step, for a slave made by hand.
class PreviewStep : public Composition::Controller::VideoStreamProvider
{
public:
    PreviewStep()
        : PubSub::Agent("PreviewStep")
        , VideoStreamProvider("PreviewStep")
    { }
    using VideoStreamProvider::generatePreview;
};

// A range whose preview did not come is tried again, and announced once it comes.
TEST(CompositionPreviewStepTest, ARangeWithoutAPreviewIsNotCountedAsPreviewed)
{
    MediaTest::Rig rig;
    PreviewStep step;
    PreviewKeeper previews;
    Composition::Range range;
    previews.follow(&range);
    Media::Source<Media::Video> source;
    source.to = 4000;
    source.sourceDuration = 4000;
    step.sourceOfRange[&range] = &source;
    RefPtr<Proc::IStreamReader> const reader = Proc::OpenMediaFile(colourClip("0xC08040", 4).toStdString());
    Stream::VideoObject request;
    request.preview = Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
    ASSERT_TRUE(request.preview);
    Composition::Slave<Media::Video, Proc::IStreamVideo> const slave {&request, &range};

    // Nobody makes previews yet.
    EXPECT_FALSE(step.generatePreview(slave, nullptr));
    EXPECT_EQ(step.previewedRanges.count(&range), 0u);
    EXPECT_EQ(previews.kept, 0);

    Media::SourceController sources;
    EXPECT_TRUE(step.generatePreview(slave, nullptr));
    EXPECT_EQ(step.previewedRanges.count(&range), 1u);
    ASSERT_EQ(previews.kept, 1);
    EXPECT_NEAR(previews.centres[&range].red(), 0xC0, 12);
    EXPECT_FALSE(step.generatePreview(slave, nullptr)) << "once only";
    EXPECT_EQ(previews.kept, 1);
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
    Transition::Crossfade dissolve;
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

// Every stage of both clip chains and of the composition (fades, a static effect, crop and move
// envelopes, a picture-in-picture effect, a lower frame rate, speed, reverse, a frozen frame, a
// still, black in the gaps, a dissolve, a wipe, an audio crossfade, volume, normalising and a volume
// envelope) renders exactly the frames and samples recorded here, also after seeks.
TEST_F(CompositionRenderTest, EveryStageRendersTheRecordedFramesAndSamples)
{
    // Large enough that the scaler and the compositing split their work.
    output.width = 480;
    output.height = 270;
    QString const tone = "sine=frequency=%1:sample_rate=44100:duration=6";
    Media::File* a = open(
        losslessClip("composition-digest-a.mkv", "testsrc2=size=320x240:rate=25:duration=6", "yuv420p", tone.arg(440)));
    Media::File* b = open(
        losslessClip("composition-digest-b.mkv", "testsrc=size=176x144:rate=20:duration=6", "yuv420p", tone.arg(660)));
    Media::File* c = open(losslessClip("composition-digest-c.mkv",
        "smptebars=size=128x96:rate=25:duration=6,format=yuva420p,geq=lum='p(X,Y)':cb='p(X,Y)':cr='p(X,Y)':a='64+X'",
        "yuva420p", {}));
    Media::File* still = open(Klipwerk::Test::TestMedia::still({QSize(200, 150), "png"}));
    for (Media::File const* file : {a, b, c, still})
        ASSERT_FALSE(file->videoTracks.empty());
    ASSERT_FALSE(a->audioTracks.empty());
    ASSERT_FALSE(b->audioTracks.empty());

    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 4000);
    auto picture = [&](long long from, long long to, int level, int z, Media::Source<Media::Video> const* source) {
        timeline.link(timeline.range(composition, from, to, level, z), source);
    };
    auto sound = [&](long long from, long long to, int level, int z, Media::Source<Media::Audio> const* source) {
        timeline.link(timeline.range(composition, from, to, level, z), source);
    };
    auto transition = [&](long long from, long long to, int level, Transition::Object const* object) {
        timeline.link(timeline.range(composition, from, to, level), object);
    };
    auto transform = [](double scale, double x, double y, int opacity) {
        Transformation::Object value;
        value.matrix.m11 = value.matrix.m22 = scale;
        value.matrix.m31 = x;
        value.matrix.m32 = y;
        value.opacity = opacity;
        return value;
    };

    // Black until 200 ms; the first clip fades in, turned and cropped to its middle 80 % (zoomed by
    // 1.25 about the middle), and dissolves into the second.
    Effect::Transpose turned;
    turned.angle = 90;
    Animation::TransformationEnvelope crop;
    crop.defaultValue = transform(1.25, 0, 0, 100);
    Media::Source<Media::Video>* first = videoSource(a, 500, 1900);
    first->fadeIn = 400;
    first->effects = {&turned};
    first->cropEnvelope = &crop;
    picture(200, 1600, 16, 0, first);
    // At 20 fps, twice as fast and backwards; wiped away by a frozen frame.
    Media::Source<Media::Video>* second = videoSource(b, 1000, 4200);
    second->reversed = true;
    picture(1200, 2800, 16, 1, second);
    Media::Source<Media::Video>* frozen = videoSource(a, 3000, 4400);
    frozen->repeatFirstFrame = true;
    picture(2600, 4000, 16, 0, frozen);
    Transition::Crossfade dissolve;
    transition(1200, 1600, 16, &dissolve);
    Transition::Wipe wipe;
    wipe.direction = 3; // its edge moves to the right
    transition(2600, 2800, 16, &wipe);
    // Over it a translucent picture that moves, shrinks and fades out, and a still that fades in.
    Animation::TransformationEnvelope move;
    move.addKeyValue({0.0, transform(0.4, 0.55, 0.05, 100)});
    move.addKeyValue({1.0, transform(0.3, 0.65, 0.6, 70)});
    Effect::Object pipEffect;
    pipEffect.id = Effect::Helper::PictureInPicture;
    Media::Source<Media::Video>* upper = videoSource(c, 0, 3200);
    upper->moveEnvelope = &move;
    upper->effects = {&pipEffect};
    upper->fadeOut = 500;
    picture(400, 3600, 32, 0, upper);
    Animation::TransformationEnvelope corner;
    corner.defaultValue = transform(0.25, 0.05, 0.7, 100);
    Media::Source<Media::Video>* photo = videoSource(still, 0, 1400);
    photo->moveEnvelope = &corner;
    photo->fadeIn = 200;
    picture(2000, 3400, 32, 1, photo);

    // Sound: a quieter clip that fades out, crossfading into a normalised one, reversed, faster and
    // under an envelope; a slowed one that fades in on a level of its own.
    Media::Source<Media::Audio>* quiet = audioSource(a, 0, 2000);
    quiet->volume = 80;
    quiet->fadeOut = 300;
    sound(0, 2000, 48, 0, quiet);
    Animation::VolumeEnvelope swell;
    swell.addKeyValue({0.0, 0.2});
    swell.addKeyValue({0.5, 1.0});
    swell.addKeyValue({1.0, 0.6});
    Media::Source<Media::Audio>* loud = audioSource(b, 500, 3500);
    loud->volumeNormalize = true;
    loud->reversed = true;
    loud->volumeEnvelope = &swell;
    sound(1500, 3500, 48, 1, loud);
    Transition::AudioCrossfade crossfade;
    transition(1500, 2000, 48, &crossfade);
    Media::Source<Media::Audio>* slow = audioSource(a, 2000, 3000);
    slow->fadeIn = 200;
    sound(1000, 3000, 64, 0, slow);

    auto const* video = player.request(composition->video);
    auto const* audio = listener.request(composition->audio);
    ASSERT_TRUE(player.waitAvailable(video));
    ASSERT_TRUE(listener.waitAvailable(audio));

    std::vector<std::uint64_t> frames;
    auto readFrames = [&](long long fromMs, int count) {
        RefPtr<Proc::IStreamVideo> const stream = video->impl;
        stream->RequestSeek(fromMs * 1000, nullptr);
        stream->DoSeek();
        for (int i = 0; count < 0 || i < count; ++i) {
            RefPtr<Proc::IDataVideo const> const frame = stream->Read();
            if (!frame)
                break;
            frames.push_back(frameDigest(*frame));
        }
    };
    readFrames(0, -1);
    ASSERT_EQ(frames.size(), 100u);
    // Into the dissolve, back before the start of the second clip, then into the wipe.
    readFrames(1320, 6);
    readFrames(1000, 4);
    readFrames(2680, 4);

    std::vector<std::uint64_t> blocks;
    RefPtr<Proc::IStreamAudio> const sounds = audio->impl;
    sounds->RequestSeek(0, nullptr);
    sounds->DoSeek();
    // One digest per 500 ms of sound.
    std::vector<Digest> halves(8);
    int blockCount = 0;
    while (RefPtr<Proc::IDataAudio const> const block = sounds->Read()) {
        std::size_t const half = std::min<std::size_t>(7, static_cast<std::size_t>(block->GetTimeStamp() / 500000));
        halves[half].add(static_cast<long long>(blockDigest(*block)));
        ++blockCount;
    }
    for (Digest const& digest : halves)
        blocks.push_back(digest.value);

    // Recorded on the single-threaded engine.
    std::vector<std::uint64_t> const expectedFrames {0xff7ef96c301f61c7ull, 0x1e42fba3ddf2b0f3ull,
        0x04fd81a42cfc7f36ull, 0x57c42461b7d90de2ull, 0xf05f7967e9fe641aull, 0xeb06d8a84344fbd1ull,
        0x7ed2b73d078a52b5ull, 0x619ab78e58e23cb0ull, 0xc441ac559a756076ull, 0xdcfd7998241816d6ull,
        0x3b8f2a73bfe82916ull, 0x600e876a366fb1f6ull, 0x7970f2b5c69aa4deull, 0x7d4434e648749bd3ull,
        0x105431f1473269a9ull, 0x0b6d68bdad91c023ull, 0x37a087e94548e6d6ull, 0xd10ce11981d8764aull,
        0x4a401d9c4efc1504ull, 0x4c7964c4df1d397full, 0x8b71d76ba03b13feull, 0xcef315ee765efa07ull,
        0x2314bec4a7e4c65aull, 0x56a181df13bd4382ull, 0x5d434fb7c8aaff8full, 0x9d3aee634b7b2c14ull,
        0x3c6332953daea7ebull, 0xf25104cf4cc24e13ull, 0xe0137afcc136ebe3ull, 0x4e0ec1893a5b08ebull,
        0x9abc9ce70776645cull, 0xc8008cecd04b0f2bull, 0x891913f4bb607fc4ull, 0xf349ae3f9935c071ull,
        0x157587e2d8a3b460ull, 0x079ca71cb0827b58ull, 0x49c5e4273e6e7be4ull, 0x860cee07d563942aull,
        0xb0457b1d8004ac18ull, 0x67c5397363223893ull, 0x5ab6afeb264cdb45ull, 0x3a034d58007870d4ull,
        0x1685c5f5aaa68c22ull, 0xb3fde0d89af5b68dull, 0x693e55f91ec6f2afull, 0x08eeb0a2c983f107ull,
        0x18599fe42ad82549ull, 0x49fef44e09422635ull, 0xe4f651a693a76906ull, 0xc78a8f33bae09e30ull,
        0xc9f4bec15e60f03aull, 0xad28a7fac42f1c2dull, 0xb86b8f2cb9176472ull, 0xc021a6357c2ac293ull,
        0x1b41948474407442ull, 0x55cd77f94fdf4551ull, 0xd56c6968739893f7ull, 0x1f7fb46d5706f12aull,
        0x6c6b4ed201ae3537ull, 0xff27331f78442040ull, 0xb344d9db33e5c6b9ull, 0x3e838e949e903246ull,
        0x74af17cf827ff3b6ull, 0x348a0d81e76d5296ull, 0x4cd6707cb931f97bull, 0x2f1501a4d53a128aull,
        0xba2950ca004f27f9ull, 0xd70492b2113f0525ull, 0xa48cf06d543c0fdeull, 0x7df2174e5f08ba58ull,
        0xfd68acff9407f7aaull, 0xd40deef3e767f6eaull, 0x9e3a5fe2f31dd07aull, 0xe2ebf507a4b82b09ull,
        0x462bc9db0921044full, 0x22a0360842407950ull, 0xf4349be9774da49aull, 0xb2e6fcdc4532674bull,
        0xc7b955e9dea52456ull, 0xbf7dcecbb6757babull, 0x48d2c547cd746204ull, 0xbb720161077f7d8aull,
        0x7ec1ccb7b1c63787ull, 0x3ad53cec26f039c1ull, 0x842384606209a0e2ull, 0xfd47c46f412bdf4aull,
        0x731a9207b3d285a9ull, 0xa4c5bb5474f3c101ull, 0x5ee8ed3020a6293eull, 0x89767868e3326c3cull,
        0xa226c40f0d58fdf3ull, 0xce4631176a8c1816ull, 0xe7f4364e44fc924eull, 0x1d7523fc2352b6baull,
        0x754a550c3f69fc77ull, 0x3dea8d0342980b53ull, 0x6762ab5d7b96ace1ull, 0x2d84f45e3403160cull,
        0xfc33dd3937636038ull, 0x47e09058de3d4b53ull, 0xf349ae3f9935c071ull, 0x157587e2d8a3b460ull,
        0x079ca71cb0827b58ull, 0x49c5e4273e6e7be4ull, 0x860cee07d563942aull, 0xb0457b1d8004ac18ull,
        0x9d3aee634b7b2c14ull, 0x3c6332953daea7ebull, 0xf25104cf4cc24e13ull, 0xe0137afcc136ebe3ull,
        0xd70492b2113f0525ull, 0xa48cf06d543c0fdeull, 0x7df2174e5f08ba58ull, 0xfd68acff9407f7aaull};
    // The sound as placed since converted blocks are stamped without drift and seeks cut to the
    // nearest sample.
    std::vector<std::uint64_t> const expectedBlocks {0x971186f8c3e3bbd9ull, 0x41b51c34f715553dull,
        0xa0b4e2652acb64d0ull, 0xb3f340145921bfdcull, 0x9eea04a4bbfb84dbull, 0xd8388c82d8e28c91ull,
        0xafd5396d59ea9422ull, 0x0a9d3e70d561ae05ull};
    EXPECT_GT(blockCount, 100);
    EXPECT_EQ(frames, expectedFrames) << "frames:" << table(frames);
    EXPECT_EQ(blocks, expectedBlocks) << "sound:" << table(blocks);
}

// A rebuild while the placements hold frames read ahead (the clip moves 200 ms later): reading goes
// on where it stood, with the frames of the new arrangement only.
TEST_F(CompositionRenderTest, RebuildDropsWhatWasReadAhead)
{
    output.width = 64;
    output.height = 48;
    Media::File* file = open(MediaTest::indexClip(25, 10));
    ASSERT_FALSE(file->videoTracks.empty());
    Composition::Object* composition = timeline.compose(&output);
    timeline.setLength(composition, 4000);
    Composition::Range* range = timeline.range(composition, 0, 3000, 16);
    timeline.link(range, videoSource(file, 0, 3000));
    auto const* video = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(video));
    RefPtr<Proc::IStreamVideo> const stream = video->impl;
    for (int i = 0; i < 10; ++i) {
        RefPtr<Proc::IDataVideo const> const frame = stream->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(MediaTest::indexOf(*frame), i);
    }

    long long const version = video->version;
    timeline.setRange(range, 200, 3200);
    ASSERT_TRUE(waitFor([&] { return video->isAvailable && video->version > version; }));
    ASSERT_EQ(video->impl, stream);
    for (int i = 10; i < 15; ++i) {
        RefPtr<Proc::IDataVideo const> const frame = stream->Read();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetTimeStamp(), i * 40000);
        EXPECT_EQ(MediaTest::indexOf(*frame), i - 5);
    }
}

} // namespace
