// Sub-frames, lens flares, light leaks, vignettes and colour filters.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "CataloguePictureEffects.h"
#include "ChainNumber.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::PictureEffects {

namespace {

using EffectFrames::safe;

constexpr double pi = 3.14159265358979323846;

// Straight colour of a premultiplied pixel, 0..255.
inline void straight(const std::uint8_t* p, float rgb[3])
{
    const unsigned a = p[3];
    if (a == 255) {
        rgb[0] = p[2];
        rgb[1] = p[1];
        rgb[2] = p[0];
    } else if (a == 0) {
        rgb[0] = rgb[1] = rgb[2] = 0;
    } else {
        const float k = 255.0f / static_cast<float>(a);
        rgb[0] = std::min(255.0f, p[2] * k);
        rgb[1] = std::min(255.0f, p[1] * k);
        rgb[2] = std::min(255.0f, p[0] * k);
    }
}

// Writes straight colour (0..255) premultiplied by the alpha `a`, so no component ends above it.
inline void store(std::uint8_t* q, const float rgb[3], unsigned a)
{
    const float k = static_cast<float>(a) / 255.0f;
    for (int c = 0; c < 3; ++c) {
        const float v = std::clamp(rgb[c], 0.0f, 255.0f) * k;
        q[2 - c] = static_cast<std::uint8_t>(std::min<float>(static_cast<float>(a), v + 0.5f));
    }
    q[3] = static_cast<std::uint8_t>(a);
}

// --- sub-frame -------------------------------------------------------------------------------

struct PixelRect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

PixelRect pixelRect(const RelativeRect& r, int width, int height)
{
    auto edge
        = [](double v, int size) { return static_cast<int>(std::lround(safe(v, 0.0, 1.0, std::nan("")) * size)); };
    // A value that is not a number gives no area.
    if (!std::isfinite(r.left) || !std::isfinite(r.top) || !std::isfinite(r.right) || !std::isfinite(r.bottom))
        return {};
    return {edge(r.left, width), edge(r.top, height), edge(r.right, width), edge(r.bottom, height)};
}

class SubFrameEffect final : public PictureEffectOf<SettingsEffectSubFrame>
{
protected:
    bool changes() const override
    {
        const RelativeRect whole;
        return !(m_settings.source == whole && m_settings.target == whole);
    }

    void render(const Source& in, const Target& out, long long) override
    {
        const PixelRect from = pixelRect(m_settings.source, in.width, in.height);
        const PixelRect to = pixelRect(m_settings.target, in.width, in.height);
        const bool visible = !from.empty() && !to.empty();
        const bool same = from.width() == to.width() && from.height() == to.height();
        const double sx = visible ? static_cast<double>(from.width()) / to.width() : 0;
        const double sy = visible ? static_cast<double>(from.height()) / to.height() : 0;
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* row = out.row(y);
                std::memset(row, 0, static_cast<std::size_t>(out.width) * 4);
                if (!visible || y < to.y0 || y >= to.y1)
                    continue;
                if (same) {
                    std::memcpy(row + to.x0 * 4, in.row(from.y0 + y - to.y0) + from.x0 * 4,
                        static_cast<std::size_t>(to.width()) * 4);
                    continue;
                }
                const double v = std::clamp(from.y0 + (y - to.y0 + 0.5) * sy - 0.5, double(from.y0), from.y1 - 1.0);
                const int y0 = static_cast<int>(v);
                const int y1 = std::min(y0 + 1, from.y1 - 1);
                const float fy = static_cast<float>(v - y0);
                for (int x = to.x0; x < to.x1; ++x) {
                    const double u = std::clamp(from.x0 + (x - to.x0 + 0.5) * sx - 0.5, double(from.x0), from.x1 - 1.0);
                    const int x0 = static_cast<int>(u);
                    const int x1 = std::min(x0 + 1, from.x1 - 1);
                    const float fx = static_cast<float>(u - x0);
                    const std::uint8_t* a = in.row(y0) + x0 * 4;
                    const std::uint8_t* b = in.row(y0) + x1 * 4;
                    const std::uint8_t* c = in.row(y1) + x0 * 4;
                    const std::uint8_t* d = in.row(y1) + x1 * 4;
                    for (int k = 0; k < 4; ++k) {
                        const float top = a[k] + (b[k] - a[k]) * fx;
                        const float bottom = c[k] + (d[k] - c[k]) * fx;
                        row[x * 4 + k] = static_cast<std::uint8_t>(top + (bottom - top) * fy + 0.5f);
                    }
                }
            }
        });
    }
};

// --- lens flare ------------------------------------------------------------------------------

enum class Shape { Glow, Ring, Disc };

struct FlareElement
{
    double along; // 0 at the light, 1 at the centre, 2 mirrored beyond it
    double radius; // fraction of the frame's height
    float red, green, blue, strength;
    Shape shape;
};

