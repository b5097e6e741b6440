#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <libSettings/SettingsEffects.h>

#include "CatalogueEffects.h"
#include "EffectReferenceSupport.h"

using namespace EffectReference;
using namespace Vorlix::Proc;

namespace {

using Record = std::shared_ptr<const Settings>;

template <class T> Record record(const std::function<void(T&)>& fill)
{
    T settings;
    fill(settings);
    return Record(settings.Clone());
}

RefPtr<IEffectVideo> effectFor(const Settings& settings)
{
    RefPtr<IEffectVideo> effect = CatalogueEffects::createColourEffect(settings.GetClassId());
    if (effect)
        effect->SetSettings(settings);
    return effect;
}

struct Kind
{
    std::string name;
    Record settings;
};

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

Record manualEnhance()
{
    return record<SettingsEffectMagicEnhance>([](auto& s) {
        s.SetGamma(1.3);
        s.SetBrightness(20);
        s.SetContrast(30);
        s.SetSaturation(1.4);
        s.hue = 40;
        s.SetTemperature(100);
        s.SetTint(-80);
        s.highlights = 40;
        s.shadows = -30;
    });
}

Record chromaKey(Color color)
{
    return record<SettingsEffectChromakey>([color](auto& s) {
        s.SetParams(80, 0.0, 0.5, 1.0);
        s.color = color;
    });
}

Record fixVertVideo(unsigned width, unsigned height)
{
    return record<SettingsEffectFixVertVideo>(
        [=](auto& s) { s.SetFrameInfo(Vorlix::Conf::FrameInfo(width, height, 1, 1)); });
}

// Every kind of this file with parameters away from its defaults.
std::vector<Kind> kinds()
{
    return {
        {"auto enhance", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetContrastMode(2);
             s.SetSaturationMode(1);
             s.SetWhiteBalance(1);
         })},
        {"auto enhance mild", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetContrastMode(1);
             s.SetSaturationMode(2);
         })},
        {"manual enhance", manualEnhance()},
        {"manual enhance of tone alone", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetGamma(0.6);
             s.SetContrast(-40);
             s.shadows = 80;
         })},
        {"manual enhance of colour alone", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetSaturation(0.3);
             s.hue = -100;
             s.SetTemperature(-200);
         })},
        {"auto and manual enhance", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetSaturationMode(1);
             s.SetBrightness(-30);
             s.SetTint(150);
             s.highlights = -60;
         })},
        {"chroma key", record<SettingsEffectChromakey>([](auto& s) {
             s.SetParams(60, 0.2, 0.3, 0.8);
             s.color = Color {20, 200, 40, 255};
         })},
        {"colour select", record<SettingsEffectColorSelect>([](auto& s) {
             s.SetParams(50, 0.1, 0.4, 0.1);
             s.color = Color {230, 30, 40, 255};
         })},
        {"colour burn", record<SettingsEffectColorMixBurn>([](auto& s) { s.SetStrength(0.6); })},
        {"retro vintage", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(0); })},
        {"retro seventies", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(1); })},
        {"retro grey", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(2); })},
        {"retro sepia", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(3); })},
        {"invert", record<SettingsEffectInvert>([](auto&) {})},
        {"posterize", record<SettingsEffectPosterize>([](auto& s) { s.SetColorsNumber(5); })},
        {"posterize green", record<SettingsEffectPosterize>([](auto& s) {
             s.SetColorsNumber(3);
             s.channel = 1;
         })},
        {"posterize grey", record<SettingsEffectPosterize>([](auto& s) {
             s.SetColorsNumber(4);
             s.grey = true;
         })},
        {"opacity", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(0.4); })},
        {"vertical video", fixVertVideo(1080, 1920)},
    };
}

// Opaque colours with gradients, edges and a few pure colours.
Bgra colourful(int x, int y)
{
    const int r = (x * 7 + y * 3) % 256;
    const int g = (x * 2 + 40) % 256;
    const int b = ((x / 8 + y / 8) % 2) ? 220 : (y * 5) % 256;
    return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 255};
}

