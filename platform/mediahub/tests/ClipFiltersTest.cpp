#include <cmath>
#include <functional>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsTransform.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/ImplNames.h>
#include <testsupport/TestMedia.h>

#include "ClipEffects.h"
#include "ClipSamples.h"

using namespace Vorlix;
using namespace Vorlix::Proc;
using Klipwerk::Test::TestMedia;

namespace {

Core::CoreManager& core()
{
    return Core::CoreManager::Instance();
}

// 10 s at 25 fps, 64x48; frame i is one colour that encodes i (lossless).
QString indexClip()
{
    return TestMedia::generate("clipfilters-index-25.mkv",
        QStringList {"-f", "lavfi", "-i",
            "color=c=black:s=64x48:r=25:d=10,format=rgb24,geq=r='mod(N\\,16)*16+8':g='floor(N/16)*16+8':b=128", "-c:v",
            "ffv1", "-pix_fmt", "bgr0"});
}

// 10 s of mono 44.1 kHz 16-bit whose sample value is t / 10 (a ramp), or a constant.
QString rampAudio()
{
    return TestMedia::generate(
        "clipfilters-ramp.wav", QStringList {"-f", "lavfi", "-i", "aevalsrc=t/10:s=44100:d=10", "-c:a", "pcm_s16le"});
}

QString constantAudio(double value, double seconds)
{
    return TestMedia::generate(QString("clipfilters-dc-%1-%2.wav").arg(value).arg(seconds),
        QStringList {
            "-f", "lavfi", "-i", QString("aevalsrc=%1:s=44100:d=%2").arg(value).arg(seconds), "-c:a", "pcm_s16le"});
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

int indexOf(RefPtr<IDataVideo> frame)
{
    ClipPixels::toBgra(frame);
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const std::uint8_t* p = frame->GetPlaneData(0) + (info.height / 2) * frame->GetLineSize(0) + (info.width / 2) * 4;
    return static_cast<int>(std::lround((p[2] - 8) / 16.0) + 16 * std::lround((p[1] - 8) / 16.0));
}

RefPtr<IStreamVideo> cut(const RefPtr<IStreamVideo>& input, long long start, long long end)
{
    return core()
        .GetFilterFactory()
        ->CreateCutController(SettingsFilterCutController(start, end, LLONG_MIN, false), ImplNames::DEFAULT)
        ->Apply(input);
}

RefPtr<IStreamAudio> cut(const RefPtr<IStreamAudio>& input, long long start, long long end)
{
    return core()
        .GetFilterFactory()
        ->CreateCutController(SettingsFilterCutController(start, end, LLONG_MIN, false), ImplNames::DEFAULT)
        ->Apply(input);
}

template <class Stream> RefPtr<Stream> speed(const RefPtr<Stream>& input, double factor)
{
    SettingsFilterSpeedUp settings;
    settings.SetSpeedUp(factor);
    if constexpr (std::is_same_v<Stream, IStreamVideo>)
        return core().GetFilterFactory()->CreateFilterVideo(input, settings, ImplNames::DEFAULT);
    else
        return core().GetFilterFactory()->CreateFilterAudio(input, settings, ImplNames::DEFAULT);
}

template <class Stream> RefPtr<Stream> reverse(const RefPtr<Stream>& input)
{
    const SettingsFilterReverse settings(true, 0x80000000u);
    if constexpr (std::is_same_v<Stream, IStreamVideo>)
        return core().GetFilterFactory()->CreateFilterVideo(input, settings, ImplNames::DEFAULT);
    else
        return core().GetFilterFactory()->CreateFilterAudio(input, settings, ImplNames::DEFAULT);
}

struct TimingCase
{
    const char* name;
    std::function<RefPtr<IStreamVideo>(RefPtr<IStreamVideo>)> chain;
    long long duration; // us
    // Source time (us) shown at output time t.
    std::function<double(double)> source;
};

class ClipFiltersTimingTest : public ::testing::TestWithParam<TimingCase>
{
};

// Every frame shows the source frame that covers the mapped time of its middle, and the frames
// tile the output exactly.
TEST_P(ClipFiltersTimingTest, FramesAreTheMappedSourceFrames)
{
    const TimingCase& c = GetParam();
    RefPtr<IStreamVideo> stream = c.chain(video(indexClip()));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetDuration(), c.duration);
    long long expectedStart = 0;
    int count = 0;
    while (RefPtr<IDataVideo> frame = stream->Read()) {
        EXPECT_EQ(frame->GetTimeStamp(), expectedStart) << "frame " << count;
        const double middle = frame->GetTimeStamp() + frame->GetDuration() / 2.0;
        const int expected = static_cast<int>(std::floor(c.source(middle) / 40000.0));
        EXPECT_EQ(indexOf(frame), expected) << "frame " << count << " at " << frame->GetTimeStamp();
        expectedStart = frame->GetTimeStamp() + frame->GetDuration();
        ++count;
    }
    EXPECT_EQ(expectedStart, c.duration);
    EXPECT_GT(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Chains, ClipFiltersTimingTest,
    ::testing::Values(TimingCase {"Cut", [](auto s) { return cut(s, 2000000, 5000000); }, 3000000,
                          [](double t) { return 2000000 + t; }},
        TimingCase {"CutFast", [](auto s) { return speed(cut(s, 2000000, 5000000), 2.0); }, 1500000,
            [](double t) { return 2000000 + 2 * t; }},
        TimingCase {
            "Slow", [](auto s) { return speed(cut(s, 0, 1000000), 0.5); }, 2000000, [](double t) { return t / 2; }},
        TimingCase {"Reverse", [](auto s) { return reverse(s); }, 10000000, [](double t) { return 10000000 - t; }},
        // A reversed source from 2000 to 5000 shown over 1.5 s: the window counts in the reversed
        // stream, so it is [5 s, 8 s) of the file, played twice as fast, backwards.
        TimingCase {"CutFastReverse", [](auto s) { return reverse(speed(cut(s, 5000000, 8000000), 2.0)); }, 1500000,
            [](double t) { return 8000000 - 2 * t; }}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

TEST(ClipFiltersTest, SeeksLandOnTheMappedFrame)
{
    RefPtr<IStreamVideo> stream = reverse(speed(cut(video(indexClip()), 5000000, 8000000), 2.0));
    const struct
    {
        long long at;
        int index;
    } cases[] = {{1000000, 149}, {0, 199}, {1480000, 125}, {740000, 162}};
    for (const auto& c : cases) {
        stream->RequestSeek(c.at, nullptr);
        stream->DoSeek();
        RefPtr<IDataVideo> frame = stream->Read();
        ASSERT_TRUE(frame) << c.at;
        EXPECT_EQ(indexOf(frame), c.index) << c.at;
        EXPECT_LE(frame->GetTimeStamp(), c.at);
        EXPECT_GT(frame->GetTimeStamp() + frame->GetDuration(), c.at);
    }
    stream->RequestSeek(1500000, nullptr);
    stream->DoSeek();
    EXPECT_FALSE(stream->Read());
}

// A released chain reopens where it stopped.
TEST(ClipFiltersTest, ReleasedChainsGoOnWhereTheyStopped)
{
    RefPtr<IStreamVideo> stream = reverse(cut(video(indexClip()), 0, 10000000));
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(indexOf(stream->Read()), 249 - i);
    stream->ReleaseInternalData();
    for (int i = 30; i < 60; ++i)
        ASSERT_EQ(indexOf(stream->Read()), 249 - i);
}

RefPtr<IDataVideo> solidBgra(unsigned width, unsigned height, Color color, long long time)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(width, height));
    frame->Fill(color);
    frame->SetTimeStamp(time);
    frame->SetDuration(40000);
    return frame;
}

const std::uint8_t* at(const RefPtr<IDataVideo>& frame, int x, int y)
{
    return frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
}

double fade(long long fadeIn, long long fadeOut, long long t, long long s, long long e)
{
    double x = fadeIn && t - s < fadeIn ? double(t - s) / fadeIn : 1.0;
    if (fadeOut && e - t < fadeOut)
        x = double(e - t) * x / fadeOut;
    return x;
}

TEST(ClipFiltersEffectsTest, AlphaEnvelopeScalesPremultipliedPixels)
{
    const struct
    {
        long long fadeIn, fadeOut, time;
        double alpha;
    } cases[] = {
        {1000000, 0, 0, 0.0},
        {1000000, 0, 500000, 0.5},
        {1000000, 0, 1000000, 1.0},
        {1000000, 0, 3000000, 1.0},
        {0, 1000000, 3500000, 0.5},
        // Overlapping fades multiply.
        {3000000, 3000000, 2000000, 2.0 / 3.0 * 2.0 / 3.0},
    };
    for (const auto& c : cases) {
        RefPtr<IEffectVideo> effect = core().GetEffectFactory()->CreateEffectVideo(
            SettingsEffectVideoAlphaEnvelope::CLASS_ID, ImplNames::DEFAULT, nullptr);
        ASSERT_TRUE(effect);
        const long long fadeIn = c.fadeIn, fadeOut = c.fadeOut;
        effect->SetProgress(
            TimeToProgress(0, 4000000, [fadeIn, fadeOut](const long long& t, const long long& s, const long long& e) {
                return fade(fadeIn, fadeOut, t, s, e);
            }));
        RefPtr<IDataVideo> frame = solidBgra(8, 8, Color {50, 100, 200, 255}, c.time);
        RefPtr<IDataVideo> original = frame;
        effect->Process(frame);
        const std::uint8_t* p = at(frame, 3, 3);
        EXPECT_NEAR(p[3], 255 * c.alpha, 0.51) << c.time;
        EXPECT_NEAR(p[0], 200 * c.alpha, 0.51) << c.time;
        EXPECT_NEAR(p[2], 50 * c.alpha, 0.51) << c.time;
        // The frame handed in is not written to.
        EXPECT_EQ(at(original, 3, 3)[3], 255);
    }
}

TEST(ClipFiltersEffectsTest, TransformMovesAndCrops)
{
    // Left half red, right half blue.
    RefPtr<IDataVideo> halves = solidBgra(64, 48, Color {255, 0, 0, 255}, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x) {
            std::uint8_t* p = halves->GetPlaneData(0) + y * halves->GetLineSize(0) + x * 4;
            p[0] = 255, p[2] = 0;
        }
    RefPtr<IEffectVideo> effect
        = core().GetEffectFactory()->CreateEffectVideo(SettingsEffectTransform::CLASS_ID, ImplNames::DEFAULT, nullptr);
    ASSERT_TRUE(effect);

    // Move: half size, placed at (0.25, 0.25) of the picture, at half opacity.
    SettingsEffectTransform move;
    move.function = [](double, Matrix3x3& m, double& opacity) {
        m = Matrix3x3(0.5, 0, 0, 0, 0.5, 0, 0.25, 0.25, 1);
        opacity = 0.5;
    };
    effect->SetSettings(move);
    effect->SetProgress(TimeToProgress(0, 1000000, &TimeToProgress::Linear));
    RefPtr<IDataVideo> moved = halves;
    effect->Process(moved);
    EXPECT_EQ(at(moved, 2, 2)[3], 0); // outside the placed picture
    EXPECT_EQ(at(moved, 62, 46)[3], 0);
    EXPECT_NEAR(at(moved, 20, 24)[2], 128, 1); // its left half, red
    EXPECT_NEAR(at(moved, 20, 24)[3], 128, 1);
    EXPECT_NEAR(at(moved, 44, 24)[0], 128, 1); // its right half, blue
    EXPECT_EQ(at(halves, 2, 2)[3], 255);

    // Crop: keep the left half (the zoom that takes it onto the whole picture); it fills the picture.
    SettingsEffectTransform crop;
    crop.matrix = Matrix3x3(2, 0, 0, 0, 1, 0, 0.5, 0, 1);
    crop.crop = true;
    effect->SetSettings(crop);
    RefPtr<IDataVideo> cropped = halves;
    effect->Process(cropped);
    for (int x : {1, 30, 60}) {
        EXPECT_EQ(at(cropped, x, 24)[2], 255) << x;
        EXPECT_EQ(at(cropped, x, 24)[0], 0) << x;
    }
}

TEST(ClipFiltersEffectsTest, CropIsTheZoomThatTakesTheKeptRegionOntoTheFrame)
{
    // Red marks the left half, blue the top half, green the centre half (the middle 32 x 24).
    RefPtr<IDataVideo> picture = solidBgra(64, 48, Color {0, 0, 0, 255}, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = picture->GetPlaneData(0) + y * picture->GetLineSize(0) + x * 4;
            p[0] = y < 24 ? 255 : 0;
            p[1] = x >= 16 && x < 48 && y >= 12 && y < 36 ? 255 : 0;
            p[2] = x < 32 ? 255 : 0;
        }
    RefPtr<IEffectVideo> effect
        = core().GetEffectFactory()->CreateEffectVideo(SettingsEffectTransform::CLASS_ID, ImplNames::DEFAULT, nullptr);
    ASSERT_TRUE(effect);

    // What an output corner shows: the part of the picture, or nothing (transparent).
    struct Shown
    {
        bool left, top, centre;
        bool nothing = false;
    };
    constexpr Shown outside {false, false, false, true};
    const struct
    {
        const char* name;
        Matrix3x3 matrix;
        Shown topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"identity keeps all", Matrix3x3(), {true, true, false}, {false, true, false}, {true, false, false},
            {false, false, false}},
        {"scale 2 keeps the centre half", Matrix3x3(2, 0, 0, 0, 2, 0, 0, 0, 1), {true, true, true}, {false, true, true},
            {true, false, true}, {false, false, true}},
        {"m11 = 2, m31 = 0.5 keeps the left half", Matrix3x3(2, 0, 0, 0, 1, 0, 0.5, 0, 1), {true, true, false},
            {true, true, false}, {true, false, false}, {true, false, false}},
        {"m11 = 2, m31 = -0.5 keeps the right half", Matrix3x3(2, 0, 0, 0, 1, 0, -0.5, 0, 1), {false, true, false},
            {false, true, false}, {false, false, false}, {false, false, false}},
        {"scale 2 moved by (0.5, 0.5) keeps the top-left quarter", Matrix3x3(2, 0, 0, 0, 2, 0, 0.5, 0.5, 1),
            {true, true, false}, {true, true, false}, {true, true, false}, {true, true, true}},
        {"scale 0.5 shows the picture at half size in the middle", Matrix3x3(0.5, 0, 0, 0, 0.5, 0, 0, 0, 1), outside,
            outside, outside, outside},
        {"a matrix that cannot be inverted keeps nothing", Matrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 1), outside, outside,
            outside, outside},
    };
    for (const auto& c : cases) {
        SettingsEffectTransform crop;
        crop.matrix = c.matrix;
        crop.crop = true;
        effect->SetSettings(crop);
        RefPtr<IDataVideo> frame = picture;
        effect->Process(frame);
        ASSERT_TRUE(frame) << c.name;
        ASSERT_EQ(frame->GetFrameInfo().width, 64u) << c.name;
        ASSERT_EQ(frame->GetFrameInfo().height, 48u) << c.name;
        const struct
        {
            int x, y;
            Shown shown;
        } probes[] = {{2, 2, c.topLeft}, {61, 2, c.topRight}, {2, 45, c.bottomLeft}, {61, 45, c.bottomRight}};
        for (const auto& probe : probes) {
            const std::uint8_t* p = at(frame, probe.x, probe.y);
            const Shown& e = probe.shown;
            EXPECT_EQ(p[3], e.nothing ? 0 : 255) << c.name << " at " << probe.x << ", " << probe.y;
            EXPECT_EQ(p[2], e.left ? 255 : 0) << c.name << " at " << probe.x << ", " << probe.y;
            EXPECT_EQ(p[0], e.top ? 255 : 0) << c.name << " at " << probe.x << ", " << probe.y;
            EXPECT_EQ(p[1], e.centre ? 255 : 0) << c.name << " at " << probe.x << ", " << probe.y;
        }
        // The middle of the picture stays in the middle of a crop about it.
        if (c.matrix(2, 0) == 0 && c.matrix(2, 1) == 0 && !c.topLeft.nothing) {
            EXPECT_EQ(at(frame, 33, 25)[1], 255) << c.name;
        }
    }
    EXPECT_EQ(at(picture, 2, 2)[2], 255) << "the frame handed in is not written to";
}