struct Flare
{
    double x, y; // the light, fractions of the frame
    std::array<FlareElement, 8> elements;
};

const std::array<Flare, 6>& flares()
{
    static const std::array<Flare, 6> table {{
        {0.22, 0.25,
            {{{0, 0.45, 255, 230, 190, 0.9f, Shape::Glow}, {0, 0.08, 255, 255, 255, 1.0f, Shape::Glow},
                {0, 0.30, 255, 200, 140, 0.25f, Shape::Ring}, {0.6, 0.05, 120, 200, 255, 0.3f, Shape::Disc},
                {1.2, 0.08, 140, 255, 160, 0.22f, Shape::Disc}, {1.5, 0.03, 255, 160, 90, 0.35f, Shape::Disc},
                {1.8, 0.14, 120, 140, 255, 0.2f, Shape::Ring}, {2.1, 0.05, 255, 220, 120, 0.25f, Shape::Disc}}}},
        {0.78, 0.2,
            {{{0, 0.55, 190, 220, 255, 0.8f, Shape::Glow}, {0, 0.06, 255, 255, 255, 1.0f, Shape::Glow},
                {0, 0.38, 160, 200, 255, 0.2f, Shape::Ring}, {0.5, 0.04, 200, 120, 255, 0.3f, Shape::Disc},
                {1.0, 0.10, 120, 180, 255, 0.15f, Shape::Ring}, {1.4, 0.06, 120, 255, 220, 0.25f, Shape::Disc},
                {1.7, 0.03, 255, 255, 255, 0.4f, Shape::Disc}, {2.0, 0.12, 150, 120, 255, 0.2f, Shape::Disc}}}},
        {0.5, 0.12,
            {{{0, 0.6, 255, 180, 90, 0.9f, Shape::Glow}, {0, 0.1, 255, 240, 200, 1.0f, Shape::Glow},
                {0, 0.5, 255, 150, 60, 0.18f, Shape::Ring}, {0.7, 0.07, 255, 120, 50, 0.25f, Shape::Disc},
                {1.1, 0.04, 255, 200, 100, 0.3f, Shape::Disc}, {1.3, 0.16, 255, 140, 60, 0.15f, Shape::Ring},
                {1.6, 0.05, 255, 90, 40, 0.3f, Shape::Disc}, {1.9, 0.09, 255, 170, 80, 0.2f, Shape::Disc}}}},
        {0.15, 0.7,
            {{{0, 0.4, 200, 255, 220, 0.8f, Shape::Glow}, {0, 0.05, 255, 255, 255, 1.0f, Shape::Glow},
                {0, 0.22, 160, 255, 200, 0.3f, Shape::Ring}, {0.4, 0.03, 255, 255, 160, 0.35f, Shape::Disc},
                {0.9, 0.06, 160, 220, 255, 0.25f, Shape::Disc}, {1.25, 0.12, 200, 160, 255, 0.18f, Shape::Ring},
                {1.6, 0.04, 255, 200, 160, 0.3f, Shape::Disc}, {2.2, 0.07, 160, 255, 200, 0.22f, Shape::Disc}}}},
        {0.85, 0.6,
            {{{0, 0.7, 255, 120, 160, 0.7f, Shape::Glow}, {0, 0.07, 255, 230, 240, 1.0f, Shape::Glow},
                {0, 0.45, 255, 110, 170, 0.2f, Shape::Ring}, {0.5, 0.08, 255, 90, 200, 0.22f, Shape::Disc},
                {0.8, 0.03, 255, 200, 255, 0.35f, Shape::Disc}, {1.2, 0.2, 200, 100, 255, 0.12f, Shape::Ring},
                {1.5, 0.05, 255, 130, 200, 0.3f, Shape::Disc}, {1.9, 0.1, 230, 120, 255, 0.2f, Shape::Disc}}}},
        {0.35, 0.18,
            {{{0, 0.9, 255, 250, 235, 0.6f, Shape::Glow}, {0, 0.12, 255, 255, 255, 1.0f, Shape::Glow},
                {0, 0.6, 255, 240, 210, 0.15f, Shape::Ring}, {0.3, 0.05, 255, 230, 180, 0.25f, Shape::Disc},
                {0.75, 0.09, 200, 230, 255, 0.18f, Shape::Disc}, {1.15, 0.25, 255, 230, 200, 0.1f, Shape::Ring},
                {1.45, 0.04, 255, 255, 220, 0.3f, Shape::Disc}, {1.75, 0.07, 220, 240, 255, 0.2f, Shape::Disc}}}},
    }};
    return table;
}

