#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "CatalogueEffects.h"
#include "CatalogueFilterEffects.h"
#include "EffectReferenceSupport.h"

using namespace EffectReference;
using namespace Vorlix::Proc;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

using MakeEffect = std::function<RefPtr<IEffectVideo>()>;

template <class Record> RefPtr<IEffectVideo> effectFor(const Record& record)
{
    RefPtr<IEffectVideo> effect = CatalogueEffects::createFilterEffect(Record::CLASS_ID);
    if (effect)
        effect->SetSettings(record);
    return effect;
}

template <class Record> MakeEffect maker(std::function<void(Record&)> set)
{
    return [set] {
        Record record;
        set(record);
        return effectFor(record);
    };
}

RefPtr<IEffectVideo> tapeWithoutPlainParts(const SettingsEffectVHS& record)
{
    RefPtr<IEffectVideo> effect = effectFor(record);
    if (auto* tape = dynamic_cast<TapeEffect*>(effect.get()))
        tape->setPlainParts(false);
    return effect;
}

// Half-transparent colourful pixels: colour at most the alpha, as premultiplied pixels are.
Bgra halfTransparent(int x, int y)
{
    return {static_cast<std::uint8_t>((x * 37 + y * 11) % 129), static_cast<std::uint8_t>((x * 5 + y * 53) % 129),
        static_cast<std::uint8_t>((x * y + 64) % 129), 128};
}

// An opaque picture with edges and gradients that moves with the time.
Bgra moving(int x, int y, long long time)
{
    const int shift = static_cast<int>(time / 10000);
    const bool square = ((x + shift) / 8 + y / 8) % 2 == 0;
    return {static_cast<std::uint8_t>(square ? 220 : 30), static_cast<std::uint8_t>((x * 3 + shift) % 256),
        static_cast<std::uint8_t>((y * 5) % 256), 255};
}

RefPtr<IDataVideo> movingFrame(int width, int height, long long time)
{
    return frameOf(
        width, height, [time](int x, int y) { return moving(x, y, time); }, time);
}

struct Kind
{
    const char* name;
    MakeEffect make;
};

// Every kind with settings that run all its parts.
std::vector<Kind> everyKind()
{
    return {
        {"sharpen", maker<SettingsEffectSharpen>([](auto& r) { r.SetLevel(0.8); })},
        {"gaussian blur", maker<SettingsEffectBlurGaussian>([](auto& r) { r.SetScale(0.01); })},
        {"motion blur", maker<SettingsEffectMotionBlur>([](auto& r) { r.SetScale(0.5); })},
        {"grey noise", maker<SettingsEffectAddNoize>([](auto& r) {
             r.SetType(0);
             r.SetLevel(0.3);
         })},
        {"colour noise", maker<SettingsEffectAddNoize>([](auto& r) { r.SetLevel(0.3); })},
        {"coloured edges", maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(0, 0.5, 0.8); })},
        {"pencil edges", maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(1, 1.0, 0.8); })},
        {"erosion", maker<SettingsEffectErosion>([](auto& r) { r.SetParams(0.004, 0); })},
        {"dilation", maker<SettingsEffectErosion>([](auto& r) { r.SetParams(0.004, 1); })},
        {"fish eye", maker<SettingsEffectFishEye>([](auto& r) { r.SetDeviation(-0.3); })},
        {"tilt-shift", maker<SettingsEffectTiltShiftKWM>([](auto& r) {
             r.SetUpperLine(0, 1, -0.3);
             r.SetLowerLine(0, 1, -0.6);
             r.SetParams(0.02, 0.1);
         })},
        {"tape look", maker<SettingsEffectVHS>([](auto& r) { r.SetParams(0.5, 0.02, 1.0, 0.5); })},
        {"brush sketch", maker<SettingsEffectColorBrush>([](auto& r) { r.SetRough(60); })},
        {"brush underpainting", maker<SettingsEffectColorBrush>([](auto& r) {
             r.SetType(1);
             r.SetRough(60);
         })},
        {"old film", maker<SettingsEffectRetroArtefacts>([](auto& r) {
             r.SetShake(true);
             r.SetVignetting(true);
             r.SetGrain(50);
             r.SetScratches(8);
             r.SetRollerTrack(60);
         })},
    };
}

