// The composition's pixel stages against plain per-pixel references, on random premultiplied
// pictures of odd sizes: every byte must match.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsComposition.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "ClipEffects.h"
#include "CompositionPixels.h"
#include "CompositionTestStreams.h"
#include "FrameAV.h"
#include "SmartMapHandles.h"

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// A picture of width x height, its pixels as tight rows of BGRA bytes.
struct Picture
{
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t* at(int x, int y) { return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    bool operator==(const Picture& other) const
    {
        return width == other.width && height == other.height && bytes == other.bytes;
    }
};

Picture pictureOf(const IDataVideo& frame)
{
    Picture picture {static_cast<int>(frame.GetWidth()), static_cast<int>(frame.GetHeight()), {}};
    picture.bytes.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.at(0, y), frame.GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame.GetLineSize(0),
            static_cast<std::size_t>(picture.width) * 4);
    return picture;
}

RefPtr<IDataVideo> frameOf(const Picture& picture)
{
    RefPtr<FrameAV> frame = ClipPixels::allocateBgra(picture.width, picture.height, 1, 1);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0),
            picture.bytes.data() + static_cast<std::size_t>(y) * picture.width * 4,
            static_cast<std::size_t>(picture.width) * 4);
    return frame;
}

// Premultiplied pixels; `alphas` says how: opaque, or runs of opaque, clear and translucent ones.
enum class Alphas { Opaque, Mixed };

Picture randomPicture(int width, int height, Alphas alphas, unsigned seed)
{
    std::mt19937 random(seed);
    Picture picture {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    int run = 0;
    unsigned kind = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (run-- <= 0) {
                run = static_cast<int>(random() % 9);
                kind = alphas == Alphas::Opaque ? 0 : random() % 3;
            }
            const unsigned a = kind == 0 ? 255 : kind == 1 ? 0 : random() % 256;
            std::uint8_t* p = picture.at(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(random() % (a + 1));
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    return picture;
}

unsigned mul255(unsigned x, unsigned a)
{
    unsigned t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// src drawn source-over onto dst with its top-left corner at (x, y).
void referenceOver(Picture& dst, const Picture& src, int x, int y)
{
    for (int sy = 0; sy < src.height; ++sy) {
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height)
                continue;
            const std::uint8_t* s = src.bytes.data() + (static_cast<std::size_t>(sy) * src.width + sx) * 4;
            std::uint8_t* d = dst.at(dx, dy);
            for (int c = 0; c < 4; ++c)
                d[c] = static_cast<std::uint8_t>(s[c] + mul255(d[c], 255 - s[3]));
        }
    }
}

bool invert(const Matrix3x3& m, Matrix3x3& out)
{
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
        - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    if (std::fabs(det) < 1e-12)
        return false;
    const double inv = 1.0 / det;
    out = Matrix3x3((m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv, (m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2)) * inv,
        (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inv, (m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2)) * inv,
        (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inv, (m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)) * inv,
        (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inv, (m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)) * inv,
        (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inv);
    return true;
}

// The affine transform as a plain loop: a transparent canvas, then each pixel of the bounds of
// the source's image from its four taps (16.16 positions, 8-bit weights), scaled by the opacity.
Picture referenceResample(const Picture& source, const Matrix3x3& sampling, double opacity)
{
    const int width = source.width, height = source.height;
    Picture target {width, height, std::vector<std::uint8_t>(source.bytes.size(), 0)};
    const unsigned alpha = static_cast<unsigned>(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    if (alpha == 0)
        return target;
    int x0 = 0, y0 = 0, x1 = width, y1 = height;
    Matrix3x3 forward;
    if (invert(sampling, forward)) {
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (const auto& [cx, cy] : {std::pair<double, double> {0, 0}, {double(width), 0}, {0, double(height)},
                 {double(width), double(height)}}) {
            const double w = forward(2, 2);
            const double tx = (cx * forward(0, 0) + cy * forward(1, 0) + forward(2, 0)) / w;
            const double ty = (cx * forward(0, 1) + cy * forward(1, 1) + forward(2, 1)) / w;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        }
        x0 = static_cast<int>(std::clamp(std::floor(minX) - 1, 0.0, double(width)));
        x1 = static_cast<int>(std::clamp(std::ceil(maxX) + 1, 0.0, double(width)));
        y0 = static_cast<int>(std::clamp(std::floor(minY) - 1, 0.0, double(height)));
        y1 = static_cast<int>(std::clamp(std::ceil(maxY) + 1, 0.0, double(height)));
    }
    const double inv = 1.0 / sampling(2, 2);
    const long long stepX = std::llround(sampling(0, 0) * inv * 65536);
    const long long stepY = std::llround(sampling(0, 1) * inv * 65536);
    for (int y = y0; y < y1; ++y) {
        const double px = x0 + 0.5, py = y + 0.5;
        long long sx = std::llround(((px * sampling(0, 0) + py * sampling(1, 0) + sampling(2, 0)) * inv - 0.5) * 65536);
        long long sy = std::llround(((px * sampling(0, 1) + py * sampling(1, 1) + sampling(2, 1)) * inv - 0.5) * 65536);
        for (int x = x0; x < x1; ++x, sx += stepX, sy += stepY) {
            const long long ix = sx >> 16, iy = sy >> 16;
            const unsigned wx = static_cast<unsigned>((sx >> 8) & 255), wy = static_cast<unsigned>((sy >> 8) & 255);
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const long long xx = ix + dx, yy = iy + dy;
                    if (xx < 0 || yy < 0 || xx >= width || yy >= height)
                        continue;
                    const unsigned weight = (dy ? wy : 256 - wy) * (dx ? wx : 256 - wx);
                    const std::uint8_t* p = source.bytes.data() + (static_cast<std::size_t>(yy) * width + xx) * 4;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c] * weight;
                }
            }
            for (int c = 0; c < 4; ++c)
                target.at(x, y)[c] = static_cast<std::uint8_t>(
                    alpha == 256 ? (sum[c] + 32768) >> 16 : (sum[c] * alpha + (1ULL << 23)) >> 24);
        }
    }
    return target;
}

