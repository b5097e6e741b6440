#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

#include "ClipEffects.h"
#include "EffectFactory.h"
#include "FrameAV.h"

using namespace Vorlix::Proc;
using Vorlix::RefPtr;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr long long frameTime = 40000; // 25 frames a second

// Straight colour of a test picture at (x, y): smooth gradients with hard checks, so that wrong
// sampling or a wrong direction shows.
using Painter = std::function<Color(int x, int y)>;

Color gradient(int x, int y)
{
    return Color {static_cast<std::uint8_t>(x * 7 % 256), static_cast<std::uint8_t>(y * 11 % 256),
        static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) * 150 + 40), 255};
}

// A premultiplied BGRA frame painted with `paint`, every pixel at `alpha`.
RefPtr<IDataVideo> picture(int w, int h, const Painter& paint = gradient, int alpha = 255, long long time = 0)
{
    RefPtr<FrameAV> frame = ClipPixels::allocateBgra(w, h, 1, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = paint(x, y);
            std::uint8_t* p = frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0) + x * 4;
            p[0] = static_cast<std::uint8_t>((c.blue * alpha + 127) / 255);
            p[1] = static_cast<std::uint8_t>((c.green * alpha + 127) / 255);
            p[2] = static_cast<std::uint8_t>((c.red * alpha + 127) / 255);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    frame->SetTimeStamp(time);
    frame->SetDuration(frameTime);
    return frame;
}

RefPtr<IDataVideo> at(const RefPtr<IDataVideo>& frame, long long time)
{
    RefPtr<IDataVideo> copy = frame->Clone();
    copy->SetTimeStamp(time);
    return copy;
}

const std::uint8_t* pixel(const RefPtr<IDataVideo>& frame, int x, int y)
{
    return static_cast<const IDataVideo&>(*frame).GetPlaneData(0)
        + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0) + x * 4;
}

int width(const RefPtr<IDataVideo>& frame)
{
    return static_cast<int>(frame->GetWidth());
}

int height(const RefPtr<IDataVideo>& frame)
{
    return static_cast<int>(frame->GetHeight());
}

// The largest difference of any component of any pixel; INT_MAX for pictures of other sizes.
int largestDifference(const RefPtr<IDataVideo>& a, const RefPtr<IDataVideo>& b)
{
    if (width(a) != width(b) || height(a) != height(b))
        return INT_MAX;
    int most = 0;
    for (int y = 0; y < height(a); ++y) {
        const std::uint8_t* p = pixel(a, 0, y);
        const std::uint8_t* q = pixel(b, 0, y);
        for (int i = 0; i < width(a) * 4; ++i)
            most = std::max(most, std::abs(p[i] - q[i]));
    }
    return most;
}

// Every colour component at or below its pixel's alpha.
bool premultiplied(const RefPtr<IDataVideo>& frame)
{
    for (int y = 0; y < height(frame); ++y) {
        const std::uint8_t* p = pixel(frame, 0, y);
        for (int x = 0; x < width(frame); ++x, p += 4)
            if (std::max({p[0], p[1], p[2]}) > p[3])
                return false;
    }
    return true;
}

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

// The pictures a fresh effect makes of `frame` shown at the times.
std::vector<RefPtr<IDataVideo>> run(
    const Settings& settings, const RefPtr<IDataVideo>& frame, const std::vector<long long>& times = {0})
{
    std::vector<RefPtr<IDataVideo>> results;
    RefPtr<IEffectVideo> effect = effectFor(settings);
    if (!effect) {
        ADD_FAILURE() << "no effect for class " << settings.GetClassId();
        return results;
    }
    for (long long time : times)
        results.push_back(apply(*effect, at(frame, time)));
    return results;
}

RefPtr<IDataVideo> once(const Settings& settings, const RefPtr<IDataVideo>& frame, long long time = 0)
{
    const std::vector<RefPtr<IDataVideo>> results = run(settings, frame, {time});
    return results.empty() ? nullptr : results.front();
}

template <class Record> std::shared_ptr<Settings> record(const std::function<void(Record&)>& set = {})
{
    auto result = std::make_shared<Record>();
    if (set)
        set(*result);
    return result;
}

struct Kind
{
    const char* name;
    std::shared_ptr<Settings> settings;
};

