#include "TransitionKinds.h"

namespace Vorlix::Proc::TransitionKinds {

using namespace TransitionPixels;

namespace {

int weight8(double t)
{
    return static_cast<int>(std::lround(clamp01(t) * 256.0));
}

// A and B each resampled through their own axes, then mixed by `t`; a picture whose share is nil
// is not sampled at all.
void mixResampled(const Target& out, const View& a, const Axis& ax, const Axis& ay, const View& b, const Axis& bx,
    const Axis& by, double t)
{
    const int weight = weight8(t);
    Parallel::forRows(out.h, out.w * 4LL, [&](int begin, int end) {
        std::vector<std::uint32_t> other(static_cast<std::size_t>(out.w));
        for (int y = begin; y < end; ++y) {
            std::uint32_t* row = out.row(y);
            if (weight < 256)
                sampleRow(a, ax, ay, y, row, out.w);
            if (weight == 0)
                continue;
            if (weight == 256) {
                sampleRow(b, bx, by, y, row, out.w);
                continue;
            }
            sampleRow(b, bx, by, y, other.data(), out.w);
            for (int x = 0; x < out.w; ++x)
                row[x] = lerp8(row[x], other[static_cast<std::size_t>(x)], static_cast<std::uint32_t>(weight));
        }
    });
}

// out = mix(a, b) by t, 256ths.
void mixViews(const Target& out, const View& a, const View& b, double t)
{
    const auto weight = static_cast<std::uint32_t>(weight8(t));
    forEachRow(out, [&](int y, std::uint32_t* row) {
        const std::uint32_t* ra = a.row(y);
        const std::uint32_t* rb = b.row(y);
        if (weight == 0)
            std::memcpy(row, ra, static_cast<std::size_t>(out.w) * 4);
        else if (weight == 256)
            std::memcpy(row, rb, static_cast<std::size_t>(out.w) * 4);
        else
            for (int x = 0; x < out.w; ++x)
                row[x] = lerp8(ra[x], rb[x], weight);
    });
}

// Streaks towards (cx, cy) `reach` of the way long (0 .. 1): passes that each average a picture with
// a copy scaled towards the point, at doubling scales.
void zoomBlur(const Target& work, Scratch& spare, double cx, double cy, double reach)
{
    const double radius = std::hypot(work.w, work.h) / 2.0;
    double step = reach / 7.0;
    const Target* from = &work;
    const Target* to = &spare.target;
    int passes = 0;
    for (int i = 0; i < 3 && step * radius >= 0.5; ++i, step *= 2.0) {
        const double m = std::max(0.05, 1.0 - step);
        const Axis across(work.w, work.w, cx, 1.0 / m);
        const Axis down(work.h, work.h, cy, 1.0 / m);
        const View source = from->view();
        forEachRow(*to, [&](int y, std::uint32_t* row) {
            sampleRow(source, across, down, y, row, work.w);
            const std::uint32_t* own = source.row(y);
            for (int x = 0; x < work.w; ++x)
                row[x] = lerp8(own[x], row[x], 128);
        });
        std::swap(from, to);
        ++passes;
    }
    if (passes % 2 == 1)
        copyPicture(work, spare.view());
}

// A trail `length` pixels long behind each point along (dx, dy): passes that average a picture with
// a copy shifted back, at halving shifts.
void smearAlong(const Target& work, Scratch& spare, int dx, int dy, int length)
{
    const Target* from = &work;
    const Target* to = &spare.target;
    int passes = 0;
    for (int shift = length / 2; shift >= 1 && passes < 12; shift /= 2) {
        const View source = from->view();
        forEachRow(*to, [&](int y, std::uint32_t* row) {
            const int sy = std::clamp(y - dy * shift, 0, work.h - 1);
            const std::uint32_t* own = source.row(y);
            const std::uint32_t* back = source.row(sy);
            for (int x = 0; x < work.w; ++x)
                row[x] = lerp8(own[x], back[std::clamp(x - dx * shift, 0, work.w - 1)], 128);
        });
        std::swap(from, to);
        ++passes;
    }
    if (passes % 2 == 1)
        copyPicture(work, spare.view());
}

} // namespace

void kenBurns(const SettingsTransitionKenBurns& settings, const Target& out, const View& a, const View& b, double p)
{
    static const double focals[9][2]
        = {{0.5, 0.5}, {0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}, {1, 0}, {0, 0}};
    const double* focal = focals[codeOf(settings.direction, 9)];
    const double fx = focal[0] * (out.w - 1);
    const double fy = focal[1] * (out.h - 1);
    const double zoom = std::clamp(settings.zoom, 0, 400) / 100.0;
    const double fade = std::clamp(settings.fade, 0, 100) / 100.0;
    // The scales shape each picture's zoom, across and down, from the start of the span to its end.
    auto factor = [&](int first) {
        const float from = settings.scales[first];
        const float to = settings.scales[first + 2];
        const double v = from + (to - from) * p;
        return std::isfinite(v) ? std::clamp(v, 0.0, 10.0) : 1.0;
    };
    const double t = fade > 0.0 ? clamp01((p - (0.5 - fade / 2.0)) / fade) : (p >= 0.5 ? 1.0 : 0.0);
    const double ax = 1.0 + zoom * p * factor(0);
    const double ay = 1.0 + zoom * p * factor(1);
    const double bx = 1.0 + zoom * (1.0 - p) * factor(4);
    const double by = 1.0 + zoom * (1.0 - p) * factor(5);
    mixResampled(out, a, Axis(out.w, a.w, fx, ax), Axis(out.h, a.h, fy, ay), b, Axis(out.w, b.w, fx, bx),
        Axis(out.h, b.h, fy, by), t);
}

void blur(const SettingsTransitionBlur& settings, const Target& out, const View& a, const View& b, double p)
{
    const double most = std::max(1.0, out.h / 54.0);
    const int type = codeOf(settings.blurType, 3);
    const double amount = type == SettingsTransitionBlur::In ? 1.0 - p
        : type == SettingsTransitionBlur::Out                ? p
                                                             : 1.0 - std::abs(2.0 * p - 1.0);
    const int radius = static_cast<int>(std::lround(most * amount));
    // Wide blurs are made on a reduced picture: the loss of detail is far below the blur's.
    const int factor = radius >= 8 ? 4 : (radius >= 2 ? 2 : 1);
    const int w = std::max(1, out.w / factor);
    const int h = std::max(1, out.h / factor);
    const int reducedRadius = static_cast<int>(std::lround(static_cast<double>(radius) / factor));
    Scratch small(w, h);
    Scratch blurred(w, h);
    auto blurOf = [&](const View& from, const Target& into) {
        if (factor == 1) {
            boxBlur(into, from, reducedRadius);
            return;
        }
        reduce(small.target, from, factor);
        boxBlur(into, small.view(), reducedRadius);
    };
    const int weight = weight8(p);
    if (type == SettingsTransitionBlur::In) {
        if (p <= 0.0)
            return copyPicture(out, a);
        blurOf(b, blurred.target);
        enlarge(out, blurred.view(), factor, &a, weight);
    } else if (type == SettingsTransitionBlur::Out) {
        if (p >= 1.0)
            return copyPicture(out, b);
        blurOf(a, blurred.target);
        enlarge(out, blurred.view(), factor, &b, 256 - weight);
    } else {
        if (p <= 0.0 || p >= 1.0)
            return copyPicture(out, p <= 0.0 ? a : b);
        Scratch other(w, h);
        blurOf(a, blurred.target);
        blurOf(b, other.target);
        mixViews(blurred.target, blurred.view(), other.view(), p);
        enlarge(out, blurred.view(), factor);
    }
}

void smear(const SettingsTransitionSmear& settings, const Target& out, const View& a, const View& b, double p)
{
    static const int motions[8][2] = {{0, 1}, {-1, 0}, {-1, 1}, {1, 0}, {-1, -1}, {0, -1}, {1, 1}, {1, -1}};
    const int* motion = motions[codeOf(settings.direction, 8)];
    const double longest = 0.15 * std::hypot(out.w, out.h);
    Scratch incoming(out.w, out.h);
    Scratch spare(out.w, out.h);
    copyPicture(out, a);
    smearAlong(out, spare, motion[0], motion[1], static_cast<int>(std::lround(longest * p)));
    copyPicture(incoming.target, b);
    // The incoming picture trails in from the opposite side and settles.
    smearAlong(incoming.target, spare, -motion[0], -motion[1], static_cast<int>(std::lround(longest * (1.0 - p))));
    mixViews(out, out.view(), incoming.view(), p);
}

void zoom(const SettingsTransitionZoom& settings, const Target& out, const View& a, const View& b, double p)
{
    constexpr double depth = 1.0; // the scale grows by this much
    const double cx = (out.w - 1) / 2.0;
    const double cy = (out.h - 1) / 2.0;
    const int type = codeOf(settings.type, 3);
    const double grownA = 1.0 + depth * p;
    const double grownB = 1.0 + depth * (1.0 - p);
    const double scaleA = type == SettingsTransitionZoom::Out ? 1.0 / grownA : grownA;
    const double scaleB = type == SettingsTransitionZoom::In ? grownB : 1.0 / grownB;
    const double streak = 0.35 * std::sin(pi * p);
    const double t = smoothstep(0.3, 0.7, p);
    // Long streaks are drawn on a reduced picture: they blur far more than it loses.
    const double streakPixels = streak * std::hypot(out.w, out.h) / 2.0;
    const int factor = streakPixels >= 24.0 ? 4 : (streakPixels >= 6.0 ? 2 : 1);
    const int w = std::max(1, out.w / factor);
    const int h = std::max(1, out.h / factor);
    Scratch outgoing(w, h);
    Scratch incoming(w, h);
    Scratch spare(w, h);
    // A picture zoomed by `scale` about the centre, straight onto the reduced grid.
    auto zoomed = [&](const View& from, double scale, const Target& into) {
        const double step = factor / scale;
        const double offset = cx + ((0.5 * factor - 0.5) - cx) / scale;
        const double offsetY = cy + ((0.5 * factor - 0.5) - cy) / scale;
        const Axis across(w, from.w, offset, step, 0);
        const Axis down(h, from.h, offsetY, step, 0);
        forEachRow(into, [&](int y, std::uint32_t* row) { sampleRow(from, across, down, y, row, w); });
        zoomBlur(into, spare, (cx + 0.5) / factor - 0.5, (cy + 0.5) / factor - 0.5, streak);
    };
    const Target& small = factor == 1 ? out : outgoing.target;
    if (t < 1.0)
        zoomed(a, scaleA, small);
    if (t > 0.0) {
        const Target& other = t >= 1.0 ? small : incoming.target;
        zoomed(b, scaleB, other);
        if (t < 1.0)
            mixViews(small, small.view(), incoming.view(), t);
    }
    if (factor > 1)
        enlarge(out, small.view(), factor);
}

namespace {

// `view` drawn scaled by `scale` and turned by `angle` about the centre, over what out holds.
void drawTurned(const Target& out, const View& view, double scale, double angle)
{
    if (!(scale > 1e-4))
        return;
    const double cx = (out.w - 1) / 2.0;
    const double cy = (out.h - 1) / 2.0;
    const double c = std::cos(angle) * scale;
    const double s = std::sin(angle) * scale;
    Tile tile;
    tile.source = &view;
    const Projective toTarget = angle == 0.0 && scale == 1.0
        ? Projective::affine(1, 0, 0, 0, 1, 0)
        : Projective::affine(c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy);
    placeTile(tile, toTarget, out.w, out.h);
    drawTiles(out, {tile});
}

} // namespace

void scale(const SettingsTransitionScale& settings, const Target& out, const View& a, const View& b, double p)
{
    if (codeOf(settings.type, 2) == SettingsTransitionScale::In) {
        copyPicture(out, a);
        drawTurned(out, b, p, 0.0);
    } else {
        copyPicture(out, b);
        drawTurned(out, a, 1.0 - p, 0.0);
    }
}

void spin(const SettingsTransitionSpin& settings, const Target& out, const View& a, const View& b, double p)
{
    if (codeOf(settings.mode, 2) == SettingsTransitionSpin::In) {
        copyPicture(out, a);
        drawTurned(out, b, p, p >= 1.0 ? 0.0 : (1.0 - p) * 2.0 * pi);
    } else {
        copyPicture(out, b);
        drawTurned(out, a, 1.0 - p, p <= 0.0 ? 0.0 : p * 2.0 * pi);
    }
}

void ripple(const SettingsTransitionRipple& settings, const Target& out, const View& a, const View& b, double p)
{
    const RelativePoint& point = settings.point;
    const double cx = (std::isfinite(point.x) ? std::clamp(point.x, 0.0, 1.0) : 0.5) * (out.w - 1);
    const double cy = (std::isfinite(point.y) ? std::clamp(point.y, 0.0, 1.0) : 0.5) * (out.h - 1);
    const double peak = std::clamp(settings.ampMode / 128.0, 0.05, 0.95);
    const double envelope = p < peak ? p / peak : (1.0 - p) / (1.0 - peak);
    const double amplitude = std::min(settings.amplitude, 200u) / 1000.0 * out.h * envelope;
    const double diagonal = std::hypot(out.w, out.h);
    const double wavelength = std::max(2.0, std::clamp(settings.period, 1u, 100u) / 100.0 * diagonal);
    const double train = std::clamp(settings.waveCount, 1u, 32u) * wavelength;
    const double reach = std::hypot(std::max(cx, out.w - 1 - cx), std::max(cy, out.h - 1 - cy));
    const double front = p * (reach + train);
    const bool warp = settings.mode == SettingsTransitionRipple::Warp;
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const double dx = x - cx;
        const double dy = y - cy;
        const double r = std::hypot(dx, dy);
        const double behind = front - r;
        if (behind < 0.0)
            return a.at(x, y);
        if (behind > train)
            return b.at(x, y);
        const double push = amplitude * std::sin(2.0 * pi * behind / wavelength);
        const double ux = r > 0.0 ? dx / r : 0.0;
        const double uy = r > 0.0 ? dy / r : 0.0;
        const double sx = x + push * (warp ? -uy : ux);
        const double sy = y + push * (warp ? ux : uy);
        return mixPixel(sampleClamped(a, sx, sy), sampleClamped(b, sx, sy), weightOf(behind / train));
    });
}

