#include "MediaTestSupport.h"

#include "Animation/Item.h"
#include "Effect/AutoEnhance.h"
#include "Effect/Helper.h"
#include "Effect/Transpose.h"
#include "FrameToImage/FrameToImage.h"
#include "Media/Audio.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "MediaSource/PreviewGenerator.h"
#include "MediaSource/SourceController.h"
#include "MediaSource/StreamBuilder.h"
#include "MediaSource/TransitionSettingsRequester.h"
#include "MediaSource/VideoSourceController.h"
#include "StaticPreview/ImageObject.h"
#include "StaticPreview/WaveformObject.h"
#include "Transformation/Object.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "effects/SettingsFactory.h"

#include <FiltersSpecial/FrameStretch.h>
#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsFilters.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IClipStreams.h>
#include <mediahub/MediaFile.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/ImplNames.h>
#include <testsupport/TestMedia.h>

#include <QColor>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

namespace Proc = Vorlix::Proc;
namespace Conf = Vorlix::Conf;
using Klipwerk::Test::TestMedia;
using MediaTest::indexClip;
using Vorlix::RefPtr;
using VideoBuilder = Media::StreamBuilder<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer>;
using AudioBuilder = Media::StreamBuilder<Media::Audio, Proc::IStreamAudio, Conf::SampleInfo>;
using Links = std::vector<unsigned>;

constexpr unsigned EFFECTS = Proc::IFilterLink::EFFECTS_VIDEO;
constexpr unsigned AUDIO_EFFECTS = Proc::IFilterLink::EFFECTS_AUDIO;
constexpr unsigned RESIZER = Proc::SettingsResizer::CLASS_ID;
constexpr unsigned RATE = Proc::SettingsFilterFrameRate::CLASS_ID;
constexpr unsigned CUT = Proc::SettingsFilterCutController::CLASS_ID;
constexpr unsigned SPEED = Proc::SettingsFilterSpeedUp::CLASS_ID;
constexpr unsigned REVERSE = Proc::SettingsFilterReverse::CLASS_ID;
constexpr unsigned VOLUME = Proc::SettingsFilterAudioVolume::CLASS_ID;

QString constantAudio(double value, double seconds)
{
    return TestMedia::generate(QString("sourcepipe-dc-%1-%2.wav").arg(value).arg(seconds),
        QStringList {
            "-f", "lavfi", "-i", QString("aevalsrc=%1:s=44100:d=%2").arg(value).arg(seconds), "-c:a", "pcm_s16le"});
}

RefPtr<Proc::IStreamVideo> video(QString const& path)
{
    RefPtr<Proc::IStreamReader> reader = Proc::OpenMediaFile(path.toStdString());
    return Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(reader->GetStream(0));
}

RefPtr<Proc::IStreamAudio> audio(QString const& path)
{
    RefPtr<Proc::IStreamReader> reader = Proc::OpenMediaFile(path.toStdString());
    return Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
}

std::uint8_t const* centre(RefPtr<Proc::IDataVideo> const& frame)
{
    return frame->GetPlaneData(0) + (frame->GetHeight() / 2) * frame->GetLineSize(0) + (frame->GetWidth() / 2) * 4;
}

int indexOf(RefPtr<Proc::IDataVideo> const& frame)
{
    return MediaTest::indexOf(*frame);
}

// The filters of a chain from its end, by the class id of what configures them.
Links links(RefPtr<Proc::IStream> stream, RefPtr<Proc::IStream>* rest = nullptr)
{
    Links result;
    while (auto const* link = dynamic_cast<Proc::IFilterLink const*>(stream.get())) {
        result.push_back(link->GetFilterClassId());
        stream = link->GetInputStream();
    }
    if (rest)
        *rest = stream;
    return result;
}

int effectCount(RefPtr<Proc::IStream> const& stream)
{
    auto const* filter = dynamic_cast<Proc::IFilterEffectsVideo const*>(stream.get());
    return filter ? filter->GetEffectCount() : -1;
}

Animation::TransformationEnvelope halfSize()
{
    Transformation::Object value;
    value.matrix.m11 = value.matrix.m22 = 0.5;
    Animation::TransformationEnvelope envelope;
    envelope.defaultValue = value;
    return envelope;
}

// A crop envelope of one key, the zoom that takes the kept part onto the frame (centred coordinates).
Animation::TransformationEnvelope cropKey(double sx, double sy, double dx, double dy)
{
    Transformation::Object value;
    value.matrix.m11 = sx;
    value.matrix.m22 = sy;
    value.matrix.m31 = dx;
    value.matrix.m32 = dy;
    Animation::TransformationEnvelope envelope;
    envelope.addKeyValue({0.0, value});
    return envelope;
}