// Every kind, with settings that change the picture.
std::vector<Kind> everyKind()
{
    return {
        {"mirror", record<SettingsEffectMirror>()},
        {"kaleidoscope", record<SettingsEffectMirror>([](auto& s) { s.verticalMode = 1; })},
        {"camera shake", record<SettingsEffectCameraShake>()},
        {"twirl", record<SettingsEffectTwirl>([](auto& s) { s.SetParams(0.3, 0.1, 0.2, 0.2); })},
        {"vertigo", record<SettingsEffectVertigo>()},
        {"stripes", record<SettingsEffectStripes>()},
        {"mosaic", record<SettingsEffectMosaic>()},
        {"mosaic blended", record<SettingsEffectMosaic>([](auto& s) { s.SetType(1); })},
        {"oil paint", record<SettingsEffectOilPaint>()},
        {"glass mosaic", record<SettingsEffectGlassMosaic>()},
        {"diffuse", record<SettingsEffectDiffuse>()},
        {"film strip", record<SettingsEffectFilmStrip>()},
        {"film strips", record<SettingsEffectFilmStrip>([](auto& s) { s.SetType(2); })},
        {"film sheet", record<SettingsEffectFilmStrip>([](auto& s) { s.SetType(3); })},
        {"colour exchange", record<SettingsEffectColorMixExchange>([](auto& s) {
             s.SetColor({30, 200, 120, 0});
         })},
        {"halftone", record<SettingsEffectHalfTone>([](auto& s) {
             s.SetDotColor({200, 20, 20, 255});
             s.SetParam(0.8, 0.7, 0.02, 30);
         })},
    };
}

TEST(CataloguePlainEffectsTest, EveryKindIsDeterministicAndSurvivesOddSizes)
{
    const std::vector<long long> times {0, frameTime, 2 * frameTime, 3 * frameTime};
    for (const Kind& kind : everyKind()) {
        for (const auto& [w, h] : std::vector<std::pair<int, int>> {{1, 1}, {321, 17}, {2, 3}, {160, 90}}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(w) + "x" + std::to_string(h));
            const RefPtr<IDataVideo> frame = picture(w, h);
            const std::vector<RefPtr<IDataVideo>> first = run(*kind.settings, frame, times);
            const std::vector<RefPtr<IDataVideo>> second = run(*kind.settings, frame, times);
            ASSERT_EQ(first.size(), times.size());
            ASSERT_EQ(second.size(), times.size());
            for (std::size_t i = 0; i < times.size(); ++i) {
                EXPECT_EQ(width(first[i]), w);
                EXPECT_EQ(height(first[i]), h);
                EXPECT_EQ(first[i]->GetTimeStamp(), times[i]);
                EXPECT_EQ(largestDifference(first[i], second[i]), 0) << "frame " << i;
                EXPECT_TRUE(premultiplied(first[i]));
            }
            if (w == 160) {
                // The input is the caller's: it is never written.
                EXPECT_EQ(largestDifference(frame, picture(w, h)), 0);
                // A kind that forgets the earlier pictures on a seek gives a fresh start's picture.
                RefPtr<IEffectVideo> effect = effectFor(*kind.settings);
                for (long long time : times)
                    apply(*effect, at(frame, time));
                EXPECT_EQ(largestDifference(apply(*effect, at(frame, 0)), first[0]), 0) << "seek back";
                for (long long time : times)
                    apply(*effect, at(frame, time));
                const RefPtr<IDataVideo> ahead = apply(*effect, at(frame, 50 * frameTime));
                EXPECT_EQ(largestDifference(ahead, once(*kind.settings, frame, 50 * frameTime)), 0) << "seek ahead";
            }
        }
    }
}

