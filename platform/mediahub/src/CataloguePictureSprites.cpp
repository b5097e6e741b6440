// Flying objects, bokeh and pop art: effects that draw pictures or tiles of the frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "CataloguePictureEffects.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::PictureEffects {

namespace {

using EffectFrames::safe;

constexpr double pi = 3.14159265358979323846;

// A premultiplied BGRA picture held by the effect.
struct Bitmap
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Half the size, each pixel the mean of two by two.
Bitmap halved(const Bitmap& b)
{
    Bitmap h;
    h.width = std::max(1, b.width / 2);
    h.height = std::max(1, b.height / 2);
    h.pixels.resize(static_cast<std::size_t>(h.width) * h.height * 4);
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            const int x0 = std::min(2 * x, b.width - 1), x1 = std::min(2 * x + 1, b.width - 1);
            const int y0 = std::min(2 * y, b.height - 1), y1 = std::min(2 * y + 1, b.height - 1);
            for (int c = 0; c < 4; ++c)
                h.pixels[(static_cast<std::size_t>(y) * h.width + x) * 4 + c] = static_cast<std::uint8_t>(
                    (b.at(x0, y0)[c] + b.at(x1, y0)[c] + b.at(x0, y1)[c] + b.at(x1, y1)[c] + 2) / 4);
        }
    return h;
}

Bitmap copyOf(const ImageHandler& image)
{
    Bitmap b;
    b.width = image.GetWidth();
    b.height = image.GetHeight();
    b.pixels.resize(static_cast<std::size_t>(b.width) * b.height * 4);
    for (int y = 0; y < b.height; ++y)
        std::memcpy(b.pixels.data() + static_cast<std::size_t>(y) * b.width * 4,
            image.GetPixels() + static_cast<std::ptrdiff_t>(y) * image.GetStride(),
            static_cast<std::size_t>(b.width) * 4);
    return b;
}

inline double unit(std::uint64_t h, int shift)
{
    return static_cast<double>((h >> shift) & 0xFFFF) / 65535.0;
}

// --- flying objects --------------------------------------------------------------------------

class FlyingObjectsEffect final : public PictureEffectOf<SettingsEffectFlyingObjects>
{
protected:
    void settingsChanged() override
    {
        // The picture's halvings, so that small sprites are drawn from a picture near their size.
        const ImageHandler* image = m_settings.image.get();
        if (image == m_source.get())
            return;
        // Held, so that another picture never comes at the same address.
        m_source = m_settings.image;
        m_levels.clear();
        if (!image || !image->IsValid())
            return;
        m_levels.push_back(copyOf(*image));
        while (m_levels.back().width > 2 && m_levels.back().height > 2)
            m_levels.push_back(halved(m_levels.back()));
    }

    bool changes() const override { return !m_levels.empty() && m_settings.count > 0; }