// Red, green, blue and yellow quarters (top left, top right, bottom left, bottom right), 64 x 48, lossless.
QString quarters()
{
    return TestMedia::generate("sourcepipe-quarters-64x48.mkv",
        {"-f", "lavfi", "-i",
            "color=c=black:s=64x48:r=25:d=2,format=rgb24,geq=r='255*eq(lt(X\\,W/2)\\,lt(Y\\,H/2))':g='255*gte(X\\,W/"
            "2)':b='255*lt(X\\,W/2)*gte(Y\\,H/2)'",
            "-c:v", "ffv1", "-pix_fmt", "bgr0"});
}

class MediaSourceVideoTest : public ::testing::Test
{
protected:
    MediaSourceVideoTest()
    {
        output.width = 64;
        output.height = 48;
        output.frameRateN = 25;
        output.frameRateD = 1;
    }

    RefPtr<Proc::IStreamVideo> build(
        Media::Source<Media::Video> const& source, RefPtr<Proc::IStreamVideo> const& input, long long duration)
    {
        VideoBuilder const builder(&source, input, resizer, duration, &output);
        return builder.result;
    }

    static Media::Source<Media::Video> window(long long from, long long to)
    {
        Media::Source<Media::Video> source;
        source.from = from;
        source.to = to;
        source.sourceDuration = 10000;
        return source;
    }

    Effect::Helper catalogue;
    Effect::SettingsFactory settingsFactory;
    Media::SourceController controller;
    Media::Video output;
    Proc::SettingsResizer resizer {64, 48, 1, 1, Proc::SettingsResizer::Stretch, 4, 0};
};

// A reversed source from 2000 to 5000 shown over 1.5 s: the window counts in the reversed stream
// ([5 s, 8 s) of the file), twice as fast, backwards: output frame j (20 ms) is source frame 199 - j.
TEST_F(MediaSourceVideoTest, ReversedFastWindowShowsTheExactSourceFrames)
{
    Media::Source<Media::Video> source = window(2000, 5000);
    source.reversed = true;
    RefPtr<Proc::IStreamVideo> const stream = build(source, video(indexClip(25, 10)), 1500000);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetDuration(), 1500000);
    EXPECT_EQ(links(stream), (Links {EFFECTS, REVERSE, SPEED, CUT, RESIZER}));
    int j = 0;
    long long end = 0;
    while (RefPtr<Proc::IDataVideo> const frame = stream->Read()) {
        EXPECT_EQ(frame->GetTimeStamp(), j * 20000LL);
        EXPECT_EQ(frame->GetDuration(), 20000);
        EXPECT_EQ(indexOf(frame), 199 - j) << "output frame " << j;
        end = frame->GetTimeStamp() + frame->GetDuration();
        ++j;
    }
    EXPECT_EQ(j, 75);
    EXPECT_EQ(end, 1500000);
}

// At 20 fps a frame starts at 500 ms.
TEST_F(MediaSourceVideoTest, FadeInGivesHalfOpacityHalfway)
{
    output.frameRateN = 20;
    Media::Source<Media::Video> source = window(0, 4000);
    source.fadeIn = 1000;
    RefPtr<Proc::IStreamVideo> const stream = build(source, video(indexClip(20, 4)), 4000000);
    ASSERT_TRUE(stream);
    EXPECT_EQ(links(stream), (Links {EFFECTS, EFFECTS, RESIZER}));
    std::map<long long, int> alphaAt;
    while (RefPtr<Proc::IDataVideo> const frame = stream->Read())
        alphaAt[frame->GetTimeStamp()] = centre(frame)[3];
    ASSERT_EQ(alphaAt.size(), 80u);
    EXPECT_EQ(alphaAt[0], 0);
    EXPECT_EQ(alphaAt[250000], 64);
    EXPECT_EQ(alphaAt[500000], 128);
    EXPECT_EQ(alphaAt[1000000], 255);
    EXPECT_EQ(alphaAt[3950000], 255);
}