bool samePixels(const IDataVideo& a, const IDataVideo& b)
{
    return compare(a, b).most == 0;
}

// Every component of a premultiplied picture is at most its alpha.
bool premultipliedPixels(const IDataVideo& frame)
{
    for (int y = 0; y < static_cast<int>(frame.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(frame.GetWidth()); ++x) {
            const Bgra p = pixel(frame, x, y);
            if (p.b > p.a || p.g > p.a || p.r > p.a)
                return false;
        }
    return true;
}

} // namespace

TEST(CatalogueFilterEffectsTest, FactoryMakesAnEffectOfEachFilterClassAndNoneForOthers)
{
    for (const Kind& kind : everyKind()) {
        const RefPtr<IEffectVideo> effect = kind.make();
        ASSERT_TRUE(effect) << kind.name;
    }
    EXPECT_FALSE(CatalogueEffects::createFilterEffect(SettingsEffectInvert::CLASS_ID));
    EXPECT_FALSE(CatalogueEffects::createFilterEffect(SettingsEffectMirror::CLASS_ID));
    EXPECT_THROW(
        CatalogueEffects::createFilterEffect(SettingsEffectSharpen::CLASS_ID)->SetSettings(SettingsEffectVHS()),
        std::exception);
}

// The chain parts equal the ffmpeg tool running the same chain on the reference clip; kinds with plain
// parts run with those parts switched off, or where they stand still.
TEST(CatalogueFilterEffectsTest, ChainKindsEqualTheToolRunningTheirChain)
{
    if (!toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    struct Row
    {
        const char* name;
        MakeEffect make;
        int index;
        bool fromStart;
    };
    const Row rows[] = {
        {"sharpen", maker<SettingsEffectSharpen>([](auto& r) { r.SetLevel(0.6); }), 3, false},
        {"gaussian blur", maker<SettingsEffectBlurGaussian>([](auto& r) { r.SetScale(0.005); }), 4, false},
        {"motion blur of five frames", maker<SettingsEffectMotionBlur>([](auto& r) { r.SetScale(0.5); }), 7, true},
        {"coloured edges", maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(0, 1.0, 0.7); }), 2, false},
        {"pencil edges mixed over the picture",
            maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(1, 0.6, 0.4); }), 5, false},
        {"erosion", maker<SettingsEffectErosion>([](auto& r) { r.SetParams(0.002, 0); }), 1, false},
        {"dilation", maker<SettingsEffectErosion>([](auto& r) { r.SetParams(0.003, 1); }), 6, false},
        {"erosion of the most passes", maker<SettingsEffectErosion>([](auto& r) { r.SetParams(0.5, 0); }), 3, false},
        {"fish eye", maker<SettingsEffectFishEye>([](auto& r) { r.SetDeviation(-0.3); }), 2, false},
        {"pinch", maker<SettingsEffectFishEye>([](auto& r) { r.SetDeviation(0.25); }), 8, false},
        // Both lines lie below the frame: no point is in the sharp band, and there is no lift.
        {"tilt-shift with the whole frame outside its band", maker<SettingsEffectTiltShiftKWM>([](auto& r) {
             r.SetUpperLine(0, 1, -2);
             r.SetLowerLine(0, 1, -3);
             r.SetParams(0.01, 0);
         }),
            3, false},
        {"tape look without noise and band",
            [] {
                SettingsEffectVHS record;
                record.SetParams(0.3, 0.02, 0.7, 0.4);
                return tapeWithoutPlainParts(record);
            },
            4, false},
        {"brush sketch, even strokes", maker<SettingsEffectColorBrush>([](auto& r) {
             r.SetAngle(30);
             r.SetSize(14);
             r.SetRough(0);
         }),
            5, false},
        {"brush underpainting, even strokes", maker<SettingsEffectColorBrush>([](auto& r) {
             r.SetAngle(-250);
             r.SetSize(20);
             r.SetRough(0);
             r.SetType(1);
         }),
            6, false},
        {"old film with only the vignette", maker<SettingsEffectRetroArtefacts>([](auto& r) { r.SetVignetting(true); }),
            2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RefPtr<IEffectVideo> effect = row.make();
        ASSERT_TRUE(effect);
        const Difference difference = againstTool(*effect, row.index, row.fromStart);
        EXPECT_LE(difference.most, 2) << difference.describe() << " with " << chainOf(*effect, clipWidth, clipHeight);
    }
}

