#include "TransitionKinds.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vorlix::Proc::TransitionKinds {

using namespace TransitionPixels;

namespace {

// out = A * ca + B * cb + K * (1 - ca - cb) per channel, with weights of 16 bits.
void blendThree(const Target& out, const View& a, const View& b, double ca, double cb, std::uint32_t k)
{
    if (ca >= 1.0) {
        copyPicture(out, a);
        return;
    }
    if (cb >= 1.0) {
        copyPicture(out, b);
        return;
    }
    const auto wa = static_cast<std::uint16_t>(std::clamp(std::lround(clamp01(ca) * 65536.0), 0L, 65535L));
    const auto wb = static_cast<std::uint16_t>(
        std::clamp(std::lround(clamp01(cb) * 65536.0), 0L, 65535L - static_cast<long>(wa)));
    const double wk = 65536.0 - wa - wb;
    // The colour's share per channel, in 256ths of a level, with the rounding of the result.
    std::uint16_t kTerm[4];
    for (int c = 0; c < 4; ++c)
        kTerm[c] = static_cast<std::uint16_t>(std::floor(((k >> (c * 8)) & 0xFF) * wk / 256.0) + 128);
    forEachRow(out, [&](int y, std::uint32_t* row) {
        const std::uint32_t* ra = a.row(y);
        const std::uint32_t* rb = b.row(y);
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i va = _mm_set1_epi16(static_cast<short>(wa));
        const __m128i vb = _mm_set1_epi16(static_cast<short>(wb));
        const __m128i vk = _mm_set_epi16(static_cast<short>(kTerm[3]), static_cast<short>(kTerm[2]),
            static_cast<short>(kTerm[1]), static_cast<short>(kTerm[0]), static_cast<short>(kTerm[3]),
            static_cast<short>(kTerm[2]), static_cast<short>(kTerm[1]), static_cast<short>(kTerm[0]));
        // Each term is floor(v * 256 * w / 65536): a level in 256ths; their sum stays below 65536.
        auto half = [&](__m128i pa, __m128i pb) {
            const __m128i ta = _mm_mulhi_epu16(_mm_slli_epi16(pa, 8), va);
            const __m128i tb = _mm_mulhi_epu16(_mm_slli_epi16(pb, 8), vb);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(ta, tb), vk), 8);
        };
        for (; x + 4 <= out.w; x += 4) {
            const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + x));
            const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + x));
            const __m128i low = half(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
            const __m128i high = half(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < out.w; ++x) {
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c) {
                const unsigned ta = (((ra[x] >> (c * 8)) & 0xFF) << 8) * wa >> 16;
                const unsigned tb = (((rb[x] >> (c * 8)) & 0xFF) << 8) * wb >> 16;
                result |= ((ta + tb + kTerm[c]) >> 8) << (c * 8);
            }
            row[x] = result;
        }
    });
}

// Out of A into the colour k, then from k into B, with the outgoing picture's share fading over
// the first fifth and the colour's over the rest.
void throughColour(const Target& out, const View& a, const View& b, double p, std::uint32_t k)
{
    const double q = 1.0 - p; // the part of the span still to come
    const double outgoing = smoothstep(0.8, 1.0, q);
    const double incoming = smoothstep(0.2, 1.0, q);
    blendThree(out, a, b, outgoing * q, (1.0 - incoming) * (1.0 - q), k);
}

// Weights per column or row, computed once.
template <class Weight> std::vector<int> weightsAlong(int n, Weight&& weight)
{
    std::vector<int> weights(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        weights[static_cast<std::size_t>(i)] = weightOf(weight(i));
    return weights;
}

// The point of a relative position, clamped into the picture's span.
void pointOf(const RelativePoint& point, int w, int h, double* x, double* y)
{
    const double px = std::isfinite(point.x) ? std::clamp(point.x, 0.0, 1.0) : 0.5;
    const double py = std::isfinite(point.y) ? std::clamp(point.y, 0.0, 1.0) : 0.5;
    *x = std::floor(px * w);
    *y = std::floor(py * h);
}

// The farthest corner's distance from (cx, cy).
double farthest(double cx, double cy, int w, int h)
{
    const double dx = std::max(cx, w - cx);
    const double dy = std::max(cy, h - cy);
    return std::max(1.0, std::hypot(dx, dy));
}

} // namespace

void fadeInFadeOut(const SettingsTransitionFadeInFadeOut&, const Target& out, const View& a, const View& b, double p)
{
    throughColour(out, a, b, p, opaqueBlack);
}

void flash(const SettingsTransitionFlash&, const Target& out, const View& a, const View& b, double p)
{
    throughColour(out, a, b, p, opaqueWhite);
}

