#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <procbase/IDataVideo.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ParallelRows.h"

// Pixel work of the transitions on premultiplied BGRA pictures of one size. A pixel is a
// 32-bit word with blue in its lowest byte and alpha in its highest.
namespace Vorlix::Proc::TransitionPixels {

// Rows of a picture to read.
struct View
{
    const std::uint8_t* base = nullptr;
    std::ptrdiff_t stride = 0;
    int w = 0;
    int h = 0;

    View() = default;
    explicit View(const IDataVideo& frame)
        : base(frame.GetPlaneData(0))
        , stride(frame.GetLineSize(0))
        , w(static_cast<int>(frame.GetWidth()))
        , h(static_cast<int>(frame.GetHeight()))
    { }
    const std::uint32_t* row(int y) const { return reinterpret_cast<const std::uint32_t*>(base + stride * y); }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
    // The pixel at (x, y) clamped into the picture.
    std::uint32_t clamped(int x, int y) const { return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
};

// Rows of a picture to write.
struct Target
{
    std::uint8_t* base = nullptr;
    std::ptrdiff_t stride = 0;
    int w = 0;
    int h = 0;

    explicit Target(IDataVideo& frame)
        : base(frame.GetPlaneData(0))
        , stride(frame.GetLineSize(0))
        , w(static_cast<int>(frame.GetWidth()))
        , h(static_cast<int>(frame.GetHeight()))
    { }
    Target(std::uint32_t* pixels, int w, int h)
        : base(reinterpret_cast<std::uint8_t*>(pixels))
        , stride(static_cast<std::ptrdiff_t>(w) * 4)
        , w(w)
        , h(h)
    { }
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(base + stride * y); }
    View view() const
    {
        View v;
        v.base = base;
        v.stride = stride;
        v.w = w;
        v.h = h;
        return v;
    }
};

// A picture of working pixels, left as they come. Their memory is kept for the next pictures of
// the size, so that a transition does not map fresh pages every frame.
struct Scratch
{
    Scratch(int w, int h);
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::unique_ptr<std::uint32_t[]> pixels;
    std::size_t size;
    Target target;
    View view() const { return target.view(); }
};

constexpr std::uint32_t opaqueBlack = 0xFF000000u;
constexpr std::uint32_t opaqueWhite = 0xFFFFFFFFu;
// Weights of the precise mixes: 0 .. full.
constexpr int full = 32768;

inline double clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

inline double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

// How far a front that runs over the positions [0, span) has passed `position` at progress p, with a
// soft edge `soft` long: 0 at p = 0 and 1 at p = 1 for every position of the span.
inline double reveal(double position, double span, double p, double soft)
{
    soft = std::max(soft, 1e-6);
    return clamp01((p * (span + soft) - position) / soft);
}

inline int weightOf(double t)
{
    return static_cast<int>(std::lround(clamp01(t) * full));
}

// a + (b - a) * weight / full per channel, rounded.
inline std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, int weight)
{
    if (weight <= 0)
        return a;
    if (weight >= full)
        return b;
    const int keep = full - weight;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        result |= static_cast<std::uint32_t>((ca * keep + cb * weight + full / 2) >> 15) << shift;
    }
    return result;
}

// Every channel scaled by scale / 256 (scale 0 .. 256): premultiplied opacity.
inline std::uint32_t fadePixel(std::uint32_t p, int scale)
{
    if (scale >= 256)
        return p;
    if (scale <= 0)
        return 0;
    const std::uint32_t rb = ((p & 0x00FF00FFu) * static_cast<std::uint32_t>(scale) + 0x00800080u) >> 8 & 0x00FF00FFu;
    const std::uint32_t ga = (((p >> 8) & 0x00FF00FFu) * static_cast<std::uint32_t>(scale) + 0x00800080u) & 0xFF00FF00u;
    return rb | ga;
}

// Colour channels scaled by scale / 256 (0 .. 256), alpha kept: shading.
inline std::uint32_t shadePixel(std::uint32_t p, int scale)
{
    if (scale >= 256)
        return p;
    return (fadePixel(p, scale) & 0x00FFFFFFu) | (p & 0xFF000000u);
}

// src over dst, premultiplied.
inline std::uint32_t overPixel(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t a = src >> 24;
    if (a == 255)
        return src;
    if (a == 0)
        return dst;
    const std::uint32_t kept = fadePixel(dst, static_cast<int>(256 - a - (a >> 7)));
    // Channel sums stay within a byte: src <= a and kept <= 255 - a per channel.
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((src >> shift) & 0xFF) + ((kept >> shift) & 0xFF);
        result |= std::min<std::uint32_t>(sum, 255) << shift;
    }
    return result;
}

// a + (b - a) * weight / 256 per channel (weight 0 .. 256).
inline std::uint32_t lerp8(std::uint32_t a, std::uint32_t b, std::uint32_t weight)
{
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8 & 0x00FF00FFu;
    const std::uint32_t ga
        = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u) & 0xFF00FF00u;
    return rb | ga;
}