    void render(const Source& in, const Target& out, long long time) override
    {
        const SettingsEffectFlyingObjects& s = m_settings;
        const int count = std::clamp(s.count, 0, 500);
        const double t = static_cast<double>(time) / 1e6;
        const double height = in.height;
        const double base = safe(s.scale, 0.01, 4.0, 1.0) * height / 8;
        const double spread = safe(static_cast<double>(s.sizeSpread), 0.0, 90.0, 0.0) / 100;
        const double speed = safe(s.moveSpeed, -10.0, 10.0, 0.0) * 4 * height;
        const double turns = safe(s.rotationSpeed, -20.0, 20.0, 0.0);
        const double swing = safe(s.swingSpeed, -5.0, 5.0, 0.0);
        const double direction = safe(static_cast<double>(s.direction), -1e6, 1e6, -90.0) * pi / 180;
        const double angleSpread = safe(static_cast<double>(s.angleSpread), 0.0, 360.0, 0.0);
        // Pixels wider than tall draw narrower sprites, so that they look right on screen.
        const double aspect = s.frameInfo.aspectX > 0 && s.frameInfo.aspectY > 0
            ? std::clamp(static_cast<double>(s.frameInfo.aspectY) / s.frameInfo.aspectX, 0.25, 4.0)
            : 1.0;
        const Bitmap& full = m_levels.front();
        const double longer = std::max(full.width, full.height);

        struct Sprite
        {
            double cx, cy, cosA, sinA, scale; // scale: sprite pixels per picture pixel (of level 0)
            int x0, y0, x1, y1;
            const Bitmap* level;
            double levelScale; // level pixels per level-0 pixel
        };
        std::vector<Sprite> sprites;
        sprites.reserve(static_cast<std::size_t>(count));
        double area = 0;
        for (int i = 0; i < count; ++i) {
            const std::uint64_t h = EffectFrames::mix(0xF1F0ULL * 131 + static_cast<std::uint64_t>(i));
            const std::uint64_t g = EffectFrames::mix(h);
            const double size = base * (1 - spread * unit(h, 0));
            const double margin = size;
            const double spanX = in.width + 2 * margin;
            const double spanY = in.height + 2 * margin;
            const double v = speed * (0.75 + 0.5 * unit(h, 16));
            double x = unit(h, 32) * spanX + std::cos(direction) * v * t;
            double y = unit(h, 48) * spanY - std::sin(direction) * v * t;
            // Sway across the path, one sway every two seconds.
            const double sway = std::sin(pi * t + 2 * pi * unit(g, 0));
            x += -std::sin(direction) * swing * size * sway;
            y += -std::cos(direction) * swing * size * sway;
            x = std::fmod(std::fmod(x, spanX) + spanX, spanX) - margin;
            y = std::fmod(std::fmod(y, spanY) + spanY, spanY) - margin;
            const double way = unit(g, 16) < 0.5 ? -1 : 1;
            const double angle
                = (s.startAngle + angleSpread * (2 * unit(g, 32) - 1) + way * turns * 360 * t + swing * 45 * sway) * pi
                / 180;
            Sprite sprite;
            sprite.cx = x;
            sprite.cy = y;
            sprite.cosA = std::cos(angle);
            sprite.sinA = std::sin(angle);
            sprite.scale = size / longer;
            const double reach = size * 0.75 + 1;
            sprite.x0 = static_cast<int>(std::floor(x - reach));
            sprite.x1 = static_cast<int>(std::ceil(x + reach));
            sprite.y0 = static_cast<int>(std::floor(y - reach));
            sprite.y1 = static_cast<int>(std::ceil(y + reach));
            // The smallest halving still at least the sprite's size.
            std::size_t l = 0;
            while (l + 1 < m_levels.size() && m_levels[l + 1].width >= full.width * sprite.scale
                && m_levels[l + 1].height >= full.height * sprite.scale)
                ++l;
            sprite.level = &m_levels[l];
            sprite.levelScale = static_cast<double>(m_levels[l].width) / full.width;
            if (sprite.x1 <= 0 || sprite.x0 >= in.width || sprite.y1 <= 0 || sprite.y0 >= in.height || size < 0.5)
                continue;
            // Huge sprites in great numbers would cost without bound: the drawing stops at
            // four frames' worth of sprite area.
            area += static_cast<double>(std::min(sprite.x1, in.width) - std::max(sprite.x0, 0))
                * (std::min(sprite.y1, in.height) - std::max(sprite.y0, 0));
            if (area > 4.0 * in.width * in.height)
                break;
            sprites.push_back(sprite);
        }

        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                std::memcpy(out.row(y), in.row(y), static_cast<std::size_t>(in.width) * 4);
            for (const Sprite& sp : sprites) {
                const Bitmap& pic = *sp.level;
                const int ya = std::max(begin, sp.y0), yb = std::min(end, sp.y1);
                const int xa = std::max(0, sp.x0), xb = std::min(in.width, sp.x1);
                // Target pixel to picture pixel: undo the turn, the aspect and the size.
                const double k = sp.levelScale / sp.scale;
                for (int y = ya; y < yb; ++y) {
                    std::uint8_t* row = out.row(y);
                    const double dy = y + 0.5 - sp.cy;
                    for (int x = xa; x < xb; ++x) {
                        const double dx = (x + 0.5 - sp.cx) / aspect;
                        const double u = (dx * sp.cosA + dy * sp.sinA) * k + pic.width / 2.0 - 0.5;
                        const double v = (-dx * sp.sinA + dy * sp.cosA) * k + pic.height / 2.0 - 0.5;
                        if (u <= -1 || v <= -1 || u >= pic.width || v >= pic.height)
                            continue;
                        const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
                        const float fu = static_cast<float>(u - u0), fv = static_cast<float>(v - v0);
                        float px[4] = {0, 0, 0, 0};
                        const int us[2] = {u0, u0 + 1};
                        const int vs[2] = {v0, v0 + 1};
                        const float wu[2] = {1 - fu, fu};
                        const float wv[2] = {1 - fv, fv};
                        for (int j = 0; j < 2; ++j)
                            for (int i = 0; i < 2; ++i) {
                                if (us[i] < 0 || vs[j] < 0 || us[i] >= pic.width || vs[j] >= pic.height)
                                    continue;
                                const std::uint8_t* p = pic.at(us[i], vs[j]);
                                const float w = wu[i] * wv[j];
                                for (int c = 0; c < 4; ++c)
                                    px[c] += p[c] * w;
                            }
                        if (px[3] < 0.5f)
                            continue;
                        std::uint8_t* q = row + x * 4;
                        const float keep = 1 - px[3] / 255.0f;
                        for (int c = 0; c < 4; ++c)
                            q[c] = static_cast<std::uint8_t>(std::min(255.0f, px[c] + q[c] * keep + 0.5f));
                    }
                }
            }
        });
    }

