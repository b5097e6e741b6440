#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "CataloguePlainEffects.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::PlainEffects {

namespace {

constexpr double pi = 3.14159265358979323846;

double seconds(long long time)
{
    return static_cast<double>(time) / 1e6;
}

// Writes every pixel (x, y) of `out` from `in` at (m00 x + m01 y + tx, m10 x + m11 y + ty).
void affine(const Picture& in, const Canvas& out, double m00, double m01, double m10, double m11, double tx, double ty)
{
    Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* to = out.at(0, y);
            for (int x = 0; x < out.width; ++x, to += 4)
                sample(in, m00 * x + m01 * y + tx, m10 * x + m11 * y + ty, to);
        }
    });
}

// A turn by `angle` and a zoom by `zoom` about the picture's centre, then a move by (dx, dy): the
// source of every target pixel.
void turnAndZoom(const Picture& in, const Canvas& out, double angle, double zoom, double dx, double dy)
{
    const double c = std::cos(angle) / zoom;
    const double s = std::sin(angle) / zoom;
    const double cx = (out.width - 1) / 2.0;
    const double cy = (out.height - 1) / 2.0;
    affine(in, out, c, -s, s, c, cx - c * cx + s * cy + dx, cy - s * cx - c * cy + dy);
}

// Smooth noise in [-1, 1] of t, the same for the same (t, salt): values at whole numbers joined
// by smoothstep, with `octaves` finer ones each weighing `persistence` times the one before.
double smoothNoise(double t, std::uint64_t salt, double persistence)
{
    double sum = 0;
    double weights = 0;
    double weight = 1;
    double scale = 1;
    for (int octave = 0; octave < 4; ++octave) {
        const double at = t * scale;
        const double whole = std::floor(at);
        const double f = at - whole;
        const auto node = [&](double i) {
            const std::uint64_t h = EffectFrames::mix(static_cast<std::uint64_t>(static_cast<long long>(i)) ^ salt);
            return static_cast<double>(h >> 11) / 4503599627370496.0 - 1.0; // [-1, 1)
        };
        const double s = f * f * (3 - 2 * f);
        sum += weight * (node(whole) + (node(whole + 1) - node(whole)) * s);
        weights += weight;
        weight *= persistence;
        scale *= 2;
        salt = EffectFrames::mix(salt);
    }
    return weights > 0 ? sum / weights : 0;
}

class CameraShakeEffect final : public PlainEffectOf<SettingsEffectCameraShake>
{
    // The amplitudes in pixels and radians: the settings count tenths of the frame and of a radian.
    double moveX(int width) const { return std::abs(EffectFrames::safe(m_settings.shiftX, -1, 1, 0.35)) * 0.1 * width; }
    double moveY(int height) const
    {
        return std::abs(EffectFrames::safe(m_settings.shiftY, -1, 1, 0.35)) * 0.1 * height;
    }
    double turn() const { return std::abs(EffectFrames::safe(m_settings.rotate, -2, 2, 0.2)) * 0.1; }
    bool changes() const override { return moveX(1) > 0 || moveY(1) > 0 || turn() > 0; }

    void render(const Picture& in, const Canvas& out, long long time) override
    {
        const double ax = moveX(out.width);
        const double ay = moveY(out.height);
        const double ar = turn();
        // One zoom for the largest move and turn, which keeps every tap a pixel inside the picture:
        // the edges never show, and the zoom holds still.
        const double halfW = (out.width - 1) / 2.0;
        const double halfH = (out.height - 1) / 2.0;
        const double zoom
            = std::max({1.0, (halfW * std::cos(ar) + halfH * std::sin(ar)) / std::max(0.25, halfW - ax - 1),
                (halfW * std::sin(ar) + halfH * std::cos(ar)) / std::max(0.25, halfH - ay - 1)});
        const double frequency = EffectFrames::safe(m_settings.frequency, 0, 50, 0.2);
        const double persistence = EffectFrames::safe(m_settings.persistence, 0, 1, 0.8);
        // Kept small, so that late times keep their precision.
        const double t = std::fmod(seconds(time) * frequency, 1e6);
        const double dx = ax * smoothNoise(t, 0x5A4Bu, persistence);
        const double dy = ay * smoothNoise(t, 0x5A4Cu, persistence);
        const double angle = ar * smoothNoise(t, 0x5A4Du, persistence);
        turnAndZoom(in, out, angle, zoom, dx, dy);
    }
};