TEST(CatalogueFilterEffectsTest, ValuesThatLeaveThePictureRunNoChain)
{
    struct Row
    {
        const char* name;
        MakeEffect make;
    };
    const Row rows[] = {
        {"sharpen level 0", maker<SettingsEffectSharpen>([](auto& r) { r.SetLevel(0); })},
        {"blur scale 0", maker<SettingsEffectBlurGaussian>([](auto& r) { r.SetScale(0); })},
        {"motion blur scale 0", maker<SettingsEffectMotionBlur>([](auto& r) { r.SetScale(0); })},
        {"edges blended by 0", maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(0, 0.0, 1.0); })},
        {"erosion radius 0", maker<SettingsEffectErosion>([](auto& r) { r.SetParams(0.0, 0); })},
        {"lens deviation 0", maker<SettingsEffectFishEye>([](auto& r) { r.SetDeviation(0); })},
        {"tape look all 0", maker<SettingsEffectVHS>([](auto& r) { r.SetParams(0, 0, 0, 0); })},
        {"old film without vignette", maker<SettingsEffectRetroArtefacts>([](auto&) {})},
    };
    for (const Row& row : rows) {
        const RefPtr<IEffectVideo> effect = row.make();
        ASSERT_TRUE(effect) << row.name;
        EXPECT_EQ(chainOf(*effect, 1280, 720), "") << row.name;
    }
}

