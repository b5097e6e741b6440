#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libSettings/SettingsPictureEffects.h>
#include <procbase/ImplNames.h>

#include "CataloguePictureEffects.h"
#include "EffectFactory.h"
#include "EffectReferenceSupport.h"

using namespace Vorlix::Proc;
using EffectReference::Bgra;
using EffectReference::frameOf;
using EffectReference::pixel;
using Vorlix::RefPtr;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

RefPtr<IEffectVideo> effectFor(const Settings& settings)
{
    const RefPtr<EffectFactory> factory = new EffectFactory();
    return factory->CreateEffectVideo(settings.GetClassId(), ImplNames::OGL, &settings);
}

RefPtr<IDataVideo> apply(IEffectVideo& effect, const RefPtr<IDataVideo>& frame)
{
    RefPtr<IDataVideo> result = frame;
    effect.Process(result);
    return result;
}

RefPtr<IDataVideo> applied(const Settings& settings, const RefPtr<IDataVideo>& frame)
{
    const RefPtr<IEffectVideo> effect = effectFor(settings);
    if (!effect) {
        ADD_FAILURE() << "no effect for class " << settings.GetClassId();
        return frame;
    }
    return apply(*effect, frame);
}

Bgra grey(int v, int a = 255)
{
    const auto c = static_cast<std::uint8_t>((v * a + 127) / 255);
    return {c, c, c, static_cast<std::uint8_t>(a)};
}

RefPtr<IDataVideo> flat(int w, int h, Bgra p, long long time = 0)
{
    return frameOf(
        w, h, [p](int, int) { return p; }, time);
}

// Smooth colour gradients with checks, opaque unless `alpha` says otherwise.
RefPtr<IDataVideo> pattern(int w, int h, int alpha = 255, long long time = 0)
{
    return frameOf(
        w, h,
        [w, h, alpha](int x, int y) {
            const int r = x * 255 / std::max(1, w - 1);
            const int g = y * 255 / std::max(1, h - 1);
            const int b = ((x / 8 + y / 8) % 2) * 160 + 40;
            auto pre = [alpha](int v) { return static_cast<std::uint8_t>((v * alpha + 127) / 255); };
            return Bgra {pre(b), pre(g), pre(r), static_cast<std::uint8_t>(alpha)};
        },
        time);
}

// A picture of `w` x `h` whose pixel is `at(x, y)` (premultiplied BGRA).
ImageHandle pictureOf(int w, int h, const std::function<Bgra(int, int)>& at)
{
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[static_cast<std::size_t>(w) * h * 4]);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bgra p = at(x, y);
            std::uint8_t* q = bytes.get() + (static_cast<std::size_t>(y) * w + x) * 4;
            q[0] = p.b;
            q[1] = p.g;
            q[2] = p.r;
            q[3] = p.a;
        }
    return std::make_shared<BufferImageHandler>(w, h, std::move(bytes), static_cast<std::size_t>(w) * h * 4);
}

// An opaque red disc on transparency.
ImageHandle disc(int size = 32)
{
    return pictureOf(size, size, [size](int x, int y) {
        const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
        return std::hypot(dx, dy) < size / 2.0 - 1 ? Bgra {0, 0, 255, 255} : Bgra {};
    });
}