class LensFlareEffect final : public PictureEffectOf<SettingsEffectLensFlare>
{
protected:
    void render(const Source& in, const Target& out, long long time) override
    {
        const int variant = m_settings.variant >= 0 && m_settings.variant < 6 ? m_settings.variant : 0;
        const Flare& flare = flares()[static_cast<std::size_t>(variant)];
        // The light drifts slowly: one loop every 12 seconds.
        const double t = static_cast<double>(time) / 1e6;
        const double phase = 2 * pi * t / 12;
        const double lx = (flare.x + 0.04 * std::sin(phase)) * in.width;
        const double ly = (flare.y + 0.03 * std::sin(2 * phase + 1)) * in.height;
        const double cx = in.width / 2.0;
        const double cy = in.height / 2.0;
        struct Placed
        {
            float x, y, r2, inv, red, green, blue;
            Shape shape;
        };
        std::array<Placed, 8> placed {};
        for (std::size_t i = 0; i < flare.elements.size(); ++i) {
            const FlareElement& e = flare.elements[i];
            const double r = std::max(1.0, e.radius * in.height);
            placed[i] = {static_cast<float>(lx + (cx - lx) * e.along), static_cast<float>(ly + (cy - ly) * e.along),
                static_cast<float>(r * r), static_cast<float>(1 / r), e.red * e.strength, e.green * e.strength,
                e.blue * e.strength, e.shape};
        }
        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* p = in.row(y);
                std::uint8_t* q = out.row(y);
                for (int x = 0; x < in.width; ++x, p += 4, q += 4) {
                    float rgb[3];
                    straight(p, rgb);
                    for (const Placed& e : placed) {
                        const float dx = x + 0.5f - e.x;
                        const float dy = y + 0.5f - e.y;
                        const float d2 = dx * dx + dy * dy;
                        if (d2 >= e.r2)
                            continue;
                        const float u = std::sqrt(d2) * e.inv;
                        float w;
                        if (e.shape == Shape::Glow) {
                            w = (1 - u) * (1 - u);
                            w *= w;
                        } else if (e.shape == Shape::Ring) {
                            const float band = (u - 0.85f) / 0.15f;
                            w = std::max(0.0f, 1 - band * band);
                        } else {
                            w = u < 0.8f ? 0.6f : 0.6f * (1 - u) / 0.2f;
                        }
                        rgb[0] += e.red * w;
                        rgb[1] += e.green * w;
                        rgb[2] += e.blue * w;
                    }
                    store(q, rgb, p[3]);
                }
            }
        });
    }
};

// --- light leaks -----------------------------------------------------------------------------

struct Leak
{
    float red, green, blue; // 0..1
};

struct LeakVariant
{
    std::array<Leak, 3> colours;
    double pace; // loops a second
    double strength; // 0..1
};

const std::array<LeakVariant, 16>& leakVariants()
{
    static const std::array<LeakVariant, 16> table {{
        {{{{1.0f, 0.45f, 0.1f}, {1.0f, 0.8f, 0.3f}, {0.9f, 0.2f, 0.1f}}}, 0.05, 0.85},
        {{{{1.0f, 0.3f, 0.5f}, {1.0f, 0.6f, 0.2f}, {0.6f, 0.2f, 0.8f}}}, 0.06, 0.8},
        {{{{0.3f, 0.6f, 1.0f}, {0.8f, 0.9f, 1.0f}, {0.4f, 0.2f, 0.9f}}}, 0.04, 0.75},
        {{{{1.0f, 0.9f, 0.5f}, {1.0f, 0.6f, 0.1f}, {1.0f, 0.95f, 0.8f}}}, 0.05, 0.9},
        {{{{0.9f, 0.1f, 0.2f}, {1.0f, 0.4f, 0.1f}, {0.7f, 0.1f, 0.4f}}}, 0.07, 0.8},
        {{{{0.2f, 0.9f, 0.6f}, {0.9f, 1.0f, 0.4f}, {0.1f, 0.6f, 0.9f}}}, 0.05, 0.7},
        {{{{1.0f, 0.5f, 0.0f}, {1.0f, 0.2f, 0.4f}, {1.0f, 0.85f, 0.2f}}}, 0.08, 0.85},
        {{{{0.7f, 0.4f, 1.0f}, {1.0f, 0.5f, 0.9f}, {0.3f, 0.5f, 1.0f}}}, 0.045, 0.75},
        {{{{1.0f, 0.7f, 0.4f}, {0.9f, 0.4f, 0.3f}, {1.0f, 0.9f, 0.6f}}}, 0.035, 0.9},
        {{{{1.0f, 0.25f, 0.1f}, {0.3f, 0.1f, 0.8f}, {1.0f, 0.6f, 0.3f}}}, 0.06, 0.8},
        {{{{0.4f, 0.8f, 1.0f}, {1.0f, 0.6f, 0.8f}, {0.9f, 0.9f, 0.5f}}}, 0.05, 0.7},
        {{{{1.0f, 0.55f, 0.25f}, {1.0f, 0.35f, 0.15f}, {0.95f, 0.75f, 0.45f}}}, 0.1, 0.85},
        {{{{0.95f, 0.2f, 0.6f}, {0.4f, 0.1f, 0.6f}, {1.0f, 0.5f, 0.3f}}}, 0.055, 0.8},
        {{{{1.0f, 1.0f, 0.7f}, {1.0f, 0.7f, 0.3f}, {0.8f, 1.0f, 0.6f}}}, 0.04, 0.75},
        {{{{0.5f, 0.2f, 1.0f}, {0.1f, 0.7f, 1.0f}, {1.0f, 0.3f, 0.7f}}}, 0.065, 0.8},
        {{{{1.0f, 0.4f, 0.2f}, {1.0f, 0.75f, 0.5f}, {0.85f, 0.3f, 0.5f}}}, 0.03, 0.95},
    }};
    return table;
}

