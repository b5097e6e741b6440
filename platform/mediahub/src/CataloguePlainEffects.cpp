#include "CataloguePlainEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "CatalogueEffects.h"
#include "ClipEffects.h"
#include "FrameAV.h"
#include "ParallelRows.h"

namespace Vorlix::Proc {

namespace PlainEffects {

void sample(const Picture& picture, double x, double y, std::uint8_t out[4])
{
    // Written so that a value that is not a number lands on the first pixel.
    x = x > 0 ? std::min(x, picture.width - 1.0) : 0.0;
    y = y > 0 ? std::min(y, picture.height - 1.0) : 0.0;
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    const unsigned wx = static_cast<unsigned>((x - ix) * 256 + 0.5);
    const unsigned wy = static_cast<unsigned>((y - iy) * 256 + 0.5);
    const int nx = std::min(ix + 1, picture.width - 1);
    const int ny = std::min(iy + 1, picture.height - 1);
    const std::uint8_t* a = picture.at(ix, iy);
    const std::uint8_t* b = picture.at(nx, iy);
    const std::uint8_t* c = picture.at(ix, ny);
    const std::uint8_t* d = picture.at(nx, ny);
    // Weights add up to 65536, so premultiplied taps stay premultiplied.
    const unsigned wa = (256 - wx) * (256 - wy);
    const unsigned wb = wx * (256 - wy);
    const unsigned wc = (256 - wx) * wy;
    const unsigned wd = wx * wy;
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<std::uint8_t>((a[k] * wa + b[k] * wb + c[k] * wc + d[k] * wd + 32768) >> 16);
}

void PlainEffect::Process(RefPtr<IDataVideo>& frame)
{
    if (!frame)
        return;
    ClipPixels::toBgra(frame);
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    if (width <= 0 || height <= 0)
        return;
    const long long time = frame->GetTimeStamp();
    // A frame that does not follow the last one closely is a seek: the earlier pictures are gone.
    const long long step = std::max<long long>(frame->GetDuration(), 1000);
    if (!m_started || time <= m_lastTime || time - m_lastTime > 3 * step || width != m_width || height != m_height)
        restart();
    m_started = true;
    m_lastTime = time;
    m_width = width;
    m_height = height;
    if (!changes())
        return;

    RefPtr<FrameAV> target = ClipPixels::allocateBgra(width, height, info.aspectX, info.aspectY);
    // Read through a constant view: other holders of the frame keep theirs.
    const RefPtr<const IDataVideo> source = frame;
    const Picture in {source->GetPlaneData(0), source->GetLineSize(0), width, height};
    const Canvas out {target->GetPlaneData(0), target->GetLineSize(0), width, height};
    render(in, out, time);
    target->SetTimeStamp(time);
    target->SetDuration(frame->GetDuration());
    frame = target;
}

namespace {

int modeOf(int mode)
{
    return mode == 1 || mode == 2 ? mode : 0;
}

// Mode 1 shows the first half mirrored over the second, mode 2 the second over the first.
int mirrored(int i, int size, int mode)
{
    return mode == 1 ? std::min(i, size - 1 - i) : mode == 2 ? std::max(i, size - 1 - i) : i;
}

class MirrorEffect final : public PlainEffectOf<SettingsEffectMirror>
{
    bool changes() const override { return modeOf(m_settings.verticalMode) || modeOf(m_settings.horizontalMode); }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        const int across = modeOf(m_settings.verticalMode);
        const int down = modeOf(m_settings.horizontalMode);
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* from = in.at(0, mirrored(y, in.height, down));
                std::uint8_t* to = out.at(0, y);
                if (!across) {
                    std::memcpy(to, from, static_cast<std::size_t>(out.width) * 4);
                    continue;
                }
                for (int x = 0; x < out.width; ++x)
                    std::memcpy(to + x * 4, from + mirrored(x, in.width, across) * 4, 4);
            }
        });
    }
};

class StripesEffect final : public PlainEffectOf<SettingsEffectStripes>
{
    double deep() const { return EffectFrames::safe(m_settings.deep, 0.0, 1.0, 0.999); }
    bool changes() const override { return deep() > 0; }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        // At most one stripe per two rows, so that dark and light rows still alternate.
        const long long count = EffectFrames::safe(m_settings.count, 1, std::max(1, out.height / 2));
        const unsigned keep = static_cast<unsigned>(std::lround((1.0 - deep()) * 256));
        const long long period = 2LL * out.height;
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* from = in.at(0, y);
                std::uint8_t* to = out.at(0, y);
                // The second half of every stripe's span is dark.
                const bool dark = (2LL * y + 1) * count % period >= out.height;
                if (!dark) {
                    std::memcpy(to, from, static_cast<std::size_t>(out.width) * 4);
                    continue;
                }
                // Premultiplied colour scales as straight colour does; alpha stays.
                for (int x = 0; x < out.width; ++x, from += 4, to += 4) {
                    for (int c = 0; c < 3; ++c)
                        to[c] = static_cast<std::uint8_t>((from[c] * keep + 128) >> 8);
                    to[3] = from[3];
                }
            }
        });
    }
};