// The pixel transform that puts the source at `scale`, turned by `degrees`, with its corner at
// (x, y) of the picture, as a sampling matrix (a target pixel times it gives the source pixel).
Matrix3x3 placing(double scale, double degrees, double x, double y)
{
    const double r = degrees * M_PI / 180;
    const Matrix3x3 forward(
        scale * std::cos(r), scale * std::sin(r), 0, -scale * std::sin(r), scale * std::cos(r), 0, x, y, 1);
    Matrix3x3 sampling;
    invert(forward, sampling);
    return sampling;
}

struct Placement
{
    const char* what;
    int width, height;
    double scale, degrees, x, y, opacity;
};

const Placement placements[] = {
    {"a third in the upper right corner", 67, 41, 1.0 / 3, 0, 67 * 2.0 / 3, 0, 1},
    {"a third at whole source pixels", 66, 42, 1.0 / 3, 0, 44, 0, 1},
    {"half size at whole source pixels", 38, 26, 0.5, 0, 0.25, 10.25, 1},
    {"half size at whole source pixels, half opacity", 38, 26, 0.5, 0, 0.25, 10.25, 0.5},
    {"a fractional scale and offset", 61, 37, 0.47, 0, 13.3, 7.8, 1},
    {"half opacity", 45, 29, 0.5, 0, 11.25, 7.25, 0.5},
    {"low opacity, upscaled", 33, 19, 1.7, 0, -4.6, -3.1, 0.3},
    {"over the left and top edges", 50, 30, 0.6, 0, -9.5, -6.25, 1},
    {"over the right and bottom edges", 51, 31, 0.6, 0, 40.5, 22.75, 1},
    {"turned", 47, 35, 0.55, 17, 20, 3, 0.8},
    {"upscaled four times", 23, 13, 4, 0, -30.3, -11.7, 1},
    {"one pixel wide", 1, 9, 0.5, 0, 0, 2, 1},
    {"wholly outside", 40, 20, 0.5, 0, 60, 0, 1},
};

// `count` frames of `frameUs` each, of random premultiplied pixels (seeded by their index) in
// frames like the decoders'. With `keep` it holds every frame it handed out, as a cache would.
class RandomVideo final : public CompositionTest::TestStreamBase<IStreamVideo>
{
public:
    RandomVideo(int count, long long frameUs, Alphas alphas, unsigned seed, bool keep)
        : m_count(count)
        , m_frame(frameUs)
        , m_alphas(alphas)
        , m_seed(seed)
        , m_keep(keep)
    { }

    static constexpr int width = 37, height = 21;
    Picture picture(long long index) const { return randomPicture(width, height, m_alphas, m_seed + index); }