void wipe(const SettingsTransitionWipe& settings, const Target& out, const View& a, const View& b, double p)
{
    const int w = out.w;
    const int h = out.h;
    // The soft edge, in frames: 0 is a hard edge.
    const double soft = std::clamp(settings.smoothWidth, 0, 16) / 4.0;
    // How far the wipe has passed a position (0 at the side it starts from, below 1 everywhere).
    auto passed = [&](double d) {
        if (soft <= 0.0)
            return d < p ? 1.0 : 0.0;
        return smoothstep(0.0, 1.0, (p * (1.0 + soft) - d) / soft);
    };
    // A hard edge is past a pixel once it has passed the pixel's near side, a soft one is measured
    // from the pixel's far side.
    const double late = soft > 0.0 ? 1.0 : 0.0;
    const auto fromLeft = weightsAlong(w, [&](int x) { return passed((x + late) / w); });
    const auto fromRight = weightsAlong(w, [&](int x) { return passed((w - 1 - x + late) / w); });
    const auto fromTop = weightsAlong(h, [&](int y) { return passed((y + late) / h); });
    const auto fromBottom = weightsAlong(h, [&](int y) { return passed((h - 1 - y + late) / h); });
    switch (codeOf(settings.direction, 10)) {
    case SettingsTransitionWipe::Up:
        mixByWeight(out, a, b, [&](int, int y) { return fromBottom[y]; });
        break;
    case SettingsTransitionWipe::Down:
        mixByWeight(out, a, b, [&](int, int y) { return fromTop[y]; });
        break;
    case SettingsTransitionWipe::Left:
        mixByWeight(out, a, b, [&](int x, int) { return fromRight[x]; });
        break;
    case SettingsTransitionWipe::Right:
        mixByWeight(out, a, b, [&](int x, int) { return fromLeft[x]; });
        break;
    // The outgoing picture keeps a shrinking rectangle in the corner the wipe moves to.
    case SettingsTransitionWipe::LeftUp:
        mixByWeight(out, a, b, [&](int x, int y) { return std::max(fromRight[x], fromBottom[y]); });
        break;
    case SettingsTransitionWipe::LeftDown:
        mixByWeight(out, a, b, [&](int x, int y) { return std::max(fromRight[x], fromTop[y]); });
        break;
    case SettingsTransitionWipe::RightUp:
        mixByWeight(out, a, b, [&](int x, int y) { return std::max(fromLeft[x], fromBottom[y]); });
        break;
    case SettingsTransitionWipe::RightDown:
        mixByWeight(out, a, b, [&](int x, int y) { return std::max(fromLeft[x], fromTop[y]); });
        break;
    // A diagonal edge from a top corner.
    case SettingsTransitionWipe::CornerRight:
        mixByWeight(out, a, b, [&](int x, int y) {
            return weightOf(passed((static_cast<double>(x) / w + static_cast<double>(y) / h) / 2.0));
        });
        break;
    case SettingsTransitionWipe::CornerLeft:
        mixByWeight(out, a, b, [&](int x, int y) {
            return weightOf(passed((static_cast<double>(w - 1 - x) / w + static_cast<double>(y) / h) / 2.0));
        });
        break;
    }
}

void barnDoor(const SettingsTransitionBarnDoor& settings, const Target& out, const View& a, const View& b, double p)
{
    const double w2 = std::max(1, out.w / 2);
    const double h2 = std::max(1, out.h / 2);
    // Distance from the middle, 0 .. 1, across the columns and down the rows.
    auto across = [&](int x) { return std::min(1.0, std::abs((x - w2) / w2)); };
    auto down = [&](int y) { return std::min(1.0, std::abs((y - h2) / h2)); };
    // Opening from the middle, or closing from the sides.
    auto open = [&](double d) { return smoothstep(0.0, 1.0, 2.0 * p - d); };
    auto close = [&](double d) { return smoothstep(0.0, 1.0, 2.0 * p - 1.0 + d); };
    switch (codeOf(settings.direction, 6)) {
    case SettingsTransitionBarnDoor::HorizontalOpen: {
        const auto rows = weightsAlong(out.h, [&](int y) { return open(down(y)); });
        mixByWeight(out, a, b, [&](int, int y) { return rows[y]; });
        break;
    }
    case SettingsTransitionBarnDoor::HorizontalClose: {
        const auto rows = weightsAlong(out.h, [&](int y) { return close(down(y)); });
        mixByWeight(out, a, b, [&](int, int y) { return rows[y]; });
        break;
    }
    case SettingsTransitionBarnDoor::VerticalOpen: {
        const auto columns = weightsAlong(out.w, [&](int x) { return open(across(x)); });
        mixByWeight(out, a, b, [&](int x, int) { return columns[x]; });
        break;
    }
    case SettingsTransitionBarnDoor::VerticalClose: {
        const auto columns = weightsAlong(out.w, [&](int x) { return close(across(x)); });
        mixByWeight(out, a, b, [&](int x, int) { return columns[x]; });
        break;
    }
    case SettingsTransitionBarnDoor::CornersOpen:
        mixByWeight(out, a, b, [&](int x, int y) { return weightOf(open(std::max(across(x), down(y)))); });
        break;
    case SettingsTransitionBarnDoor::CornersClose:
        mixByWeight(out, a, b, [&](int x, int y) { return weightOf(close(std::max(across(x), down(y)))); });
        break;
    }
}