TEST_F(MediaSourceVideoTest, StagesMakeTheChainsTheirFlagsAsk)
{
    Animation::TransformationEnvelope const move = halfSize();
    Animation::TransformationEnvelope const zoom = cropKey(2, 2, 0, 0);
    Effect::Transpose turned;
    turned.angle = 90;
    Effect::Object pip;
    pip.id = Effect::Helper::PictureInPicture;
    struct Case
    {
        char const* name;
        int rateN, rateD;
        std::function<void(Media::Source<Media::Video>&)> edit;
        long long duration;
        Links expected;
    } const cases[] = {
        {"plain", 25, 1, [](auto&) {}, 10000000, {EFFECTS, RESIZER}},
        {"slower stream", 30000, 1001, [](auto&) {}, 10000000, {EFFECTS, RATE, RESIZER}},
        {"faster stream", 20, 1, [](auto&) {}, 10000000, {EFFECTS, RESIZER}},
        {"whole length from later", 25, 1, [](auto& s) { s.from = 2000, s.to = 12000; }, 10000000, {EFFECTS, RESIZER}},
        {"cut", 25, 1, [](auto& s) { s.to = 3000; }, 3000000, {EFFECTS, CUT, RESIZER}},
        {"slow", 25, 1, [](auto& s) { s.to = 3000; }, 6000000, {EFFECTS, SPEED, CUT, RESIZER}},
        {"frozen takes no speed", 25, 1, [](auto& s) { s.to = 3000, s.repeatFirstFrame = true; }, 6000000, {RATE}},
        {"move", 25, 1, [&move](auto& s) { s.moveEnvelope = &move; }, 10000000, {EFFECTS, EFFECTS, EFFECTS, RESIZER}},
        {"crop", 25, 1, [&zoom](auto& s) { s.cropEnvelope = &zoom; }, 10000000, {EFFECTS, EFFECTS, EFFECTS, RESIZER}},
        {"static effect only", 25, 1, [&turned](auto& s) { s.effects = {&turned}; }, 10000000,
            {EFFECTS, EFFECTS, RESIZER}},
        {"picture in picture", 25, 1, [&pip](auto& s) { s.effects = {&pip}; }, 10000000,
            {EFFECTS, EFFECTS, EFFECTS, RESIZER}},
        {"fades", 25, 1, [](auto& s) { s.fadeOut = 500; }, 10000000, {EFFECTS, EFFECTS, RESIZER}},
    };
    for (Case const& c : cases) {
        output.frameRateN = c.rateN;
        output.frameRateD = c.rateD;
        Media::Source<Media::Video> source = window(0, 10000);
        c.edit(source);
        RefPtr<Proc::IStreamVideo> const stream = build(source, video(indexClip(25, 10)), c.duration);
        ASSERT_TRUE(stream) << c.name;
        RefPtr<Proc::IStream> rest;
        EXPECT_EQ(links(stream, &rest), c.expected) << c.name;
        EXPECT_EQ(stream->GetDuration(), c.duration) << c.name;
    }
}

TEST(MediaSourceStagesTest, ImplementationNamesFollowTheStages)
{
    Effect::SettingsFactory const settingsFactory;
    Media::SourceController::VideoSourceController const stages;
    Proc::SettingsResizer const resizer {64, 48, 1, 1, Proc::SettingsResizer::Stretch, 4, 0};
    RefPtr<Proc::IStreamVideo> const input = video(indexClip(25, 10));
    Vorlix::Conf::FrameInfo const clipFrame {64, 48};
    // Automatic enhancement runs on the processor, a turn on the graphics path.
    Effect::AutoEnhance enhanced;
    Effect::Transpose turned;
    Media::Source<Media::Video> source;
    Animation::TransformationEnvelope const move = halfSize();
    source.moveEnvelope = &move;

    std::string name;
    stages.applyResize(resizer, input, name);
    EXPECT_EQ(name, Proc::ImplNames::FFMPEG);

    name.clear();
    stages.applyEffects({&enhanced}, input, clipFrame, name);
    EXPECT_EQ(name, Proc::ImplNames::DEFAULT);
    stages.applyResize(resizer, input, name);
    EXPECT_EQ(name, Proc::ImplNames::DEFAULT);

    name.clear();
    EXPECT_EQ(stages.uploadStream(false, input, name), input);
    EXPECT_TRUE(name.empty());
    RefPtr<Proc::IStreamVideo> const uploaded = stages.uploadStream(true, input, name);
    EXPECT_EQ(name, Proc::ImplNames::OGL);
    EXPECT_EQ(effectCount(uploaded), 1);
    // Once OGL, it stays.
    stages.applyEffects({&enhanced}, input, clipFrame, name);
    EXPECT_EQ(name, Proc::ImplNames::OGL);
    name = Proc::ImplNames::DEFAULT;
    stages.applyEffects({&turned}, input, clipFrame, name);
    EXPECT_EQ(name, Proc::ImplNames::OGL);

    name.clear();
    EXPECT_EQ(stages.applyTransform(&source, input, true, name), input);
    EXPECT_TRUE(name.empty());
    stages.applyTransform(&source, input, false, name);
    EXPECT_EQ(name, Proc::ImplNames::OGL);
}

// Hears every effect settings request and keeps the frame each one describes.
class FrameSpy : public PubSub::Subscriber<Effect::Details::SettingsRequest>
{
public:
    FrameSpy()
        : PubSub::Agent("FrameSpy")
    {
        subscribeAll(typeid(Effect::Object).name());
    }
    void notify(Effect::Details::SettingsRequest const& request) override { frames.push_back(request.frameInfo); }

    std::vector<Conf::FrameInfo> frames;
};