bool premultiplied(const IDataVideo& frame)
{
    for (int y = 0; y < static_cast<int>(frame.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(frame.GetWidth()); ++x) {
            const Bgra p = pixel(frame, x, y);
            if (std::max({p.b, p.g, p.r}) > p.a)
                return false;
        }
    return true;
}

int largestDifference(const IDataVideo& a, const IDataVideo& b)
{
    return EffectReference::compare(a, b).most;
}

// One record of every kind, in the state the catalogue's presets give.
struct Kind
{
    const char* name;
    std::function<std::unique_ptr<Settings>()> make;
    bool colourOnly; // keeps every pixel's alpha
};

std::vector<Kind> kinds()
{
    return {
        {"flying objects",
            [] {
                auto s = std::make_unique<SettingsEffectFlyingObjects>();
                s->SetImage(disc());
                s->SetFrameInfo(Vorlix::Conf::FrameInfo(1280, 720));
                s->SetObjectsCount(50);
                s->SetScale(0.58);
                s->startAngle = 0;
                s->angleSpread = 30;
                s->SetMoveDirection(100);
                s->SetMoveSpeed(0.15);
                s->SetRotationSpeed(0.1);
                s->SetSwingRotationSpeed(0.55);
                s->sizeSpread = 80;
                return s;
            },
            false},
        {"bokeh",
            [] {
                auto s = std::make_unique<SettingsEffectBokehBlur>();
                s->SetParams(0.045, 5.0, 0.575);
                s->SetImage(disc());
                return s;
            },
            false},
        {"pop art",
            [] {
                auto s = std::make_unique<SettingsEffectPopArt>();
                s->SetParams(3, 15, 0.7, 0.49, 0.1, 0.2111);
                return s;
            },
            false},
        {"side by side",
            [] {
                auto s = std::make_unique<SettingsEffectSubFrame>();
                s->SetSource(0.5, 0, 1, 1);
                s->SetTarget(0.5, 0, 1, 1);
                return s;
            },
            false},
        {"lens flare",
            [] {
                auto s = std::make_unique<SettingsEffectLensFlare>();
                s->SetVariant(5);
                return s;
            },
            true},
        {"light leaks",
            [] {
                auto s = std::make_unique<SettingsEffectLightLeaks>();
                s->SetVariant(6);
                return s;
            },
            true},
        {"vignette",
            [] {
                auto s = std::make_unique<SettingsEffectVignetteFilter>();
                s->blend = 5;
                s->shape = 1;
                s->curve = 1;
                s->color = Color {0, 0, 0, 100};
                s->SetParams(0.5, 0.5, 0.5, 0.6);
                return s;
            },
            true},
        {"colour filter",
            [] {
                auto s = std::make_unique<SettingsEffectColorFilter>();
                s->SetPreset(13);
                return s;
            },
            true},
    };
}

} // namespace

TEST(CataloguePictureEffectsTest, EveryKindIsDeterministicAndTakesAnyFrameSize)
{
    struct Size
    {
        int w, h;
    };
    for (const Kind& kind : kinds()) {
        const std::unique_ptr<Settings> settings = kind.make();
        for (const Size size : {Size {1, 1}, Size {321, 17}, Size {160, 90}}) {
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            const RefPtr<IDataVideo> input = pattern(size.w, size.h, 255, 1200000);
            const RefPtr<IDataVideo> before = input->Clone();
            // Two effects, one of them having seen other times first, agree on the same frame.
            const RefPtr<IEffectVideo> first = effectFor(*settings);
            const RefPtr<IEffectVideo> second = effectFor(*settings);
            ASSERT_TRUE(first && second);
            apply(*second, pattern(size.w, size.h, 255, 5000000));
            const RefPtr<IDataVideo> a = apply(*first, input);
            const RefPtr<IDataVideo> b = apply(*second, input);
            ASSERT_EQ(a->GetWidth(), static_cast<unsigned>(size.w));
            ASSERT_EQ(a->GetHeight(), static_cast<unsigned>(size.h));
            EXPECT_EQ(largestDifference(*a, *b), 0);
            EXPECT_EQ(a->GetTimeStamp(), 1200000);
            EXPECT_TRUE(premultiplied(*a));
            // The input is another holder's: it stays as it was.
            EXPECT_EQ(largestDifference(*input, *before), 0);
        }
    }
}

TEST(CataloguePictureEffectsTest, ColourKindsKeepEveryPixelsAlpha)
{
    for (const Kind& kind : kinds()) {
        if (!kind.colourOnly)
            continue;
        SCOPED_TRACE(kind.name);
        for (int alpha : {128, 0}) {
            const RefPtr<IDataVideo> input = pattern(200, 120, alpha, 400000);
            const RefPtr<IDataVideo> output = applied(*kind.make(), input);
            bool kept = true;
            for (int y = 0; y < 120 && kept; ++y)
                for (int x = 0; x < 200 && kept; ++x)
                    kept = pixel(*output, x, y).a == alpha;
            EXPECT_TRUE(kept) << "alpha " << alpha;
            EXPECT_TRUE(premultiplied(*output));
        }
    }
}