// Cell i of n over size pixels starts at start(i).
long long cellStart(long long i, long long n, long long size)
{
    return i * size / n;
}

class MosaicEffect final : public PlainEffectOf<SettingsEffectMosaic>
{
    int across(int width) const { return EffectFrames::safe(m_settings.amountHor, 1, width); }
    int down(int height) const { return EffectFrames::safe(m_settings.amountVer, 1, height); }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        const int width = in.width;
        const int height = in.height;
        const int nx = across(width);
        const int ny = down(height);
        std::vector<int> cellOfColumn(static_cast<std::size_t>(width));
        for (int i = 0; i < nx; ++i)
            for (long long x = cellStart(i, nx, width); x < cellStart(i + 1, nx, width); ++x)
                cellOfColumn[static_cast<std::size_t>(x)] = i;
        // The mean of every cell, premultiplied (the mean of what shows).
        m_means.resize(static_cast<std::size_t>(nx) * ny * 4);
        Parallel::forRows(ny, width * 4LL * std::max(1, height / ny), [&](int begin, int end) {
            std::vector<std::uint64_t> sums(static_cast<std::size_t>(nx) * 4);
            for (int j = begin; j < end; ++j) {
                std::fill(sums.begin(), sums.end(), 0);
                const long long y0 = cellStart(j, ny, height);
                const long long y1 = cellStart(j + 1, ny, height);
                for (long long y = y0; y < y1; ++y) {
                    const std::uint8_t* p = in.at(0, static_cast<int>(y));
                    for (int x = 0; x < width; ++x, p += 4) {
                        std::uint64_t* sum = &sums[static_cast<std::size_t>(cellOfColumn[x]) * 4];
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                    }
                }
                for (int i = 0; i < nx; ++i) {
                    const std::uint64_t n = static_cast<std::uint64_t>(
                        (cellStart(i + 1, nx, width) - cellStart(i, nx, width)) * (y1 - y0));
                    for (int c = 0; c < 4; ++c)
                        m_means[(static_cast<std::size_t>(j) * nx + i) * 4 + c]
                            = static_cast<std::uint8_t>((sums[static_cast<std::size_t>(i) * 4 + c] + n / 2) / n);
                }
            }
        });
        if (m_settings.type == 1)
            blend(out, nx, ny, cellOfColumn);
        else
            flat(out, nx, ny, cellOfColumn);
    }

    void flat(const Canvas& out, int nx, int ny, const std::vector<int>& cellOfColumn) const
    {
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                // The cell row of y: the last one that starts at or before it.
                int j = static_cast<int>(static_cast<long long>(y) * ny / out.height);
                while (j + 1 < ny && cellStart(j + 1, ny, out.height) <= y)
                    ++j;
                while (j > 0 && cellStart(j, ny, out.height) > y)
                    --j;
                const std::uint8_t* row = &m_means[static_cast<std::size_t>(j) * nx * 4];
                std::uint8_t* to = out.at(0, y);
                for (int x = 0; x < out.width; ++x)
                    std::memcpy(to + x * 4, row + cellOfColumn[static_cast<std::size_t>(x)] * 4, 4);
            }
        });
    }

    // Bilinear between the cells' centres.
    struct Tap
    {
        int first;
        int second;
        unsigned weight; // of the second, 0..256
    };

    static std::vector<Tap> taps(int size, int n)
    {
        std::vector<Tap> result(static_cast<std::size_t>(size));
        std::vector<double> centres(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            centres[static_cast<std::size_t>(i)] = (cellStart(i, n, size) + cellStart(i + 1, n, size) - 1) / 2.0;
        int i = 0;
        for (int x = 0; x < size; ++x) {
            while (i + 1 < n && centres[static_cast<std::size_t>(i) + 1] <= x)
                ++i;
            Tap& tap = result[static_cast<std::size_t>(x)];
            tap.first = i;
            tap.second = std::min(i + 1, n - 1);
            const double from = centres[static_cast<std::size_t>(tap.first)];
            const double to = centres[static_cast<std::size_t>(tap.second)];
            const double t = to > from ? std::clamp((x - from) / (to - from), 0.0, 1.0) : 0.0;
            tap.weight = static_cast<unsigned>(std::lround(t * 256));
        }
        return result;
    }

    void blend(const Canvas& out, int nx, int ny, const std::vector<int>&) const
    {
        const std::vector<Tap> columns = taps(out.width, nx);
        const std::vector<Tap> rows = taps(out.height, ny);
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const Tap& row = rows[static_cast<std::size_t>(y)];
                const std::uint8_t* top = &m_means[static_cast<std::size_t>(row.first) * nx * 4];
                const std::uint8_t* bottom = &m_means[static_cast<std::size_t>(row.second) * nx * 4];
                std::uint8_t* to = out.at(0, y);
                for (int x = 0; x < out.width; ++x, to += 4) {
                    const Tap& column = columns[static_cast<std::size_t>(x)];
                    const unsigned wa = (256 - column.weight) * (256 - row.weight);
                    const unsigned wb = column.weight * (256 - row.weight);
                    const unsigned wc = (256 - column.weight) * row.weight;
                    const unsigned wd = column.weight * row.weight;
                    const std::uint8_t* a = top + column.first * 4;
                    const std::uint8_t* b = top + column.second * 4;
                    const std::uint8_t* c = bottom + column.first * 4;
                    const std::uint8_t* d = bottom + column.second * 4;
                    for (int k = 0; k < 4; ++k)
                        to[k]
                            = static_cast<std::uint8_t>((a[k] * wa + b[k] * wb + c[k] * wc + d[k] * wd + 32768) >> 16);
                }
            }
        });
    }

    std::vector<std::uint8_t> m_means;
};