// Records a damaged project may hold: every value out of range or not finite.
std::vector<Kind> craftedRecords()
{
    std::vector<Kind> kinds;
    for (int amount : {0, 1, -3, INT_MAX, INT_MIN})
        for (int type : {0, 1, -7})
            kinds.push_back({"mosaic", record<SettingsEffectMosaic>([=](auto& s) {
                                 s.SetType(type);
                                 s.SetAmountHor(amount);
                                 s.SetAmountVer(amount == 1 ? INT_MAX : amount);
                             })});
    for (int count : {0, -5, INT_MAX, INT_MIN})
        kinds.push_back({"stripes", record<SettingsEffectStripes>([=](auto& s) { s.SetCount(count); })});
    for (double deep : {nan, inf, -inf, -2.0, 7.0})
        kinds.push_back({"stripes", record<SettingsEffectStripes>([=](auto& s) { s.SetDeep(deep); })});
    for (int radius : {-5, INT_MIN, INT_MAX, 1000})
        kinds.push_back({"oil paint", record<SettingsEffectOilPaint>([=](auto& s) { s.SetRadius(radius); })});
    for (int mode : {-1, 3, INT_MAX})
        kinds.push_back({"mirror", record<SettingsEffectMirror>([=](auto& s) {
                             s.SetVerticalMode(mode);
                             s.SetHorizontalMode(mode);
                         })});
    for (double v : {nan, inf, -inf, 1e300, -1e300}) {
        kinds.push_back(
            {"camera shake", record<SettingsEffectCameraShake>([=](auto& s) { s.SetSettings(v, v, v, v, v); })});
        kinds.push_back({"twirl", record<SettingsEffectTwirl>([=](auto& s) { s.SetParams(v, v, v, v); })});
        kinds.push_back({"vertigo", record<SettingsEffectVertigo>([=](auto& s) { s.SetParams(v, v); })});
        kinds.push_back({"glass mosaic", record<SettingsEffectGlassMosaic>([=](auto& s) { s.SetParams(v, v, v, v); })});
        kinds.push_back({"diffuse", record<SettingsEffectDiffuse>([=](auto& s) { s.SetParams(v, v); })});
        kinds.push_back({"halftone", record<SettingsEffectHalfTone>([=](auto& s) { s.SetParam(v, v, v, INT_MIN); })});
    }
    kinds.push_back({"glass mosaic", record<SettingsEffectGlassMosaic>([](auto& s) { s.SetParams(0.5, 0.5, 0, -1); })});
    kinds.push_back({"halftone", record<SettingsEffectHalfTone>([](auto& s) { s.SetParam(1, 1, 0, INT_MAX); })});
    for (int type : {0, -1, 4, INT_MAX})
        kinds.push_back({"film strip", record<SettingsEffectFilmStrip>([=](auto& s) { s.SetType(type); })});
    return kinds;
}

TEST(CataloguePlainEffectsTest, DamagedRecordsGiveAPictureInBoundedTime)
{
    const RefPtr<IDataVideo> frame = picture(640, 360);
    for (const Kind& kind : craftedRecords()) {
        SCOPED_TRACE(kind.name);
        const auto start = std::chrono::steady_clock::now();
        // Late in a long clip as well as at its start.
        const std::vector<RefPtr<IDataVideo>> results = run(*kind.settings, frame, {0, frameTime, 1LL << 50});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 3.0);
        ASSERT_EQ(results.size(), 3u);
        for (const RefPtr<IDataVideo>& result : results) {
            EXPECT_EQ(width(result), 640);
            EXPECT_EQ(height(result), 360);
            EXPECT_TRUE(premultiplied(result));
        }
    }
}

TEST(CataloguePlainEffectsTest, RealsThatAreNotNumbersActAsTheirDefaults)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Settings> damaged;
        std::shared_ptr<Settings> fallback;
    };
    const std::vector<Case> cases {
        {"camera shake", record<SettingsEffectCameraShake>([](auto& s) { s.SetSettings(nan, nan, nan, nan, nan); }),
            record<SettingsEffectCameraShake>()},
        {"twirl", record<SettingsEffectTwirl>([](auto& s) { s.SetParams(nan, nan, nan, nan); }),
            record<SettingsEffectTwirl>([](auto& s) { s.SetParams(0, 0.1, 0, 0.2); })},
        {"vertigo", record<SettingsEffectVertigo>([](auto& s) { s.SetParams(nan, inf); }),
            record<SettingsEffectVertigo>()},
        {"stripes", record<SettingsEffectStripes>([](auto& s) { s.SetDeep(nan); }), record<SettingsEffectStripes>()},
        {"glass mosaic", record<SettingsEffectGlassMosaic>([](auto& s) { s.SetParams(inf, nan, 0.25, 0.25); }),
            record<SettingsEffectGlassMosaic>()},
        {"halftone", record<SettingsEffectHalfTone>([](auto& s) { s.SetParam(nan, nan, 0.02, 30); }),
            record<SettingsEffectHalfTone>([](auto& s) { s.SetParam(0.5, 0.6, 0.02, 30); })},
        {"diffuse", record<SettingsEffectDiffuse>([](auto& s) { s.SetParams(0.05, nan); }),
            record<SettingsEffectDiffuse>()},
    };
    const RefPtr<IDataVideo> frame = picture(120, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RefPtr<IDataVideo>> damaged = run(*c.damaged, frame, {0, frameTime, 2 * frameTime, 5000000});
        const std::vector<RefPtr<IDataVideo>> fallback
            = run(*c.fallback, frame, {0, frameTime, 2 * frameTime, 5000000});
        ASSERT_EQ(damaged.size(), fallback.size());
        for (std::size_t i = 0; i < damaged.size(); ++i)
            EXPECT_EQ(largestDifference(damaged[i], fallback[i]), 0) << "frame " << i;
    }
}

