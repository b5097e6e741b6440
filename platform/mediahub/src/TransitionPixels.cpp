#include "TransitionPixels.h"

#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vorlix::Proc::TransitionPixels {

namespace {

struct ScratchPool
{
    std::mutex mutex;
    std::vector<std::pair<std::unique_ptr<std::uint32_t[]>, std::size_t>> free;
};

ScratchPool& scratchPool()
{
    static ScratchPool pool;
    return pool;
}

std::unique_ptr<std::uint32_t[]> takeScratch(std::size_t size, std::size_t* held)
{
    ScratchPool& pool = scratchPool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        for (auto it = pool.free.begin(); it != pool.free.end(); ++it) {
            if (it->second >= size) {
                std::unique_ptr<std::uint32_t[]> pixels = std::move(it->first);
                *held = it->second;
                pool.free.erase(it);
                return pixels;
            }
        }
    }
    *held = size;
    return std::unique_ptr<std::uint32_t[]>(new std::uint32_t[size]);
}

} // namespace

Scratch::Scratch(int w, int h)
    : size(static_cast<std::size_t>(std::max(1, w)) * std::max(1, h))
    , target(nullptr, w, h)
{
    pixels = takeScratch(size, &size);
    target = Target(pixels.get(), w, h);
}

Scratch::~Scratch()
{
    ScratchPool& pool = scratchPool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    // A few pictures' worth: the smallest go first.
    pool.free.emplace_back(std::move(pixels), size);
    std::sort(pool.free.begin(), pool.free.end(), [](const auto& l, const auto& r) { return l.second > r.second; });
    if (pool.free.size() > 4)
        pool.free.resize(4);
}

Projective Projective::inverted() const
{
    const double* a = m;
    Projective r;
    r.m[0] = a[4] * a[8] - a[5] * a[7];
    r.m[1] = a[2] * a[7] - a[1] * a[8];
    r.m[2] = a[1] * a[5] - a[2] * a[4];
    r.m[3] = a[5] * a[6] - a[3] * a[8];
    r.m[4] = a[0] * a[8] - a[2] * a[6];
    r.m[5] = a[2] * a[3] - a[0] * a[5];
    r.m[6] = a[3] * a[7] - a[4] * a[6];
    r.m[7] = a[1] * a[6] - a[0] * a[7];
    r.m[8] = a[0] * a[4] - a[1] * a[3];
    // Scaled so that an affine map keeps m8 = 1 (the adjugate is the inverse up to a factor).
    const double det = a[0] * r.m[0] + a[1] * r.m[3] + a[2] * r.m[6];
    if (std::abs(det) > 1e-18)
        for (double& v : r.m)
            v /= det;
    return r;
}

Projective Projective::then(const Projective& next) const
{
    Projective r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i * 3 + j] = next.m[i * 3] * m[j] + next.m[i * 3 + 1] * m[3 + j] + next.m[i * 3 + 2] * m[6 + j];
    return r;
}

Projective Projective::squareToQuad(const double* xs, const double* ys)
{
    Projective r;
    const double sx = xs[0] - xs[1] + xs[2] - xs[3];
    const double sy = ys[0] - ys[1] + ys[2] - ys[3];
    if (std::abs(sx) < 1e-12 && std::abs(sy) < 1e-12) {
        r.m[0] = xs[1] - xs[0];
        r.m[1] = xs[2] - xs[1];
        r.m[2] = xs[0];
        r.m[3] = ys[1] - ys[0];
        r.m[4] = ys[2] - ys[1];
        r.m[5] = ys[0];
        r.m[6] = 0;
        r.m[7] = 0;
        r.m[8] = 1;
        return r;
    }
    const double dx1 = xs[1] - xs[2];
    const double dx2 = xs[3] - xs[2];
    const double dy1 = ys[1] - ys[2];
    const double dy2 = ys[3] - ys[2];
    const double det = dx1 * dy2 - dx2 * dy1;
    const double g = std::abs(det) > 1e-12 ? (sx * dy2 - dx2 * sy) / det : 0.0;
    const double h = std::abs(det) > 1e-12 ? (dx1 * sy - sx * dy1) / det : 0.0;
    r.m[0] = xs[1] - xs[0] + g * xs[1];
    r.m[1] = xs[3] - xs[0] + h * xs[3];
    r.m[2] = xs[0];
    r.m[3] = ys[1] - ys[0] + g * ys[1];
    r.m[4] = ys[3] - ys[0] + h * ys[3];
    r.m[5] = ys[0];
    r.m[6] = g;
    r.m[7] = h;
    r.m[8] = 1;
    return r;
}

Projective Projective::rectToQuad(double x, double y, double w, double h, const double* xs, const double* ys)
{
    // The rectangle to the unit square, then the square to the quad. squareToQuad takes the corners
    // in the order (0,0), (1,0), (1,1), (0,1).
    const Projective toSquare = affine(1.0 / w, 0, -x / w, 0, 1.0 / h, -y / h);
    return toSquare.then(squareToQuad(xs, ys));
}