TEST(CataloguePictureEffectsTest, CraftedRecordsGiveFinitePicturesInBoundedTime)
{
    std::vector<std::pair<const char*, std::unique_ptr<Settings>>> records;
    {
        auto s = std::make_unique<SettingsEffectFlyingObjects>();
        s->SetImage(disc(64));
        s->SetObjectsCount(2000000000);
        s->SetScale(inf);
        s->SetMoveSpeed(notANumber);
        s->SetRotationSpeed(-inf);
        s->SetSwingRotationSpeed(1e300);
        s->sizeSpread = -5000;
        s->angleSpread = 2000000000;
        s->SetMoveDirection(-2000000000);
        s->SetFrameInfo(Vorlix::Conf::FrameInfo(0, 0, 0, -3));
        records.emplace_back("flying objects", std::move(s));
    }
    {
        auto s = std::make_unique<SettingsEffectBokehBlur>();
        s->SetParams(1e9, notANumber, -inf);
        s->SetImage(disc(300));
        records.emplace_back("bokeh, huge", std::move(s));
        auto t = std::make_unique<SettingsEffectBokehBlur>();
        t->SetParams(-1, 1e9, 2);
        t->SetImage(pictureOf(3, 3, [](int, int) { return Bgra {}; }));
        records.emplace_back("bokeh, empty mask", std::move(t));
    }
    for (int tiles : {0, -3, 1000000}) {
        auto s = std::make_unique<SettingsEffectPopArt>();
        s->SetParams(tiles, tiles, notANumber, inf, -inf, notANumber);
        s->hueShift = -2000000000;
        records.emplace_back("pop art", std::move(s));
    }
    {
        auto s = std::make_unique<SettingsEffectSubFrame>();
        s->SetSource(notANumber, 0, 1, 1);
        s->SetTarget(-inf, inf, 1e300, -1e300);
        records.emplace_back("sub-frame", std::move(s));
        auto t = std::make_unique<SettingsEffectSubFrame>();
        t->SetSource(-5, -5, 5, 5);
        t->SetTarget(0.9, 0.9, 0.1, 0.1);
        records.emplace_back("sub-frame, inverted", std::move(t));
    }
    for (int v : {-1, 6, 16, 2000000000}) {
        auto f = std::make_unique<SettingsEffectLensFlare>();
        f->SetVariant(v);
        records.emplace_back("lens flare", std::move(f));
        auto l = std::make_unique<SettingsEffectLightLeaks>();
        l->SetVariant(v);
        records.emplace_back("light leaks", std::move(l));
        auto c = std::make_unique<SettingsEffectColorFilter>();
        c->SetPreset(v < 1000 ? v * 7 : v);
        records.emplace_back("colour filter", std::move(c));
    }
    {
        auto s = std::make_unique<SettingsEffectVignetteFilter>();
        s->SetParams(notANumber, inf, -inf, notANumber);
        s->blend = 4;
        s->color = Color {0, 0, 0, 255};
        records.emplace_back("vignette", std::move(s));
        auto t = std::make_unique<SettingsEffectVignetteFilter>();
        t->SetParams(0.5, 0.5, 0, 0);
        t->blend = 2000000000;
        records.emplace_back("vignette, hard edge", std::move(t));
    }
    for (const auto& [name, settings] : records) {
        SCOPED_TRACE(name);
        const RefPtr<IDataVideo> output = applied(*settings, pattern(320, 180, 255, 250000));
        ASSERT_EQ(output->GetWidth(), 320u);
        EXPECT_TRUE(premultiplied(*output));
    }
}