class ColorMixExchangeEffect final : public PlainEffectOf<SettingsEffectColorMixExchange>
{
    // A grey colour has no hue to give.
    bool changes() const override
    {
        const Color& c = m_settings.color;
        return std::max({c.red, c.green, c.blue}) != std::min({c.red, c.green, c.blue});
    }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        // The colour's shape between its lowest and highest component (0..256) is its hue; each
        // pixel takes it between its own lowest and highest component, which keeps both. That is
        // linear in the pixel's components, so premultiplied colour gives exactly the
        // premultiplied result.
        const Color& key = m_settings.color;
        const int high = std::max({key.red, key.green, key.blue});
        const int low = std::min({key.red, key.green, key.blue});
        unsigned shape[3];
        const int components[3] = {key.blue, key.green, key.red};
        for (int c = 0; c < 3; ++c)
            shape[c] = static_cast<unsigned>(((components[c] - low) * 256 + (high - low) / 2) / (high - low));
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* from = in.at(0, y);
                std::uint8_t* to = out.at(0, y);
                for (int x = 0; x < out.width; ++x, from += 4, to += 4) {
                    const unsigned most = std::max({from[0], from[1], from[2]});
                    const unsigned least = std::min({from[0], from[1], from[2]});
                    for (int c = 0; c < 3; ++c)
                        to[c] = static_cast<std::uint8_t>(least + ((most - least) * shape[c] + 128) / 256);
                    to[3] = from[3];
                }
            }
        });
    }
};

// Rec. 601 luma of straight colour, 0..255.
double lumaOf(const std::uint8_t* p)
{
    const unsigned a = p[3];
    if (a == 0)
        return 0;
    const double luma = 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2];
    return std::min(255.0, luma * 255.0 / a);
}