void circle(const SettingsTransitionCircle& settings, const Target& out, const View& a, const View& b, double p)
{
    double cx = 0;
    double cy = 0;
    pointOf(settings.center, out.w, out.h, &cx, &cy);
    const double reach = settings.center == RelativePoint() ? std::max(1.0, std::hypot(out.w / 2, out.h / 2))
                                                            : farthest(cx, cy, out.w, out.h);
    const bool opening = codeOf(settings.direction, 2) == SettingsTransitionCircle::In;
    const double shift = (0.5 - p) * 3.0;
    mixByWeight(out, a, b, [&](int x, int y) {
        const double dx = x - cx;
        const double dy = y - cy;
        const double r = std::sqrt(dx * dx + dy * dy) / reach;
        return weightOf(opening ? 1.0 - smoothstep(0.0, 1.0, r + shift) : smoothstep(0.0, 1.0, r - shift));
    });
}

void radial(const SettingsTransitionRadial& settings, const Target& out, const View& a, const View& b, double p)
{
    const int cx = out.w / 2;
    const int cy = out.h / 2;
    const double side = codeOf(settings.direction, 2) == SettingsTransitionRadial::Clockwise ? 1.0 : -1.0;
    // The hand's sweep is a little longer than a turn, so that it starts and ends clear of the picture.
    const double sweep = (p - 0.5) * (2.0 * pi + 2.0);
    mixByWeight(out, a, b, [&](int x, int y) {
        return weightOf(smoothstep(0.0, 1.0, std::atan2(side * (x - cx), static_cast<double>(y - cy)) + sweep));
    });
}

void matrix(const SettingsTransitionMatrix& settings, const Target& out, const View& a, const View& b, double p)
{
    const int rows = std::clamp(4 * std::clamp(settings.blockCount, 1, 1024), 1, std::max(1, out.h));
    const double cell = static_cast<double>(out.h) / rows;
    const double soft = std::clamp(settings.smoothness, 0, 100) / 100.0;
    mixByWeight(out, a, b, [&](int x, int y) {
        const double t = hash01(static_cast<int>(x / cell), static_cast<int>(y / cell), 0x51ED270Bu);
        return weightOf(reveal(t, 1.0, p, std::max(soft, 1e-3)));
    });
}

void snake(const SettingsTransitionSnake& settings, const Target& out, const View& a, const View& b, double p)
{
    const int bands = std::clamp(4 * std::clamp(settings.thickness, 1, 1024), 1, std::max(1, out.h));
    const double bandHeight = static_cast<double>(out.h) / bands;
    const double soft = std::max(1.0, std::clamp(settings.smoothness, 0, 100) / 100.0 * out.w);
    const double span = static_cast<double>(bands) * out.w;
    mixByWeight(out, a, b, [&](int x, int y) {
        const int band = std::min(bands - 1, static_cast<int>(y / bandHeight));
        const double along = static_cast<double>(band) * out.w + (band % 2 == 0 ? x : out.w - 1 - x);
        return weightOf(reveal(along, span, p, soft));
    });
}

void blinds(const SettingsTransitionBlinds&, const Target& out, const View& a, const View& b, double p)
{
    constexpr int slats = 10;
    const double slat = static_cast<double>(out.h) / slats;
    const auto rows = weightsAlong(out.h, [&](int y) {
        const double within = (y + 0.5) / slat;
        return reveal(within - std::floor(within), 1.0, p, 1.0 / std::max(1.0, slat));
    });
    mixByWeight(out, a, b, [&](int, int y) { return rows[y]; });
}