void rippleSmooth(
    const SettingsTransitionRippleSmooth& settings, const Target& out, const View& a, const View& b, double p)
{
    const double amplitude = std::clamp(settings.amplitude, 0, 200) / 1000.0 * out.w * std::sin(pi * p);
    const double waves = std::clamp(settings.frequency, 0, 1000) / 10.0;
    const double k = 2.0 * pi * waves / std::max(1, out.w);
    const double phase = 2.0 * pi * p;
    const int weight = weightOf(p);
    std::vector<double> across(static_cast<std::size_t>(out.w));
    for (int x = 0; x < out.w; ++x)
        across[static_cast<std::size_t>(x)] = amplitude * std::sin(k * x + phase);
    shadeEach(out, [&](int x, int y) {
        const double sx = x + amplitude * std::sin(k * y + phase);
        const double sy = y + across[static_cast<std::size_t>(x)];
        if (amplitude == 0.0)
            return mixPixel(a.at(x, y), b.at(x, y), weight);
        return mixPixel(sampleClamped(a, sx, sy), sampleClamped(b, sx, sy), weight);
    });
}

void lens(const SettingsTransitionLens& settings, const Target& out, const View& a, const View& b, double p)
{
    double cx = 0;
    double cy = 0;
    switch (codeOf(settings.type, 3)) {
    case SettingsTransitionLens::RightDown:
        break;
    case SettingsTransitionLens::RightUp:
        cy = out.h - 1;
        break;
    default:
        cx = (out.w - 1) / 2.0;
        cy = (out.h - 1) / 2.0;
        break;
    }
    const double reach = std::hypot(std::max(cx, out.w - 1 - cx), std::max(cy, out.h - 1 - cy));
    const double radius = p * (reach + 2.0);
    const double bulge = 0.5 * (1.0 - p);
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const double dx = x - cx;
        const double dy = y - cy;
        const double r = std::hypot(dx, dy);
        const double inside = clamp01((radius - r) / 2.0);
        if (inside <= 0.0)
            return a.at(x, y);
        const double rr = r / std::max(radius, 1e-9);
        const double m = 1.0 - bulge * (1.0 - rr * rr);
        const std::uint32_t seen = bulge > 0.0 ? sampleClamped(b, cx + dx * m, cy + dy * m) : b.at(x, y);
        return mixPixel(a.at(x, y), seen, weightOf(inside));
    });
}