// Where each output position of one axis samples its source: the lower index and the weight
// (0 .. 256) of the next one. source = focal + (i - focal) / scale + shift, clamped to the source.
struct Axis
{
    std::vector<int> index;
    std::vector<int> weight;

    Axis(int n, int sourceN, double focal, double scale, double shift = 0.0)
        : Axis(n, sourceN, focal - focal / (std::abs(scale) > 1e-9 ? scale : 1e-9) + shift,
            1.0 / (std::abs(scale) > 1e-9 ? scale : 1e-9), 0)
    { }
    // source = offset + step * i.
    Axis(int n, int sourceN, double offset, double step, int)
        : index(static_cast<std::size_t>(std::max(n, 0)))
        , weight(static_cast<std::size_t>(std::max(n, 0)))
    {
        for (int i = 0; i < n; ++i) {
            double f = offset + step * i;
            f = std::isfinite(f) ? std::clamp(f, 0.0, sourceN - 1.0) : 0.0;
            int i0 = static_cast<int>(std::floor(f));
            int w1 = static_cast<int>(std::lround((f - i0) * 256.0));
            if (w1 >= 256) {
                ++i0;
                w1 = 0;
            }
            if (i0 >= sourceN - 1) {
                i0 = sourceN - 1;
                w1 = 0;
            }
            index[static_cast<std::size_t>(i)] = i0;
            weight[static_cast<std::size_t>(i)] = w1;
        }
    }
};

// Row y of `view` resampled through the two axes.
inline void sampleRow(const View& view, const Axis& across, const Axis& down, int y, std::uint32_t* row, int n)
{
    const int y0 = down.index[static_cast<std::size_t>(y)];
    const int wy = down.weight[static_cast<std::size_t>(y)];
    const std::uint32_t* r0 = view.row(y0);
    const std::uint32_t* r1 = view.row(wy > 0 ? y0 + 1 : y0);
    for (int x = 0; x < n; ++x) {
        const int x0 = across.index[static_cast<std::size_t>(x)];
        const int wx = across.weight[static_cast<std::size_t>(x)];
        const int x1 = wx > 0 ? x0 + 1 : x0;
        const std::uint32_t top = wx > 0 ? lerp8(r0[x0], r0[x1], static_cast<std::uint32_t>(wx)) : r0[x0];
        if (wy == 0) {
            row[x] = top;
            continue;
        }
        const std::uint32_t bottom = wx > 0 ? lerp8(r1[x0], r1[x1], static_cast<std::uint32_t>(wx)) : r1[x0];
        row[x] = lerp8(top, bottom, static_cast<std::uint32_t>(wy));
    }
}

// Bilinear sample at (fx, fy) in pixel coordinates (pixel centres on integers). Outside the picture
// counts as transparent, so edges come out soft; an integer position gives the pixel itself.
inline std::uint32_t sample(const View& view, double fx, double fy)
{
    if (!(fx > -1.0 && fy > -1.0 && fx < view.w && fy < view.h))
        return 0;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const int wx = static_cast<int>(std::lround((fx - x0) * 256.0));
    const int wy = static_cast<int>(std::lround((fy - y0) * 256.0));
    auto tap = [&](int x, int y) -> std::uint32_t {
        return x >= 0 && y >= 0 && x < view.w && y < view.h ? view.at(x, y) : 0u;
    };
    const std::uint32_t p00 = tap(x0, y0);
    if (wx == 0 && wy == 0)
        return p00;
    const std::uint32_t p10 = tap(x0 + 1, y0);
    const std::uint32_t p01 = tap(x0, y0 + 1);
    const std::uint32_t p11 = tap(x0 + 1, y0 + 1);
    const int w00 = (256 - wx) * (256 - wy);
    const int w10 = wx * (256 - wy);
    const int w01 = (256 - wx) * wy;
    const int w11 = wx * wy;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c = static_cast<int>((p00 >> shift) & 0xFF) * w00 + static_cast<int>((p10 >> shift) & 0xFF) * w10
            + static_cast<int>((p01 >> shift) & 0xFF) * w01 + static_cast<int>((p11 >> shift) & 0xFF) * w11;
        result |= static_cast<std::uint32_t>((c + 32768) >> 16) << shift;
    }
    return result;
}

// As sample, with positions outside the picture clamped to its edge.
inline std::uint32_t sampleClamped(const View& view, double fx, double fy)
{
    return sample(view, std::clamp(fx, 0.0, view.w - 1.0), std::clamp(fy, 0.0, view.h - 1.0));
}

// Runs work(y, row) for every row of the target, on row bands in parallel.
template <class Work> void forEachRow(const Target& target, Work&& work)
{
    Parallel::forRows(target.h, target.w * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            work(y, target.row(y));
    });
}

