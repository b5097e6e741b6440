#include "CatalogueMaskEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CatalogueEffects.h"
#include "ClipEffects.h"
#include "EffectFrames.h"
#include "FrameAV.h"
#include "ParallelRows.h"

namespace Vorlix::Proc {

namespace {

using FrameMask = SettingsEffectMask::FrameMask;

constexpr std::size_t MaxAreas = 32;
constexpr double OutlineWidth = 0.0015; // of the frame's width
constexpr double Far = 1e30;

struct Rect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    Rect united(const Rect& other) const
    {
        if (empty())
            return other;
        if (other.empty())
            return *this;
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
    }
    Rect grown(int by, int width, int height) const
    {
        return {std::max(0, x0 - by), std::max(0, y0 - by), std::min(width, x1 + by), std::min(height, y1 + by)};
    }
};

bool invert(const Matrix3x3& m, Matrix3x3& out)
{
    const double det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1))
        - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) + m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    const double inv = 1.0 / det;
    out = Matrix3x3((m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inv, (m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2)) * inv,
        (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inv, (m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2)) * inv,
        (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inv, (m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)) * inv,
        (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inv, (m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)) * inv,
        (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inv);
    for (std::size_t i = 0; i < Matrix3x3::Size; ++i) {
        if (!std::isfinite(out[i]))
            return false;
    }
    return true;
}

double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// One area ready to draw.
struct Area
{
    Matrix3x3 toUnit; // a pixel position (x, y, 1) times it: the area's homogeneous unit coordinates
    bool round = false;
    Rect bounds; // the pixels the area covers, one more each way
    double shorterSide = 0; // pixels
    double ramp = 1; // the fade, in pixels
    double opacity = 1;
    int method = 0;
    bool outline = false;

    // Signed distances in pixels of the centres of the pixels x0..x1-1 of row y from the area's
    // edge, positive inside; to first order in the placement, which is exact for a rectangle under an
    // affine matrix and for a circle.
    void distances(int y, int x0, int x1, double* out) const
    {
        const double* n = toUnit.Data();
        const double py = y + 0.5;
        if (n[2] == 0 && n[5] == 0) {
            // Affine: the unit coordinates step evenly along the row, their gradients are constant.
            const double iw = 1 / n[8];
            const double ux = n[0] * iw, uy = n[3] * iw, vx = n[1] * iw, vy = n[4] * iw;
            double u = ((x0 + 0.5) * n[0] + py * n[3] + n[6]) * iw;
            double v = ((x0 + 0.5) * n[1] + py * n[4] + n[7]) * iw;
            if (!round) {
                const double su = 1 / std::sqrt(ux * ux + uy * uy);
                const double sv = 1 / std::sqrt(vx * vx + vy * vy);
                for (int x = x0; x < x1; ++x, u += ux, v += vx)
                    *out++ = std::min(std::min(u, 1 - u) * su, std::min(v, 1 - v) * sv);
                return;
            }
            for (int x = x0; x < x1; ++x, u += ux, v += vx)
                *out++ = ellipse(u, v, ux, uy, vx, vy);
            return;
        }
        for (int x = x0; x < x1; ++x) {
            const double px = x + 0.5;
            const double w = px * n[2] + py * n[5] + n[8];
            if (!(w > 0)) {
                *out++ = -Far;
                continue;
            }
            const double iw = 1 / w;
            const double u = (px * n[0] + py * n[3] + n[6]) * iw;
            const double v = (px * n[1] + py * n[4] + n[7]) * iw;
            const double ux = (n[0] - u * n[2]) * iw;
            const double uy = (n[3] - u * n[5]) * iw;
            const double vx = (n[1] - v * n[2]) * iw;
            const double vy = (n[4] - v * n[5]) * iw;
            double d;
            if (!round)
                d = std::min(std::min(u, 1 - u) / std::sqrt(ux * ux + uy * uy),
                    std::min(v, 1 - v) / std::sqrt(vx * vx + vy * vy));
            else
                d = ellipse(u, v, ux, uy, vx, vy);
            *out++ = std::isfinite(d) ? d : -Far;
        }
    }