// Blobs of light that wander along seeded loops over the frame.
struct Blob
{
    float x, y, inv, red, green, blue;
};

std::array<Blob, 3> blobsAt(int variant, int width, int height, long long time)
{
    const LeakVariant& leak = leakVariants()[static_cast<std::size_t>(variant)];
    const double t = static_cast<double>(time) / 1e6;
    const double diagonal = std::hypot(width, height);
    std::array<Blob, 3> blobs {};
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const std::uint64_t h = EffectFrames::mix(static_cast<std::uint64_t>(variant) * 16 + i + 0x51ed);
        auto part = [h](int shift) { return static_cast<double>((h >> shift) & 0xFFFF) / 65535.0; };
        const double phase = 2 * pi * (leak.pace * (0.7 + 0.6 * part(0)) * t + part(16));
        // Leaks come in from the edges: the loops keep to the outer part of the frame.
        const double side = part(32) < 0.5 ? 0.1 : 0.9;
        const double bx = i == 1 ? 0.5 + 0.4 * (part(48) - 0.5) : side;
        const double by = i == 1 ? side : 0.2 + 0.6 * part(48);
        const double x = (bx + 0.25 * std::sin(phase)) * width;
        const double y = (by + 0.2 * std::cos(phase * 0.8 + part(24))) * height;
        // Pulses a little, never off.
        const double pulse = leak.strength * (0.75 + 0.25 * std::sin(phase * 1.3 + i));
        const double radius = diagonal * (0.3 + 0.2 * part(8));
        const Leak& c = leak.colours[i];
        blobs[i] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(1 / radius),
            static_cast<float>(c.red * pulse), static_cast<float>(c.green * pulse), static_cast<float>(c.blue * pulse)};
    }
    return blobs;
}

class LightLeaksEffect final : public PictureEffectOf<SettingsEffectLightLeaks>
{
protected:
    void render(const Source& in, const Target& out, long long time) override
    {
        const int variant = m_settings.variant >= 0 && m_settings.variant < 16 ? m_settings.variant : 0;
        const std::array<Blob, 3> blobs = blobsAt(variant, in.width, in.height, time);
        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            std::unique_ptr<float[]> light(new float[static_cast<std::size_t>(in.width) * 3]);
            for (int y = begin; y < end; ++y) {
                // The leak's light along the row, 0..255.
                std::fill(light.get(), light.get() + in.width * 3, 0.0f);
                for (const Blob& b : blobs) {
                    const float dy = (y + 0.5f - b.y) * b.inv;
                    const float dy2 = dy * dy;
                    if (dy2 >= 1)
                        continue;
                    for (int x = 0; x < in.width; ++x) {
                        const float dx = (x + 0.5f - b.x) * b.inv;
                        const float u = std::max(0.0f, 1 - dx * dx - dy2);
                        const float w = u * u * 255.0f;
                        light[x * 3] += b.red * w;
                        light[x * 3 + 1] += b.green * w;
                        light[x * 3 + 2] += b.blue * w;
                    }
                }
                const std::uint8_t* p = in.row(y);
                std::uint8_t* q = out.row(y);
                for (int x = 0; x < in.width; ++x, p += 4, q += 4) {
                    const unsigned a = p[3];
                    const float* l = light.get() + x * 3;
                    if (a == 255) {
                        // Screen: 1 - (1 - a)(1 - b), in 0..255.
                        for (int c = 0; c < 3; ++c) {
                            const float b = std::min(255.0f, l[c]);
                            const float v = p[2 - c];
                            q[2 - c] = static_cast<std::uint8_t>(v + b - v * b / 255.0f + 0.5f);
                        }
                        q[3] = 255;
                        continue;
                    }
                    float rgb[3];
                    straight(p, rgb);
                    for (int c = 0; c < 3; ++c) {
                        const float b = std::min(255.0f, l[c]);
                        rgb[c] = rgb[c] + b - rgb[c] * b / 255.0f;
                    }
                    store(q, rgb, a);
                }
            }
        });
    }
};

// --- vignette --------------------------------------------------------------------------------