TEST(CataloguePlainEffectsTest, ColourKindsKeepEveryPixelsAlpha)
{
    // Alpha changing from pixel to pixel, transparent ones among them.
    const int w = 97;
    const int h = 33;
    RefPtr<IDataVideo> frame = picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0) + x * 4;
            const int alpha = (x + 3 * y) % 4 * 85;
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<std::uint8_t>(c == 3 ? alpha : (p[c] * alpha + 127) / 255);
        }
    const std::vector<Kind> kinds {
        {"stripes", record<SettingsEffectStripes>([](auto& s) { s.SetCount(5); })},
        {"colour exchange", record<SettingsEffectColorMixExchange>([](auto& s) {
             s.SetColor({250, 200, 10, 255});
         })},
        {"halftone", record<SettingsEffectHalfTone>([](auto& s) {
             s.SetBackgroundColor({255, 255, 255, 255});
             s.SetParam(1, 0.8, 0.05, 15);
         })},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const RefPtr<IDataVideo> result = once(*kind.settings, frame);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += pixel(result, x, y)[3] != pixel(frame, x, y)[3];
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(premultiplied(result));
        EXPECT_GT(largestDifference(result, frame), 0);
    }
}

TEST(CataloguePlainEffectsTest, MirrorReflectsTheNamedHalves)
{
    struct Case
    {
        int vertical;
        int horizontal;
        std::function<int(int x, int w)> column;
        std::function<int(int y, int h)> row;
    };
    const auto same = [](int i, int) { return i; };
    const auto firstHalf = [](int i, int n) { return std::min(i, n - 1 - i); };
    const auto secondHalf = [](int i, int n) { return std::max(i, n - 1 - i); };
    const std::vector<Case> cases {
        {1, 0, firstHalf, same},
        {2, 0, secondHalf, same},
        {0, 1, same, firstHalf},
        {0, 2, same, secondHalf},
        {1, 1, firstHalf, firstHalf},
        {2, 1, secondHalf, firstHalf},
        {1, 2, firstHalf, secondHalf},
        {5, 1, same, firstHalf},
    };
    for (const auto& [w, h] : std::vector<std::pair<int, int>> {{40, 30}, {41, 31}}) {
        const RefPtr<IDataVideo> frame = picture(w, h);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.vertical) + "/" + std::to_string(c.horizontal) + " " + std::to_string(w));
            SettingsEffectMirror settings;
            settings.SetVerticalMode(c.vertical);
            settings.SetHorizontalMode(c.horizontal);
            const RefPtr<IDataVideo> result = once(settings, frame);
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    wrong += !std::equal(
                        pixel(result, x, y), pixel(result, x, y) + 4, pixel(frame, c.column(x, w), c.row(y, h)));
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The mean of each premultiplied component over the pixels of [x0, x1) x [y0, y1).
std::vector<int> meanOf(const RefPtr<IDataVideo>& frame, int x0, int x1, int y0, int y1)
{
    std::vector<long long> sums(4, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 4; ++c)
                sums[c] += pixel(frame, x, y)[c];
    const long long n = static_cast<long long>(x1 - x0) * (y1 - y0);
    std::vector<int> means;
    for (long long sum : sums)
        means.push_back(static_cast<int>((sum + n / 2) / n));
    return means;
}