// 0 at whole even numbers, 1 at odd ones, straight in between.
double triangle(double value)
{
    const double phase = std::fmod(std::abs(value), 2.0);
    return phase > 1 ? 2 - phase : phase;
}

class TwirlEffect final : public PlainEffectOf<SettingsEffectTwirl>
{
    void render(const Picture& in, const Canvas& out, long long time) override
    {
        const double t = seconds(time);
        const double rotate = std::fmod(EffectFrames::safe(m_settings.startRotate, -1e6, 1e6, 0)
                + EffectFrames::safe(m_settings.speedRotate, -100, 100, 0.1) * t,
            2 * pi);
        const double strength = triangle(EffectFrames::safe(m_settings.startTwirl, -1e6, 1e6, 0)
            + EffectFrames::safe(m_settings.speedTwirl, -100, 100, 0.2) * t);
        const double centreTurn = rotate + 2 * pi * strength;
        const double cx = (out.width - 1) / 2.0;
        const double cy = (out.height - 1) / 2.0;
        // The corner pixels stay where they are.
        const double reach = std::max(1.0, std::hypot(cx, cy));
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* to = out.at(0, y);
                const double py = y - cy;
                for (int x = 0; x < out.width; ++x, to += 4) {
                    const double px = x - cx;
                    // The whole turn at the centre, none at the corners.
                    const double fade = std::max(0.0, 1 - std::sqrt(px * px + py * py) / reach);
                    const double angle = centreTurn * fade * fade;
                    const double c = std::cos(angle);
                    const double s = std::sin(angle);
                    sample(in, cx + c * px - s * py, cy + s * px + c * py, to);
                }
            }
        });
    }
};

class VertigoEffect final : public PlainEffectOf<SettingsEffectVertigo>
{
    void restart() override { m_previous.clear(); }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
        if (m_previous.empty()) {
            for (int y = 0; y < out.height; ++y)
                std::memcpy(out.at(0, y), in.at(0, y), rowBytes);
        } else {
            const double zoom = 1 + EffectFrames::safe(m_settings.scale, -0.5, 1.0, 0.07);
            const double turn = EffectFrames::safe(m_settings.speed, -pi, pi, 0.05);
            const Picture previous {m_previous.data(), static_cast<std::ptrdiff_t>(rowBytes), out.width, out.height};
            turnAndZoom(previous, out, turn, zoom, 0, 0);
            // Half the new picture, half the trail.
            Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
                for (int y = begin; y < end; ++y) {
                    const std::uint8_t* from = in.at(0, y);
                    std::uint8_t* to = out.at(0, y);
                    for (std::size_t i = 0; i < rowBytes; ++i)
                        to[i] = static_cast<std::uint8_t>((from[i] + to[i] + 1) >> 1);
                }
            });
        }
        m_previous.resize(rowBytes * out.height);
        for (int y = 0; y < out.height; ++y)
            std::memcpy(&m_previous[rowBytes * y], out.at(0, y), rowBytes);
    }

    std::vector<std::uint8_t> m_previous;
};

class GlassMosaicEffect final : public PlainEffectOf<SettingsEffectGlassMosaic>
{
    double curve() const { return EffectFrames::safe(m_settings.curve, -1, 1, 0.1); }
    bool changes() const override { return curve() != 0; }