// Archive values reach the effects unchecked: every crafted record gives a premultiplied picture of
// the frame's size in bounded time, and values that mean no blur leave the picture as it is.
TEST(CatalogueFilterEffectsTest, CraftedRecordsGiveFinitePicturesInBoundedTime)
{
    struct Row
    {
        const char* name;
        MakeEffect make;
        bool unchanged;
    };
    const auto blur
        = [](double scale) { return maker<SettingsEffectBlurGaussian>([scale](auto& r) { r.SetScale(scale); }); };
    const auto motion
        = [](double scale) { return maker<SettingsEffectMotionBlur>([scale](auto& r) { r.SetScale(scale); }); };
    const auto erosion = [](double radius, int type) {
        return maker<SettingsEffectErosion>([=](auto& r) { r.SetParams(radius, type); });
    };
    const auto tilt = [](double a1, double b1, double a2, double b2, double smns) {
        return maker<SettingsEffectTiltShiftKWM>([=](auto& r) {
            r.SetUpperLine(a1, b1, -0.3);
            r.SetLowerLine(a2, b2, -0.6);
            r.SetParams(smns, 0);
        });
    };
    const Row rows[] = {
        {"blur scale -0.5", blur(-0.5), true},
        {"blur scale NaN", blur(NaN), true},
        {"blur scale infinite", blur(Inf), true},
        {"blur scale -infinite", blur(-Inf), true},
        {"blur scale 1e300", blur(1e300), false},
        {"motion blur scale -3", motion(-3), true},
        {"motion blur scale NaN", motion(NaN), true},
        {"erosion radius -1", erosion(-1, 0), true},
        {"erosion radius NaN", erosion(NaN, 0), true},
        {"erosion radius 1e300", erosion(1e300, 0), false},
        {"dilation radius infinite", erosion(Inf, 1), true},
        {"erosion of unknown type 7", erosion(0.004, 7), false},
        {"tilt-shift lines both degenerate", tilt(0, 0, 0, 0, 0.05), true},
        {"tilt-shift lines not finite", tilt(NaN, 1, Inf, 1, 0.05), true},
        {"tilt-shift blur NaN", tilt(0, 1, 0, 1, NaN), true},
        {"tilt-shift blur -1", tilt(0, 1, 0, 1, -1), true},
        {"tilt-shift blur 1e12", tilt(0, 1, 0, 1, 1e12), false},
        {"tilt-shift one degenerate line", tilt(0, 0, 0, 1, 0.05), false},
        {"sharpen level NaN", maker<SettingsEffectSharpen>([](auto& r) { r.SetLevel(NaN); }), true},
        {"sharpen level -4", maker<SettingsEffectSharpen>([](auto& r) { r.SetLevel(-4); }), true},
        {"sharpen level 1e20", maker<SettingsEffectSharpen>([](auto& r) { r.SetLevel(1e20); }), false},
        {"noise level NaN", maker<SettingsEffectAddNoize>([](auto& r) { r.SetLevel(NaN); }), true},
        {"noise level -2", maker<SettingsEffectAddNoize>([](auto& r) { r.SetLevel(-2); }), true},
        {"noise level 1e30 of type 9", maker<SettingsEffectAddNoize>([](auto& r) {
             r.SetLevel(1e30);
             r.SetType(9);
         }),
            false},
        {"edges NaN blend and sensibility", maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(1, NaN, NaN); }),
            false},
        {"edges -1 blend", maker<SettingsEffectFindEdges>([](auto& r) { r.SetParams(0, -1, 5); }), true},
        {"lens deviation NaN", maker<SettingsEffectFishEye>([](auto& r) { r.SetDeviation(NaN); }), true},
        {"lens deviation -1e9", maker<SettingsEffectFishEye>([](auto& r) { r.SetDeviation(-1e9); }), false},
        {"tape look NaN", maker<SettingsEffectVHS>([](auto& r) { r.SetParams(NaN, NaN, NaN, NaN); }), false},
        {"tape look huge", maker<SettingsEffectVHS>([](auto& r) { r.SetParams(1e300, 1e300, 1e300, 1e300); }), false},
        {"tape look negative", maker<SettingsEffectVHS>([](auto& r) { r.SetParams(-1e300, -5, -5, -5); }), false},
        {"brush huge and negative", maker<SettingsEffectColorBrush>([](auto& r) {
             r.SetAngle(std::numeric_limits<int>::min());
             r.SetSize(std::numeric_limits<int>::max());
             r.SetRough(-50);
         }),
            false},
        {"brush negative size, huge rough", maker<SettingsEffectColorBrush>([](auto& r) {
             r.SetAngle(std::numeric_limits<int>::max());
             r.SetSize(-100);
             r.SetRough(std::numeric_limits<int>::max());
             r.SetType(1);
         }),
            false},
        {"old film counts huge", maker<SettingsEffectRetroArtefacts>([](auto& r) {
             r.SetShake(true);
             r.SetGrain(std::numeric_limits<int>::max());
             r.SetScratches(std::numeric_limits<int>::max());
             r.SetRollerTrack(std::numeric_limits<int>::max());
         }),
            false},
        {"old film counts negative", maker<SettingsEffectRetroArtefacts>([](auto& r) {
             r.SetGrain(std::numeric_limits<int>::min());
             r.SetScratches(-5);
             r.SetRollerTrack(-7);
         }),
            true},
    };
    const RefPtr<IDataVideo> input = movingFrame(1280, 720, 120000);
    const RefPtr<IDataVideo> pristine = input->Clone();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RefPtr<IEffectVideo> effect = row.make();
        ASSERT_TRUE(effect);
        const auto start = std::chrono::steady_clock::now();
        const RefPtr<IDataVideo> output = applied(*effect, input);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(output);
        EXPECT_LT(seconds, 2.0);
        ASSERT_EQ(output->GetWidth(), 1280u);
        ASSERT_EQ(output->GetHeight(), 720u);
        EXPECT_TRUE(premultipliedPixels(*output));
        if (row.unchanged)
            EXPECT_TRUE(samePixels(*output, *input)) << compare(*output, *input).describe();
        else
            EXPECT_FALSE(samePixels(*output, *input));
    }
    // No effect writes into the picture it was given.
    EXPECT_TRUE(samePixels(*input, *pristine));
    // The passes of erosion stay bounded however large the radius.
    const RefPtr<IEffectVideo> huge = erosion(1e300, 0)();
    const std::string chain = chainOf(*huge, 1280, 720);
    EXPECT_EQ(static_cast<int>(std::count(chain.begin(), chain.end(), ',')) + 1, ErosionEffect::MAX_PASSES);
}