TEST(CataloguePlainEffectsTest, MosaicCellsShowTheirMean)
{
    struct Case
    {
        int across;
        int down;
        int cellsAcross; // what the amounts come to
        int cellsDown;
    };
    const int w = 64;
    const int h = 45;
    const std::vector<Case> cases {
        {7, 3, 7, 3}, {1, 1, 1, 1}, {0, -3, 1, 1}, {INT_MAX, 5, w, 5}, {10, INT_MIN, 10, 1}, {w, h, w, h}};
    for (int alpha : {255, 128}) {
        const RefPtr<IDataVideo> frame = picture(w, h, gradient, alpha);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.across) + "x" + std::to_string(c.down) + " alpha " + std::to_string(alpha));
            SettingsEffectMosaic settings;
            settings.SetAmountHor(c.across);
            settings.SetAmountVer(c.down);
            const RefPtr<IDataVideo> result = once(settings, frame);
            int wrong = 0;
            std::set<std::vector<int>> cells;
            for (int j = 0; j < c.cellsDown; ++j)
                for (int i = 0; i < c.cellsAcross; ++i) {
                    const int x0 = i * w / c.cellsAcross;
                    const int x1 = (i + 1) * w / c.cellsAcross;
                    const int y0 = j * h / c.cellsDown;
                    const int y1 = (j + 1) * h / c.cellsDown;
                    const std::vector<int> mean = meanOf(frame, x0, x1, y0, y1);
                    for (int y = y0; y < y1; ++y)
                        for (int x = x0; x < x1; ++x)
                            wrong += !std::equal(mean.begin(), mean.end(), pixel(result, x, y));
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(CataloguePlainEffectsTest, BlendedMosaicRunsSmoothlyBetweenTheCellMeans)
{
    const RefPtr<IDataVideo> frame = picture(80, 60, [](int x, int y) {
        return Color {
            static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(x + y), 255};
    });
    SettingsEffectMosaic settings;
    settings.SetType(1);
    settings.SetAmountHor(8);
    settings.SetAmountVer(6);
    const RefPtr<IDataVideo> result = once(settings, frame);
    // At a cell's centre its mean; between centres no step larger than the cells' own.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 8; ++i) {
            const std::vector<int> mean = meanOf(frame, i * 10, i * 10 + 10, j * 10, j * 10 + 10);
            const std::uint8_t* centre = pixel(result, i * 10 + 5, j * 10 + 5);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(centre[c], mean[c], 3) << i << "," << j;
        }
    int largestStep = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 1; x < 80; ++x)
            for (int c = 0; c < 3; ++c)
                largestStep = std::max(largestStep, std::abs(pixel(result, x, y)[c] - pixel(result, x - 1, y)[c]));
    // The flat cells step by 30.
    EXPECT_LE(largestStep, 5);
}