// Samples of a mono stream, in order.
std::vector<double> samples(const RefPtr<IStreamAudio>& stream, std::vector<long long>* stamps = nullptr)
{
    std::vector<double> values;
    while (RefPtr<IDataAudio> block = stream->Read()) {
        if (stamps)
            stamps->push_back(block->GetTimeStamp());
        for (unsigned i = 0; i < block->GetSampleCount(); ++i)
            values.push_back(ClipSamples::get(*block, 0, i));
    }
    return values;
}

TEST(ClipFiltersAudioTest, VolumeAndNormaliseActOnTheSamples)
{
    const struct
    {
        double level, gain;
        bool normalize;
        double expected;
    } cases[] = {{0.5, 0.5, false, 0.25}, {0.5, 1.5, false, 0.75}, {0.25, 1.0, true, 1.0}, {0.25, 0.5, true, 0.5},
        {0.8, 2.0, false, 1.0}}; // clipped at full scale
    for (const auto& c : cases) {
        RefPtr<IStreamAudio> stream = core().GetFilterFactory()->CreateFilterAudio(
            audio(constantAudio(c.level, 1)), SettingsFilterAudioVolume(c.gain, c.normalize), ImplNames::DEFAULT);
        ASSERT_TRUE(stream);
        const std::vector<double> values = samples(stream);
        ASSERT_GT(values.size(), 40000u);
        EXPECT_NEAR(values[100], c.expected, 1e-3) << c.level << " x " << c.gain;
        EXPECT_NEAR(values[values.size() - 100], c.expected, 1e-3);
    }
}