std::uint8_t premultiplied(int value, int alpha)
{
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

bool sameFrames(const IDataVideo& a, const IDataVideo& b)
{
    return compare(a, b).most == 0;
}

} // namespace

// The references below compare pictures: that only means something when the media layer's decoding
// and the tool's conversion to BGRA agree on the untouched clip.
TEST(CatalogueColourEffectsTest, DecodedClipAgreesWithTheToolsBgraConversion)
{
    if (!toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    const QString path = clip();
    ASSERT_FALSE(path.isEmpty());
    for (int index : {0, 5, clipFrames - 1}) {
        const RefPtr<IDataVideo> ours = decodedFrame(path, index);
        const RefPtr<IDataVideo> theirs = toolFrame(path, index, "");
        ASSERT_TRUE(ours && theirs);
        EXPECT_EQ(ours->GetTimeStamp(), index * 1000000LL / clipRate);
        const Difference difference = compare(*ours, *theirs);
        EXPECT_LE(difference.most, 2) << "frame " << index << ": " << difference.describe();
    }
}

TEST(CatalogueColourEffectsTest, ChainKindsEqualTheToolRunningTheirChainOnTheClip)
{
    if (!toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        RefPtr<IEffectVideo> effect = effectFor(*kind.settings);
        ASSERT_TRUE(effect);
        if (!dynamic_cast<ChainEffect*>(effect.get()))
            continue;
        const Difference difference = againstTool(*effect, 7);
        EXPECT_LE(difference.most, 2) << chainOf(*effect, clipWidth, clipHeight) << ": " << difference.describe();
    }
}

// Straight colour in, premultiplied out: each probe gives the picture's pixels from (x, y) and
// checks every pixel of the result against its own formula.
TEST(CatalogueColourEffectsTest, FormulaProbesHoldPixelByPixel)
{
    // Half of the pixels half transparent, a few fully transparent, the rest opaque.
    auto alphaAt = [](int x, int y) { return (x + y) % 7 == 0 ? 0 : (y % 2 ? 128 : 255); };
    auto probe = [&](int x, int y) {
        const Bgra c = colourful(x, y);
        const int a = alphaAt(x, y);
        return Bgra {premultiplied(c.b, a), premultiplied(c.g, a), premultiplied(c.r, a), static_cast<std::uint8_t>(a)};
    };
    const struct
    {
        const char* name;
        Record settings;
        // The expected pixel for straight colour c of alpha a.
        std::function<Bgra(Bgra c, int a)> expected;
        int tolerance;
    } rows[] = {
        {"invert gives 255 - v on straight colour", record<SettingsEffectInvert>([](auto&) {}),
            [](Bgra c, int a) {
                return Bgra {premultiplied(255 - c.b, a), premultiplied(255 - c.g, a), premultiplied(255 - c.r, a),
                    static_cast<std::uint8_t>(a)};
            },
            1},
        {"opacity 0.5 halves alpha and colour", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(0.5); }),
            [](Bgra c, int a) {
                const int half = (a + 1) / 2;
                return Bgra {premultiplied(c.b, half), premultiplied(c.g, half), premultiplied(c.r, half),
                    static_cast<std::uint8_t>(half)};
            },
            1},
        {"opacity above 1 leaves the picture", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(3.0); }),
            [](Bgra c, int a) {
                return Bgra {
                    premultiplied(c.b, a), premultiplied(c.g, a), premultiplied(c.r, a), static_cast<std::uint8_t>(a)};
            },
            0},
        {"opacity 0 clears the picture", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(-1.0); }),
            [](Bgra, int) {
                return Bgra {0, 0, 0, 0};
            },
            0},
        {"sepia mixes the channels", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(3); }),
            [](Bgra c, int a) {
                auto mixed = [&](double r, double g, double b) {
                    return static_cast<int>(std::min(255.0, std::round(r * c.r + g * c.g + b * c.b)));
                };
                return Bgra {premultiplied(mixed(0.272, 0.534, 0.131), a), premultiplied(mixed(0.349, 0.686, 0.168), a),
                    premultiplied(mixed(0.393, 0.769, 0.189), a), static_cast<std::uint8_t>(a)};
            },
            2},
        {"a neutral enhancement leaves the picture", record<SettingsEffectMagicEnhance>([](auto& s) { s.hue = 720; }),
            [](Bgra c, int a) {
                return Bgra {
                    premultiplied(c.b, a), premultiplied(c.g, a), premultiplied(c.r, a), static_cast<std::uint8_t>(a)};
            },
            0},
    };
    const int w = 64;
    const int h = 24;
    const RefPtr<IDataVideo> input = frameOf(w, h, probe);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<IEffectVideo> effect = effectFor(*row.settings);
        ASSERT_TRUE(effect);
        const RefPtr<IDataVideo> output = applied(*effect, input);
        ASSERT_EQ(output->GetWidth(), static_cast<unsigned>(w));
        ASSERT_EQ(output->GetHeight(), static_cast<unsigned>(h));
        int worst = 0;
        std::string where;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Bgra got = pixel(*output, x, y);
                const Bgra want = row.expected(colourful(x, y), alphaAt(x, y));
                for (int c = 0; c < 4; ++c)
                    if (std::abs(got[c] - want[c]) > worst) {
                        worst = std::abs(got[c] - want[c]);
                        std::ostringstream text;
                        text << "(" << x << ", " << y << "): " << got << " for " << want;
                        where = text.str();
                    }
            }
        EXPECT_LE(worst, row.tolerance) << where;
        EXPECT_TRUE(sameFrames(*input, *frameOf(w, h, probe))) << "the input changed";
    }
}