TEST(CataloguePictureEffectsTest, ColourFilterEqualsTheToolsLookUpOfTheSameCube)
{
    if (!EffectReference::toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    const QString path = EffectReference::clip();
    ASSERT_FALSE(path.isEmpty());
    const RefPtr<IDataVideo> frame = EffectReference::decodedFrame(path, 3);
    ASSERT_TRUE(frame);
    QTemporaryDir dir;
    // Warm and cool grades, a strong curve, turned hues and tinted greys.
    for (int preset : {0, 7, 12, 17, 22, 29, 33, 35}) {
        SCOPED_TRACE("preset " + std::to_string(preset));
        const std::string cube = dir.filePath(QString("filter%1.cube").arg(preset)).toStdString();
        std::ofstream(cube) << PictureEffects::colourFilterCubeText(preset, PictureEffects::colourFilterSize);
        SettingsEffectColorFilter settings;
        settings.SetPreset(preset);
        const RefPtr<IDataVideo> ours = applied(settings, frame);
        const RefPtr<IDataVideo> theirs = EffectReference::toolFrame(path, 3, "lut3d=file=" + cube);
        ASSERT_TRUE(theirs);
        const EffectReference::Difference d = EffectReference::compare(*ours, *theirs);
        EXPECT_LE(d.most, 2) << d.describe();
        // The grade changes the picture.
        EXPECT_GT(largestDifference(*ours, *frame), 10);
    }
}

TEST(CataloguePictureEffectsTest, ColourFiltersAreThirtySixDifferentGrades)
{
    std::set<std::vector<float>> cubes;
    for (int preset = 0; preset < PictureEffects::colourFilterCount; ++preset)
        cubes.insert(PictureEffects::colourFilterCube(preset, 9));
    EXPECT_EQ(cubes.size(), 36u);
    EXPECT_EQ(PictureEffects::colourFilterCube(-4, 9), PictureEffects::colourFilterCube(0, 9));
    EXPECT_EQ(PictureEffects::colourFilterCube(99, 9), PictureEffects::colourFilterCube(35, 9));
}

TEST(CataloguePictureEffectsTest, LightLeaksScreenTheirLightOntoThePicture)
{
    for (int variant : {0, 5, 15}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        SettingsEffectLightLeaks settings;
        settings.SetVariant(variant);
        const long long time = 2500000;
        // On black the light itself shows.
        const RefPtr<IDataVideo> light = applied(settings, flat(240, 135, grey(0), time));
        int lit = 0;
        for (int y = 0; y < 135; ++y)
            for (int x = 0; x < 240; ++x)
                lit += std::max({pixel(*light, x, y).r, pixel(*light, x, y).g, pixel(*light, x, y).b}) > 40;
        EXPECT_GT(lit, 240 * 135 / 10);
        for (int v : {60, 128, 220, 255}) {
            const RefPtr<IDataVideo> out = applied(settings, flat(240, 135, grey(v), time));
            int worst = 0;
            for (int y = 0; y < 135; y += 3)
                for (int x = 0; x < 240; x += 3)
                    for (int c = 0; c < 3; ++c) {
                        const double b = pixel(*light, x, y)[c] / 255.0;
                        const double a = v / 255.0;
                        const double expected = (1 - (1 - a) * (1 - b)) * 255;
                        worst = std::max(
                            worst, static_cast<int>(std::lround(std::fabs(pixel(*out, x, y)[c] - expected))));
                    }
            EXPECT_LE(worst, 1) << "grey " << v;
        }
        // The light moves.
        const RefPtr<IDataVideo> later = applied(settings, flat(240, 135, grey(0), time + 3000000));
        EXPECT_GT(largestDifference(*light, *later), 10);
    }
}

TEST(CataloguePictureEffectsTest, VignetteChangesTheCornersNotTheCentre)
{
    struct Case
    {
        int blend, shape, curve;
        Color colour;
        double radius, softness;
        bool brighter;
    };
    // Rows of the catalogue's presets, and a white rim.
    const Case cases[] = {{0, 1, 0, {0, 0, 0, 100}, 0.45, 0.5, false}, {3, 1, 0, {0, 0, 0, 255}, 0.45, 0.5, false},
        {4, 1, 1, {0, 0, 0, 255}, 0.4, 0.65, false}, {5, 1, 0, {0, 0, 0, 200}, 0.35, 0.5, false},
        {3, 0, 0, {255, 128, 128, 100}, 0.45, 0.5, false}, {0, 1, 0, {255, 255, 255, 200}, 0.45, 0.55, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("blend " + std::to_string(c.blend) + " colour alpha " + std::to_string(c.colour.alpha));
        SettingsEffectVignetteFilter settings;
        settings.blend = c.blend;
        settings.shape = c.shape;
        settings.curve = c.curve;
        settings.color = c.colour;
        settings.SetParams(0.5, 0.5, c.radius, c.softness);
        const RefPtr<IDataVideo> input = flat(320, 180, Bgra {120, 140, 160, 255});
        const RefPtr<IDataVideo> out = applied(settings, input);
        EXPECT_EQ(pixel(*out, 160, 90), pixel(*input, 160, 90));
        for (const auto& [x, y] : {std::pair {0, 0}, {319, 0}, {0, 179}, {319, 179}}) {
            const Bgra p = pixel(*out, x, y);
            const int sum = p.r + p.g + p.b;
            if (c.brighter)
                EXPECT_GT(sum, 420 + 60) << x << "," << y;
            else
                EXPECT_LT(sum, 420 - 30) << x << "," << y;
        }
    }
    // The clear middle follows the centre.
    SettingsEffectVignetteFilter moved;
    moved.SetParams(0.1, 0.1, 0.2, 0.3);
    const RefPtr<IDataVideo> out = applied(moved, flat(320, 180, grey(200)));
    EXPECT_EQ(pixel(*out, 32, 18), grey(200));
    EXPECT_LT(pixel(*out, 160, 90).g, 150);
}

TEST(CataloguePictureEffectsTest, SubFrameDrawsItsSourceIntoItsTargetAndClearsTheRest)
{
    struct Case
    {
        RelativeRect rect;
        int x0, y0, x1, y1; // pixels of a 200 x 100 frame that stay
    };
    // The halves of side by side: the other half is transparent.
    const Case cases[] = {{{0, 0, 0.5, 1}, 0, 0, 100, 100}, {{0, 0, 1, 0.5}, 0, 0, 200, 50},
        {{0.5, 0, 1, 1}, 100, 0, 200, 100}, {{0, 0.5, 1, 1}, 0, 50, 200, 100}, {{0, 0, 1, 1}, 0, 0, 200, 100}};
    const RefPtr<IDataVideo> input = pattern(200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.left) + " " + std::to_string(c.rect.top) + " " + std::to_string(c.rect.right)
            + " " + std::to_string(c.rect.bottom));
        SettingsEffectSubFrame settings;
        settings.source = c.rect;
        settings.target = c.rect;
        const RefPtr<IDataVideo> out = applied(settings, input);
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                wrong += !(pixel(*out, x, y) == (inside ? pixel(*input, x, y) : Bgra {}));
            }
        EXPECT_EQ(wrong, 0);
    }
    // The left half stretched over the whole frame.
    SettingsEffectSubFrame stretch;
    stretch.SetSource(0, 0, 0.5, 1);
    stretch.SetTarget(0, 0, 1, 1);
    const RefPtr<IDataVideo> left = frameOf(200, 100, [](int x, int) { return x < 100 ? grey(30) : grey(230); });
    const RefPtr<IDataVideo> out = applied(stretch, left);
    EXPECT_EQ(pixel(*out, 199, 50), grey(30));
    EXPECT_EQ(pixel(*out, 0, 0), grey(30));
}