// An effect that fills the bars of an upright clip needs the clip's own shape, not the project's.
TEST_F(MediaSourceVideoTest, EffectsAreAskedForWithTheClipsOwnFrameBeforeTheResize)
{
    QString const upright = TestMedia::generate("sourcepipe-upright-36x64.mkv",
        {"-f", "lavfi", "-i", "color=c=red:s=36x64:r=25:d=1", "-c:v", "ffv1", "-pix_fmt", "bgr0"});
    resizer = Proc::SettingsResizer {64, 48, 1, 1, Proc::SettingsResizer::Letterbox, 0, 0};
    Effect::Transpose turned;
    Effect::Object pip;
    pip.id = Effect::Helper::PictureInPicture;
    Media::Source<Media::Video> source = window(0, 1000);
    source.effects = {&turned, &pip};
    {
        FrameSpy const spy;
        ASSERT_TRUE(build(source, video(upright), 1000000));
        EXPECT_EQ(spy.frames, (std::vector<Conf::FrameInfo> {{36, 64}, {36, 64}}));
    }
    FrameSpy const spy;
    Media::SourceController::VideoSourceController stages;
    std::unique_ptr<StaticPreview::ImageObject> const preview(stages.generatePreview(&source, resizer, video(upright)));
    EXPECT_EQ(spy.frames, (std::vector<Conf::FrameInfo> {{36, 64}, {36, 64}}));
}

// Bars of a letterbox are opaque pad colour, unless the source has effects or envelopes: then they
// are transparent so that the layers below show.
TEST_F(MediaSourceVideoTest, LetterboxBarsTurnTransparentWithEffects)
{
    resizer = Proc::SettingsResizer {64, 64, 1, 1, Proc::SettingsResizer::Letterbox, 0, 0, 0x204060};
    output.height = 64;
    Effect::Transpose turned;
    for (bool withEffect : {false, true}) {
        Media::Source<Media::Video> source = window(0, 10000);
        if (withEffect)
            source.effects = {&turned};
        RefPtr<Proc::IStreamVideo> const stream = build(source, video(indexClip(25, 10)), 10000000);
        ASSERT_TRUE(stream);
        RefPtr<Proc::IDataVideo> const frame = stream->Read();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->GetHeight(), 64u);
        std::uint8_t const* bar = frame->GetPlaneData(0) + 32 * 4;
        EXPECT_EQ(bar[3], withEffect ? 0 : 255);
        if (!withEffect) {
            EXPECT_EQ(bar[0], 0x60);
        }
    }
}

TEST_F(MediaSourceVideoTest, StillsAndFrozenSourcesStretchOneFrame)
{
    QString const still = TestMedia::still({QSize(64, 48), "png"});
    struct Case
    {
        char const* name;
        RefPtr<Proc::IStreamVideo> input;
        long long from, to;
        bool reversed, frozen;
    } const cases[] = {
        {"still", video(still), 0, 0, false, false},
        {"reversed still", video(still), 500, 900, true, false},
        {"frozen clip", video(indexClip(25, 10)), 2000, 5000, false, true},
    };
    for (Case const& c : cases) {
        Media::Source<Media::Video> source = window(c.from, c.to);
        source.reversed = c.reversed;
        source.repeatFirstFrame = c.frozen;
        RefPtr<Proc::IStreamVideo> const stream = build(source, c.input, 3000000);
        ASSERT_TRUE(stream) << c.name;
        RefPtr<Proc::IStream> rest;
        Links const chain = links(stream, &rest);
        ASSERT_FALSE(chain.empty());
        EXPECT_TRUE(dynamic_cast<Proc::FrameStretch*>(rest.get())) << c.name;
        EXPECT_EQ(stream->GetDuration(), 3000000) << c.name;
        int frames = 0;
        RefPtr<Proc::IDataVideo> first;
        while (RefPtr<Proc::IDataVideo> const frame = stream->Read()) {
            if (!first)
                first = frame;
            ++frames;
        }
        EXPECT_EQ(frames, 75) << c.name; // 3 s at 25 fps
        if (c.frozen) {
            EXPECT_EQ(indexOf(first), 50); // the first frame of the window
        }
    }
}

// A stream whose reads fail.
class BrokenVideo : public Vorlix::RefCountImpl<Proc::IStreamVideo>
{
public:
    explicit BrokenVideo(RefPtr<Proc::IStreamVideo> input)
        : m_input(std::move(input))
    { }
    void Initialize(Vorlix::Core::Property const& settings) override { m_input->Initialize(settings); }
    Vorlix::Core::Property GetSettings() const override { return m_input->GetSettings(); }
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override { return m_input->GetPosition(); }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, RefPtr<Proc::IStream> const& context) override
    {
        m_input->RequestSeek(time, context);
    }
    void DoSeek() override { m_input->DoSeek(); }
    bool GetSeekResult() override { return true; }
    RefPtr<Conf::IFormatCodec const> GetFormatCodecBase() const override { return GetFormatCodec(); }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { ++released; }
    RefPtr<Proc::IDataVideo> Read() override { throw std::runtime_error("broken file"); }
    RefPtr<Conf::IFormatCodecVideo const> GetFormatCodec() const override { return m_input->GetFormatCodec(); }

    int released = 0;

private:
    RefPtr<Proc::IStreamVideo> m_input;
};