class VignetteEffect final : public PictureEffectOf<SettingsEffectVignetteFilter>
{
protected:
    bool changes() const override { return m_settings.color.alpha > 0; }

    void render(const Source& in, const Target& out, long long) override
    {
        const SettingsEffectVignetteFilter& s = m_settings;
        const float cx = static_cast<float>(safe(s.centerX, -1.0, 2.0, 0.5));
        const float cy = static_cast<float>(safe(s.centerY, -1.0, 2.0, 0.5));
        const float radius = static_cast<float>(safe(s.radius, 0.0, 2.0, 0.4));
        const float softness = static_cast<float>(safe(s.softness, 0.0, 2.0, 0.5));
        const float opacity = s.color.alpha / 255.0f;
        const float colour[3] = {s.color.red / 255.0f, s.color.green / 255.0f, s.color.blue / 255.0f};
        // Distances are 1 at the corners: of the frame's shape (an ellipse) or of a circle.
        const float w = static_cast<float>(in.width);
        const float h = static_cast<float>(in.height);
        float sx, sy;
        if (s.shape == 1) {
            sx = 1 / (w * std::sqrt(0.5f));
            sy = 1 / (h * std::sqrt(0.5f));
        } else {
            sx = sy = 1 / (0.5f * std::hypot(w, h));
        }
        auto blended = [&](float x, float c) {
            switch (s.blend) {
            case 3:
                return x * c;
            case 4:
                return c <= 0 ? 0.0f : std::max(0.0f, 1 - (1 - x) / c);
            case 5:
                return c <= 0.5f ? x - (1 - 2 * c) * x * (1 - x)
                                 : x + (2 * c - 1) * ((x <= 0.25f ? ((16 * x - 12) * x + 4) * x : std::sqrt(x)) - x);
            default:
                return c;
            }
        };
        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const float dy = ((y + 0.5f) - cy * h) * sy;
                const std::uint8_t* p = in.row(y);
                std::uint8_t* q = out.row(y);
                for (int x = 0; x < in.width; ++x, p += 4, q += 4) {
                    const float dx = ((x + 0.5f) - cx * w) * sx;
                    const float d = std::sqrt(dx * dx + dy * dy);
                    float u = softness > 0 ? (d - radius) / softness : (d >= radius ? 1.0f : 0.0f);
                    if (u <= 0) {
                        std::memcpy(q, p, 4);
                        continue;
                    }
                    u = std::min(u, 1.0f);
                    const float k = (s.curve == 1 ? 1 - (1 - u) * (1 - u) : u * u * (3 - 2 * u)) * opacity;
                    float rgb[3];
                    straight(p, rgb);
                    for (int c = 0; c < 3; ++c) {
                        const float v = rgb[c] / 255.0f;
                        rgb[c] = (v + (blended(v, colour[c]) - v) * k) * 255.0f;
                    }
                    store(q, rgb, p[3]);
                }
            }
        });
    }
};

// --- colour filter ---------------------------------------------------------------------------

// One grade: changes applied in this order to straight colour in 0..1.
struct Grade
{
    float temperature; // -1 cool .. 1 warm
    float tint; // -1 green .. 1 magenta
    float shadows[3]; // added to the dark tones
    float highlights[3]; // added to the light tones
    float contrast; // -1 flat .. 1 an S curve
    float saturation; // 0 grey, 1 unchanged
    float hue; // degrees around the grey axis
    float fade; // black lifted to this
    float mono; // 1 tinted grey from the highlight tone
};