    // The inscribed ellipse's (1 - r) over the length of r's gradient, r the radius in the centred
    // unit square (1 on the edge).
    static double ellipse(double u, double v, double ux, double uy, double vx, double vy)
    {
        const double s = 2 * u - 1;
        const double t = 2 * v - 1;
        const double r = std::sqrt(s * s + t * t);
        const double gx = s * ux + t * vx;
        const double gy = s * uy + t * vy;
        const double g = std::sqrt(gx * gx + gy * gy);
        if (!(g > 1e-300))
            return r < 1 ? Far : -Far;
        return (1 - r) * r / (2 * g);
    }
};

// The area in pixels of a frame width x height; false when it draws nothing.
bool prepare(const FrameMask& mask, int width, int height, Area& area)
{
    const Matrix3x3& m = mask.matrix;
    for (std::size_t i = 0; i < Matrix3x3::Size; ++i) {
        if (!std::isfinite(m[i]))
            return false;
    }
    Matrix3x3 inverse;
    if (!invert(m, inverse))
        return false;
    // Unit square -> frame unit square -> pixels, inverted: pixels scale back to the unit square first.
    const double sx = 1.0 / width;
    const double sy = 1.0 / height;
    area.toUnit = Matrix3x3(inverse(0, 0) * sx, inverse(0, 1) * sx, inverse(0, 2) * sx, inverse(1, 0) * sy,
        inverse(1, 1) * sy, inverse(1, 2) * sy, inverse(2, 0), inverse(2, 1), inverse(2, 2));
    double xs[4], ys[4];
    const double us[4] = {0, 1, 1, 0};
    const double vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const double w = us[i] * m(0, 2) + vs[i] * m(1, 2) + m(2, 2);
        // A corner at or beyond the horizon: the area reaches infinity.
        if (!(w > 1e-12))
            return false;
        xs[i] = (us[i] * m(0, 0) + vs[i] * m(1, 0) + m(2, 0)) / w * width;
        ys[i] = (us[i] * m(0, 1) + vs[i] * m(1, 1) + m(2, 1)) / w * height;
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            return false;
    }
    area.shorterSide = Far;
    for (int i = 0; i < 4; ++i)
        area.shorterSide = std::min(area.shorterSide, std::hypot(xs[(i + 1) % 4] - xs[i], ys[(i + 1) % 4] - ys[i]));
    auto bound = [](double v, int size) { return static_cast<int>(std::clamp(v, -1.0, size + 1.0)); };
    area.bounds = Rect {bound(std::floor(*std::min_element(xs, xs + 4)) - 1, width),
        bound(std::floor(*std::min_element(ys, ys + 4)) - 1, height),
        bound(std::ceil(*std::max_element(xs, xs + 4)) + 1, width),
        bound(std::ceil(*std::max_element(ys, ys + 4)) + 1, height)}
                      .grown(0, width, height);
    area.round = mask.round != 0;
    return true;
}

// Pixels of a frame: premultiplied BGRA rows.
struct Pixels
{
    const std::uint8_t* data;
    std::ptrdiff_t line;
    const std::uint8_t* at(int x, int y) const { return data + y * line + x * 4; }
};

// A packed BGRA copy of a part of a frame.
struct Buffer
{
    Rect rect;
    std::vector<std::uint8_t> data;
    int line() const { return (rect.x1 - rect.x0) * 4; }
    const std::uint8_t* at(int x, int y) const
    {
        return data.data() + static_cast<std::ptrdiff_t>(y - rect.y0) * line() + (x - rect.x0) * 4;
    }
};