class HalfToneEffect final : public PlainEffectOf<SettingsEffectHalfTone>
{
    void render(const Picture& in, const Canvas& out, long long) override
    {
        const int width = in.width;
        const int height = in.height;
        const double cell = EffectFrames::pixels(m_settings.scale, width, 2.0, std::max(2, std::max(width, height)));
        const double opacity = EffectFrames::safe(m_settings.opacity, 0.0, 1.0, 0.5);
        const double threshold = EffectFrames::safe(m_settings.threshold, 0.0, 1.0, 0.6);
        const double angle = (m_settings.angle % 360) * M_PI / 180;
        const double cosA = std::cos(angle);
        const double sinA = std::sin(angle);
        const Color& back = m_settings.backgroundColor;
        const Color& dot = m_settings.dotColor;
        const double backs[3] = {double(back.blue), double(back.green), double(back.red)};
        const double dots[3] = {double(dot.blue), double(dot.green), double(dot.red)};
        // The dot's radius for each brightness: none above the threshold, and full darkness gives
        // a dot that covers the whole cell.
        double radii[256];
        for (int luma = 0; luma < 256; ++luma)
            radii[luma] = luma / 255.0 < threshold ? cell * std::sqrt((threshold - luma / 255.0) / threshold / 2) : -1;
        m_luma.resize(static_cast<std::size_t>(width) * height);
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                for (int x = 0; x < width; ++x)
                    m_luma[static_cast<std::size_t>(y) * width + x]
                        = static_cast<std::uint8_t>(lumaOf(in.at(x, y)) + 0.5);
        });
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const std::uint8_t* from = in.at(0, y);
                std::uint8_t* to = out.at(0, y);
                const double py = y + 0.5 - height / 2.0;
                for (int x = 0; x < width; ++x, from += 4, to += 4) {
                    const double px = x + 0.5 - width / 2.0;
                    // The pixel on the turned screen, and the centre of its cell.
                    const double u = px * cosA + py * sinA;
                    const double v = -px * sinA + py * cosA;
                    const double cu = (std::floor(u / cell) + 0.5) * cell;
                    const double cv = (std::floor(v / cell) + 0.5) * cell;
                    const int sx
                        = std::clamp(static_cast<int>(std::floor(cu * cosA - cv * sinA + width / 2.0)), 0, width - 1);
                    const int sy
                        = std::clamp(static_cast<int>(std::floor(cu * sinA + cv * cosA + height / 2.0)), 0, height - 1);
                    const double radius = radii[m_luma[static_cast<std::size_t>(sy) * width + sx]];
                    const unsigned alpha = from[3];
                    if (radius < 0) {
                        for (int c = 0; c < 3; ++c)
                            to[c] = static_cast<std::uint8_t>(backs[c] * alpha / 255 + 0.5);
                        to[3] = static_cast<std::uint8_t>(alpha);
                        continue;
                    }
                    const double distance = std::sqrt((u - cu) * (u - cu) + (v - cv) * (v - cv));
                    const double k = std::clamp(radius - distance + 0.5, 0.0, 1.0);
                    // The dot's colour runs from the dot colour (opacity 0) to the picture's own
                    // colour under the cell's centre (opacity 1).
                    const std::uint8_t* own = in.at(sx, sy);
                    const double ownAlpha = own[3];
                    for (int c = 0; c < 3; ++c) {
                        const double straight = ownAlpha > 0 ? std::min(255.0, own[c] * 255.0 / ownAlpha) : 0.0;
                        const double ink = dots[c] + (straight - dots[c]) * opacity;
                        to[c] = static_cast<std::uint8_t>((backs[c] + (ink - backs[c]) * k) * alpha / 255 + 0.5);
                    }
                    to[3] = static_cast<std::uint8_t>(alpha);
                }
            }
        });
    }

    std::vector<std::uint8_t> m_luma; // straight, of the picture
};

class DiffuseEffect final : public PlainEffectOf<SettingsEffectDiffuse>
{
    double reach(int width) const { return std::floor(EffectFrames::pixels(m_settings.level, width, 0, width)); }
    double share() const { return EffectFrames::safe(m_settings.prob, 0.0, 1.0, 0.33); }
    bool changes() const override { return share() > 0 && m_settings.level > 0; }

    void render(const Picture& in, const Canvas& out, long long time) override
    {
        const int width = in.width;
        const int height = in.height;
        const long long span = 2 * static_cast<long long>(reach(width)) + 1;
        const long long half = span / 2;
        const std::uint64_t below = static_cast<std::uint64_t>(share() * 4294967296.0);
        const std::uint64_t base = EffectFrames::seed(time, 0xD1FFu);
        Parallel::forRows(height, width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* to = out.at(0, y);
                for (int x = 0; x < width; ++x, to += 4) {
                    const std::uint64_t h
                        = EffectFrames::mix(base + static_cast<std::uint64_t>(y) * static_cast<unsigned>(width) + x);
                    int sx = x;
                    int sy = y;
                    if ((h & 0xFFFFFFFFu) < below) {
                        const long long dx = static_cast<long long>(((h >> 32) & 0xFFFF) * span >> 16) - half;
                        const long long dy = static_cast<long long>((h >> 48) * span >> 16) - half;
                        sx = static_cast<int>(std::clamp<long long>(x + dx, 0, width - 1));
                        sy = static_cast<int>(std::clamp<long long>(y + dy, 0, height - 1));
                    }
                    std::memcpy(to, in.at(sx, sy), 4);
                }
            }
        });
    }
};

} // namespace

} // namespace PlainEffects

namespace CatalogueEffects {

RefPtr<IEffectVideo> createPlainEffect(unsigned classId)
{
    using namespace PlainEffects;
    if (RefPtr<IEffectVideo> effect = EffectFrames::madeFor<EffectFrames::Made<SettingsEffectMirror, MirrorEffect>,
            EffectFrames::Made<SettingsEffectStripes, StripesEffect>,
            EffectFrames::Made<SettingsEffectMosaic, MosaicEffect>,
            EffectFrames::Made<SettingsEffectColorMixExchange, ColorMixExchangeEffect>,
            EffectFrames::Made<SettingsEffectHalfTone, HalfToneEffect>,
            EffectFrames::Made<SettingsEffectDiffuse, DiffuseEffect>>(classId))
        return effect;
    if (RefPtr<IEffectVideo> effect = createGeometry(classId))
        return effect;
    return createPaint(classId);
}

} // namespace CatalogueEffects

} // namespace Vorlix::Proc