// clang-format off
constexpr Grade grades[colourFilterCount] = {
    { 0.3f,  0.0f, { 0.00f, 0.00f, 0.05f}, { 0.05f, 0.03f, 0.00f},  0.2f, 1.10f,   0.0f, 0.00f, 0},
    {-0.3f,  0.0f, { 0.00f, 0.03f, 0.06f}, { 0.00f, 0.02f, 0.04f},  0.1f, 0.95f,   0.0f, 0.00f, 0},
    { 0.5f,  0.1f, { 0.04f, 0.00f, 0.00f}, { 0.06f, 0.04f, 0.00f},  0.3f, 1.20f,   0.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.05f, 0.08f}, { 0.08f, 0.04f, 0.00f},  0.4f, 1.15f,   0.0f, 0.00f, 0},
    { 0.2f,  0.0f, { 0.03f, 0.02f, 0.00f}, { 0.02f, 0.01f, 0.00f}, -0.3f, 0.80f,   0.0f, 0.10f, 0},
    {-0.2f, -0.1f, { 0.00f, 0.04f, 0.02f}, { 0.00f, 0.02f, 0.00f}, -0.2f, 0.75f,   0.0f, 0.12f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.3f, 0.00f,   0.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.10f, 0.06f, 0.00f},  0.1f, 0.00f,   0.0f, 0.05f, 1},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.04f, 0.10f},  0.2f, 0.00f,   0.0f, 0.03f, 1},
    { 0.1f,  0.2f, { 0.05f, 0.00f, 0.05f}, { 0.05f, 0.00f, 0.03f},  0.2f, 1.10f,   0.0f, 0.00f, 0},
    { 0.0f, -0.3f, { 0.00f, 0.05f, 0.00f}, { 0.00f, 0.04f, 0.00f},  0.1f, 1.00f,   0.0f, 0.04f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.5f, 1.40f,   0.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f}, -0.4f, 0.60f,   0.0f, 0.15f, 0},
    { 0.4f,  0.0f, { 0.00f, 0.02f, 0.08f}, { 0.10f, 0.05f, 0.00f},  0.3f, 1.05f,   0.0f, 0.00f, 0},
    {-0.5f,  0.0f, { 0.00f, 0.00f, 0.10f}, { 0.00f, 0.03f, 0.05f},  0.2f, 0.90f,   0.0f, 0.02f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.0f, 1.00f,  20.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.0f, 1.00f, -20.0f, 0.00f, 0},
    { 0.2f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.2f, 1.10f, 180.0f, 0.00f, 0},
    { 0.6f,  0.1f, { 0.06f, 0.02f, 0.00f}, { 0.08f, 0.04f, 0.00f}, -0.1f, 0.85f,   0.0f, 0.08f, 0},
    { 0.0f,  0.0f, { 0.06f, 0.00f, 0.08f}, { 0.00f, 0.06f, 0.02f},  0.3f, 1.00f,   0.0f, 0.00f, 0},
    {-0.1f,  0.0f, { 0.00f, 0.06f, 0.06f}, { 0.06f, 0.03f, 0.00f},  0.35f, 1.00f,  0.0f, 0.00f, 0},
    { 0.3f,  0.3f, { 0.05f, 0.00f, 0.02f}, { 0.05f, 0.02f, 0.04f},  0.0f, 0.90f,   0.0f, 0.10f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.8f, 1.20f,   0.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f}, -0.6f, 1.00f,   0.0f, 0.20f, 0},
    { 0.8f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.0f, 1.00f,   0.0f, 0.00f, 0},
    {-0.8f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.0f, 1.00f,   0.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.0f, 1.60f,   0.0f, 0.00f, 0},
    { 0.0f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.0f, 0.40f,   0.0f, 0.00f, 0},
    { 0.2f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.12f, 0.08f, 0.02f},  0.2f, 0.00f,   0.0f, 0.08f, 1},
    { 0.1f, -0.1f, {-0.02f, 0.04f, 0.06f}, { 0.06f, 0.04f, -0.02f}, 0.45f, 0.85f,  0.0f, 0.00f, 0},
    { 0.3f,  0.2f, { 0.08f, 0.00f, 0.06f}, { 0.04f, 0.04f, 0.00f},  0.15f, 1.25f,  10.0f, 0.00f, 0},
    {-0.3f, -0.2f, { 0.00f, 0.06f, 0.04f}, { 0.04f, 0.06f, 0.00f},  0.25f, 0.70f,  0.0f, 0.06f, 0},
    { 0.5f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.10f, 0.02f, -0.04f}, 0.3f, 1.30f,  -8.0f, 0.00f, 0},
    { 0.0f,  0.4f, { 0.04f, 0.00f, 0.08f}, { 0.06f, 0.00f, 0.06f},  0.1f, 1.10f,  30.0f, 0.00f, 0},
    {-0.4f,  0.0f, { 0.00f, 0.00f, 0.00f}, { 0.00f, 0.00f, 0.00f},  0.1f, 0.00f,   0.0f, 0.04f, 1},
    { 0.7f,  0.2f, { 0.10f, 0.04f, 0.00f}, { 0.04f, 0.02f, 0.00f}, -0.2f, 0.70f,   0.0f, 0.18f, 0},
};
// clang-format on