// The rounded n-th of a sum of bytes, by a 32-bit reciprocal instead of a division per value.
struct Divider
{
    explicit Divider(unsigned n)
        : factor(((1ULL << 32) + n / 2) / n)
    { }
    std::uint8_t operator()(std::uint64_t sum) const
    {
        return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (sum * factor + (1ULL << 31)) >> 32));
    }
    std::uint64_t factor;
};

// One box pass of radius r along the rows of `in` into `out` (both packed, width x height).
void boxRows(const std::uint8_t* in, std::uint8_t* out, int width, int height, int r)
{
    const Divider divide(2 * r + 1);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* src = in + static_cast<std::ptrdiff_t>(y) * width * 4;
            std::uint8_t* dst = out + static_cast<std::ptrdiff_t>(y) * width * 4;
            auto tap = [&](int x) { return src + std::clamp(x, 0, width - 1) * 4; };
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int k = -r; k <= r; ++k)
                for (int c = 0; c < 4; ++c)
                    sum[c] += tap(k)[c];
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* add = tap(x + r + 1);
                const std::uint8_t* drop = tap(x - r);
                for (int c = 0; c < 4; ++c) {
                    dst[x * 4 + c] = divide(sum[c]);
                    sum[c] += add[c];
                    sum[c] -= drop[c];
                }
            }
        }
    });
}

// One box pass of radius r down the columns, a band of columns per worker.
void boxColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, int r)
{
    const Divider divide(2 * r + 1);
    const std::ptrdiff_t line = width * 4;
    Parallel::forRows(width, height * 4LL, [&](int begin, int end) {
        const int n = (end - begin) * 4;
        std::vector<std::uint32_t> sum(static_cast<std::size_t>(n), 0);
        auto row = [&](int y) { return in + std::clamp(y, 0, height - 1) * line + begin * 4; };
        for (int k = -r; k <= r; ++k) {
            const std::uint8_t* p = row(k);
            for (int i = 0; i < n; ++i)
                sum[i] += p[i];
        }
        for (int y = 0; y < height; ++y) {
            std::uint8_t* dst = out + y * line + begin * 4;
            const std::uint8_t* add = row(y + r + 1);
            const std::uint8_t* drop = row(y - r);
            for (int i = 0; i < n; ++i) {
                dst[i] = divide(sum[i]);
                sum[i] += add[i];
                sum[i] -= drop[i];
            }
        }
    });
}

// Three box passes each way of the radius whose variance is sigma squared, in place.
void boxBlur(std::vector<std::uint8_t>& data, int width, int height, double sigma)
{
    const int r
        = std::min(static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)), std::max(width, height));
    if (r <= 0)
        return;
    std::vector<std::uint8_t> other(data.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(data.data(), other.data(), width, height, r);
        data.swap(other);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxColumns(data.data(), other.data(), width, height, r);
        data.swap(other);
    }
}

// Source taps of a bilinear enlargement by `factor`: for each target position the two source
// positions and the second one's weight in 1/256.
struct Taps
{
    std::vector<int> first, second, weight;
    Taps(int size, int sourceSize, int factor)
    {
        for (int i = 0; i < size; ++i) {
            const double at = std::max(0.0, (i + 0.5) / factor - 0.5);
            const int i0 = std::min(sourceSize - 1, static_cast<int>(at));
            first.push_back(i0);
            second.push_back(std::min(sourceSize - 1, i0 + 1));
            weight.push_back(static_cast<int>((at - i0) * 256 + 0.5));
        }
    }
};