TEST(CatalogueColourEffectsTest, PosterizeGivesExactlyTheRequestedLevels)
{
    // Every value once in each channel.
    const RefPtr<IDataVideo> ramp = frameOf(256, 2, [](int x, int) {
        const auto v = static_cast<std::uint8_t>(x);
        return Bgra {v, static_cast<std::uint8_t>(255 - x), v, 255};
    });
    const struct
    {
        int colorsNumber;
        int levels;
    } rows[] = {{2, 2}, {5, 5}, {15, 15}, {1, 2}, {0, 2}, {-5, 2}, {INT_MAX, 256}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.colorsNumber);
        RefPtr<IEffectVideo> effect
            = effectFor(*record<SettingsEffectPosterize>([&](auto& s) { s.SetColorsNumber(row.colorsNumber); }));
        const RefPtr<IDataVideo> output = applied(*effect, ramp);
        for (int c = 0; c < 3; ++c) {
            std::set<int> values;
            for (int x = 0; x < 256; ++x)
                values.insert(pixel(*output, x, 1)[c]);
            EXPECT_EQ(static_cast<int>(values.size()), row.levels) << "component " << c;
            // The levels spread evenly from black to full.
            int k = 0;
            for (int v : values)
                EXPECT_NEAR(v, 255.0 * k++ / (row.levels - 1), 0.5) << "component " << c;
        }
    }
}

// A chroma key takes out the key colour and leaves other colours alone; the colour selection
// keeps the key colour and greys the rest. The picture's edges are no exception.
TEST(CatalogueColourEffectsTest, KeysSelectTheKeyColour)
{
    const Bgra green {0, 200, 0, 255};
    const Bgra red {0, 0, 255, 255};
    const Bgra blue {200, 40, 30, 255};
    const RefPtr<IDataVideo> input = frameOf(48, 16, [&](int x, int) { return x < 16 ? green : x < 32 ? red : blue; });
    // The chroma key panel's own defaults (tolerance 80, noise 0, harshness 1, transparency 10 of
    // their sliders) take the key colour away entirely too.
    const Record panelDefaults = record<SettingsEffectChromakey>([](auto& s) {
        s.SetParams(80, 0.0, 0.01, 0.1);
        s.color = Color {0, 200, 0, 255};
    });
    for (const Record& keyRecord : {chromaKey(Color {0, 200, 0, 255}), panelDefaults}) {
        RefPtr<IEffectVideo> key = effectFor(*keyRecord);
        const RefPtr<IDataVideo> output = applied(*key, input);
        for (int y = 0; y < 16; ++y) {
            EXPECT_EQ(pixel(*output, 8, y).a, 0) << "the green patch shows";
            EXPECT_LE(compare(*frameOf(1, 1, [&](int, int) { return pixel(*output, 24, y); }),
                          *frameOf(1, 1, [&](int, int) { return red; }))
                          .most,
                2)
                << "red changed: " << pixel(*output, 24, y);
            EXPECT_GE(pixel(*output, 40, y).a, 250) << "blue went transparent";
        }
    }
    {
        RefPtr<IEffectVideo> select = effectFor(*record<SettingsEffectColorSelect>([](auto& s) {
            s.SetParams(30, 0.0, 1.0, 0.0);
            s.color = Color {255, 0, 0, 255};
        }));
        const RefPtr<IDataVideo> output = applied(*select, input);
        for (int y = 1; y < 15; ++y) {
            EXPECT_LE(std::abs(pixel(*output, 24, y).r - 255) + pixel(*output, 24, y).g + pixel(*output, 24, y).b, 2)
                << "the kept colour changed: " << pixel(*output, 24, y);
            for (int x : {8, 40}) {
                const Bgra p = pixel(*output, x, y);
                EXPECT_LE(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), 2) << x << ": " << p << " is not grey";
                EXPECT_EQ(p.a, 255);
            }
        }
    }
}