TEST(CataloguePlainEffectsTest, StripesDarkenTheSecondHalfOfEveryStripe)
{
    struct Case
    {
        int count;
        double deep;
        std::function<bool(int y)> dark; // of 40 rows
    };
    const std::vector<Case> cases {
        {4, 0.5, [](int y) { return y % 10 >= 5; }},
        {1, 1.0, [](int y) { return y >= 20; }},
        {0, 0.25, [](int y) { return y >= 20; }},
        {INT_MAX, 0.75, [](int y) { return y % 2 == 1; }},
        {20, 0.75, [](int y) { return y % 2 == 1; }},
    };
    for (int alpha : {255, 128}) {
        const RefPtr<IDataVideo> frame = picture(30, 40, gradient, alpha);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.count) + " alpha " + std::to_string(alpha));
            SettingsEffectStripes settings;
            settings.SetCount(c.count);
            settings.SetDeep(c.deep);
            const RefPtr<IDataVideo> result = once(settings, frame);
            int wrong = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 30; ++x) {
                    const std::uint8_t* in = pixel(frame, x, y);
                    const std::uint8_t* out = pixel(result, x, y);
                    const double keep = c.dark(y) ? 1 - c.deep : 1;
                    for (int k = 0; k < 3; ++k)
                        wrong += std::abs(out[k] - in[k] * keep) > 1;
                    wrong += out[3] != in[3];
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

Color mostly(std::uint8_t grey)
{
    return Color {grey, grey, grey, 255};
}

// Dots of the dot colour (opacity 0) or of the picture's own colour (opacity 1) on the background:
// every pixel lies on the line from the background to the ink.
TEST(CataloguePlainEffectsTest, HalftoneShowsDotsOfItsInkOnTheBackground)
{
    const Color back {10, 20, 30, 255};
    const Color dot {210, 120, 230, 255};
    const Color own {120, 40, 200, 255}; // darker than the threshold everywhere
    struct Case
    {
        const char* name;
        Painter paint;
        double opacity;
        Color ink;
        bool dots; // some pixel shows a full dot
        bool background; // some pixel shows no dot
    };
    const std::vector<Case> cases {
        {"black", [](int, int) { return mostly(0); }, 0.0, dot, true, false},
        {"gradient", gradient, 0.0, dot, true, true},
        {"white", [](int, int) { return mostly(255); }, 0.0, dot, false, true},
        {"own colour", [&](int, int) { return own; }, 1.0, own, true, true},
        {"half way", [&](int, int) { return own; }, 0.5,
            Color {165, 80, 215, 255}, true, true},
    };
    for (const Case& c : cases) {
        for (int alpha : {255, 128}) {
            SCOPED_TRACE(std::string(c.name) + " alpha " + std::to_string(alpha));
            SettingsEffectHalfTone settings;
            settings.SetBackgroundColor(back);
            settings.SetDotColor(dot);
            settings.SetParam(c.opacity, 0.7, 0.05, 30);
            const RefPtr<IDataVideo> frame = picture(200, 120, c.paint, alpha);
            const RefPtr<IDataVideo> result = once(settings, frame);
            const double backs[3] = {double(back.blue), double(back.green), double(back.red)};
            const double inks[3] = {double(c.ink.blue), double(c.ink.green), double(c.ink.red)};
            // How far towards the ink, from the component that moves most.
            int most = 0;
            for (int ch = 1; ch < 3; ++ch)
                if (std::abs(inks[ch] - backs[ch]) > std::abs(inks[most] - backs[most]))
                    most = ch;
            int wrong = 0;
            bool sawDot = false;
            bool sawBackground = false;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 200; ++x) {
                    const std::uint8_t* p = pixel(result, x, y);
                    wrong += p[3] != alpha;
                    const double k = (p[most] * 255.0 / alpha - backs[most]) / (inks[most] - backs[most]);
                    wrong += k < -0.02 || k > 1.02;
                    for (int ch = 0; ch < 3; ++ch)
                        wrong += std::abs(p[ch] - (backs[ch] + (inks[ch] - backs[ch]) * k) * alpha / 255) > 2.5;
                    sawDot |= std::abs(k - 1) < 0.01;
                    sawBackground |= std::abs(k) < 0.01;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(sawDot, c.dots);
            EXPECT_EQ(sawBackground, c.background);
        }
    }
}

TEST(CataloguePlainEffectsTest, ColourExchangeTakesTheHueAndKeepsBrightnessAndSaturation)
{
    struct Case
    {
        Color colour;
        bool changes;
    };
    const std::vector<Case> cases {
        {{30, 200, 120, 0}, true}, {{255, 0, 0, 255}, true}, {{90, 40, 250, 7}, true}, {{128, 128, 128, 0}, false}};
    for (int alpha : {255, 128}) {
        const RefPtr<IDataVideo> frame = picture(60, 40, gradient, alpha);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.colour.red) + " alpha " + std::to_string(alpha));
            SettingsEffectColorMixExchange settings;
            settings.SetColor(c.colour);
            const RefPtr<IDataVideo> result = once(settings, frame);
            if (!c.changes) {
                EXPECT_EQ(largestDifference(result, frame), 0);
                continue;
            }
            const int key[3] = {c.colour.blue, c.colour.green, c.colour.red};
            const int keyHigh = *std::max_element(key, key + 3);
            const int keyLow = *std::min_element(key, key + 3);
            int wrong = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x) {
                    const std::uint8_t* in = pixel(frame, x, y);
                    const std::uint8_t* out = pixel(result, x, y);
                    const int high = std::max({in[0], in[1], in[2]});
                    const int low = std::min({in[0], in[1], in[2]});
                    wrong += out[3] != in[3];
                    wrong += std::abs(std::max({out[0], out[1], out[2]}) - high) > 1;
                    wrong += std::abs(std::min({out[0], out[1], out[2]}) - low) > 1;
                    // Each component sits between the pixel's extremes where the colour's does.
                    if (high - low >= 60)
                        for (int k = 0; k < 3; ++k)
                            wrong += std::abs(double(out[k] - low) / (high - low)
                                         - double(key[k] - keyLow) / (keyHigh - keyLow))
                                > 0.03;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(CataloguePlainEffectsTest, DiffuseMovesTheSharePixelsWithinReach)
{
    // Every pixel tells where it came from.
    const Painter where = [](int x, int y) {
        return Color {0, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x), 255};
    };
    const RefPtr<IDataVideo> frame = picture(200, 150, where);
    struct Case
    {
        double level;
        double share;
        int reach; // pixels
    };
    for (const Case& c : std::vector<Case> {{0.05, 0.33, 10}, {0.02, 1.0, 4}, {0.05, 0.0, 0}, {0.0, 0.5, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.share));
        SettingsEffectDiffuse settings;
        settings.SetParams(c.level, c.share);
        const std::vector<RefPtr<IDataVideo>> results = run(settings, frame, {0, frameTime});
        int moved = 0;
        int far = 0;
        int farthest = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::uint8_t* p = pixel(results[0], x, y);
                const int dx = std::abs(p[0] - x);
                const int dy = std::abs(p[1] - y);
                moved += dx || dy;
                far += dx > c.reach || dy > c.reach;
                farthest = std::max({farthest, dx, dy});
            }
        EXPECT_EQ(far, 0);
        const double n = 200.0 * 150;
        // Some stay where they are by chance, and a few at the edges are held there.
        EXPECT_NEAR(moved / n, c.reach ? c.share * (1 - 1.0 / ((2 * c.reach + 1) * (2 * c.reach + 1))) : 0, 0.03);
        if (c.reach && c.share > 0) {
            EXPECT_EQ(farthest, c.reach);
            // Another frame, another pattern.
            EXPECT_GT(largestDifference(results[0], results[1]), 0);
        }
    }
}