TEST(CataloguePictureEffectsTest, PopArtRepeatsTheFrameInPosterizedTintedTiles)
{
    // Dark left half, bright right half: every tile shows both halves in its own tint.
    const RefPtr<IDataVideo> input = frameOf(240, 120, [](int x, int) { return x < 120 ? grey(40) : grey(230); });
    for (int n : {2, 3, 4, 5}) {
        SCOPED_TRACE(std::to_string(n) + " tiles a side");
        SettingsEffectPopArt settings;
        settings.SetParams(n, 4, 0.8, 0.1, 0.1, 0.2);
        const RefPtr<IDataVideo> out = applied(settings, input);
        std::set<std::vector<int>> brightTints;
        for (int ty = 0; ty < n; ++ty)
            for (int tx = 0; tx < n; ++tx) {
                const int left = tx * 240 / n, width = 240 / n, top = ty * 120 / n, height = 120 / n;
                const Bgra dark = pixel(*out, left + width / 4, top + height / 2);
                const Bgra bright = pixel(*out, left + width * 3 / 4, top + height / 2);
                EXPECT_LT(dark.r + dark.g + dark.b + 60, bright.r + bright.g + bright.b) << tx << "," << ty;
                brightTints.insert({bright.r, bright.g, bright.b});
                // Posterized: a tile holds no more colours than levels.
                std::set<std::vector<int>> colours;
                for (int y = top + 1; y < top + height - 1; ++y)
                    for (int x = left + 1; x < left + width - 1; ++x) {
                        const Bgra p = pixel(*out, x, y);
                        colours.insert({p.r, p.g, p.b});
                    }
                EXPECT_LE(colours.size(), 4u) << tx << "," << ty;
            }
        EXPECT_EQ(brightTints.size(), static_cast<std::size_t>(std::min(n * n, 5))) << "hue steps of 0.2 repeat";
    }
}