// A 9:16 clip arrives letterboxed with transparent side bars; the bars fill with a blurred,
// enlarged copy of the picture, and the picture itself stays as it is. A clip of the frame's own
// shape has no bars and stays untouched.
TEST(CatalogueColourEffectsTest, VerticalVideoFillsItsBarsWithABlurredCopy)
{
    const int w = 640;
    const int h = 360;
    const int inner = 203; // 360 * 9 / 16, rounded
    const int left = (w - inner) / 2;
    const RefPtr<IDataVideo> input = frameOf(w, h, [&](int x, int y) {
        if (x < left || x >= left + inner)
            return Bgra {0, 0, 0, 0};
        // Coarse stripes of bright colour: blurring them shows as smooth in-between values.
        return ((x - left) / 20 + y / 20) % 2 ? Bgra {30, 200, 250, 255} : Bgra {240, 60, 20, 255};
    });
    RefPtr<IEffectVideo> effect = effectFor(*fixVertVideo(1080, 1920));
    const RefPtr<IDataVideo> output = applied(*effect, input);
    ASSERT_EQ(output->GetWidth(), static_cast<unsigned>(w));
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 3) {
            const Bgra in = pixel(*input, x, y);
            const Bgra out = pixel(*output, x, y);
            if (in.a == 255) {
                ASSERT_EQ(out, in) << "(" << x << ", " << y << ") the picture changed";
                continue;
            }
            ASSERT_EQ(out.a, 255) << "(" << x << ", " << y << ") the bar is not filled";
            ASSERT_GT(out.r + out.g + out.b, 150) << "(" << x << ", " << y << ") the bar is dark: " << out;
        }
    // Blurred: neighbours in the bars differ only a little, unlike the stripes (by 210 and more).
    int steepest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 1 < left; ++x)
            for (int c = 0; c < 3; ++c)
                steepest = std::max(steepest, std::abs(pixel(*output, x, y)[c] - pixel(*output, x + 1, y)[c]));
    EXPECT_LT(steepest, 40);

    const RefPtr<IDataVideo> full = frameOf(w, h, colourful);
    RefPtr<IEffectVideo> sameShape = effectFor(*fixVertVideo(1920, 1080));
    EXPECT_TRUE(sameFrames(*applied(*sameShape, full), *full));
}