    long long GetDuration() const override { return m_count * m_frame; }
    RefPtr<IDataVideo> Read() override
    {
        const long long index = m_position / m_frame;
        if (index >= m_count)
            return nullptr;
        RefPtr<IDataVideo> frame = frameOf(picture(index));
        frame->SetTimeStamp(index * m_frame);
        frame->SetDuration(m_frame);
        if (m_keep)
            kept.push_back(frame);
        m_position = (index + 1) * m_frame;
        return frame;
    }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return nullptr; }

    std::vector<RefPtr<IDataVideo>> kept;

private:
    int m_count;
    long long m_frame;
    Alphas m_alphas;
    unsigned m_seed;
    bool m_keep;
};

RefPtr<ISmartMapVideo> randomMap()
{
    RefPtr<ISmartMapVideo> map
        = Core::CoreManager::Instance().GetFilterFactory()->CreateSmartMapVideo(ImplNames::DEFAULT);
    map->SetCanvas(Conf::FrameInfo(RandomVideo::width, RandomVideo::height), 40000);
    return map;
}

} // namespace

TEST(PixelPathsTest, TransformedPicturesMatchThePlainBilinearLoop)
{
    unsigned seed = 1;
    for (const Placement& c : placements) {
        SCOPED_TRACE(c.what);
        const Picture source = randomPicture(c.width, c.height, Alphas::Mixed, seed++);
        const Matrix3x3 sampling = placing(c.scale, c.degrees, c.x, c.y);
        const RefPtr<const IDataVideo> drawn = ClipPixels::resample(*frameOf(source), sampling, c.opacity);
        ASSERT_EQ(drawn->GetWidth(), static_cast<unsigned>(c.width));
        EXPECT_TRUE(pictureOf(*drawn) == referenceResample(source, sampling, c.opacity));
    }
}

TEST(PixelPathsTest, CompositesOfTransformedLayersMatchSourceOverOfWholePictures)
{
    unsigned seed = 100;
    for (const Placement& c : placements) {
        SCOPED_TRACE(c.what);
        for (const Alphas baseAlphas : {Alphas::Opaque, Alphas::Mixed}) {
            const Picture base = randomPicture(c.width, c.height, baseAlphas, seed++);
            const Picture upper = randomPicture(c.width, c.height, Alphas::Mixed, seed++);
            const Matrix3x3 sampling = placing(c.scale, c.degrees, c.x, c.y);
            const Picture placedUpper = referenceResample(upper, sampling, c.opacity);
            const RefPtr<IDataVideo> layer = ClipPixels::resample(*frameOf(upper), sampling, c.opacity);
            const Conf::FrameInfo info(c.width, c.height);

            // Over a picture, and as the lowest layer under another.
            Picture expected = base;
            referenceOver(expected, placedUpper, 0, 0);
            EXPECT_TRUE(pictureOf(*Pixels::composite({frameOf(base), layer}, info)) == expected);
            Picture lowest = placedUpper;
            referenceOver(lowest, base, 0, 0);
            EXPECT_TRUE(pictureOf(*Pixels::composite({layer, frameOf(base)}, info)) == lowest);

            // Drawn at an offset, copied onto a larger canvas, and told opaque or not.
            for (const auto& [x, y] : {std::pair<int, int> {0, 0}, {-7, 5}, {c.width / 2, -3}}) {
                Picture over = base;
                referenceOver(over, placedUpper, x, y);
                const RefPtr<IDataVideo> dst = frameOf(base);
                Pixels::sourceOver(*dst, *layer, x, y);
                EXPECT_TRUE(pictureOf(*dst) == over) << x << ", " << y;
            }
            Picture larger {c.width + 3, c.height + 2, std::vector<std::uint8_t>((c.width + 3) * (c.height + 2) * 4)};
            referenceOver(larger, placedUpper, 0, 0);
            EXPECT_TRUE(pictureOf(*Pixels::ownedBgra(layer, Conf::FrameInfo(c.width + 3, c.height + 2))) == larger);
            EXPECT_TRUE(pictureOf(*Pixels::ownedBgra(layer, info)) == placedUpper);
            bool opaque = true;
            for (std::size_t i = 3; i < placedUpper.bytes.size(); i += 4)
                opaque = opaque && placedUpper.bytes[i] == 255;
            EXPECT_EQ(Pixels::isOpaque(*layer), opaque);
        }
    }
}