// The picture inside `rect` blurred (close to a Gaussian of deviation sigma pixels); the
// rectangle's edges are extended outwards. A wide blur keeps no detail finer than a few pixels: it
// is worked out on the picture shrunk by whole blocks, then enlarged again, so its cost does not
// grow with its width.
Buffer blurred(const Pixels& in, const Rect& rect, double sigma)
{
    Buffer buffer {rect, {}};
    const int width = rect.x1 - rect.x0;
    const int height = rect.y1 - rect.y0;
    const int factor = std::clamp(static_cast<int>(sigma / 3), 1, std::max(1, std::min(width, height)));
    if (factor == 1) {
        buffer.data.resize(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(buffer.data.data() + static_cast<std::ptrdiff_t>(y) * width * 4, in.at(rect.x0, rect.y0 + y),
                static_cast<std::size_t>(width) * 4);
        boxBlur(buffer.data, width, height, sigma);
        return buffer;
    }
    const int sw = (width + factor - 1) / factor;
    const int sh = (height + factor - 1) / factor;
    std::vector<std::uint8_t> small(static_cast<std::size_t>(sw) * sh * 4);
    Parallel::forRows(sh, static_cast<long long>(width) * 4 * factor, [&](int begin, int end) {
        std::vector<std::uint32_t> sums(static_cast<std::size_t>(sw) * 4);
        for (int sy = begin; sy < end; ++sy) {
            std::fill(sums.begin(), sums.end(), 0);
            const int y0 = sy * factor;
            const int y1 = std::min(height, y0 + factor);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = in.at(rect.x0, rect.y0 + y);
                for (int x = 0; x < width; ++x, p += 4) {
                    std::uint32_t* sum = &sums[static_cast<std::size_t>(x / factor) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            }
            std::uint8_t* out = small.data() + static_cast<std::ptrdiff_t>(sy) * sw * 4;
            for (int sx = 0; sx < sw; ++sx) {
                const unsigned count
                    = static_cast<unsigned>((std::min(width, (sx + 1) * factor) - sx * factor) * (y1 - y0));
                for (int c = 0; c < 4; ++c)
                    out[sx * 4 + c]
                        = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(sx) * 4 + c] + count / 2) / count);
            }
        }
    });
    // The blocks' averaging is a part of the blur already.
    boxBlur(small, sw, sh, std::sqrt(std::max(0.0, sigma * sigma - (factor * factor - 1) / 12.0)) / factor);
    buffer.data.resize(static_cast<std::size_t>(width) * height * 4);
    const Taps columns(width, sw, factor);
    const Taps rows(height, sh, factor);
    Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* top = small.data() + static_cast<std::ptrdiff_t>(rows.first[y]) * sw * 4;
            const std::uint8_t* bottom = small.data() + static_cast<std::ptrdiff_t>(rows.second[y]) * sw * 4;
            const unsigned wy = static_cast<unsigned>(rows.weight[y]);
            std::uint8_t* out = buffer.data.data() + static_cast<std::ptrdiff_t>(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                const int a = columns.first[x] * 4;
                const int b = columns.second[x] * 4;
                const unsigned wx = static_cast<unsigned>(columns.weight[x]);
                for (int c = 0; c < 4; ++c) {
                    const unsigned upper = top[a + c] * (256 - wx) + top[b + c] * wx;
                    const unsigned lower = bottom[a + c] * (256 - wx) + bottom[b + c] * wx;
                    out[x * 4 + c] = static_cast<std::uint8_t>((upper * (256 - wy) + lower * wy + 32768) >> 16);
                }
            }
        }
    });
    return buffer;
}

// Cells of `size` pixels on a grid from the frame's corner, each the average of the picture under
// it; only the cells that meet `rects` are worked out.
struct Cells
{
    int size = 1;
    int columns = 0;
    std::vector<std::uint8_t> average;
    const std::uint8_t* at(int x, int y) const
    {
        return average.data() + (static_cast<std::ptrdiff_t>(y / size) * columns + x / size) * 4;
    }
};