TEST(ClipFiltersAudioTest, VolumeEnvelopeFollowsTheFades)
{
    RefPtr<IStreamAudio> input = audio(constantAudio(0.5, 2));
    RefPtr<IFilterEffectsAudio> filter = core().GetFilterFactory()->CreateEffectsAudio(input, ImplNames::DEFAULT);
    RefPtr<IEffectAudio> envelope = core().GetEffectFactory()->CreateEffectAudio(
        SettingsEffectAudioVolumeEnvelope::CLASS_ID, ImplNames::DEFAULT, nullptr);
    ASSERT_TRUE(filter && envelope);
    const long long end = filter->GetDuration();
    envelope->SetProgress(TimeToProgress(0, end,
        [](const long long& t, const long long& s, const long long& e) { return fade(500000, 1000000, t, s, e); }));
    filter->AddEffect(envelope);
    EXPECT_EQ(filter->GetEffectCount(), 1);
    const std::vector<double> values = samples(filter);
    ASSERT_EQ(values.size(), 88200u);
    const struct
    {
        std::size_t sample;
        double gain;
    } cases[] = {{0, 0.0}, {11025, 0.5}, {22050, 1.0}, {44100, 1.0}, {66150, 0.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(values[c.sample], 0.5 * c.gain, 2e-4) << c.sample;
}

TEST(ClipFiltersAudioTest, CutSpeedAndReverseMapTheRamp)
{
    const struct
    {
        const char* name;
        std::function<RefPtr<IStreamAudio>(RefPtr<IStreamAudio>)> chain;
        long long duration;
        std::function<double(double)> source; // source seconds at output seconds
        // Time stretching keeps the pitch by moving windows of sound, so content may lie up to
        // about one window (tens of milliseconds) from its exact place.
        double tolerance;
    } cases[] = {
        {"cut", [](auto s) { return cut(s, 2000000, 5000000); }, 3000000, [](double t) { return 2 + t; }, 1e-3},
        {"fast", [](auto s) { return speed(cut(s, 2000000, 5000000), 2.0); }, 1500000,
            [](double t) { return 2 + 2 * t; }, 0.012},
        {"slow", [](auto s) { return speed(cut(s, 2000000, 3000000), 0.25); }, 4000000,
            [](double t) { return 2 + t / 4; }, 0.012},
        {"reverse", [](auto s) { return reverse(cut(s, 2000000, 5000000)); }, 3000000, [](double t) { return 5 - t; },
            1e-3},
        {"all", [](auto s) { return reverse(speed(cut(s, 5000000, 8000000), 2.0)); }, 1500000,
            [](double t) { return 8 - 2 * t; }, 0.012},
    };
    for (const auto& c : cases) {
        RefPtr<IStreamAudio> stream = c.chain(audio(rampAudio()));
        ASSERT_TRUE(stream) << c.name;
        EXPECT_EQ(stream->GetDuration(), c.duration) << c.name;
        std::vector<long long> stamps;
        const std::vector<double> values = samples(stream, &stamps);
        EXPECT_NEAR(static_cast<double>(values.size()), c.duration * 44100 / 1e6, 2) << c.name;
        EXPECT_LE(stamps.front(), 1) << c.name; // rounding of sample times
        for (std::size_t i = 0; i < values.size(); i += 4410)
            EXPECT_NEAR(values[i], c.source(i / 44100.0) / 10, c.tolerance) << c.name << " sample " << i;
        // A seek to the middle goes on from there.
        const long long middle = c.duration / 2;
        stream->RequestSeek(middle, nullptr);
        stream->DoSeek();
        RefPtr<IDataAudio> block = stream->Read();
        ASSERT_TRUE(block) << c.name;
        EXPECT_NEAR(block->GetTimeStamp(), middle, 23) << c.name;
        EXPECT_NEAR(ClipSamples::get(*block, 0, 0), c.source(middle / 1e6) / 10, c.tolerance) << c.name;
    }
}

// Speed changes keep the pitch: a 440 Hz tone still crosses zero 880 times a second.
TEST(ClipFiltersAudioTest, SpeedKeepsThePitch)
{
    Klipwerk::Test::AudioSpec tone;
    tone.channels = 1;
    for (double factor : {2.0, 0.5}) {
        const std::vector<double> values = samples(speed(audio(TestMedia::audio(tone)), factor));
        ASSERT_NEAR(static_cast<double>(values.size()), 88200 / factor, 2);
        int crossings = 0;
        for (std::size_t i = 1; i < values.size(); ++i)
            crossings += (values[i - 1] < 0) != (values[i] < 0);
        const double seconds = values.size() / 44100.0;
        EXPECT_NEAR(crossings / seconds, 880, 880 * 0.03) << factor;
    }
}

TEST(ClipFiltersTest, ChainLinksDescribeThemselves)
{
    RefPtr<IStreamVideo> source = video(indexClip());
    RefPtr<IStreamVideo> chain = reverse(speed(cut(source, 0, 1000000), 2.0));
    std::vector<unsigned> ids;
    RefPtr<IStream> at = chain;
    while (const auto* link = dynamic_cast<const IFilterLink*>(at.get())) {
        ids.push_back(link->GetFilterClassId());
        at = link->GetInputStream();
    }
    EXPECT_EQ(ids,
        (std::vector<unsigned> {
            SettingsFilterReverse::CLASS_ID, SettingsFilterSpeedUp::CLASS_ID, SettingsFilterCutController::CLASS_ID}));
    EXPECT_EQ(at, RefPtr<IStream>(source));
    // Unknown records and a null input give nothing.
    EXPECT_FALSE(core().GetFilterFactory()->CreateFilterVideo(nullptr, SettingsFilterSpeedUp(), ImplNames::DEFAULT));
    EXPECT_FALSE(
        core().GetFilterFactory()->CreateFilterAudio(audio(rampAudio()), SettingsResizer(), ImplNames::DEFAULT));
}

} // namespace