TEST_F(MediaSourceVideoTest, FreezeFrameWithoutAFirstFrameGivesAnEmptyStream)
{
    Media::Source<Media::Video> source = window(0, 10000);
    source.repeatFirstFrame = true;
    RefPtr<BrokenVideo> const broken(new BrokenVideo(video(indexClip(25, 10))));
    RefPtr<Proc::IStreamVideo> const stream = build(source, broken, 2000000);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetDuration(), 2000000);
    // A black filler in place of the chain.
    RefPtr<Proc::IDataVideo> const frame = stream->Read();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetTimeStamp(), 0);
    RefPtr<Proc::IStream> rest;
    links(stream, &rest);
    EXPECT_NE(rest, RefPtr<Proc::IStream>(broken));
    EXPECT_GE(broken->released, 1);
}

TEST_F(MediaSourceVideoTest, RequestsWithoutAStreamFailBeforeAnyAnswer)
{
    Media::Source<Media::Video> source = window(0, 10000);
    EXPECT_THROW(build(source, nullptr, 1000000), Vorlix::InvalidArgumentException);
}

TEST_F(MediaSourceVideoTest, PreviewIsTheFirstFrameOfTheChain)
{
    Media::Source<Media::Video> source = window(0, 10000);
    Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> const generator(
        &source, video(indexClip(25, 10)), resizer);
    auto const* image = dynamic_cast<StaticPreview::ImageObject const*>(generator.preview.get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, StaticPreview::Object::Image);
    ASSERT_TRUE(image->image);
    QImage const picture = image->image->toImage();
    EXPECT_EQ(picture.size(), QSize(64, 48));
    // Frame 0: red and green 8 (the image conversion may round by one).
    EXPECT_NEAR(qRed(picture.pixel(32, 24)), 8, 1);
    EXPECT_NEAR(qGreen(picture.pixel(32, 24)), 8, 1);
}

// A crop envelope's key is the zoom that takes the kept part onto the frame: the clip's frames and its
// preview (the timeline's thumbnail) show that part filling the picture.
TEST_F(MediaSourceVideoTest, CropEnvelopeShowsTheKeptPartInFramesAndPreview)
{
    QColor const red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
    struct Case
    {
        char const* what;
        Animation::TransformationEnvelope crop;
        QColor topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        {"left half", cropKey(2, 1, 0.5, 0), red, red, blue, blue},
        {"bottom right quarter", cropKey(2, 2, -0.5, -0.5), yellow, yellow, yellow, yellow},
        {"centre half", cropKey(2, 2, 0, 0), red, green, blue, yellow},
    };
    auto const expectQuarters = [](QImage const& picture, Case const& c, char const* reader) {
        ASSERT_EQ(picture.size(), QSize(64, 48)) << reader;
        std::pair<QPoint, QColor> const probes[]
            = {{{4, 4}, c.topLeft}, {{59, 4}, c.topRight}, {{4, 43}, c.bottomLeft}, {{59, 43}, c.bottomRight}};
        for (auto const& [at, colour] : probes) {
            QColor const shown = picture.pixelColor(at);
            EXPECT_NEAR(shown.red(), colour.red(), 16)
                << c.what << ", " << reader << " at " << at.x() << ", " << at.y();
            EXPECT_NEAR(shown.green(), colour.green(), 16)
                << c.what << ", " << reader << " at " << at.x() << ", " << at.y();
            EXPECT_NEAR(shown.blue(), colour.blue(), 16)
                << c.what << ", " << reader << " at " << at.x() << ", " << at.y();
        }
    };
    for (Case const& c : cases) {
        Media::Source<Media::Video> source = window(0, 2000);
        source.sourceDuration = 2000;
        source.cropEnvelope = &c.crop;

        RefPtr<Proc::IStreamVideo> const stream = build(source, video(quarters()), 2000000);
        ASSERT_TRUE(stream) << c.what;
        RefPtr<Proc::IDataVideo> const frame = stream->Read();
        ASSERT_TRUE(frame) << c.what;
        std::unique_ptr<Types::Image> const picture(frameToImage(frame, Qt::black));
        ASSERT_TRUE(picture) << c.what;
        expectQuarters(picture->toImage(), c, "frame");

        Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> const generator(
            &source, video(quarters()), resizer);
        auto const* image = dynamic_cast<StaticPreview::ImageObject const*>(generator.preview.get());
        ASSERT_TRUE(image && image->image) << c.what;
        expectQuarters(image->image->toImage(), c, "preview");
    }
}

// Clips of one file at one time share the decoder's one-frame preview stream: every clip that is
// previewed over it, one after the other, gets the picture.
TEST_F(MediaSourceVideoTest, EveryPreviewOverASharedOneFrameStreamShowsThePicture)
{
    RefPtr<Proc::IDataVideo> const first = video(indexClip(25, 10))->Read();
    ASSERT_TRUE(first);
    RefPtr<Proc::IStreamOneFrameVideo> const shared = Proc::StreamOneFrameVideo::Create(first);
    shared->Configure(Proc::SettingsStreamOneFrame(1));
    std::vector<Media::Source<Media::Video>> sources(3, window(0, 3000));
    for (std::size_t i = 0; i < sources.size(); ++i) {
        Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> const generator(
            &sources[i], shared, resizer);
        auto const* image = dynamic_cast<StaticPreview::ImageObject const*>(generator.preview.get());
        ASSERT_TRUE(image && image->image && !image->image->isNull()) << "preview " << i;
        EXPECT_NEAR(qRed(image->image->toImage().pixel(32, 24)), 8, 1) << "preview " << i;
    }
}