private:
    ImageHandle m_source;
    std::vector<Bitmap> m_levels;
};

// --- bokeh -----------------------------------------------------------------------------------

class BokehEffect final : public PictureEffectOf<SettingsEffectBokehBlur>
{
protected:
    bool changes() const override { return m_settings.image && m_settings.image->IsValid(); }

    void render(const Source& in, const Target& out, long long) override
    {
        const SettingsEffectBokehBlur& s = m_settings;
        const double kernelPixels = safe(s.size, 0.005, 0.2, 0.05) * in.width;
        // The kernel is applied to a smaller picture, at most some 15 taps across.
        const int factor = std::max(1, static_cast<int>(std::ceil(kernelPixels / 15)));
        const int k = std::max(1, static_cast<int>(std::lround(kernelPixels / factor)));
        const float gain = static_cast<float>(safe(s.gain, 0.0, 50.0, 5.0));
        const float threshold = static_cast<float>(safe(s.threshold, 0.0, 0.99, 0.75));
        makeKernel(k);

        auto weightOf = [&](float luma) {
            const float over = std::clamp((luma - threshold) / (1 - threshold), 0.0f, 1.0f);
            return 1 + gain * over * over;
        };
        // Opaque pixels by their brightness in 0..255.
        float weights[256];
        for (int v = 0; v < 256; ++v)
            weights[v] = weightOf(v / 255.0f);

        // The smaller picture, premultiplied, with each pixel's weight: brighter ones weigh more.
        const int rw = (in.width + factor - 1) / factor;
        const int rh = (in.height + factor - 1) / factor;
        std::vector<float> small(static_cast<std::size_t>(rw) * rh * 5);
        Parallel::forRows(rh, rw * 20LL * factor, [&](int begin, int end) {
            for (int ry = begin; ry < end; ++ry)
                for (int rx = 0; rx < rw; ++rx) {
                    // Weighed pixel by pixel, so that a light smaller than a block keeps its weight.
                    float sum[5] = {0, 0, 0, 0, 0};
                    int n = 0;
                    for (int y = ry * factor; y < std::min(in.height, (ry + 1) * factor); ++y)
                        for (int x = rx * factor; x < std::min(in.width, (rx + 1) * factor); ++x, ++n) {
                            const std::uint8_t* p = in.row(y) + x * 4;
                            float w;
                            if (p[3] == 255) {
                                w = weights[(18u * p[0] + 183u * p[1] + 54u * p[2] + 128) >> 8];
                            } else {
                                const float luma = p[3] ? (0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2]) / p[3] : 0;
                                w = weightOf(luma);
                            }
                            for (int c = 0; c < 4; ++c)
                                sum[c] += p[c] * w;
                            sum[4] += w;
                        }
                    float* o = small.data() + (static_cast<std::size_t>(ry) * rw + rx) * 5;
                    for (int c = 0; c < 5; ++c)
                        o[c] = sum[c] / n;
                }
        });