void spiral(const SettingsTransitionSpiral& settings, const Target& out, const View& a, const View& b, double p)
{
    double cx = 0;
    double cy = 0;
    switch (codeOf(settings.type, 3)) {
    case SettingsTransitionSpiral::RightDown:
        break;
    case SettingsTransitionSpiral::LeftUp:
        cx = out.w;
        cy = out.h;
        break;
    default:
        cx = out.w / 2.0;
        cy = out.h / 2.0;
        break;
    }
    const double reach = farthest(cx, cy, out.w, out.h);
    constexpr double turns = 3.0;
    mixByWeight(out, a, b, [&](int x, int y) {
        const double r = std::min(1.0, std::hypot(x - cx, y - cy) / reach);
        const double angle = std::atan2(y - cy, x - cx) / (2.0 * pi) + 0.5;
        const double along = std::min(turns + 0.999, r * turns + (angle - std::floor(angle)));
        return weightOf(reveal(along, turns + 1.0, p, 0.05));
    });
}

void disintegrate(
    const SettingsTransitionDisintegrate& settings, const Target& out, const View& a, const View& b, double p)
{
    const int grain = std::max(1, static_cast<int>(std::lround(std::clamp(settings.count, 1, 256) * out.h / 1080.0)));
    mixByWeight(out, a, b,
        [&](int x, int y) { return weightOf(reveal(hash01(x / grain, y / grain, 0x2545F491u), 1.0, p, 1e-3)); });
}

void pinwheel(const SettingsTransitionPinwheel& settings, const Target& out, const View& a, const View& b, double p)
{
    const double cx = out.w / 2.0;
    const double cy = out.h / 2.0;
    const int blades = std::clamp(settings.count, 1, 360);
    const double bend = std::clamp(settings.amplitude, -100, 100) / 200.0;
    const double waves = std::clamp(settings.frequency, 0, 1000) / 10.0;
    const double soft = std::clamp(settings.smoothness, 0, 100) / 200.0 + 0.01;
    mixByWeight(out, a, b, [&](int x, int y) {
        const double angle = std::atan2(y - cy, x - cx) / (2.0 * pi) + 0.5;
        const double r = std::hypot(x - cx, y - cy) / std::max(1, out.h);
        const double u = blades * angle + bend * std::sin(2.0 * pi * waves * r);
        return weightOf(reveal(u - std::floor(u), 1.0, p, soft));
    });
}