void pageturn(const SettingsTransitionPageturn& settings, const Target& out, const View& a, const View& b, double p)
{
    const double w = out.w;
    const double h = out.h;
    // The corner that lifts, and the way it goes.
    double cx = w - 0.5;
    double cy = h - 0.5;
    switch (codeOf(settings.direction, 4)) {
    case SettingsTransitionPageturn::RightUp:
        cx = -0.5;
        break;
    case SettingsTransitionPageturn::LeftDown:
        cy = -0.5;
        break;
    case SettingsTransitionPageturn::RightDown:
        cx = -0.5;
        cy = -0.5;
        break;
    default:
        break;
    }
    const double length = std::hypot(w, h);
    const double ux = ((w - 1.0) / 2.0 - cx) * 2.0 / length;
    const double uy = ((h - 1.0) / 2.0 - cy) * 2.0 / length;
    const bool curl = codeOf(settings.type, 2) == SettingsTransitionPageturn::Curl;
    const double radius = curl ? 0.06 * std::min(w, h) : 0.0;
    const double fold = p * (length + radius + 1.0);
    const double shadow = 0.05 * std::min(w, h);
    auto inside = [&](double sx, double sy) { return sx > -0.5 && sy > -0.5 && sx < w - 0.5 && sy < h - 0.5; };
    // The page's back: its own picture seen through paper.
    auto back = [&](double sx, double sy, int shade) {
        return shadePixel(lerp8(sampleClamped(a, sx, sy), opaqueWhite, 150), shade);
    };
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const double s = (x - cx) * ux + (y - cy) * uy;
        if (s > fold) {
            // Flat front, unless the folded-over back lies on it.
            const double from = 2.0 * fold - pi * radius - s;
            const double sx = x + (from - s) * ux;
            const double sy = y + (from - s) * uy;
            if (inside(sx, sy))
                return back(sx, sy, 230);
            return a.at(x, y);
        }
        if (s >= fold - radius && radius > 0.0) {
            const double lift = std::asin(std::clamp((fold - s) / radius, 0.0, 1.0));
            // The back, over the top of the curl, hides its front.
            const double over = fold - radius * (pi - lift);
            double sx = x + (over - s) * ux;
            double sy = y + (over - s) * uy;
            if (inside(sx, sy))
                return back(sx, sy, static_cast<int>(180 + 60 * std::sin(lift)));
            const double under = fold - radius * lift;
            sx = x + (under - s) * ux;
            sy = y + (under - s) * uy;
            if (inside(sx, sy))
                return shadePixel(sampleClamped(a, sx, sy), static_cast<int>(256 - 110 * (1.0 - std::cos(lift))));
        }
        // Uncovered: the incoming picture, in the page's shadow near its edge.
        const double gap = (fold - radius) - s;
        const double dark = (1.0 - p) * 0.35 * clamp01(1.0 - gap / shadow);
        return shadePixel(b.at(x, y), static_cast<int>(std::lround(256 * (1.0 - dark))));
    });
}