    void render(const Picture& in, const Canvas& out, long long) override
    {
        const double tileW = EffectFrames::pixels(m_settings.repeatsh, out.width, 2, std::max(2, out.width));
        const double tileH = EffectFrames::pixels(m_settings.repeatsv, out.height, 2, std::max(2, out.height));
        const double angle = std::fmod(EffectFrames::safe(m_settings.angle, -1e6, 1e6, 0.5), 2 * pi);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const double bend = 2 * curve();
        const double cx = (out.width - 1) / 2.0;
        const double cy = (out.height - 1) / 2.0;
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* to = out.at(0, y);
                const double py = y - cy;
                for (int x = 0; x < out.width; ++x, to += 4) {
                    const double px = x - cx;
                    // On the turned tiles, every tile draws its content towards (or away from) its
                    // centre, as a rib of glass does.
                    const double u = px * c + py * s;
                    const double v = -px * s + py * c;
                    const double du = (u / tileW - std::floor(u / tileW) - 0.5) * tileW;
                    const double dv = (v / tileH - std::floor(v / tileH) - 0.5) * tileH;
                    const double su = u - bend * du;
                    const double sv = v - bend * dv;
                    sample(in, cx + su * c - sv * s, cy + su * s + sv * c, to);
                }
            }
        });
    }
};

// A small copy of a picture, premultiplied.
struct Thumb
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Picture picture() const { return {pixels.data(), static_cast<std::ptrdiff_t>(width) * 4, width, height}; }
};

// The means of the areas of `in` under the pixels of a picture `width` x `height`.
Thumb shrink(const Picture& in, int width, int height)
{
    Thumb thumb {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    Parallel::forRows(height, in.width * 4LL * std::max(1, in.height / height), [&](int begin, int end) {
        for (int ty = begin; ty < end; ++ty) {
            const int y0 = static_cast<int>(static_cast<long long>(ty) * in.height / height);
            const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) * in.height / height));
            for (int tx = 0; tx < width; ++tx) {
                const int x0 = static_cast<int>(static_cast<long long>(tx) * in.width / width);
                const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(tx + 1) * in.width / width));
                std::uint64_t sum[4] = {0, 0, 0, 0};
                for (int y = y0; y < y1; ++y) {
                    const std::uint8_t* p = in.at(x0, y);
                    for (int x = x0; x < x1; ++x, p += 4)
                        for (int c = 0; c < 4; ++c)
                            sum[c] += p[c];
                }
                const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * (y1 - y0);
                std::uint8_t* to = &thumb.pixels[(static_cast<std::size_t>(ty) * width + tx) * 4];
                for (int c = 0; c < 4; ++c)
                    to[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
            }
        }
    });
    return thumb;
}

// A strip of film through the centre, turned by `angle`.
struct Strip
{
    double cos;
    double sin;
    double height; // across the strip, in pixels
};

Strip strip(double angle, double height)
{
    return {std::cos(angle), std::sin(angle), height};
}

class FilmStripEffect final : public PlainEffectOf<SettingsEffectFilmStrip>
{
    static constexpr std::size_t kept = 8; // earlier pictures
    static constexpr long long interval = 400000; // between them, in microseconds

    void restart() override { m_history.clear(); }

    int layout() const { return m_settings.type == 2 || m_settings.type == 3 ? m_settings.type : 1; }

    void render(const Picture& in, const Canvas& out, long long time) override
    {
        const Thumb current = shrink(in, std::max(1, in.width / 3), std::max(1, in.height / 3));
        // Slot 0 shows the picture, slot k the k-th earlier one kept (the picture itself while
        // there are fewer).
        std::vector<const Thumb*> slots(kept + 1, &current);
        for (std::size_t k = 0; k < m_history.size(); ++k)
            slots[k + 1] = &m_history[k];
        if (layout() == 3)
            sheet(out, slots);
        else
            strips(in, out, slots);
        if (m_history.empty() || time - m_taken >= interval) {
            m_history.push_front(current);
            if (m_history.size() > kept)
                m_history.pop_back();
            m_taken = time;
        }
    }

    static void put(std::uint8_t* to, std::uint8_t grey)
    {
        to[0] = to[1] = to[2] = grey;
        to[3] = 255;
    }