TEST(PixelPathsTest, DissolvesMatchThePlainLerpAtEveryWidth)
{
    unsigned seed = 500;
    for (int width : {1, 3, 4, 5, 15, 16, 17, 37, 64, 131}) {
        const Picture a = randomPicture(width, 7, Alphas::Mixed, seed++);
        const Picture b = randomPicture(width, 7, Alphas::Mixed, seed++);
        for (int weight : {0, 1, 77, 128, 255, 256}) {
            SCOPED_TRACE(testing::Message() << width << " wide at " << weight);
            Picture expected = a;
            for (std::size_t i = 0; i < a.bytes.size(); ++i)
                expected.bytes[i]
                    = static_cast<std::uint8_t>((a.bytes[i] * (256 - weight) + b.bytes[i] * weight + 128) >> 8);
            const RefPtr<IDataVideo> into = Pixels::uninitialised(Conf::FrameInfo(width, 7));
            Pixels::lerp(*into, *frameOf(a), *frameOf(b), weight);
            EXPECT_TRUE(pictureOf(*into) == expected);
            // In place, as the dissolve of owned copies mixes.
            const RefPtr<IDataVideo> outgoing = frameOf(a);
            Pixels::lerp(*outgoing, *outgoing, *frameOf(b), weight);
            EXPECT_TRUE(pictureOf(*outgoing) == expected);
        }
    }
}

// Layers are drawn on in place once nothing else holds them: a frame that shows again (a lower
// layer of longer frames, a nested map's, or one a stream keeps) must come out the same each time.
TEST(PixelPathsTest, MapsCompositeEachFrameAfreshWhoeverHoldsTheLayers)
{
    const struct
    {
        const char* what;
        bool blender, nested, keep;
    } cases[] = {
        {"placements", false, false, false},
        {"placements under a blender", true, false, false},
        {"a nested map under a blender", true, true, false},
        {"kept frames under a blender", true, false, true},
        {"kept frames of a nested map", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<RandomVideo> lower(new RandomVideo(3, 100000, Alphas::Mixed, 10, c.keep));
        RefPtr<RandomVideo> upper(new RandomVideo(8, 40000, Alphas::Mixed, 20, false));
        RefPtr<ISmartMapVideo> map = randomMap();
        RefPtr<ISmartMapVideo> inner = c.nested ? randomMap() : nullptr;
        RefPtr<IMappedStreamVideo> innerPlaced = inner ? inner->AddStream(lower, 0, 0) : nullptr;
        RefPtr<IMappedStreamVideo> lowerPlaced
            = map->AddStream(inner ? RefPtr<IStreamVideo>(inner) : RefPtr<IStreamVideo>(lower), 0, 0);
        RefPtr<IMappedStreamVideo> upperPlaced = map->AddStream(upper, 0, 1);
        RefPtr<IMappedEffect> blend;
        if (c.blender)
            blend = map->AddEffect(Core::CoreManager::Instance().GetEffectFactory()->CreateCompositionEffectVideo(
                                       SettingsEffectImageBlender::CLASS_ID, ImplNames::OGL, nullptr),
                0, 300000);
        int frames = 0;
        while (RefPtr<IDataVideo> frame = map->Read()) {
            const long long t = frame->GetTimeStamp();
            SCOPED_TRACE(t);
            // The lower placement ends at 300 ms, the upper one at 320 ms.
            Picture expected = lower->picture(t / 100000);
            if (t >= 300000)
                std::fill(expected.bytes.begin(), expected.bytes.end(), 0);
            referenceOver(expected, upper->picture(t / 40000), 0, 0);
            EXPECT_TRUE(pictureOf(*frame) == expected);
            ++frames;
        }
        EXPECT_EQ(frames, 10); // at 0, 40, 80, 100, 120, 160, 200, 240, 280 and 300 ms
        for (std::size_t i = 0; i < lower->kept.size(); ++i)
            EXPECT_TRUE(pictureOf(*lower->kept[i]) == lower->picture(static_cast<long long>(i))) << i;
    }
}

// Fades and dissolves write into a frame that nothing else holds; one that is held elsewhere is
// left as it was. Either way the picture is the plain per-byte formula's.
TEST(PixelPathsTest, FadesAndDissolvesMatchThePlainFormulasWhoeverHoldsTheFrames)
{
    const RefPtr<IEffectFactory> effects = Core::CoreManager::Instance().GetEffectFactory();
    unsigned seed = 700;
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        for (const double alpha : {0.0, 0.25, 0.5, 0.77}) {
            RefPtr<IEffectVideo> fade
                = effects->CreateEffectVideo(SettingsEffectVideoAlphaEnvelope::CLASS_ID, ImplNames::DEFAULT, nullptr);
            fade->SetProgress(
                TimeToProgress(0, 1, [alpha](const long long&, const long long&, const long long&) { return alpha; }));
            const Picture source = randomPicture(37, 21, Alphas::Mixed, seed++);
            Picture expected = source;
            for (std::uint8_t& byte : expected.bytes)
                byte = static_cast<std::uint8_t>(std::lround(byte * alpha));
            RefPtr<IDataVideo> frame = frameOf(source);
            const RefPtr<IDataVideo> holder = held ? frame : nullptr;
            fade->Process(frame);
            EXPECT_TRUE(pictureOf(*frame) == expected) << alpha;
            if (holder) {
                EXPECT_TRUE(pictureOf(*holder) == source) << alpha;
            }
        }

        RefPtr<RandomVideo> outgoing(new RandomVideo(3, 100000, Alphas::Mixed, seed++, held));
        RefPtr<RandomVideo> incoming(new RandomVideo(8, 40000, Alphas::Mixed, seed++, false));
        RefPtr<ISmartMapVideo> map = randomMap();
        auto lower = map->AddStream(outgoing, 0, 0);
        auto upper = map->AddStream(incoming, 0, 1);
        const SettingsTransitionCrossfade crossfade;
        RefPtr<IEffectVideo> dissolve
            = effects->CreateCompositionEffectVideo(crossfade.GetClassId(), ImplNames::DEFAULT, &crossfade);
        dissolve->SetProgress(TimeToProgress(0, IMappedEffect::LOCAL_SPAN, TimeToProgress::Linear));
        auto placed = map->AddEffect(dissolve, 0, 300000);
        while (RefPtr<IDataVideo> frame = map->Read()) {
            const long long t = frame->GetTimeStamp();
            if (t >= 300000)
                break;
            SCOPED_TRACE(t);
            const double progress = TimeToProgress::Linear(effectLocalTime(t, 0, 300000), 0, IMappedEffect::LOCAL_SPAN);
            const int weight = static_cast<int>(std::lround(progress * 256));
            Picture expected = outgoing->picture(t / 100000);
            const Picture in = incoming->picture(t / 40000);
            for (std::size_t i = 0; i < expected.bytes.size(); ++i)
                expected.bytes[i]
                    = static_cast<std::uint8_t>((expected.bytes[i] * (256 - weight) + in.bytes[i] * weight + 128) >> 8);
            EXPECT_TRUE(pictureOf(*frame) == expected);
        }
        for (std::size_t i = 0; i < outgoing->kept.size(); ++i)
            EXPECT_TRUE(pictureOf(*outgoing->kept[i]) == outgoing->picture(static_cast<long long>(i))) << i;
    }
}