void waterbrush(const SettingsTransitionWaterbrush& settings, const Target& out, const View& a, const View& b, double p)
{
    const double angle = (settings.angle % 360) * pi / 180.0;
    const double vx = std::cos(angle);
    const double vy = std::sin(angle);
    // The stroke's position along its way, 0 .. 1 over the picture.
    double low = 1e18;
    double high = -1e18;
    for (const auto& corner : {std::pair<int, int> {0, 0}, {out.w, 0}, {0, out.h}, {out.w, out.h}}) {
        const double s = corner.first * vx + corner.second * vy;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    const double length = std::max(1.0, high - low);
    const double rough = std::clamp(settings.rough, 0, 100) / 100.0;
    const double soft = std::clamp(settings.size, 1, 100) / 100.0;
    // Smooth strokes have broad wobbles, rough ones fine fraying.
    const double cell
        = std::max(2.0, out.h / (codeOf(settings.type, 2) == SettingsTransitionWaterbrush::Rough ? 24.0 : 4.0));
    auto noise = [&](int x, int y) {
        const double fx = x / cell;
        const double fy = y / cell;
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const double tx = smoothstep(0.0, 1.0, fx - ix);
        const double ty = smoothstep(0.0, 1.0, fy - iy);
        const double top = hash01(ix, iy) + (hash01(ix + 1, iy) - hash01(ix, iy)) * tx;
        const double bottom = hash01(ix, iy + 1) + (hash01(ix + 1, iy + 1) - hash01(ix, iy + 1)) * tx;
        return top + (bottom - top) * ty;
    };
    mixByWeight(out, a, b, [&](int x, int y) {
        const double s = (x * vx + y * vy - low) / length;
        const double ragged = std::clamp((s + rough * noise(x, y)) / (1.0 + rough), 0.0, 1.0);
        return weightOf(reveal(ragged, 1.0, p, soft));
    });
}

void cross(const SettingsTransitionCross& settings, const Target& out, const View& a, const View& b, double p)
{
    const double w2 = std::max(1.0, out.w / 2.0);
    const double h2 = std::max(1.0, out.h / 2.0);
    const bool turned = settings.cross2;
    mixByWeight(out, a, b, [&](int x, int y) {
        const double dx = (x + 0.5 - w2) / w2;
        const double dy = (y + 0.5 - h2) / h2;
        const double m = turned ? std::min(std::abs(dx + dy), std::abs(dx - dy)) : std::min(std::abs(dx), std::abs(dy));
        return weightOf(reveal(std::min(m, 0.999), 1.0, p, 0.01));
    });
}

void pixels(const SettingsTransitionPixels& settings, const Target& out, const View& a, const View& b, double p)
{
    const int w = out.w;
    const int h = out.h;
    if (codeOf(settings.type, 2) == SettingsTransitionPixels::Second) {
        const int block = std::max(1, std::min(w, h) / 20);
        mixByWeight(out, a, b,
            [&](int x, int y) { return weightOf(reveal(hash01(x / block, y / block, 0x68E31DA4u), 1.0, p, 1e-3)); });
        return;
    }
    // Both pictures coarsen towards mid-span in steps and dissolve meanwhile.
    const float q = 1.f - static_cast<float>(p);
    const float d = std::min(q, 1.f - q);
    const float step = std::ceil(d * 50.f) / 50.f;
    const float size = 2.f * step * std::min(w, h) / 20.f;
    const int weight = weightOf(p);
    forEachRow(out, [&](int y, std::uint32_t* row) {
        const int sy = step > 0.f ? static_cast<int>(std::min((std::floor(y / size) + .5f) * size, h - 1.f)) : y;
        const std::uint32_t* ra = a.row(sy);
        const std::uint32_t* rb = b.row(sy);
        for (int x = 0; x < w; ++x) {
            const int sx = step > 0.f ? static_cast<int>(std::min((std::floor(x / size) + .5f) * size, w - 1.f)) : x;
            row[x] = mixPixel(ra[sx], rb[sx], weight);
        }
    });
}

namespace {

// A whole picture moved by (dx, dy).
Tile shifted(const View& view, int dx, int dy, int w, int h)
{
    Tile tile;
    tile.source = &view;
    placeTile(tile, Projective::affine(1, 0, dx, 0, 1, dy), w, h);
    return tile;
}

void fill(const Target& out, std::uint32_t value)
{
    forEachRow(out, [&](int, std::uint32_t* row) { std::fill(row, row + out.w, value); });
}

} // namespace

void slide(const SettingsTransitionSlide& settings, const Target& out, const View& a, const View& b, double p)
{
    static const int motions[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const int* motion = motions[codeOf(settings.direction, 8)];
    const int ox = static_cast<int>(std::lround((1.0 - p) * out.w));
    const int oy = static_cast<int>(std::lround((1.0 - p) * out.h));
    copyPicture(out, a);
    drawTiles(out, {shifted(b, -motion[0] * ox, -motion[1] * oy, out.w, out.h)});
}

void push(const SettingsTransitionPush& settings, const Target& out, const View& a, const View& b, double p)
{
    static const int motions[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    const int* motion = motions[codeOf(settings.direction, 4)];
    const int ox = static_cast<int>(std::lround(p * out.w));
    const int oy = static_cast<int>(std::lround(p * out.h));
    fill(out, opaqueBlack);
    drawTiles(out,
        {shifted(a, motion[0] * ox, motion[1] * oy, out.w, out.h),
            shifted(b, motion[0] * (ox - out.w), motion[1] * (oy - out.h), out.w, out.h)});
}

void slidingDoor(
    const SettingsTransitionSlidingDoor& settings, const Target& out, const View& a, const View& b, double p)
{
    copyPicture(out, b);
    View first = a;
    View second = a;
    std::vector<Tile> tiles;
    if (codeOf(settings.direction, 2) == SettingsTransitionSlidingDoor::Vertical) {
        first.w = a.w / 2;
        second.w = a.w - first.w;
        second.base += static_cast<std::ptrdiff_t>(first.w) * 4;
        const int left = static_cast<int>(std::lround(p * first.w));
        const int right = static_cast<int>(std::lround(p * second.w));
        tiles.push_back(shifted(first, -left, 0, out.w, out.h));
        tiles.push_back(shifted(second, first.w + right, 0, out.w, out.h));
    } else {
        first.h = a.h / 2;
        second.h = a.h - first.h;
        second.base += first.h * a.stride;
        const int up = static_cast<int>(std::lround(p * first.h));
        const int down = static_cast<int>(std::lround(p * second.h));
        tiles.push_back(shifted(first, 0, -up, out.w, out.h));
        tiles.push_back(shifted(second, 0, first.h + down, out.w, out.h));
    }
    if (first.w > 0 && first.h > 0)
        drawTiles(out, {tiles[0]});
    if (second.w > 0 && second.h > 0)
        drawTiles(out, {tiles[1]});
}

} // namespace Vorlix::Proc::TransitionKinds