// Colour operations work on straight colour and keep alpha: a half-transparent picture keeps its
// alpha, a transparent pixel stays transparent, and no colour ends above its alpha.
TEST(CatalogueColourEffectsTest, TranslucentPicturesKeepTheirAlpha)
{
    const RefPtr<IDataVideo> input = frameOf(96, 40, [](int x, int y) {
        const Bgra c = colourful(x, y);
        const int a = x < 8 ? 0 : 128;
        return Bgra {premultiplied(c.b, a), premultiplied(c.g, a), premultiplied(c.r, a), static_cast<std::uint8_t>(a)};
    });
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        RefPtr<IEffectVideo> effect = effectFor(*kind.settings);
        const RefPtr<IDataVideo> output = applied(*effect, input);
        const bool keyer = kind.settings->GetClassId() == SettingsEffectChromakey::CLASS_ID;
        const bool fader = kind.settings->GetClassId() == SettingsEffectOpacity::CLASS_ID;
        // The vertical-video fill is no colour operation: it fills what is transparent.
        const bool filler = kind.settings->GetClassId() == SettingsEffectFixVertVideo::CLASS_ID;
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 96; ++x) {
                const Bgra in = pixel(*input, x, y);
                const Bgra out = pixel(*output, x, y);
                ASSERT_LE(std::max({out.b, out.g, out.r}), out.a) << "(" << x << ", " << y << ") " << out;
                if (filler)
                    ASSERT_GE(out.a, in.a) << "(" << x << ", " << y << ")";
                else if (keyer)
                    ASSERT_LE(out.a, in.a) << "(" << x << ", " << y << ")";
                else if (fader)
                    ASSERT_EQ(out.a, (in.a * 2 + 2) / 5) << "(" << x << ", " << y << ")";
                else
                    ASSERT_EQ(out.a, in.a) << "(" << x << ", " << y << ")";
                changed += !(in == out);
            }
        EXPECT_GT(changed, 0) << "the effect did nothing";
    }
}

// Archive values reach the processing as they were stored: any of them gives a picture of the
// frame's size, quickly.
TEST(CatalogueColourEffectsTest, CraftedRecordsGivePicturesInBoundedTime)
{
    const std::vector<Kind> rows = {
        {"posterize 1", record<SettingsEffectPosterize>([](auto& s) { s.SetColorsNumber(1); })},
        {"posterize 0", record<SettingsEffectPosterize>([](auto& s) { s.SetColorsNumber(0); })},
        {"posterize -5", record<SettingsEffectPosterize>([](auto& s) { s.SetColorsNumber(-5); })},
        {"posterize INT_MAX grey", record<SettingsEffectPosterize>([](auto& s) {
             s.SetColorsNumber(INT_MAX);
             s.grey = true;
         })},
        {"posterize INT_MIN on channel 7", record<SettingsEffectPosterize>([](auto& s) {
             s.SetColorsNumber(INT_MIN);
             s.channel = 7;
         })},
        {"enhance with every value out of range", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.contrastMode = INT_MIN;
             s.saturationMode = INT_MAX;
             s.whiteBalance = -3;
             s.gamma = notANumber;
             s.brightness = INT_MAX;
             s.contrast = INT_MIN;
             s.saturation = infinity;
             s.hue = INT_MIN;
             s.temperature = INT_MAX;
             s.tint = INT_MIN;
             s.highlights = INT_MAX;
             s.shadows = INT_MIN;
         })},
        {"enhance with infinite gamma", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.gamma = -infinity;
             s.saturation = -1e300;
         })},
        {"chroma key of non-finite reals", record<SettingsEffectChromakey>([](auto& s) {
             s.SetParams(INT_MIN, notANumber, infinity, -infinity);
             s.color = Color {0, 200, 0, 0};
         })},
        {"chroma key NaN transparency",
            record<SettingsEffectChromakey>([](auto& s) { s.SetParams(INT_MAX, -infinity, notANumber, notANumber); })},
        {"colour select of non-finite reals",
            record<SettingsEffectColorSelect>([](auto& s) { s.SetParams(INT_MAX, infinity, notANumber, notANumber); })},
        {"burn NaN", record<SettingsEffectColorMixBurn>([](auto& s) { s.SetStrength(notANumber); })},
        {"burn -infinity", record<SettingsEffectColorMixBurn>([](auto& s) { s.SetStrength(-infinity); })},
        {"burn 1e300", record<SettingsEffectColorMixBurn>([](auto& s) { s.SetStrength(1e300); })},
        {"retro type INT_MIN", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(INT_MIN); })},
        {"opacity NaN", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(notANumber); })},
        {"opacity -infinity", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(-infinity); })},
        {"vertical video of no size", fixVertVideo(0, 0)},
        {"vertical video one pixel high", fixVertVideo(UINT_MAX, 1)},
        {"vertical video one pixel wide", fixVertVideo(1, UINT_MAX)},
        {"vertical video of odd pixels", record<SettingsEffectFixVertVideo>([](auto& s) {
             s.SetFrameInfo(Vorlix::Conf::FrameInfo(1080, 1920, INT_MIN, INT_MAX));
         })},
    };
    const RefPtr<IDataVideo> input = frameOf(320, 180, colourful, 1'000'000);
    for (const Kind& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<IEffectVideo> effect = effectFor(*row.settings);
        ASSERT_TRUE(effect);
        const auto start = std::chrono::steady_clock::now();
        RefPtr<IDataVideo> output;
        ASSERT_NO_THROW(output = applied(*effect, input));
        // Only a guard against a hang: a loop that a crafted value drives runs for minutes on this frame, where
        // every row takes some milliseconds, and a starved or sanitized run many times that. No speed figure.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        ASSERT_TRUE(output);
        EXPECT_EQ(output->GetWidth(), 320u);
        EXPECT_EQ(output->GetHeight(), 180u);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const Bgra p = pixel(*output, x, y);
                ASSERT_LE(std::max({p.b, p.g, p.r}), p.a) << "(" << x << ", " << y << ")";
            }
    }
}