// Preview, snapshot, seek and export must agree: a kind's picture depends on the frame and its time
// only (stateful kinds: after a jump in time, on the frames since).
TEST(CatalogueFilterEffectsTest, PicturesDependOnFrameAndTimeAlsoAfterASeek)
{
    const long long step = 40000;
    for (const Kind& kind : everyKind()) {
        SCOPED_TRACE(kind.name);
        const RefPtr<IEffectVideo> played = kind.make();
        std::vector<RefPtr<IDataVideo>> playing;
        for (int i = 0; i < 6; ++i)
            playing.push_back(applied(*played, movingFrame(96, 64, i * step)));
        // A seek back to frame 2 and a fresh effect at frame 2 give the same picture.
        const RefPtr<IDataVideo> afterSeek = applied(*played, movingFrame(96, 64, 2 * step));
        const RefPtr<IEffectVideo> fresh = kind.make();
        const RefPtr<IDataVideo> alone = applied(*fresh, movingFrame(96, 64, 2 * step));
        EXPECT_TRUE(samePixels(*afterSeek, *alone)) << compare(*afterSeek, *alone).describe();
        // Playing the same frames again gives the same pictures.
        const RefPtr<IEffectVideo> again = kind.make();
        for (int i = 0; i < 6; ++i) {
            const RefPtr<IDataVideo> replay = applied(*again, movingFrame(96, 64, i * step));
            EXPECT_TRUE(samePixels(*replay, *playing[static_cast<std::size_t>(i)])) << "frame " << i;
        }
    }
}

// Frames of odd and tiny sizes come through, and every kind keeps a half-transparent frame's alpha
// with no colour component above it.
TEST(CatalogueFilterEffectsTest, OddSizesAndHalfTransparentFramesComeThrough)
{
    for (const Kind& kind : everyKind()) {
        for (const auto& size :
            {std::pair {1, 1}, std::pair {2, 3}, std::pair {4, 4}, std::pair {5, 4}, std::pair {321, 17}}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(size.first) + "x" + std::to_string(size.second));
            const RefPtr<IEffectVideo> effect = kind.make();
            RefPtr<IDataVideo> output;
            for (int i = 0; i < 3; ++i) {
                const RefPtr<IDataVideo> input = frameOf(size.first, size.second, halfTransparent, i * 40000LL);
                ASSERT_NO_THROW(output = applied(*effect, input));
                ASSERT_TRUE(output);
                ASSERT_EQ(output->GetWidth(), static_cast<unsigned>(size.first));
                ASSERT_EQ(output->GetHeight(), static_cast<unsigned>(size.second));
                bool alphaKept = true;
                for (int y = 0; y < size.second; ++y)
                    for (int x = 0; x < size.first; ++x)
                        alphaKept = alphaKept && pixel(*output, x, y).a == 128;
                EXPECT_TRUE(alphaKept);
                EXPECT_TRUE(premultipliedPixels(*output));
            }
        }
    }
}