void grade(const Grade& g, float rgb[3])
{
    float r = rgb[0] * (1 + 0.12f * g.temperature);
    float gr = rgb[1] * (1 - 0.08f * g.tint);
    float b = rgb[2] * (1 - 0.12f * g.temperature);
    r = std::clamp(r, 0.0f, 1.0f);
    gr = std::clamp(gr, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    const float luma = 0.2126f * r + 0.7152f * gr + 0.0722f * b;
    const float dark = (1 - luma) * (1 - luma);
    const float light = luma * luma;
    float v[3] = {r + g.shadows[0] * dark + g.highlights[0] * light, gr + g.shadows[1] * dark + g.highlights[1] * light,
        b + g.shadows[2] * dark + g.highlights[2] * light};
    for (float& c : v) {
        c = std::clamp(c, 0.0f, 1.0f);
        const float s = c * c * (3 - 2 * c);
        c += g.contrast * (s - c);
        c = std::clamp(c, 0.0f, 1.0f);
    }
    const float y = 0.2126f * v[0] + 0.7152f * v[1] + 0.0722f * v[2];
    if (g.mono > 0) {
        for (int c = 0; c < 3; ++c)
            v[c] = y + g.highlights[c] * 2 * y * (1 - y) * 2;
    } else {
        for (float& c : v)
            c = y + (c - y) * g.saturation;
    }
    if (g.hue != 0) {
        // A turn about the grey axis (Rodrigues' formula).
        const float a = g.hue * static_cast<float>(pi) / 180;
        const float cosA = std::cos(a);
        const float sinA = std::sin(a);
        const float k = (1 - cosA) / 3;
        const float s3 = sinA / std::sqrt(3.0f);
        const float m0 = cosA + k, m1 = k - s3, m2 = k + s3;
        const float t[3]
            = {v[0] * m0 + v[1] * m1 + v[2] * m2, v[0] * m2 + v[1] * m0 + v[2] * m1, v[0] * m1 + v[1] * m2 + v[2] * m0};
        std::memcpy(v, t, sizeof t);
    }
    for (int c = 0; c < 3; ++c)
        rgb[c] = std::clamp(g.fade + std::clamp(v[c], 0.0f, 1.0f) * (1 - g.fade), 0.0f, 1.0f);
}

struct Cube
{
    int size = 0;
    // Indexed [r][g][b], red slowest, as the look-up reads it: four floats a node, the blue,
    // green and red of the result in 0..255 and a zero, in the order of a pixel's bytes.
    std::vector<float> entries;
};

// Cubes are made once per preset and shared by every effect.
std::shared_ptr<const Cube> cubeOf(int preset)
{
    static std::mutex lock;
    static std::array<std::shared_ptr<const Cube>, colourFilterCount> made;
    const std::lock_guard<std::mutex> hold(lock);
    auto& slot = made[static_cast<std::size_t>(preset)];
    if (!slot) {
        const int n = colourFilterSize;
        const std::vector<float> file = colourFilterCube(preset, n);
        auto cube = std::make_shared<Cube>();
        cube->size = n;
        cube->entries.assign(file.size() / 3 * 4, 0.0f);
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < 3; ++c)
                        cube->entries[static_cast<std::size_t>(((r * n + g) * n + b) * 4 + 2 - c)]
                            = file[static_cast<std::size_t>(((b * n + g) * n + r) * 3 + c)] * 255.0f;
        slot = cube;
    }
    return slot;
}

class ColourFilterEffect final : public PictureEffectOf<SettingsEffectColorFilter>
{
protected:
    void settingsChanged() override { m_cube = cubeOf(std::clamp(m_settings.preset, 0, colourFilterCount - 1)); }