// Every byte value at opacities across the range, where the rounding of some product lies near a half.
TEST(PixelPathsTest, FadesRoundEveryByteAsTheProductAtAnyOpacity)
{
    const RefPtr<IEffectFactory> effects = Core::CoreManager::Instance().GetEffectFactory();
    Picture source {67, 1, std::vector<std::uint8_t>(67 * 4)};
    for (std::size_t i = 0; i < source.bytes.size(); ++i)
        source.bytes[i] = static_cast<std::uint8_t>(i * 7); // 7 is prime to 256: all values, out of order
    std::vector<double> alphas {1.0 / 3, 2.0 / 3, 0.5 + 1e-9, 0.5 - 1e-9, 1.0 / 255, 254.5 / 255, 0.999999};
    for (int i = 1; i < 2000; ++i)
        alphas.push_back(i / 2000.0);
    for (const double alpha : alphas) {
        RefPtr<IEffectVideo> fade
            = effects->CreateEffectVideo(SettingsEffectVideoAlphaEnvelope::CLASS_ID, ImplNames::DEFAULT, nullptr);
        fade->SetProgress(
            TimeToProgress(0, 1, [alpha](const long long&, const long long&, const long long&) { return alpha; }));
        Picture expected = source;
        for (std::uint8_t& byte : expected.bytes)
            byte = static_cast<std::uint8_t>(std::lround(byte * alpha));
        RefPtr<IDataVideo> frame = frameOf(source);
        fade->Process(frame);
        ASSERT_TRUE(pictureOf(*frame) == expected) << alpha;
    }
}