TEST(CatalogueFilterEffectsTest, NoiseKeepsTheMeanAndGreyNoiseMovesAllComponentsAlike)
{
    const RefPtr<IDataVideo> grey = frameOf(
        256, 128,
        [](int, int) {
            return Bgra {128, 128, 128, 255};
        },
        80000);
    struct Row
    {
        const char* name;
        int type;
        double level;
    };
    const Row rows[]
        = {{"grey weak", 0, 0.1}, {"grey strong", 0, 0.5}, {"colour weak", 1, 0.1}, {"colour strong", 1, 0.5}};
    double spread[4] = {};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        SettingsEffectAddNoize record;
        record.SetType(row.type);
        record.SetLevel(row.level);
        const RefPtr<IDataVideo> output = applied(*effectFor(record), grey);
        double sum = 0, squares = 0;
        bool componentsAlike = true;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) {
                const Bgra p = pixel(*output, x, y);
                componentsAlike = componentsAlike && p.b == p.g && p.g == p.r;
                sum += p.g - 128.0;
                squares += (p.g - 128.0) * (p.g - 128.0);
            }
        const double n = 256.0 * 128.0;
        EXPECT_NEAR(sum / n, 0.0, 1.0);
        spread[i] = std::sqrt(squares / n);
        EXPECT_GT(spread[i], 0.0);
        EXPECT_EQ(componentsAlike, row.type == 0);
    }
    EXPECT_GT(spread[1], 3 * spread[0]);
    EXPECT_GT(spread[3], 3 * spread[2]);
    // Another frame time gives another pattern.
    SettingsEffectAddNoize record;
    const RefPtr<IEffectVideo> effect = effectFor(record);
    const RefPtr<IDataVideo> later = frameOf(
        256, 128,
        [](int, int) {
            return Bgra {128, 128, 128, 255};
        },
        120000);
    EXPECT_FALSE(samePixels(*applied(*effect, grey), *applied(*effect, later)));
}

// The miniature look keeps its band sharp, blurs beyond a soft edge and lifts everything.
TEST(CatalogueFilterEffectsTest, TiltShiftBlursOutsideTheBandBetweenItsLines)
{
    // Vertical stripes: a blur greys them, the sharp band keeps them.
    const RefPtr<IDataVideo> stripes = frameOf(320, 200, [](int x, int) {
        return x % 4 < 2 ? Bgra {200, 200, 200, 255} : Bgra {20, 20, 20, 255};
    });
    SettingsEffectTiltShiftKWM record;
    record.SetUpperLine(0, 1, -0.4); // sharp below y = 0.4
    record.SetLowerLine(0, 1, -0.6); // and above y = 0.6
    record.SetParams(0.02, 0.0);
    const RefPtr<IDataVideo> output = applied(*effectFor(record), stripes);
    const auto contrast = [&](int y) { return std::abs(pixel(*output, 161, y).g - pixel(*output, 162, y).g); };
    EXPECT_EQ(contrast(100), 180); // the band's middle
    EXPECT_LT(contrast(10), 20); // far above it
    EXPECT_LT(contrast(190), 20); // far below it
    const int edge = contrast(static_cast<int>(200 * 0.36)); // within the soft edge
    EXPECT_GT(edge, contrast(10));
    EXPECT_LT(edge, 180);

    // A lift of 0.2 raises a sharp pixel by a fifth of full brightness.
    record.SetParams(0.02, 0.2);
    const RefPtr<IDataVideo> lifted = applied(*effectFor(record), stripes);
    EXPECT_EQ(pixel(*lifted, 162, 100).g, 20 + 51);
    EXPECT_EQ(pixel(*lifted, 161, 100).g, 200 + 51);
}

TEST(CatalogueFilterEffectsTest, OldFilmScratchesAndRollingBandFollowTheirCounts)
{
    const auto flat = [](long long time) {
        return frameOf(
            400, 300,
            [](int, int) {
                return Bgra {100, 100, 100, 255};
            },
            time);
    };
    for (int count : {0, 1, 6}) {
        SettingsEffectRetroArtefacts record;
        record.SetScratches(count);
        const RefPtr<IDataVideo> output = applied(*effectFor(record), flat(200000));
        // Scratches are 1-pixel columns lighter than the picture through the middle row.
        int light = 0;
        for (int x = 0; x < 400; ++x)
            light += pixel(*output, x, 150).g > 100 ? 1 : 0;
        EXPECT_LE(light, count);
        EXPECT_GE(light, count == 0 ? 0 : 1);
    }
    // The dark band darkens some rows, fully dark nowhere, and moves with the time.
    SettingsEffectRetroArtefacts record;
    record.SetRollerTrack(100);
    const RefPtr<IEffectVideo> effect = effectFor(record);
    const auto darkRows = [&](long long time) {
        const RefPtr<IDataVideo> output = applied(*effect, flat(time));
        std::vector<int> rows;
        for (int y = 0; y < 300; ++y) {
            EXPECT_GT(pixel(*output, 200, y).g, 0);
            if (pixel(*output, 200, y).g < 100)
                rows.push_back(y);
        }
        return rows;
    };
    const std::vector<int> early = darkRows(1000000);
    const std::vector<int> later = darkRows(2000000);
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_LT(early.front(), later.front());
}