        // Each output pixel the weighted mean under the kernel, read from a copy whose edges are
        // repeated half a kernel out, eight floats a pixel (the fifth the weight), so that every
        // tap is one offset.
        const int half = k / 2;
        const int pw = rw + k;
        const int ph = rh + k;
        std::vector<float> padded(static_cast<std::size_t>(pw) * ph * 8, 0.0f);
        for (int py = 0; py < ph; ++py)
            for (int px = 0; px < pw; ++px) {
                const int sx = std::clamp(px - half, 0, rw - 1);
                const int sy = std::clamp(py - half, 0, rh - 1);
                std::memcpy(&padded[(static_cast<std::size_t>(py) * pw + px) * 8],
                    &small[(static_cast<std::size_t>(sy) * rw + sx) * 5], 5 * sizeof(float));
            }
        std::vector<std::ptrdiff_t> offsets;
        std::vector<float> tapWeights(m_taps.size());
        for (std::size_t i = 0; i < m_taps.size(); ++i) {
            offsets.push_back((static_cast<std::ptrdiff_t>(m_taps[i].dy) * pw + m_taps[i].dx) * 8);
            tapWeights[i] = m_taps[i].weight;
        }
        std::vector<float> blurred(static_cast<std::size_t>(rw) * rh * 4);
        Parallel::forRows(rh, rw * 32LL * static_cast<long long>(m_taps.size()), [&](int begin, int end) {
            for (int ry = begin; ry < end; ++ry)
                for (int rx = 0; rx < rw; ++rx) {
                    const float* base = padded.data() + (static_cast<std::size_t>(ry) * pw + rx) * 8;
                    float sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                    for (std::size_t t = 0; t < offsets.size(); ++t) {
                        const float* p = base + offsets[t];
                        const float w = tapWeights[t];
                        for (int c = 0; c < 8; ++c)
                            sum[c] += p[c] * w;
                    }
                    float* o = blurred.data() + (static_cast<std::size_t>(ry) * rw + rx) * 4;
                    for (int c = 0; c < 4; ++c)
                        o[c] = sum[4] > 0 ? sum[c] / sum[4] : 0;
                }
        });