// Thousands of clips of one file at one place are thousands of previews of one picture: they share its pixels,
// and a preview of another picture keeps its own.
TEST_F(MediaSourceVideoTest, PreviewsOfOnePictureShareItsPixels)
{
    using Generator = Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer>;
    RefPtr<Proc::IDataVideo> const first = video(indexClip(25, 10))->Read();
    ASSERT_TRUE(first);
    RefPtr<Proc::IStreamOneFrameVideo> const shared = Proc::StreamOneFrameVideo::Create(first);
    shared->Configure(Proc::SettingsStreamOneFrame(1));
    std::vector<Media::Source<Media::Video>> sources(4, window(0, 3000));
    std::vector<std::unique_ptr<Generator>> generators;
    for (std::size_t i = 0; i < 3; ++i)
        generators.push_back(std::make_unique<Generator>(&sources[i], shared, resizer));
    // Another picture: a later frame of the file.
    RefPtr<Proc::IStreamVideo> const later = video(indexClip(25, 10));
    later->RequestSeek(5000000, nullptr);
    later->DoSeek();
    RefPtr<Proc::IStreamOneFrameVideo> const other = Proc::StreamOneFrameVideo::Create(later->Read());
    other->Configure(Proc::SettingsStreamOneFrame(1));
    generators.push_back(std::make_unique<Generator>(&sources[3], other, resizer));
    std::vector<QPixmap> pictures;
    for (auto const& generator : generators) {
        auto const* image = dynamic_cast<StaticPreview::ImageObject const*>(generator->preview.get());
        ASSERT_TRUE(image && image->image && !image->image->isNull());
        pictures.push_back(*image->image);
    }
    EXPECT_EQ(pictures[1].cacheKey(), pictures[0].cacheKey());
    EXPECT_EQ(pictures[2].cacheKey(), pictures[0].cacheKey());
    EXPECT_NE(pictures[3].cacheKey(), pictures[0].cacheKey());
    EXPECT_NE(pictures[3].toImage(), pictures[0].toImage());
}

// A stream that gives no frame at all.
class FramelessVideo : public BrokenVideo
{
public:
    using BrokenVideo::BrokenVideo;
    RefPtr<Proc::IDataVideo> Read() override { return nullptr; }
};

TEST_F(MediaSourceVideoTest, APreviewStreamWithoutAFrameGivesNoPreview)
{
    Media::Source<Media::Video> source = window(0, 10000);
    RefPtr<FramelessVideo> const frameless(new FramelessVideo(video(indexClip(25, 10))));
    Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> const generator(
        &source, frameless, resizer);
    EXPECT_FALSE(generator.preview);
}

TEST(MediaSourceRequestersTest, UnansweredRequestsLeaveTheAnswersEmpty)
{
    Media::Source<Media::Video> videoSource;
    Media::Source<Media::Audio> audioSource;
    Media::Video output;
    Media::Audio audioOutput;
    RefPtr<Proc::IStreamVideo> const stream = video(indexClip(25, 10));
    VideoBuilder const builder(&videoSource, stream, Proc::SettingsResizer(), 1000000, &output);
    EXPECT_FALSE(builder.result);
    AudioBuilder const audioBuilder(&audioSource, nullptr, Conf::SampleInfo(), 1000000, &audioOutput);
    EXPECT_FALSE(audioBuilder.result);
    Media::PreviewGenerator<Media::Video, Proc::IStreamVideo, Proc::SettingsResizer> const generator(
        &videoSource, stream, Proc::SettingsResizer());
    EXPECT_FALSE(generator.preview);
    Transition::Object transition;
    Transition::SettingsRequester const requester(&transition);
    EXPECT_FALSE(requester.settings);
}

// Answers transition settings requests for one transition, twice.
class TwiceAnsweringCatalogue : public PubSub::Subscriber<Transition::Details::SettingsRequest>,
                                public PubSub::Publisher<Transition::Details::SettingsNotification>
{
public:
    explicit TwiceAnsweringCatalogue(Transition::Object const* transition)
        : PubSub::Agent("TwiceAnsweringCatalogue")
    {
        subscribe(transition);
    }
    void notify(Transition::Details::SettingsRequest const& request) override
    {
        publish(Transition::Details::SettingsNotification(request.object, new Proc::SettingsFilterDurationTrimmer(1)));
        publish(Transition::Details::SettingsNotification(request.object, new Proc::SettingsFilterDurationTrimmer(2)));
    }
};