// Every pixel the mix of A and B by weight(x, y) (0 .. full).
template <class Weight> void mixByWeight(const Target& out, const View& a, const View& b, Weight&& weight)
{
    forEachRow(out, [&](int y, std::uint32_t* row) {
        const std::uint32_t* ra = a.row(y);
        const std::uint32_t* rb = b.row(y);
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, with 16-bit weights: each term is floor(v * 256 * w / 65536), a
        // level in 256ths, and the two weights add up to 65535, so either end is exact.
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        for (; x + 4 <= out.w; x += 4) {
            int w[4];
            for (int i = 0; i < 4; ++i)
                w[i] = std::clamp(weight(x + i, y), 0, full);
            if ((w[0] | w[1] | w[2] | w[3]) == 0) {
                std::memcpy(row + x, ra + x, 16);
                continue;
            }
            if ((w[0] & w[1] & w[2] & w[3]) == full) {
                std::memcpy(row + x, rb + x, 16);
                continue;
            }
            short wb[4];
            for (int i = 0; i < 4; ++i)
                wb[i] = static_cast<short>(std::min(65535, w[i] * 2));
            const __m128i lowB = _mm_set_epi16(wb[1], wb[1], wb[1], wb[1], wb[0], wb[0], wb[0], wb[0]);
            const __m128i highB = _mm_set_epi16(wb[3], wb[3], wb[3], wb[3], wb[2], wb[2], wb[2], wb[2]);
            const __m128i all = _mm_set1_epi16(-1);
            const __m128i lowA = _mm_sub_epi16(all, lowB);
            const __m128i highA = _mm_sub_epi16(all, highB);
            const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ra + x));
            const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + x));
            auto mix = [&](__m128i va, __m128i vb, __m128i wa, __m128i wbv) {
                const __m128i ta = _mm_mulhi_epu16(_mm_slli_epi16(va, 8), wa);
                const __m128i tb = _mm_mulhi_epu16(_mm_slli_epi16(vb, 8), wbv);
                return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(ta, tb), half), 8);
            };
            const __m128i low = mix(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero), lowA, lowB);
            const __m128i high = mix(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero), highA, highB);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(low, high));
        }
#endif
        for (; x < out.w; ++x)
            row[x] = mixPixel(ra[x], rb[x], weight(x, y));
    });
}

// Every pixel shade(x, y).
template <class Shade> void shadeEach(const Target& out, Shade&& shade)
{
    forEachRow(out, [&](int y, std::uint32_t* row) {
        for (int x = 0; x < out.w; ++x)
            row[x] = shade(x, y);
    });
}

// A stable pseudo-random value in [0, 1) for an integer pair and a seed.
inline double hash01(int i, int j, std::uint32_t seed = 0x9E3779B9u)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x8DA6B343u ^ static_cast<std::uint32_t>(j) * 0xD8163841u ^ seed;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h >> 8) * (1.0 / 16777216.0);
}

// A projective map of the plane: (x, y) -> ((m0 x + m1 y + m2) / w, (m3 x + m4 y + m5) / w) with
// w = m6 x + m7 y + m8.
struct Projective
{
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    void map(double x, double y, double* ox, double* oy) const
    {
        const double w = m[6] * x + m[7] * y + m[8];
        const double iw = std::abs(w) > 1e-12 ? 1.0 / w : 0.0;
        *ox = (m[0] * x + m[1] * y + m[2]) * iw;
        *oy = (m[3] * x + m[4] * y + m[5]) * iw;
    }
    Projective inverted() const;
    Projective then(const Projective& next) const; // next after this
    // The map of the unit square's corners (0,0), (1,0), (1,1), (0,1) to the four points.
    static Projective squareToQuad(const double* xs, const double* ys);
    // The map of the rectangle (x, y, w, h) to the four points (corners clockwise from top-left).
    static Projective rectToQuad(double x, double y, double w, double h, const double* xs, const double* ys);
    static Projective affine(double a, double b, double c, double d, double e, double f);
};

// A piece of a source picture drawn onto the target through a map: the source rectangle
// [sx, sx + sw) x [sy, sy + sh) goes where `toSource`'s inverse puts it, faded by alpha (0 .. 256)
// and shaded (0 .. 256).
struct Tile
{
    const View* source = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    Projective toSource; // target position -> source position
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // target box, [x0, x1) x [y0, y1)
    int alpha = 256;
    int shade = 256;
    bool exact = false; // the map is an integer translation
    int dx = 0, dy = 0; // that translation (target = source + (dx, dy))
};

// The tile's target box from the corners of its source rectangle mapped by `toTarget`.
void placeTile(Tile& tile, const Projective& toTarget, int targetW, int targetH);
// The tiles drawn in order, source-over, onto the target (which holds the background already).
void drawTiles(const Target& target, const std::vector<Tile>& tiles);

// A picture reduced by `factor`: each pixel the mean of factor x factor of `from`.
void reduce(const Target& small, const View& from, int factor);
// `small` (reduced by `factor`) enlarged onto out; with `sharp`, mixed over it by weight (0 .. 256).
void enlarge(const Target& out, const View& small, int factor, const View* sharp = nullptr, int weight = 256);

// Copies a picture.
void copyPicture(const Target& out, const View& from);
// A blurred copy: three box passes with `radius` each way, the edges clamped (radius 0: a copy).
void boxBlur(const Target& out, const View& from, int radius);

} // namespace Vorlix::Proc::TransitionPixels