TEST(CataloguePictureEffectsTest, LensFlaresAddLightAndDiffer)
{
    std::set<std::vector<int>> looks;
    for (int variant = 0; variant < 6; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        SettingsEffectLensFlare settings;
        settings.SetVariant(variant);
        const RefPtr<IDataVideo> input = flat(320, 180, grey(40));
        const RefPtr<IDataVideo> out = applied(settings, input);
        long long added = 0;
        bool darker = false;
        std::vector<int> look;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const Bgra p = pixel(*out, x, y);
                for (int c = 0; c < 3; ++c) {
                    added += p[c] - 40;
                    darker = darker || p[c] < 40;
                }
                if (x % 40 == 0 && y % 30 == 0)
                    look.push_back(p.r + p.g + p.b);
            }
        EXPECT_FALSE(darker);
        EXPECT_GT(added, 320LL * 180 * 3 * 5);
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), 6u);
}

TEST(CataloguePictureEffectsTest, FlyingObjectsDrawTheirPictureAndMoveWithTime)
{
    SettingsEffectFlyingObjects settings;
    settings.SetImage(disc());
    settings.SetFrameInfo(Vorlix::Conf::FrameInfo(320, 180));
    settings.SetObjectsCount(30);
    settings.SetScale(0.9);
    settings.SetMoveDirection(-90);
    settings.SetMoveSpeed(0.0625);
    settings.SetSwingRotationSpeed(0.15);
    auto redPixels = [](const IDataVideo& frame) {
        int n = 0;
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 320; ++x) {
                const Bgra p = pixel(frame, x, y);
                n += p.r > 200 && p.g < 60 && p.b < 60;
            }
        return n;
    };
    const RefPtr<IDataVideo> first = applied(settings, flat(320, 180, grey(90), 1000000));
    const RefPtr<IDataVideo> next = applied(settings, flat(320, 180, grey(90), 1040000));
    EXPECT_GT(redPixels(*first), 500);
    EXPECT_GT(largestDifference(*first, *next), 100);
    // Where no sprite is, the picture stays.
    int untouched = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 320; ++x)
            untouched += pixel(*first, x, y) == grey(90);
    EXPECT_GT(untouched, 320 * 180 / 3);

    // Without sprites or without a picture (one that could not be read) the frame stays.
    SettingsEffectFlyingObjects none = settings;
    none.SetObjectsCount(0);
    SettingsEffectFlyingObjects unreadable = settings;
    unreadable.SetImage(std::make_shared<BufferImageHandler>());
    SettingsEffectFlyingObjects missing = settings;
    missing.SetImage(nullptr);
    for (const SettingsEffectFlyingObjects* s : {&none, &unreadable, &missing}) {
        const RefPtr<IDataVideo> input = pattern(320, 180);
        EXPECT_EQ(largestDifference(*applied(*s, input), *input), 0);
    }
}

TEST(CataloguePictureEffectsTest, BokehSpreadsHighlightsIntoTheMasksShape)
{
    // A wide, low bar as the mask: a bright point becomes a horizontal streak.
    const ImageHandle bar = pictureOf(64, 64, [](int, int y) { return y >= 28 && y < 36 ? grey(255) : Bgra {}; });
    SettingsEffectBokehBlur settings;
    settings.SetParams(0.1, 5.0, 0.575);
    settings.SetImage(bar);
    const RefPtr<IDataVideo> input = frameOf(
        640, 360, [](int x, int y) { return std::abs(x - 320) < 3 && std::abs(y - 180) < 3 ? grey(255) : grey(20); });
    const RefPtr<IDataVideo> out = applied(settings, input);
    const int across = pixel(*out, 320 + 25, 180).g;
    const int down = pixel(*out, 320, 180 + 25).g;
    EXPECT_GT(across, 40);
    EXPECT_LT(down, 30);

    // A mask that could not be read leaves the frame.
    SettingsEffectBokehBlur unreadable;
    unreadable.SetImage(std::make_shared<BufferImageHandler>());
    EXPECT_EQ(largestDifference(*applied(unreadable, input), *input), 0);
}