    void render(const Source& in, const Target& out, long long) override
    {
        if (!m_cube)
            settingsChanged();
        const Cube& cube = *m_cube;
        const int n = cube.size;
        const float* lut = cube.entries.data();
        // Per component value: the cell below and the fraction into it.
        struct Tap
        {
            int below, above;
            float fraction;
        };
        std::array<Tap, 256> taps;
        for (int v = 0; v < 256; ++v) {
            const float s = v * (n - 1) / 255.0f;
            const int below = std::min(static_cast<int>(s), n - 1);
            taps[static_cast<std::size_t>(v)] = {below, std::min(below + 1, n - 1), s - below};
        }
        const int strideR = n * n * 4;
        const int strideG = n * 4;
        Parallel::forRows(in.height, in.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* p = in.row(y);
                std::uint8_t* q = out.row(y);
                for (int x = 0; x < in.width; ++x, p += 4, q += 4) {
                    const unsigned a = p[3];
                    if (a == 0) {
                        std::memset(q, 0, 4);
                        continue;
                    }
                    int v[3];
                    if (a == 255) {
                        v[0] = p[2];
                        v[1] = p[1];
                        v[2] = p[0];
                    } else {
                        for (int c = 0; c < 3; ++c)
                            v[c] = static_cast<int>(std::min(255u, (p[2 - c] * 255u + a / 2) / a));
                    }
                    const Tap& tr = taps[static_cast<std::size_t>(v[0])];
                    const Tap& tg = taps[static_cast<std::size_t>(v[1])];
                    const Tap& tb = taps[static_cast<std::size_t>(v[2])];
                    const float dr = tr.fraction, dg = tg.fraction, db = tb.fraction;
                    auto at = [&](int r, int g, int b) { return lut + r * strideR + g * strideG + b * 4; };
                    const float* c000 = at(tr.below, tg.below, tb.below);
                    const float* c111 = at(tr.above, tg.above, tb.above);
                    // Tetrahedral interpolation: the cell split into six tetrahedra by the order of
                    // the fractions.
                    const float *c1, *c2;
                    float w0, w1, w2, w3;
                    if (dr > dg) {
                        if (dg > db) {
                            c1 = at(tr.above, tg.below, tb.below);
                            c2 = at(tr.above, tg.above, tb.below);
                            w0 = 1 - dr, w1 = dr - dg, w2 = dg - db, w3 = db;
                        } else if (dr > db) {
                            c1 = at(tr.above, tg.below, tb.below);
                            c2 = at(tr.above, tg.below, tb.above);
                            w0 = 1 - dr, w1 = dr - db, w2 = db - dg, w3 = dg;
                        } else {
                            c1 = at(tr.below, tg.below, tb.above);
                            c2 = at(tr.above, tg.below, tb.above);
                            w0 = 1 - db, w1 = db - dr, w2 = dr - dg, w3 = dg;
                        }
                    } else {
                        if (db > dg) {
                            c1 = at(tr.below, tg.below, tb.above);
                            c2 = at(tr.below, tg.above, tb.above);
                            w0 = 1 - db, w1 = db - dg, w2 = dg - dr, w3 = dr;
                        } else if (db > dr) {
                            c1 = at(tr.below, tg.above, tb.below);
                            c2 = at(tr.below, tg.above, tb.above);
                            w0 = 1 - dg, w1 = dg - db, w2 = db - dr, w3 = dr;
                        } else {
                            c1 = at(tr.below, tg.above, tb.below);
                            c2 = at(tr.above, tg.above, tb.below);
                            w0 = 1 - dg, w1 = dg - dr, w2 = dr - db, w3 = db;
                        }
                    }
#if defined(__SSE2__)
                    // The three components at once, premultiplied by the alpha, rounded and packed.
                    __m128 value = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(w0), _mm_loadu_ps(c000)),
                                                  _mm_mul_ps(_mm_set1_ps(w1), _mm_loadu_ps(c1))),
                        _mm_add_ps(_mm_mul_ps(_mm_set1_ps(w2), _mm_loadu_ps(c2)),
                            _mm_mul_ps(_mm_set1_ps(w3), _mm_loadu_ps(c111))));
                    value = _mm_min_ps(_mm_max_ps(value, _mm_setzero_ps()), _mm_set1_ps(255.0f));
                    if (a != 255)
                        value = _mm_mul_ps(value, _mm_set1_ps(static_cast<float>(a) / 255.0f));
                    const __m128i whole = _mm_cvtps_epi32(value);
                    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
                    const std::uint32_t packed
                        = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) | (static_cast<std::uint32_t>(a) << 24);
                    std::memcpy(q, &packed, 4);
#else
                    for (int c = 0; c < 3; ++c) {
                        const float value = w0 * c000[c] + w1 * c1[c] + w2 * c2[c] + w3 * c111[c];
                        const float clamped = std::clamp(value, 0.0f, 255.0f);
                        q[c] = static_cast<std::uint8_t>(clamped * a / 255.0f + 0.5f);
                    }
                    q[3] = static_cast<std::uint8_t>(a);
#endif
                }
            }
        });
    }

private:
    std::shared_ptr<const Cube> m_cube;
};

} // namespace

std::vector<float> colourFilterCube(int preset, int size)
{
    const Grade& g = grades[std::clamp(preset, 0, colourFilterCount - 1)];
    const int n = std::max(2, size);
    std::vector<float> cube(static_cast<std::size_t>(n) * n * n * 3);
    std::size_t i = 0;
    for (int b = 0; b < n; ++b)
        for (int gr = 0; gr < n; ++gr)
            for (int r = 0; r < n; ++r) {
                float rgb[3] = {
                    static_cast<float>(r) / (n - 1), static_cast<float>(gr) / (n - 1), static_cast<float>(b) / (n - 1)};
                grade(g, rgb);
                cube[i++] = rgb[0];
                cube[i++] = rgb[1];
                cube[i++] = rgb[2];
            }
    return cube;
}

std::string colourFilterCubeText(int preset, int size)
{
    const int n = std::max(2, size);
    const std::vector<float> cube = colourFilterCube(preset, n);
    std::string text = "LUT_3D_SIZE " + std::to_string(n) + "\n";
    for (std::size_t i = 0; i < cube.size(); i += 3)
        text += chainNumber(cube[i], 6) + ' ' + chainNumber(cube[i + 1], 6) + ' ' + chainNumber(cube[i + 2], 6) + '\n';
    return text;
}

RefPtr<IEffectVideo> createLooks(unsigned classId)
{
    return EffectFrames::madeFor<EffectFrames::Made<SettingsEffectSubFrame, SubFrameEffect>,
        EffectFrames::Made<SettingsEffectLensFlare, LensFlareEffect>,
        EffectFrames::Made<SettingsEffectLightLeaks, LightLeaksEffect>,
        EffectFrames::Made<SettingsEffectVignetteFilter, VignetteEffect>,
        EffectFrames::Made<SettingsEffectColorFilter, ColourFilterEffect>>(classId);
}

} // namespace Vorlix::Proc::PictureEffects