TEST(CataloguePlainEffectsTest, NeutralSettingsLeaveThePicture)
{
    const std::vector<Kind> kinds {
        {"mirror", record<SettingsEffectMirror>([](auto& s) { s.SetHorizontalMode(0); })},
        {"camera shake", record<SettingsEffectCameraShake>([](auto& s) { s.SetSettings(0, 0, 0, 0.2, 0.8); })},
        {"twirl", record<SettingsEffectTwirl>([](auto& s) { s.SetParams(0, 0, 0, 0); })},
        {"stripes", record<SettingsEffectStripes>([](auto& s) { s.SetDeep(0); })},
        {"oil paint", record<SettingsEffectOilPaint>([](auto& s) { s.SetRadius(0); })},
        {"glass mosaic", record<SettingsEffectGlassMosaic>([](auto& s) { s.SetParams(0.5, 0, 0.25, 0.25); })},
        {"diffuse", record<SettingsEffectDiffuse>([](auto& s) { s.SetParams(0.05, 0); })},
        {"vertigo's first picture", record<SettingsEffectVertigo>()},
        {"mosaic of single pixels", record<SettingsEffectMosaic>([](auto& s) {
             s.SetAmountHor(INT_MAX);
             s.SetAmountVer(INT_MAX);
         })},
    };
    const RefPtr<IDataVideo> frame = picture(90, 50, gradient, 200);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(largestDifference(once(*kind.settings, frame, 7 * frameTime), frame), 0);
    }
}

TEST(CataloguePlainEffectsTest, TwirlTurnsTheMiddleAndHoldsTheCorners)
{
    const RefPtr<IDataVideo> frame = picture(101, 61);
    SettingsEffectTwirl settings;
    settings.SetParams(1.0, 0.5, 0.25, 0.2);
    const RefPtr<IDataVideo> result = once(settings, frame, 1000000);
    for (const auto& [x, y] : std::vector<std::pair<int, int>> {{0, 0}, {100, 0}, {0, 60}, {100, 60}, {50, 30}})
        EXPECT_TRUE(std::equal(pixel(result, x, y), pixel(result, x, y) + 4, pixel(frame, x, y))) << x << "," << y;
    EXPECT_GT(largestDifference(result, frame), 100);
    // The swirl follows time.
    EXPECT_GT(largestDifference(once(settings, frame, 3000000), result), 100);
}

TEST(CataloguePlainEffectsTest, CameraShakeMovesSmoothlyAndNeverShowsAnEdge)
{
    // A bright rim round a dark picture: a frame whose edges showed would bring it in.
    const int w = 160;
    const int h = 90;
    const RefPtr<IDataVideo> frame
        = picture(w, h, [&](int x, int y) { return mostly(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 255 : 0); });
    SettingsEffectCameraShake settings;
    settings.SetSettings(1.0, 1.0, 2.0, 1.0, 0.5);
    RefPtr<IEffectVideo> effect = effectFor(settings);
    int brightest = 0;
    for (long long time = 0; time < 20000000; time += frameTime) {
        const RefPtr<IDataVideo> result = apply(*effect, at(frame, time));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                brightest = std::max<int>(brightest, pixel(result, x, y)[0]);
    }
    EXPECT_EQ(brightest, 0);
    // Close times, close pictures; far times, another place.
    const Painter checks = [](int x, int y) { return mostly(((x / 10 + y / 10) % 2) * 255); };
    const RefPtr<IDataVideo> board = picture(w, h, checks);
    const RefPtr<IDataVideo> a = once(settings, board, 5000000);
    const RefPtr<IDataVideo> b = once(settings, board, 5000000 + 1000);
    const RefPtr<IDataVideo> c = once(settings, board, 7000000);
    double near = 0;
    double far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            near += std::abs(pixel(a, x, y)[0] - pixel(b, x, y)[0]);
            far += std::abs(pixel(a, x, y)[0] - pixel(c, x, y)[0]);
        }
    EXPECT_LT(near * 10, far);
}