// The same frame at the same time gives the same picture, from the same effect again or from a
// new one; tiny and odd-sized frames come through at their size.
TEST(CatalogueColourEffectsTest, EveryKindIsDeterministicAndTakesAnyFrameSize)
{
    const struct
    {
        int w, h;
    } sizes[] = {{1, 1}, {321, 17}, {2, 3}};
    for (const Kind& kind : kinds()) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(kind.name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            const RefPtr<IDataVideo> input = frameOf(size.w, size.h, colourful, 480'000);
            RefPtr<IEffectVideo> effect = effectFor(*kind.settings);
            RefPtr<IDataVideo> first;
            ASSERT_NO_THROW(first = applied(*effect, input));
            ASSERT_TRUE(first);
            ASSERT_EQ(first->GetWidth(), static_cast<unsigned>(size.w));
            ASSERT_EQ(first->GetHeight(), static_cast<unsigned>(size.h));
            EXPECT_EQ(first->GetTimeStamp(), 480'000);
            // Another frame in between, then the first one again.
            applied(*effect, frameOf(size.w, size.h, colourful, 520'000));
            EXPECT_TRUE(sameFrames(*applied(*effect, input), *first));
            EXPECT_TRUE(sameFrames(*applied(*effectFor(*kind.settings), input), *first));
        }
    }
}

namespace {

// A stateful chain: each picture mixed with the one before it.
class MixWithPrevious final : public ChainEffect
{
public:
    unsigned GetClassId() const override { return 0; }
    void SetSettings(const Settings&) override { }
    std::string chainFor(int, int) const override { return "tmix=frames=2"; }

protected:
    bool stateful() const override { return true; }
};

} // namespace

// A seek starts a stateful chain again: the picture after a jump owes nothing to the pictures
// before it, as if the effect had just been made.
TEST(CatalogueColourEffectsTest, StatefulChainsForgetThePastOnASeek)
{
    auto at = [](long long time, std::uint8_t shade) {
        return frameOf(
            32, 8,
            [=](int, int) {
                return Bgra {shade, shade, shade, 255};
            },
            time);
    };
    RefPtr<ChainEffect> effect = new MixWithPrevious();
    applied(*effect, at(0, 0));
    // The next frame in order mixes with the one before.
    EXPECT_NEAR(pixel(*applied(*effect, at(40'000, 200)), 0, 0).g, 100, 1);
    for (long long jump : {2'000'000LL, 40'000LL, 40'000LL}) {
        SCOPED_TRACE(jump);
        RefPtr<ChainEffect> fresh = new MixWithPrevious();
        const RefPtr<IDataVideo> expected = applied(*fresh, at(jump, 90));
        EXPECT_TRUE(sameFrames(*applied(*effect, at(jump, 90)), *expected))
            << pixel(*applied(*fresh, at(jump, 90)), 0, 0);
    }
}