Projective Projective::affine(double a, double b, double c, double d, double e, double f)
{
    Projective r;
    r.m[0] = a;
    r.m[1] = b;
    r.m[2] = c;
    r.m[3] = d;
    r.m[4] = e;
    r.m[5] = f;
    return r;
}

void placeTile(Tile& tile, const Projective& toTarget, int targetW, int targetH)
{
    tile.toSource = toTarget.inverted();
    const double xs[4] = {-0.5, tile.source->w - 0.5, tile.source->w - 0.5, -0.5};
    const double ys[4] = {-0.5, -0.5, tile.source->h - 0.5, tile.source->h - 0.5};
    double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
    for (int i = 0; i < 4; ++i) {
        double x = 0, y = 0;
        toTarget.map(xs[i], ys[i], &x, &y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // A box far off the target (or not finite) draws nothing.
    auto bound = [](double v, int limit) {
        return static_cast<int>(std::clamp(std::isfinite(v) ? v : 0.0, -1.0, static_cast<double>(limit) + 1.0));
    };
    tile.x0 = std::max(0, bound(std::floor(minX), targetW) - 1);
    tile.y0 = std::max(0, bound(std::floor(minY), targetH) - 1);
    tile.x1 = std::min(targetW, bound(std::ceil(maxX), targetW) + 2);
    tile.y1 = std::min(targetH, bound(std::ceil(maxY), targetH) + 2);
    // An integer translation copies pixels as they are.
    const double* m = toTarget.m;
    tile.exact = m[0] == 1.0 && m[1] == 0.0 && m[3] == 0.0 && m[4] == 1.0 && m[6] == 0.0 && m[7] == 0.0 && m[8] == 1.0
        && m[2] == std::floor(m[2]) && m[5] == std::floor(m[5]);
    if (tile.exact) {
        tile.dx = static_cast<int>(m[2]);
        tile.dy = static_cast<int>(m[5]);
        tile.x0 = std::max(0, tile.dx);
        tile.y0 = std::max(0, tile.dy);
        tile.x1 = std::min(targetW, tile.dx + tile.source->w);
        tile.y1 = std::min(targetH, tile.dy + tile.source->h);
    }
}

namespace {

void drawTileRows(const Target& target, const Tile& tile, int begin, int end)
{
    const int y0 = std::max(begin, tile.y0);
    const int y1 = std::min(end, tile.y1);
    if (tile.x0 >= tile.x1)
        return;
    const View& source = *tile.source;
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = target.row(y);
        if (tile.exact) {
            const std::uint32_t* from = source.row(y - tile.dy) - tile.dx;
            if (tile.alpha >= 256 && tile.shade >= 256) {
                for (int x = tile.x0; x < tile.x1; ++x)
                    row[x] = overPixel(from[x], row[x]);
            } else {
                for (int x = tile.x0; x < tile.x1; ++x)
                    row[x] = overPixel(fadePixel(shadePixel(from[x], tile.shade), tile.alpha), row[x]);
            }
            continue;
        }
        const double* m = tile.toSource.m;
        for (int x = tile.x0; x < tile.x1; ++x) {
            const double w = m[6] * x + m[7] * y + m[8];
            if (w <= 1e-9)
                continue; // behind the eye
            const double u = (m[0] * x + m[1] * y + m[2]) / w;
            const double v = (m[3] * x + m[4] * y + m[5]) / w;
            const std::uint32_t s = sample(source, u, v);
            if (s == 0)
                continue;
            row[x] = overPixel(fadePixel(shadePixel(s, tile.shade), tile.alpha), row[x]);
        }
    }
}

} // namespace

void drawTiles(const Target& target, const std::vector<Tile>& tiles)
{
    if (tiles.empty())
        return;
    Parallel::forRows(target.h, target.w * 4LL, [&](int begin, int end) {
        for (const Tile& tile : tiles)
            if (tile.y0 < end && tile.y1 > begin)
                drawTileRows(target, tile, begin, end);
    });
}

void reduce(const Target& small, const View& from, int factor)
{
    factor = std::max(1, factor);
    forEachRow(small, [&](int y, std::uint32_t* row) {
        const int y0 = std::min(from.h - 1, y * factor);
        const int y1 = std::min(from.h, y0 + factor);
        for (int x = 0; x < small.w; ++x) {
            const int x0 = std::min(from.w - 1, x * factor);
            const int x1 = std::min(from.w, x0 + factor);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint32_t* r = from.row(sy);
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (r[sx] >> (c * 8)) & 0xFF;
            }
            const std::uint32_t count = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c)
                result |= ((sum[c] + count / 2) / count) << (c * 8);
            row[x] = result;
        }
    });
}