TEST(CataloguePlainEffectsTest, VertigoMixesInTheTurnedTrailUntilASeek)
{
    const RefPtr<IDataVideo> frame = picture(120, 80);
    SettingsEffectVertigo settings;
    RefPtr<IEffectVideo> effect = effectFor(settings);
    const RefPtr<IDataVideo> first = apply(*effect, at(frame, 0));
    EXPECT_EQ(largestDifference(first, frame), 0);
    const RefPtr<IDataVideo> second = apply(*effect, at(frame, frameTime));
    EXPECT_GT(largestDifference(second, frame), 30);
    // The centre is still: the trail there is the picture itself.
    EXPECT_LE(std::abs(pixel(second, 60, 40)[0] - pixel(frame, 60, 40)[0]), 8);
    const RefPtr<IDataVideo> third = apply(*effect, at(frame, 2 * frameTime));
    EXPECT_GT(largestDifference(third, second), 0);
    EXPECT_EQ(largestDifference(apply(*effect, at(frame, 40 * frameTime)), frame), 0);
}

TEST(CataloguePlainEffectsTest, FilmStripPanelsShowEarlierPicturesUntilASeek)
{
    const int w = 300;
    const int h = 180;
    SettingsEffectFilmStrip settings;
    settings.SetType(3);
    RefPtr<IEffectVideo> effect = effectFor(settings);
    // A new colour every frame, 0.2 s apart: panels of the sheet take a picture every 0.4 s.
    const auto grey = [](int i) { return static_cast<std::uint8_t>(40 + i * 20); };
    const auto shown = [&](int i, long long time) {
        RefPtr<IDataVideo> frame = picture(
            w, h, [&](int, int) { return mostly(grey(i)); }, 255, time);
        frame->SetDuration(200000);
        return apply(*effect, frame);
    };
    RefPtr<IDataVideo> result;
    for (int i = 0; i < 6; ++i)
        result = shown(i, i * 200000LL);
    // The centre of each panel of the first row: the picture, then those taken at 0.8 s and 0.4 s.
    const int row = h / 6;
    EXPECT_EQ(pixel(result, w / 6, row)[1], grey(5));
    EXPECT_EQ(pixel(result, w / 2, row)[1], grey(4));
    EXPECT_EQ(pixel(result, 5 * w / 6, row)[1], grey(2));
    // After a seek every panel shows the picture.
    result = shown(7, 30000000);
    for (int panel = 0; panel < 9; ++panel)
        EXPECT_EQ(pixel(result, (panel % 3 * 2 + 1) * w / 6, (panel / 3 * 2 + 1) * h / 6)[1], grey(7)) << panel;
}

TEST(CataloguePlainEffectsTest, OilPaintKeepsEdgesAndSmoothsSpecks)
{
    const int w = 128;
    const int h = 64;
    const Color dark {20, 40, 60, 255};
    const Color bright {220, 200, 180, 255};
    const auto speck = [](int x, int y) { return x % 32 == 16 && y % 32 == 16; };
    // Two flat halves, and single specks far apart in both.
    const RefPtr<IDataVideo> halves = picture(w, h, [&](int x, int) { return x < w / 2 ? dark : bright; });
    const RefPtr<IDataVideo> specks = picture(w, h, [&](int x, int y) {
        return speck(x, y) ? mostly(x < w / 2 ? 250 : 0) : x < w / 2 ? dark : bright;
    });
    for (int radius : {1, 3, 5}) {
        SCOPED_TRACE(radius);
        SettingsEffectOilPaint settings;
        settings.SetRadius(radius * 10); // of a 1280 pixel wide frame
        EXPECT_EQ(largestDifference(once(settings, halves), halves), 0);
        const RefPtr<IDataVideo> result = once(settings, specks);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int flat = pixel(halves, x, y)[c];
                    const int before = std::abs(pixel(specks, x, y)[c] - flat);
                    const int after = std::abs(pixel(result, x, y)[c] - flat);
                    // A speck at least halves; everything else is the flat colour.
                    wrong += speck(x, y) ? after * 2 > before : after != 0;
                }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CataloguePlainEffectsTest, OilPaintWorkDoesNotGrowWithTheRadius)
{
    const RefPtr<IDataVideo> frame = picture(1920, 1080);
    const auto fastest = [&](int radius) {
        SettingsEffectOilPaint settings;
        settings.SetRadius(radius);
        RefPtr<IEffectVideo> effect = effectFor(settings);
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            apply(*effect, at(frame, i * frameTime));
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return best;
    };
    const double small = fastest(2);
    const double large = fastest(64);
    // Sums along rows and columns: a large radius costs little more (rows shared by the threads'
    // bands are summed twice); a cost per pixel that grew with the radius squared would be some
    // thousand times the small one's. Both are timed alike, so a loaded machine slows both; the time
    // of a frame itself is oilpaint_bench's figure, not this test's.
    EXPECT_LT(large, 8 * small + 0.05);
}

} // namespace