TEST(MediaSourceRequestersTest, TheLastAnswerWinsAndIsOwned)
{
    Transition::Object transition;
    Transition::Object other;
    TwiceAnsweringCatalogue const catalogue(&transition);
    Transition::SettingsRequester const requester(&transition);
    auto const* settings = dynamic_cast<Proc::SettingsFilterDurationTrimmer const*>(requester.settings.get());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->duration, 2);
    EXPECT_FALSE(Transition::SettingsRequester(&other).settings);
}

// --- audio ---

class MediaSourceAudioTest : public ::testing::Test
{
protected:
    std::vector<double> samples(RefPtr<Proc::IStreamAudio> const& stream)
    {
        std::vector<double> values;
        while (RefPtr<Proc::IDataAudio> const block = stream->Read()) {
            auto const* data = reinterpret_cast<std::int16_t const*>(block->GetPlaneData(0));
            for (unsigned i = 0; i < block->GetSampleCount(); ++i)
                values.push_back(data[i] / 32768.0);
        }
        return values;
    }

    RefPtr<Proc::IStreamAudio> build(
        Media::Source<Media::Audio> const& source, RefPtr<Proc::IStreamAudio> const& input, long long duration)
    {
        AudioBuilder const builder(&source, input, Conf::SampleInfo(), duration, &output);
        return builder.result;
    }

    Media::SourceController controller;
    Media::Audio output;
};

TEST_F(MediaSourceAudioTest, VolumeNormaliseAndEnvelopeActOnTheSamples)
{
    Animation::VolumeEnvelope envelope;
    envelope.addKeyValue({0.0, 0.0}).addKeyValue({1.0, 1.0});
    struct Case
    {
        char const* name;
        double level;
        std::function<void(Media::Source<Media::Audio>&)> edit;
        std::vector<std::pair<std::size_t, double>> expected; // sample, value
        Links chain;
    } const cases[] = {
        {"unchanged", 0.5, [](auto&) {}, {{100, 0.5}}, {}},
        {"half", 0.5, [](auto& s) { s.volume = 50; }, {{100, 0.25}, {80000, 0.25}}, {VOLUME}},
        {"normalised", 0.25, [](auto& s) { s.volumeNormalize = true; }, {{100, 1.0}}, {VOLUME}},
        {"fade in", 0.5, [](auto& s) { s.fadeIn = 500; }, {{0, 0.0}, {11025, 0.25}, {22050, 0.5}, {80000, 0.5}},
            {AUDIO_EFFECTS}},
        // The envelope's steps are fractions of the input: 0 at its start, 1 at its end.
        {"envelope", 0.5, [&envelope](auto& s) { s.volumeEnvelope = &envelope; },
            {{0, 0.0}, {44100, 0.25}, {88199, 0.5}}, {AUDIO_EFFECTS}},
        {"fade and envelope", 0.5, [&envelope](auto& s) { s.volumeEnvelope = &envelope, s.fadeOut = 1000; },
            {{44100, 0.25}, {66150, 0.375 * 0.5}}, {AUDIO_EFFECTS}},
    };
    for (Case const& c : cases) {
        Media::Source<Media::Audio> source;
        source.from = 0;
        source.to = 2000;
        c.edit(source);
        RefPtr<Proc::IStreamAudio> const stream = build(source, audio(constantAudio(c.level, 2)), 2000000);
        ASSERT_TRUE(stream) << c.name;
        EXPECT_EQ(links(stream), c.chain) << c.name;
        std::vector<double> const values = samples(stream);
        ASSERT_EQ(values.size(), 88200u) << c.name;
        for (auto const& [at, value] : c.expected)
            EXPECT_NEAR(values[at], value, 2e-3) << c.name << " sample " << at;
    }
}

TEST_F(MediaSourceAudioTest, TimingsCutSpeedAndReverse)
{
    struct Case
    {
        long long from, to, duration;
        bool reversed;
        Links chain;
    } const cases[] = {
        {0, 2000, 2000000, false, {}},
        {500, 1500, 1000000, false, {CUT}},
        {0, 2000, 1000000, false, {SPEED}},
        {500, 1500, 500000, true, {REVERSE, SPEED, CUT}},
    };
    for (Case const& c : cases) {
        Media::Source<Media::Audio> source;
        source.from = c.from;
        source.to = c.to;
        source.reversed = c.reversed;
        source.repeatFirstFrame = true; // plays no part in the audio chain
        RefPtr<Proc::IStreamAudio> const stream = build(source, audio(constantAudio(0.5, 2)), c.duration);
        ASSERT_TRUE(stream);
        EXPECT_EQ(links(stream), c.chain) << c.from << "-" << c.to;
        EXPECT_EQ(stream->GetDuration(), c.duration);
    }
}

// An effect realised as `kind` (impl()).
class KindEffect : public Effect::Object
{
public:
    explicit KindEffect(int kind)
        : m_kind(kind)
    { }
    int impl() const override { return m_kind; }

private:
    int m_kind;
};