        // Back to the frame's size, bilinear.
        struct Column
        {
            int u0, u1;
            float fu;
        };
        std::vector<Column> columns(static_cast<std::size_t>(in.width));
        for (int x = 0; x < in.width; ++x) {
            const float u = std::clamp((x + 0.5f) / factor - 0.5f, 0.0f, static_cast<float>(rw - 1));
            const int u0 = static_cast<int>(u);
            columns[static_cast<std::size_t>(x)] = {u0 * 4, std::min(u0 + 1, rw - 1) * 4, u - u0};
        }
        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const float v = std::clamp((y + 0.5f) / factor - 0.5f, 0.0f, static_cast<float>(rh - 1));
                const int v0 = static_cast<int>(v);
                const int v1 = std::min(v0 + 1, rh - 1);
                const float fv = v - v0;
                const float* upper = blurred.data() + static_cast<std::size_t>(v0) * rw * 4;
                const float* lower = blurred.data() + static_cast<std::size_t>(v1) * rw * 4;
                std::uint8_t* q = out.row(y);
                for (int x = 0; x < in.width; ++x, q += 4) {
                    const Column& col = columns[static_cast<std::size_t>(x)];
                    const float *a = upper + col.u0, *b = upper + col.u1, *c = lower + col.u0, *d = lower + col.u1;
                    float px[4];
                    for (int i = 0; i < 4; ++i) {
                        const float top = a[i] + (b[i] - a[i]) * col.fu;
                        const float bottom = c[i] + (d[i] - c[i]) * col.fu;
                        px[i] = std::clamp(top + (bottom - top) * fv, 0.0f, 255.0f);
                    }
                    q[3] = static_cast<std::uint8_t>(px[3] + 0.5f);
                    for (int i = 0; i < 3; ++i)
                        q[i] = static_cast<std::uint8_t>(std::min(px[i] + 0.5f, static_cast<float>(q[3])));
                }
            }
        });
    }

private:
    struct Tap
    {
        int dx, dy;
        float weight;
    };

    // The mask picture's alpha (its brightness, for a picture without transparency) at k x k.
    void makeKernel(int k)
    {
        const ImageHandler* image = m_settings.image.get();
        if (image == m_kernelSource.get() && k == m_kernelSize)
            return;
        m_kernelSource = m_settings.image;
        m_kernelSize = k;
        m_taps.clear();
        const int w = image->GetWidth(), h = image->GetHeight();
        bool opaque = true;
        for (int y = 0; y < h && opaque; ++y)
            for (int x = 0; x < w && opaque; ++x)
                opaque = image->GetPixels()[static_cast<std::ptrdiff_t>(y) * image->GetStride() + x * 4 + 3] == 255;
        std::vector<float> weights(static_cast<std::size_t>(k) * k, 0.0f);
        std::vector<int> counts(weights.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p
                    = image->GetPixels() + static_cast<std::ptrdiff_t>(y) * image->GetStride() + x * 4;
                const float value = opaque ? (0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2]) : p[3];
                const std::size_t cell = static_cast<std::size_t>(y * k / h) * k + static_cast<std::size_t>(x * k / w);
                weights[cell] += value;
                ++counts[cell];
            }
        float total = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            weights[i] = counts[i] ? weights[i] / counts[i] : 0;
            total += weights[i];
        }
        for (int y = 0; y < k; ++y)
            for (int x = 0; x < k; ++x) {
                const float wgt = weights[static_cast<std::size_t>(y) * k + x];
                if (total > 0 && wgt > total * 1e-4f)
                    m_taps.push_back({x, y, wgt / total});
            }
        // A mask without any light at all blurs nothing.
        if (m_taps.empty())
            m_taps.push_back({k / 2, k / 2, 1.0f});
    }

    ImageHandle m_kernelSource;
    int m_kernelSize = 0;
    std::vector<Tap> m_taps;
};

// --- pop art ---------------------------------------------------------------------------------

void hsv(double h, double s, double v, float rgb[3])
{
    h = (h - std::floor(h)) * 6;
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<float>(table[i][c]);
}