// The rolling tracking band of the tape look moves down the frame with the time at `speed` heights
// per second: the rows it slips and washes out are elsewhere a second later.
TEST(CatalogueFilterEffectsTest, TapeTrackingBandRollsWithTime)
{
    SettingsEffectVHS record;
    record.SetParams(0.25, 0, 0, 0);
    const RefPtr<IEffectVideo> effect = effectFor(record);
    const auto bandRows = [&](long long time) {
        const RefPtr<IDataVideo> output = applied(*effect,
            frameOf(
                200, 280,
                [](int, int) {
                    return Bgra {60, 60, 60, 255};
                },
                time));
        // Washed-out rows are much lighter on average than the noise alone makes them.
        std::vector<int> rows;
        for (int y = 0; y < 280; ++y) {
            int sum = 0;
            for (int x = 0; x < 200; ++x)
                sum += pixel(*output, x, y).g;
            if (sum / 200 > 75)
                rows.push_back(y);
        }
        return rows;
    };
    const std::vector<int> first = bandRows(0);
    const std::vector<int> second = bandRows(1000000);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_LT(first.back(), 280 / 14 + 1);
    EXPECT_NEAR(second.front(), 70, 4);
}

// The tape's smear softens edges along the rows, its relief embosses them, both leave flat areas as
// they are, and its colour shift moves red and blue apart by `shift` of the width.
TEST(CatalogueFilterEffectsTest, TapeSmearReliefAndShiftChangeEdgesAndLeaveFlatAreas)
{
    // Grey 100 left of x = 100, grey 200 right of it.
    const auto step = [](int x, int) { return x < 100 ? Bgra {100, 100, 100, 255} : Bgra {200, 200, 200, 255}; };
    const RefPtr<IDataVideo> input = frameOf(200, 40, step);
    SettingsEffectVHS record;
    record.SetParams(0, 0, 0, 0.5);
    const RefPtr<IDataVideo> embossed = applied(*tapeWithoutPlainParts(record), input);
    EXPECT_EQ(pixel(*embossed, 20, 20), pixel(*input, 20, 20));
    EXPECT_EQ(pixel(*embossed, 180, 20), pixel(*input, 180, 20));
    EXPECT_GT(std::abs(pixel(*embossed, 99, 20).g - 100) + std::abs(pixel(*embossed, 100, 20).g - 200), 20);

    // A smear of 1 on 200 pixels: a deviation of 0.8 pixels along the rows.
    record.SetParams(0, 0, 1.0, 0);
    const RefPtr<IDataVideo> smeared = applied(*tapeWithoutPlainParts(record), input);
    EXPECT_NEAR(pixel(*smeared, 20, 20).g, 100, 1);
    EXPECT_NEAR(pixel(*smeared, 180, 20).g, 200, 1);
    EXPECT_GT(pixel(*smeared, 99, 20).g, 110);
    EXPECT_LT(pixel(*smeared, 100, 20).g, 190);
    EXPECT_EQ(pixel(*smeared, 99, 0).g, pixel(*smeared, 99, 20).g);

    // A shift of 0.1 of 200 pixels: red comes from 10 pixels to the left, blue from 10 to the right.
    record.SetParams(0, 0.1, 0, 0);
    const RefPtr<IDataVideo> shifted = applied(*tapeWithoutPlainParts(record), input);
    for (const int x : {91, 99, 105, 109}) {
        EXPECT_EQ(pixel(*shifted, x, 20).r, pixel(*input, x - 10, 20).r) << x;
        EXPECT_EQ(pixel(*shifted, x, 20).b, pixel(*input, x + 10, 20).b) << x;
        EXPECT_EQ(pixel(*shifted, x, 20).g, pixel(*input, x, 20).g) << x;
    }
}