    void strips(const Picture& in, const Canvas& out, const std::vector<const Thumb*>& slots) const
    {
        const double h = out.height;
        // The last one on top.
        const std::vector<Strip> strips = layout() == 2
            ? std::vector<Strip> {strip(-0.45, 0.3 * h), strip(0.45, 0.3 * h), strip(0, 0.3 * h)}
            : std::vector<Strip> {strip(0, 0.42 * h)};
        const double aspect = static_cast<double>(out.width) / out.height;
        const double cx = (out.width - 1) / 2.0;
        const double cy = (out.height - 1) / 2.0;
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* to = out.at(0, y);
                const std::uint8_t* from = in.at(0, y);
                for (int x = 0; x < out.width; ++x, to += 4, from += 4) {
                    bool drawn = false;
                    for (auto strip = strips.rbegin(); strip != strips.rend() && !drawn; ++strip) {
                        const double c = strip->cos;
                        const double s = strip->sin;
                        const double u = (x - cx) * c + (y - cy) * s;
                        const double v = -(x - cx) * s + (y - cy) * c;
                        const double half = strip->height / 2;
                        if (std::abs(v) > half)
                            continue;
                        drawn = true;
                        const double frameH = 0.72 * strip->height;
                        const double frameW = frameH * aspect;
                        const double pitch = frameW + 0.1 * frameH;
                        if (std::abs(v) <= frameH / 2) {
                            const double k = std::round(u / pitch);
                            const double along = u - k * pitch;
                            if (std::abs(along) > frameW / 2) {
                                put(to, 20);
                                continue;
                            }
                            const Thumb& thumb = *slots[std::min<std::size_t>(
                                static_cast<std::size_t>(std::min(std::abs(k), 1e6)), slots.size() - 1)];
                            sample(thumb.picture(), (along / frameW + 0.5) * thumb.width - 0.5,
                                (v / frameH + 0.5) * thumb.height - 0.5, to);
                            continue;
                        }
                        // The sprocket holes along both edges.
                        const double margin = half - frameH / 2;
                        const double into = std::abs(v) - frameH / 2;
                        const double holePitch = std::max(2.0, 1.2 * margin);
                        const bool hole = into > 0.3 * margin && into < 0.7 * margin
                            && u / holePitch - std::floor(u / holePitch) < 0.55;
                        put(to, hole ? 230 : 20);
                    }
                    if (!drawn) {
                        // Around the strips the picture shows darkened.
                        for (int k = 0; k < 4; ++k)
                            to[k] = k == 3 ? from[3] : static_cast<std::uint8_t>(from[k] * 90 / 255);
                    }
                }
            }
        });
    }

    void sheet(const Canvas& out, const std::vector<const Thumb*>& slots) const
    {
        // Three by three panels, the picture top left and the earlier ones after it.
        const double gapX = out.width * 0.03;
        const double gapY = out.height * 0.03;
        const double panelW = (out.width - 4 * gapX) / 3;
        const double panelH = (out.height - 4 * gapY) / 3;
        Parallel::forRows(out.height, out.width * 4LL, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                std::uint8_t* to = out.at(0, y);
                const double row = (y + 0.5 - gapY) / (panelH + gapY);
                const int r = static_cast<int>(std::floor(row));
                const double inRow = (row - r) * (panelH + gapY);
                for (int x = 0; x < out.width; ++x, to += 4) {
                    const double column = (x + 0.5 - gapX) / (panelW + gapX);
                    const int c = static_cast<int>(std::floor(column));
                    const double inColumn = (column - c) * (panelW + gapX);
                    if (r < 0 || r > 2 || c < 0 || c > 2 || inRow > panelH || inColumn > panelW) {
                        put(to, 20);
                        continue;
                    }
                    const Thumb& thumb = *slots[static_cast<std::size_t>(r * 3 + c)];
                    sample(thumb.picture(), inColumn / panelW * thumb.width - 0.5, inRow / panelH * thumb.height - 0.5,
                        to);
                }
            }
        });
    }

    std::deque<Thumb> m_history; // the latest first
    long long m_taken = 0;
};

} // namespace

RefPtr<IEffectVideo> createGeometry(unsigned classId)
{
    return EffectFrames::madeFor<EffectFrames::Made<SettingsEffectCameraShake, CameraShakeEffect>,
        EffectFrames::Made<SettingsEffectTwirl, TwirlEffect>, EffectFrames::Made<SettingsEffectVertigo, VertigoEffect>,
        EffectFrames::Made<SettingsEffectGlassMosaic, GlassMosaicEffect>,
        EffectFrames::Made<SettingsEffectFilmStrip, FilmStripEffect>>(classId);
}

} // namespace Vorlix::Proc::PlainEffects