void roll(const SettingsTransitionRoll& settings, const Target& out, const View& a, const View& b, double p)
{
    const int direction = codeOf(settings.direction, 4);
    const bool across = direction == SettingsTransitionRoll::Left || direction == SettingsTransitionRoll::Right;
    const bool backwards = direction == SettingsTransitionRoll::Left || direction == SettingsTransitionRoll::Up;
    const int n = across ? out.w : out.h;
    const double radius = std::max(1.0, std::clamp(settings.size, 1, 100) / 200.0 * n);
    const bool unroll = codeOf(settings.type, 2) == SettingsTransitionRoll::Unroll;
    // Along the way the roll goes: behind it the incoming picture, ahead the outgoing one, on it the
    // rolled sheet.
    const double at = -radius + p * (n + radius);
    struct Place
    {
        int picture; // 0 outgoing, 1 incoming
        double from; // the source position along the way
        int shade;
        bool exact;
    };
    std::vector<Place> places(static_cast<std::size_t>(n));
    for (int u = 0; u < n; ++u) {
        Place& place = places[static_cast<std::size_t>(u)];
        if (u < at) {
            place = {1, static_cast<double>(u), 256, true};
        } else if (u >= at + radius) {
            place = {0, static_cast<double>(u), 256, true};
        } else {
            const double t = (u - at) / radius;
            const double wound = std::asin(std::clamp(t, 0.0, 1.0)) / (pi / 2.0);
            const double from = unroll ? at - radius * wound : at + radius * (1.0 + wound);
            place = {unroll ? 1 : 0, std::clamp(from, 0.0, n - 1.0),
                static_cast<int>(256 * (0.55 + 0.45 * std::sqrt(std::max(0.0, 1.0 - t * t)))), false};
        }
    }
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const int u = across ? (backwards ? out.w - 1 - x : x) : (backwards ? out.h - 1 - y : y);
        const Place& place = places[static_cast<std::size_t>(u)];
        const View& view = place.picture == 0 ? a : b;
        if (place.exact)
            return view.at(x, y);
        const double from = backwards ? n - 1 - place.from : place.from;
        return shadePixel(across ? sampleClamped(view, from, y) : sampleClamped(view, x, from), place.shade);
    });
}

} // namespace Vorlix::Proc::TransitionKinds