// Gives kind-1 effects a volume filter and the others an envelope.
class AudioSettingsCatalogue : public PubSub::Subscriber<Effect::Details::SettingsRequest>,
                               public PubSub::Publisher<Effect::Details::SettingsNotification>
{
public:
    AudioSettingsCatalogue()
        : PubSub::Agent("AudioSettingsCatalogue")
    {
        subscribeAll(typeid(Effect::Object).name());
    }
    void notify(Effect::Details::SettingsRequest const& request) override
    {
        Proc::Settings* settings = request.object->impl() == 1
            ? static_cast<Proc::Settings*>(new Proc::SettingsFilterAudioVolume(0.5, false))
            : new Proc::SettingsEffectAudioVolumeEnvelope();
        publish(Effect::Details::SettingsNotification(request.object, settings, Proc::ImplNames::OGL));
    }
};

TEST_F(MediaSourceAudioTest, EffectKindsMakeEffectsFiltersAndFilters)
{
    AudioSettingsCatalogue const catalogue;
    KindEffect a(0), b(0), c(1), d(0), skipped(2);
    Media::Source<Media::Audio> source;
    source.to = 2000;
    source.effects = {&a, &skipped, &b, &c, &d};
    RefPtr<Proc::IStreamAudio> const stream = build(source, audio(constantAudio(0.5, 2)), 2000000);
    ASSERT_TRUE(stream);
    EXPECT_EQ(links(stream), (Links {AUDIO_EFFECTS, VOLUME, AUDIO_EFFECTS}));
    auto const* last = dynamic_cast<Proc::IFilterEffectsAudio const*>(stream.get());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetEffectCount(), 1);
    auto const* first = dynamic_cast<Proc::IFilterEffectsAudio const*>(
        dynamic_cast<Proc::IFilterLink const*>(last->GetInput().get())->GetInputStream().get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetEffectCount(), 2);
}

// A level preview: one unsigned byte per sample, 200 per second, `available` of them, while the
// stream claims `duration`.
class LevelPreview : public Vorlix::RefCountImpl<Proc::IStreamAudio>
{
public:
    LevelPreview(long long duration, long long available)
        : m_duration(duration)
        , m_available(available)
        , m_codec(Conf::IFormatCodecAudio::Create())
    {
        m_codec->SetSampleInfo(Conf::SampleInfo(Conf::SampleFormatU8, 200, Conf::ChannelLayoutMono));
    }
    void Initialize(Vorlix::Core::Property const&) override { }
    Vorlix::Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_duration; }
    long long GetPosition() override { return m_next * 5000; }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, RefPtr<Proc::IStream> const&) override { m_next = time / 5000; }
    void DoSeek() override { }
    bool GetSeekResult() override { return true; }
    RefPtr<Conf::IFormatCodec const> GetFormatCodecBase() const override { return m_codec; }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { }
    bool IsTerminated() const override { return false; }
    void ReleaseInternalData() override { }
    RefPtr<Proc::IDataAudio> Read() override
    {
        long long const count = std::min(300LL, m_available - m_next);
        if (count <= 0)
            return nullptr;
        RefPtr<Proc::IDataAudio> block
            = Proc::DataAudioFF::CreateBySampleCount(m_codec->GetSampleInfo(), static_cast<unsigned>(count));
        for (long long i = 0; i < count; ++i)
            block->GetPlaneData(0)[i] = static_cast<std::uint8_t>(1 + (m_next + i) % 250);
        block->SetTimeStamp(m_next * 5000);
        m_next += count;
        return block;
    }
    RefPtr<Conf::IFormatCodecAudio const> GetFormatCodec() const override { return m_codec; }

private:
    long long m_duration;
    long long m_available;
    long long m_next = 0;
    RefPtr<Conf::IFormatCodecAudio> m_codec;
};

TEST_F(MediaSourceAudioTest, WaveformHoldsOneBytePerLevel)
{
    struct Case
    {
        long long duration, available;
        int size;
    } const cases[] = {{10000000, 2000, 2000}, {10000000, 700, 2000}, {0, 10, 0}, {1000000, 5000, 200}};
    for (Case const& c : cases) {
        Media::Source<Media::Audio> source;
        Media::PreviewGenerator<Media::Audio, Proc::IStreamAudio, Conf::SampleInfo> const generator(
            &source, new LevelPreview(c.duration, c.available), Conf::SampleInfo());
        auto const* waveform = dynamic_cast<StaticPreview::WaveformObject const*>(generator.preview.get());
        ASSERT_TRUE(waveform);
        EXPECT_EQ(waveform->type, StaticPreview::Object::Waveform);
        ASSERT_TRUE(waveform->waveform);
        QByteArray const& bytes = *waveform->waveform;
        ASSERT_EQ(bytes.size(), c.size) << c.duration;
        for (int k = 0; k < bytes.size(); ++k) {
            int const expected = k < c.available ? 1 + k % 250 : 0;
            ASSERT_EQ(static_cast<std::uint8_t>(bytes[k]), expected) << "byte " << k;
        }
    }
}

} // namespace