Cells pixelated(const Pixels& in, int width, int height, int size, const std::vector<Rect>& rects)
{
    Cells cells;
    cells.size = size;
    cells.columns = (width + size - 1) / size;
    const int rows = (height + size - 1) / size;
    cells.average.assign(static_cast<std::size_t>(cells.columns) * rows * 4, 0);
    std::vector<char> wanted(static_cast<std::size_t>(cells.columns) * rows, 0);
    for (const Rect& rect : rects) {
        if (rect.empty())
            continue;
        for (int cy = rect.y0 / size; cy <= (rect.y1 - 1) / size; ++cy)
            for (int cx = rect.x0 / size; cx <= (rect.x1 - 1) / size; ++cx)
                wanted[static_cast<std::size_t>(cy) * cells.columns + cx] = 1;
    }
    Parallel::forRows(rows, static_cast<long long>(width) * 4 * size, [&](int begin, int end) {
        for (int cy = begin; cy < end; ++cy) {
            const int y0 = cy * size;
            const int y1 = std::min(height, y0 + size);
            for (int cx = 0; cx < cells.columns; ++cx) {
                if (!wanted[static_cast<std::size_t>(cy) * cells.columns + cx])
                    continue;
                const int x0 = cx * size;
                const int x1 = std::min(width, x0 + size);
                std::uint64_t sum[4] = {0, 0, 0, 0};
                for (int y = y0; y < y1; ++y) {
                    const std::uint8_t* p = in.at(x0, y);
                    for (int x = x0; x < x1; ++x, p += 4)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                }
                const std::uint64_t count = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
                std::uint8_t* out = cells.average.data() + (static_cast<std::size_t>(cy) * cells.columns + cx) * 4;
                for (int c = 0; c < 4; ++c)
                    out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
            }
        }
    });
    return cells;
}

// `source` (premultiplied) given the alpha `alpha`: its colour at that opacity.
inline void withAlpha(const std::uint8_t* source, unsigned alpha, std::uint8_t* out)
{
    const unsigned a = source[3];
    if (a == alpha) {
        std::memcpy(out, source, 3);
    } else if (a == 0) {
        out[0] = out[1] = out[2] = 0;
    } else {
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>(std::min(alpha, (source[c] * alpha + a / 2) / a));
    }
    out[3] = static_cast<std::uint8_t>(alpha);
}

// `pixel` towards `target` by weight / 255, alpha untouched.
inline void blend(std::uint8_t* pixel, const std::uint8_t* target, unsigned weight)
{
    if (weight == 0)
        return;
    if (weight == 255) {
        std::memcpy(pixel, target, 3);
        return;
    }
    for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<std::uint8_t>((pixel[c] * (255 - weight) + target[c] * weight + 127) / 255);
}

inline unsigned weightOf(double fraction)
{
    return static_cast<unsigned>(clamp01(fraction) * 255 + 0.5);
}

// A straight colour (components 0..1) premultiplied by `alpha`.
struct Paint
{
    double bgr[3];
    double weight;

    explicit Paint(const SettingsEffectMask::ColorF& colour)
        : bgr {EffectFrames::safe(colour.blue, 0, 1, 0) * 255, EffectFrames::safe(colour.green, 0, 1, 0) * 255,
            EffectFrames::safe(colour.red, 0, 1, 0) * 255}
        , weight(EffectFrames::safe(colour.alpha, 0, 1, 1))
    { }
    void at(unsigned alpha, std::uint8_t* out) const
    {
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<std::uint8_t>(bgr[c] * alpha / 255 + 0.5);
        out[3] = static_cast<std::uint8_t>(alpha);
    }
};

// The band of thickness `width` just inside the distance 0 (distance d of a pixel centre), smoothed
// over one pixel.
inline double band(double d, double width)
{
    return clamp01(d + 0.5) - clamp01(d + 0.5 - width);
}

} // namespace

void MaskEffect::SetSettings(const Settings& settings)
{
    m_settings = EffectFrames::recordOf<SettingsEffectMask>(settings);
}

void MaskEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    const SettingsEffectMask& s = m_settings;
    ClipPixels::toBgra(frame);
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    if (width <= 0 || height <= 0)
        return;
    const bool highlight = s.mode == SettingsEffectMask::Highlight;

    std::vector<Area> areas;
    for (std::size_t i = 0; i < s.frames.size() && i < MaxAreas; ++i) {
        Area area;
        if (!prepare(s.frames[i], width, height, area))
            continue;
        const FrameMask& f = s.frames[i];
        const double smoothness
            = highlight ? EffectFrames::safe(s.smoothness, 0, 1, 0) : EffectFrames::safe(f.smoothness, 0, 1, 0);
        area.ramp = std::max(1.0, smoothness * 0.5 * area.shorterSide);
        area.opacity = EffectFrames::safe(f.opacity, 0, 1, 1);
        area.method = f.method == SettingsEffectMask::Blur || f.method == SettingsEffectMask::Pixelate
            ? f.method
            : SettingsEffectMask::Matte;
        area.outline = f.outline;
        if (!area.bounds.empty() || highlight)
            areas.push_back(area);
    }
    if (areas.empty())
        return;

    const Paint matte(s.backgroundColor);
    const Paint outline(s.frameColor);
    const double outlineWidth = std::max(1.0, std::round(OutlineWidth * width));
    const double sigma = EffectFrames::safe(s.blurSize, 0, 0.1, 0.04) * width;
    const int blurReach = 3 * static_cast<int>(std::ceil(sigma)) + 2;

    // Asked before any other reference to the frame is taken.
    const bool alone = Av::writableAlone(*frame);
    const IDataVideo& input = *frame;
    const Pixels in {input.GetPlaneData(0), input.GetLineSize(0)};
    // The effects' pictures come from the input alone, before anything is drawn.
    Buffer blur;
    Cells cells;
    if (highlight) {
        if (s.method == SettingsEffectMask::Blur)
            blur = blurred(in, Rect {0, 0, width, height}, sigma);
    } else {
        Rect blurRect;
        std::vector<Rect> pixelRects;
        for (const Area& area : areas) {
            if (area.method == SettingsEffectMask::Blur)
                blurRect = blurRect.united(area.bounds);
            else if (area.method == SettingsEffectMask::Pixelate)
                pixelRects.push_back(area.bounds);
        }
        if (!blurRect.empty())
            blur = blurred(in, blurRect.grown(blurReach, width, height), sigma);
        if (!pixelRects.empty()) {
            const double fraction = EffectFrames::safe(s.pixelSize, 0, 1, 0.1);
            const int size
                = static_cast<int>(std::clamp(std::lround(fraction * width), 1L, long(std::max(width, height))));
            cells = pixelated(in, width, height, size, pixelRects);
        }
    }

    // Written alone: nobody else sees the change. In place the reads above are done already, and
    // each pixel is read before it is written.
    RefPtr<IDataVideo> target = frame;
    if (!alone) {
        target = ClipPixels::allocateBgra(width, height, info.aspectX, info.aspectY);
        target->SetTimeStamp(frame->GetTimeStamp());
        target->SetDuration(frame->GetDuration());
        std::uint8_t* out = target->GetPlaneData(0);
        const int outLine = target->GetLineSize(0);
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                std::memcpy(
                    out + static_cast<std::ptrdiff_t>(y) * outLine, in.at(0, y), static_cast<std::size_t>(width) * 4);
        });
    }
    std::uint8_t* out = target->GetPlaneData(0);
    const std::ptrdiff_t outLine = target->GetLineSize(0);

    if (!highlight) {
        for (const Area& area : areas) {
            const Rect& b = area.bounds;
            Parallel::forRows(b.y1 - b.y0, (b.x1 - b.x0) * 4LL, [&](int begin, int end) {
                std::uint8_t effect[4];
                std::vector<double> row(static_cast<std::size_t>(b.x1 - b.x0));
                for (int y = b.y0 + begin; y < b.y0 + end; ++y) {
                    area.distances(y, b.x0, b.x1, row.data());
                    std::uint8_t* p = out + y * outLine + b.x0 * 4;
                    for (int x = b.x0; x < b.x1; ++x, p += 4) {
                        const double d = row[static_cast<std::size_t>(x - b.x0)];
                        if (d <= -0.5)
                            continue;
                        const unsigned alpha = p[3];
                        const double cover = clamp01((d + 0.5) / area.ramp) * area.opacity;
                        if (area.method == SettingsEffectMask::Blur) {
                            withAlpha(blur.at(x, y), alpha, effect);
                            blend(p, effect, weightOf(cover));
                        } else if (area.method == SettingsEffectMask::Pixelate) {
                            withAlpha(cells.at(x, y), alpha, effect);
                            blend(p, effect, weightOf(cover));
                        } else {
                            matte.at(alpha, effect);
                            blend(p, effect, weightOf(cover * matte.weight));
                        }
                        if (area.outline) {
                            outline.at(alpha, effect);
                            blend(p, effect, weightOf(band(d, outlineWidth) * outline.weight));
                        }
                    }
                }
            });
        }
    } else {
        const double opacity = EffectFrames::safe(s.opacity, 0, 1, 0.5);
        const bool blurring = s.method == SettingsEffectMask::Blur;
        std::vector<Rect> reach;
        for (const Area& area : areas)
            reach.push_back(
                area.bounds.grown(static_cast<int>(std::ceil(area.ramp + outlineWidth)) + 1, width, height));
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            std::uint8_t effect[4];
            std::vector<double> row(static_cast<std::size_t>(width));
            // Outside every area: the least of the fades; the outlines only out there.
            std::vector<double> outsides(static_cast<std::size_t>(width));
            std::vector<double> rings(static_cast<std::size_t>(width));
            for (int y = begin; y < end; ++y) {
                std::fill(outsides.begin(), outsides.end(), 1.0);
                std::fill(rings.begin(), rings.end(), 0.0);
                for (std::size_t i = 0; i < areas.size(); ++i) {
                    const Rect& r = reach[i];
                    if (y < r.y0 || y >= r.y1 || r.x0 >= r.x1)
                        continue;
                    areas[i].distances(y, r.x0, r.x1, row.data());
                    const double ramp = areas[i].ramp;
                    for (int x = r.x0; x < r.x1; ++x) {
                        const double e = -row[static_cast<std::size_t>(x - r.x0)];
                        double& outside = outsides[static_cast<std::size_t>(x)];
                        outside = std::min(outside, clamp01((e + 0.5) / ramp));
                        if (areas[i].outline)
                            rings[static_cast<std::size_t>(x)]
                                = std::max(rings[static_cast<std::size_t>(x)], band(e, outlineWidth));
                    }
                }
                std::uint8_t* p = out + y * outLine;
                for (int x = 0; x < width; ++x, p += 4) {
                    const double outside = outsides[static_cast<std::size_t>(x)];
                    const double ring = rings[static_cast<std::size_t>(x)];
                    if (outside <= 0)
                        continue;
                    const unsigned alpha = p[3];
                    if (blurring) {
                        withAlpha(blur.at(x, y), alpha, effect);
                        blend(p, effect, weightOf(outside * opacity));
                    } else {
                        matte.at(alpha, effect);
                        blend(p, effect, weightOf(outside * opacity * matte.weight));
                    }
                    if (ring > 0) {
                        outline.at(alpha, effect);
                        blend(p, effect, weightOf(ring * outline.weight));
                    }
                }
            }
        });
    }
    frame = target;
}

namespace CatalogueEffects {

RefPtr<IEffectVideo> createMaskEffect(unsigned classId)
{
    if (classId == SettingsEffectMask::CLASS_ID)
        return new MaskEffect();
    return nullptr;
}

} // namespace CatalogueEffects

} // namespace Vorlix::Proc