class PopArtEffect final : public PictureEffectOf<SettingsEffectPopArt>
{
protected:
    void render(const Source& in, const Target& out, long long) override
    {
        const SettingsEffectPopArt& s = m_settings;
        const int columns = std::clamp(s.columns, 1, 8);
        const int rows = std::clamp(s.rows, 1, 8);
        const int levels = std::clamp(s.levels, 2, 64);
        const double strength = safe(s.strength, 0.0, 1.0, 0.7);
        const double lift = safe(s.lift, 0.0, 1.0, 0.3);
        const double hue = safe(s.hue, -1e6, 1e6, 0.0);
        const double step = safe(s.hueStep, -1e6, 1e6, 0.0);
        const int shift = std::clamp(s.hueShift, -1000, 1000);

        // The frame at the tiles' size: each pixel the mean of its block.
        const int rw = std::max(1, (in.width + columns - 1) / columns);
        const int rh = std::max(1, (in.height + rows - 1) / rows);
        std::vector<float> small(static_cast<std::size_t>(rw) * rh * 4);
        Parallel::forRows(rh, rw * 16LL * columns * rows, [&](int begin, int end) {
            for (int ry = begin; ry < end; ++ry)
                for (int rx = 0; rx < rw; ++rx) {
                    float sum[4] = {0, 0, 0, 0};
                    int n = 0;
                    for (int y = ry * rows; y < std::min(in.height, (ry + 1) * rows); ++y)
                        for (int x = rx * columns; x < std::min(in.width, (rx + 1) * columns); ++x, ++n)
                            for (int c = 0; c < 4; ++c)
                                sum[c] += in.row(y)[x * 4 + c];
                    float* o = small.data() + (static_cast<std::size_t>(ry) * rw + rx) * 4;
                    for (int c = 0; c < 4; ++c)
                        o[c] = n ? sum[c] / n : 0;
                }
        });

        // Each tile's tint of each grey level.
        const int tiles = columns * rows;
        std::vector<float> tints(static_cast<std::size_t>(tiles) * levels * 3);
        for (int t = 0; t < tiles; ++t)
            for (int l = 0; l < levels; ++l) {
                const double value = lift + (1 - lift) * l / (levels - 1);
                hsv(hue + (t + shift) * step, strength, value, &tints[(static_cast<std::size_t>(t) * levels + l) * 3]);
            }

        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const int ty = std::min(rows - 1, static_cast<int>(static_cast<long long>(y) * rows / in.height));
                const int top = static_cast<int>((static_cast<long long>(ty) * in.height + rows - 1) / rows);
                const int ly = std::min(rh - 1, y - top);
                std::uint8_t* q = out.row(y);
                for (int x = 0; x < in.width; ++x, q += 4) {
                    const int tx
                        = std::min(columns - 1, static_cast<int>(static_cast<long long>(x) * columns / in.width));
                    const int left = static_cast<int>((static_cast<long long>(tx) * in.width + columns - 1) / columns);
                    const int right
                        = static_cast<int>((static_cast<long long>(tx + 1) * in.width + columns - 1) / columns);
                    int lx = x - left;
                    if (s.mirrored && (tx + ty) % 2 == 1)
                        lx = right - 1 - x;
                    lx = std::clamp(lx, 0, rw - 1);
                    const float* p = small.data() + (static_cast<std::size_t>(ly) * rw + lx) * 4;
                    const float a = p[3];
                    if (a < 0.5f) {
                        std::memset(q, 0, 4);
                        continue;
                    }
                    const float luma = std::min(1.0f, (0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2]) / a);
                    const int level = std::min(levels - 1, static_cast<int>(luma * levels));
                    const float* tint = &tints[(static_cast<std::size_t>(ty * columns + tx) * levels + level) * 3];
                    const std::uint8_t alpha = static_cast<std::uint8_t>(a + 0.5f);
                    for (int c = 0; c < 3; ++c)
                        q[2 - c] = static_cast<std::uint8_t>(std::min<float>(alpha, tint[c] * alpha + 0.5f));
                    q[3] = alpha;
                }
            }
        });
    }
};

} // namespace

RefPtr<IEffectVideo> createSprites(unsigned classId)
{
    return EffectFrames::madeFor<EffectFrames::Made<SettingsEffectFlyingObjects, FlyingObjectsEffect>,
        EffectFrames::Made<SettingsEffectBokehBlur, BokehEffect>,
        EffectFrames::Made<SettingsEffectPopArt, PopArtEffect>>(classId);
}

} // namespace Vorlix::Proc::PictureEffects