void enlarge(const Target& out, const View& small, int factor, const View* sharp, int weight)
{
    const double step = 1.0 / std::max(1, factor);
    const Axis across(out.w, small.w, 0.5 * step - 0.5, step, 0);
    const Axis down(out.h, small.h, 0.5 * step - 0.5, step, 0);
    forEachRow(out, [&](int y, std::uint32_t* row) {
        sampleRow(small, across, down, y, row, out.w);
        if (sharp && weight < 256) {
            const std::uint32_t* own = sharp->row(y);
            for (int x = 0; x < out.w; ++x)
                row[x] = lerp8(own[x], row[x], static_cast<std::uint32_t>(std::max(0, weight)));
        }
    });
}

void copyPicture(const Target& out, const View& from)
{
    forEachRow(
        out, [&](int y, std::uint32_t* row) { std::memcpy(row, from.row(y), static_cast<std::size_t>(out.w) * 4); });
}

namespace {

// One box pass over n pixels `step` words apart, edges clamped.
void boxLine(const std::uint32_t* in, std::ptrdiff_t inStep, std::uint32_t* out, std::ptrdiff_t outStep, int n, int r)
{
    auto at = [&](int i) { return in[static_cast<std::ptrdiff_t>(std::clamp(i, 0, n - 1)) * inStep]; };
#if defined(__SSE2__)
    // The four channels' sums side by side in 32-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    auto widen = [&](std::uint32_t p) {
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero), zero);
    };
    __m128i sum = zero;
    for (int i = -r; i <= r; ++i)
        sum = _mm_add_epi32(sum, widen(at(i)));
    const __m128 scale = _mm_set1_ps(1.0f / static_cast<float>(2 * r + 1));
    for (int i = 0; i < n; ++i) {
        __m128i mean = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sum), scale));
        mean = _mm_packs_epi32(mean, mean);
        mean = _mm_packus_epi16(mean, mean);
        out[static_cast<std::ptrdiff_t>(i) * outStep] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(mean));
        sum = _mm_add_epi32(sum, _mm_sub_epi32(widen(at(i + r + 1)), widen(at(i - r))));
    }
#else
    const std::uint64_t scale = (1ull << 32) / static_cast<std::uint64_t>(2 * r + 1);
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = -r; i <= r; ++i) {
        const std::uint32_t p = at(i);
        for (int c = 0; c < 4; ++c)
            sum[c] += (p >> (c * 8)) & 0xFF;
    }
    for (int i = 0; i < n; ++i) {
        std::uint32_t result = 0;
        for (int c = 0; c < 4; ++c)
            result |= static_cast<std::uint32_t>((sum[c] * scale + (1ull << 31)) >> 32) << (c * 8);
        out[static_cast<std::ptrdiff_t>(i) * outStep] = result;
        const std::uint32_t add = at(i + r + 1);
        const std::uint32_t drop = at(i - r);
        for (int c = 0; c < 4; ++c)
            sum[c] += ((add >> (c * 8)) & 0xFF) - ((drop >> (c * 8)) & 0xFF);
    }
#endif
}

} // namespace

void boxBlur(const Target& out, const View& from, int radius)
{
    radius = std::clamp(radius, 0, std::max(out.w, out.h));
    if (radius == 0) {
        copyPicture(out, from);
        return;
    }
    // Across: three passes per row while it is in the cache.
    Parallel::forRows(out.h, out.w * 4LL, [&](int begin, int end) {
        std::vector<std::uint32_t> one(static_cast<std::size_t>(out.w));
        std::vector<std::uint32_t> two(static_cast<std::size_t>(out.w));
        for (int y = begin; y < end; ++y) {
            boxLine(from.row(y), 1, one.data(), 1, out.w, radius);
            boxLine(one.data(), 1, two.data(), 1, out.w, radius);
            boxLine(two.data(), 1, out.row(y), 1, out.w, radius);
        }
    });
    // Down: three passes per group of columns.
    constexpr int group = 32;
    const int groups = (out.w + group - 1) / group;
    const std::ptrdiff_t step = out.stride / 4;
    Parallel::forRows(groups, static_cast<long long>(out.h) * group * 4, [&](int begin, int end) {
        std::vector<std::uint32_t> one(static_cast<std::size_t>(out.h));
        std::vector<std::uint32_t> two(static_cast<std::size_t>(out.h));
        for (int g = begin; g < end; ++g) {
            for (int x = g * group; x < std::min(out.w, (g + 1) * group); ++x) {
                std::uint32_t* column = out.row(0) + x;
                boxLine(column, step, one.data(), 1, out.h, radius);
                boxLine(one.data(), 1, two.data(), 1, out.h, radius);
                boxLine(two.data(), 1, column, step, out.h, radius);
            }
        }
    });
}

} // namespace Vorlix::Proc::TransitionPixels
