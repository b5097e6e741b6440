#include "TransitionKinds.h"

namespace Vorlix::Proc::TransitionKinds {

using namespace TransitionPixels;

namespace {

void fill(const Target& out, std::uint32_t value)
{
    forEachRow(out, [&](int, std::uint32_t* row) { std::fill(row, row + out.w, value); });
}

// A part of a picture as a picture of its own.
View part(const View& view, int x, int y, int w, int h)
{
    View result = view;
    x = std::clamp(x, 0, view.w);
    y = std::clamp(y, 0, view.h);
    result.base = view.base + y * view.stride + static_cast<std::ptrdiff_t>(x) * 4;
    result.w = std::clamp(w, 0, view.w - x);
    result.h = std::clamp(h, 0, view.h - y);
    return result;
}

// How a strip that turns over at progress q (0 .. 1) shows: its width factor, which side faces the
// viewer (the outgoing picture's before the middle), and its shading.
struct Turn
{
    double width;
    bool front;
    int shade;
};

Turn turnOf(double q)
{
    const double angle = clamp01(q) * pi;
    const double c = std::cos(angle);
    return {std::abs(c), c >= 0.0, static_cast<int>(std::lround(256 * (0.35 + 0.65 * std::abs(c))))};
}

// Strips that turn over about their middle lines one after another, the outgoing picture on their
// front and the incoming one on their back; `delay(strip, along)` (0 .. 0.5) is when a strip's
// point at `along` (0 .. 1 down the strip) starts to turn, and each turn takes half the span.
template <class Delay>
void turnStrips(const Target& out, const View& a, const View& b, double p, bool upright, int count, Delay&& delay)
{
    const int n = std::clamp(count, 1, upright ? std::max(1, out.w) : std::max(1, out.h));
    const double size = static_cast<double>(upright ? out.w : out.h) / n;
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const int across = upright ? x : y;
        const int along = upright ? y : x;
        const int strip = std::clamp(static_cast<int>((across + 0.5) / size), 0, n - 1);
        const double alongShare = static_cast<double>(along) / std::max(1, (upright ? out.h : out.w) - 1);
        const Turn turn = turnOf((p - delay(strip, alongShare)) / 0.5);
        const double middle = (strip + 0.5) * size - 0.5;
        const double offset = across - middle;
        if (std::abs(offset) > (size / 2.0) * turn.width + 1e-9 || turn.width < 1e-6)
            return opaqueBlack;
        const double from = middle + offset / turn.width;
        const View& view = turn.front ? a : b;
        if (turn.width >= 1.0 - 1e-12)
            return view.at(x, y);
        return shadePixel(upright ? sampleClamped(view, from, y) : sampleClamped(view, x, from), turn.shade);
    });
}

// Part of a picture drawn onto the quad (corners clockwise from the top-left).
Tile quadTile(const View& view, const double* xs, const double* ys, int shade, int w, int h)
{
    Tile tile;
    tile.source = &view;
    tile.shade = shade;
    placeTile(tile, Projective::rectToQuad(-0.5, -0.5, view.w, view.h, xs, ys), w, h);
    return tile;
}

} // namespace

void origamiPleats(
    const SettingsTransitionOrigamiPleats& settings, const Target& out, const View& a, const View& b, double p)
{
    const int n = std::clamp(settings.count, 1, std::max(1, out.w / 2));
    const bool toRight = codeOf(settings.direction, 2) == SettingsTransitionOrigamiPleats::Right;
    const double kept = 1.0 - p; // the share of the width the folded picture still covers
    const double width = out.w * kept;
    const double start = toRight ? out.w - width : 0.0;
    const double pleat = static_cast<double>(out.w) / n;
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const double at = x + 0.5 - start;
        if (kept <= 0.0 || at <= 0.0 || at >= width)
            return b.at(x, y);
        if (p <= 0.0)
            return a.at(x, y);
        const double from = at / kept - 0.5;
        const int index = std::min(n - 1, static_cast<int>((from + 0.5) / pleat));
        // Every other pleat faces away from the light.
        const int shade = static_cast<int>(std::lround(256 * (1.0 - (index % 2 == 0 ? 0.15 : 0.55) * p)));
        return shadePixel(sampleClamped(a, from, y), shade);
    });
}

void origamiValley(const SettingsTransitionOrigamiValley&, const Target& out, const View& a, const View& b, double p)
{
    copyPicture(out, b);
    const double angle = p * pi / 2.0;
    const double c = std::cos(angle);
    if (p >= 1.0 || c < 1e-6)
        return;
    const double w = out.w;
    const double h = out.h;
    const double middle = std::floor(out.w / 2.0) - 0.5;
    const double grow = 1.0 + 0.25 * std::sin(angle);
    const double top = (h - 1.0) / 2.0 - h / 2.0 * grow;
    const double bottom = (h - 1.0) / 2.0 + h / 2.0 * grow;
    const int shade = static_cast<int>(std::lround(256 * (0.45 + 0.55 * c)));
    const View left = part(a, 0, 0, out.w / 2, out.h);
    const View right = part(a, out.w / 2, 0, out.w - out.w / 2, out.h);
    std::vector<Tile> tiles;
    if (left.w > 0) {
        const double outer = middle - (middle + 0.5) * c;
        const double xs[4] = {outer, middle, middle, outer};
        const double ys[4] = {p > 0.0 ? top : -0.5, -0.5, h - 0.5, p > 0.0 ? bottom : h - 0.5};
        tiles.push_back(quadTile(left, xs, ys, p > 0.0 ? shade : 256, out.w, out.h));
    }
    if (right.w > 0) {
        const double outer = middle + (w - 0.5 - middle) * c;
        const double xs[4] = {middle, outer, outer, middle};
        const double ys[4] = {-0.5, p > 0.0 ? top : -0.5, p > 0.0 ? bottom : h - 0.5, h - 0.5};
        tiles.push_back(quadTile(right, xs, ys, p > 0.0 ? shade : 256, out.w, out.h));
    }
    drawTiles(out, tiles);
}

void origamiFlips(
    const SettingsTransitionOrigamiFlips& settings, const Target& out, const View& a, const View& b, double p)
{
    const int n = std::clamp(settings.count, 1, std::max(1, out.w));
    turnStrips(out, a, b, p, true, n, [&](int strip, double) { return n > 1 ? 0.5 * strip / (n - 1) : 0.0; });
}

void twist(const SettingsTransitionTwist& settings, const Target& out, const View& a, const View& b, double p)
{
    const int type = codeOf(settings.type, 8);
    constexpr int strips = 12;
    auto order = [](int strip, bool reversed) {
        const double share = static_cast<double>(strip) / (strips - 1);
        return reversed ? 1.0 - share : share;
    };
    switch (type) {
    case SettingsTransitionTwist::Down:
    case SettingsTransitionTwist::Up: {
        const bool up = type == SettingsTransitionTwist::Up;
        turnStrips(out, a, b, p, false, strips, [&](int strip, double) { return 0.5 * order(strip, up); });
        break;
    }
    case SettingsTransitionTwist::Left:
    case SettingsTransitionTwist::Right: {
        const bool left = type == SettingsTransitionTwist::Left;
        turnStrips(out, a, b, p, true, strips, [&](int strip, double) { return 0.5 * order(strip, left); });
        break;
    }
    default: {
        // Diagonal: upright strips whose turn also runs down (or up) each strip, so they twist.
        const bool left = type == SettingsTransitionTwist::LeftDown || type == SettingsTransitionTwist::LeftUp;
        const bool up = type == SettingsTransitionTwist::LeftUp || type == SettingsTransitionTwist::RightUp;
        turnStrips(out, a, b, p, true, strips,
            [&](int strip, double along) { return 0.25 * order(strip, left) + 0.25 * (up ? 1.0 - along : along); });
        break;
    }
    }
}

void mosaic(const SettingsTransitionMosaic&, const Target& out, const View& a, const View& b, double p)
{
    const int rows = std::min(8, std::max(1, out.h));
    const double size = static_cast<double>(out.h) / rows;
    shadeEach(out, [&](int x, int y) -> std::uint32_t {
        const int i = static_cast<int>((x + 0.5) / size);
        const int j = std::min(rows - 1, static_cast<int>((y + 0.5) / size));
        const Turn turn = turnOf((p - 0.5 * hash01(i, j, 0x1B873593u)) / 0.5);
        const double middle = (i + 0.5) * size - 0.5;
        const double offset = x - middle;
        if (turn.width < 1e-6 || std::abs(offset) > size / 2.0 * turn.width + 1e-9)
            return opaqueBlack;
        const View& view = turn.front ? a : b;
        if (turn.width >= 1.0 - 1e-12)
            return view.at(x, y);
        return shadePixel(sampleClamped(view, middle + offset / turn.width, y), turn.shade);
    });
}

void cube(const SettingsTransitionCube&, const Target& out, const View& a, const View& b, double p)
{
    fill(out, opaqueBlack);
    const double w = out.w;
    const double h = out.h;
    const double turn = p * pi / 2.0;
    const double eye = 2.0 * w; // the eye's distance from the screen
    const double back = 0.6 * w * std::sin(2.0 * turn); // the cube moves back while it turns
    // A point (x on the face, z into the screen) of the cube, whose axis is half a width behind the
    // screen, turned and projected.
    auto project = [&](double x, double z, double y, double* px, double* py) {
        const double rx = x * std::cos(turn) + (z - w / 2.0) * std::sin(turn);
        const double rz = -x * std::sin(turn) + (z - w / 2.0) * std::cos(turn) + w / 2.0 + back;
        const double k = eye / (eye + rz);
        *px = (w - 1.0) / 2.0 + rx * k;
        *py = (h - 1.0) / 2.0 + y * k;
    };
    std::vector<Tile> tiles;
    auto face = [&](const View& view, double x0, double z0, double x1, double z1, int shade) {
        double xs[4], ys[4];
        project(x0, z0, -h / 2.0, &xs[0], &ys[0]);
        project(x1, z1, -h / 2.0, &xs[1], &ys[1]);
        project(x1, z1, h / 2.0, &xs[2], &ys[2]);
        project(x0, z0, h / 2.0, &xs[3], &ys[3]);
        if (xs[1] - xs[0] < 0.5)
            return; // edge on, or turned away
        tiles.push_back(quadTile(view, xs, ys, shade, out.w, out.h));
    };
    if (p < 1.0)
        face(a, -w / 2.0, 0.0, w / 2.0, 0.0, static_cast<int>(std::lround(256 * (1.0 - 0.5 * std::sin(turn)))));
    if (p > 0.0)
        face(b, w / 2.0, 0.0, w / 2.0, w,
            p >= 1.0 ? 256 : static_cast<int>(std::lround(256 * (1.0 - 0.5 * std::cos(turn)))));
    if (p <= 0.0) {
        copyPicture(out, a);
        return;
    }
    drawTiles(out, tiles);
}

void shatter(const SettingsTransitionShatter& settings, const Target& out, const View& a, const View& b, double p)
{
    copyPicture(out, b);
    const int rows = std::clamp(3 * std::clamp(settings.count, 1, 33), 1, std::max(1, out.h));
    const int size = std::max(1, out.h / rows);
    const int columns = (out.w + size - 1) / size;
    const int direction = codeOf(settings.direction, 3);
    const double cx = (out.w - 1) / 2.0;
    const double cy = (out.h - 1) / 2.0;
    const double diagonal = std::hypot(out.w, out.h);
    std::vector<View> parts;
    std::vector<Tile> tiles;
    parts.reserve(static_cast<std::size_t>((out.h + size - 1) / size) * columns);
    for (int j = 0; j * size < out.h; ++j) {
        for (int i = 0; i < columns; ++i) {
            const double delay = 0.4 * hash01(i, j, 0x3C6EF372u);
            const double q = clamp01((p - delay) / 0.6);
            if (q >= 1.0)
                continue;
            parts.push_back(part(a, i * size, j * size, size, size));
            Tile tile;
            tile.source = &parts.back();
            const double px = i * size + size / 2.0 - 0.5;
            const double py = j * size + size / 2.0 - 0.5;
            if (q <= 0.0) {
                placeTile(tile, Projective::affine(1, 0, i * size, 0, 1, j * size), out.w, out.h);
                tiles.push_back(tile);
                continue;
            }
            double vx = (hash01(i, j, 0x11u) - 0.5) * 0.6;
            double vy = direction == SettingsTransitionShatter::Up ? -1.0 : 1.0;
            if (direction == SettingsTransitionShatter::Center) {
                const double dx = px - cx;
                const double dy = py - cy;
                const double r = std::max(1.0, std::hypot(dx, dy));
                vx = dx / r + vx * 0.3;
                vy = dy / r;
            }
            const double travel = q * q * diagonal;
            const double angle = q * (hash01(i, j, 0x22u) - 0.5) * 2.0 * pi;
            const double s = 1.0 - 0.4 * q;
            const double c = std::cos(angle) * s;
            const double sn = std::sin(angle) * s;
            const double half = size / 2.0 - 0.5;
            // Turned and scaled about the piece's middle, then moved.
            const double tx = px + vx * travel;
            const double ty = py + vy * travel;
            placeTile(tile, Projective::affine(c, -sn, tx - c * half + sn * half, sn, c, ty - sn * half - c * half),
                out.w, out.h);
            tile.alpha = static_cast<int>(std::lround(256 * (1.0 - q)));
            tiles.push_back(tile);
        }
    }
    drawTiles(out, tiles);
}

void pieces(const SettingsTransitionPieces&, const Target& out, const View& a, const View& b, double p)
{
    copyPicture(out, a);
    const int size = std::max(1, out.h / 6);
    const int columns = (out.w + size - 1) / size;
    const double diagonal = std::hypot(out.w, out.h);
    std::vector<View> parts;
    struct Placed
    {
        Tile tile;
        double q;
    };
    std::vector<Placed> placed;
    parts.reserve(static_cast<std::size_t>(out.h / size + 2) * columns);
    for (int j = 0; j * size < out.h; ++j) {
        for (int i = 0; i < columns; ++i) {
            const double q = clamp01((p - 0.5 * hash01(i, j, 0x7F4A7C15u)) / 0.5);
            if (q <= 0.0)
                continue;
            parts.push_back(part(b, i * size, j * size, size, size));
            Tile tile;
            tile.source = &parts.back();
            if (q >= 1.0) {
                placeTile(tile, Projective::affine(1, 0, i * size, 0, 1, j * size), out.w, out.h);
            } else {
                const double left = 1.0 - (1.0 - std::pow(1.0 - q, 3.0)); // what is left of the way
                const double heading = hash01(i, j, 0x33u) * 2.0 * pi;
                const double angle = left * (hash01(i, j, 0x44u) - 0.5) * pi;
                const double c = std::cos(angle);
                const double s = std::sin(angle);
                const double half = size / 2.0 - 0.5;
                const double tx = i * size + half + std::cos(heading) * left * diagonal;
                const double ty = j * size + half + std::sin(heading) * left * diagonal;
                placeTile(tile, Projective::affine(c, -s, tx - c * half + s * half, s, c, ty - s * half - c * half),
                    out.w, out.h);
            }
            placed.push_back({tile, q});
        }
    }
    // Landed pieces first, the ones in flight over them.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& l, const Placed& r) { return l.q > r.q; });
    std::vector<Tile> tiles;
    for (const Placed& one : placed)
        tiles.push_back(one.tile);
    drawTiles(out, tiles);
}

void puzzle(const SettingsTransitionPuzzle& settings, const Target& out, const View& a, const View& b, double p)
{
    copyPicture(out, a);
    const int mode = codeOf(settings.mode, 4);
    const int columns = 8;
    const int size = std::max(1, (out.w + columns - 1) / columns);
    const int rows = std::max(1, (out.h + size - 1) / size);
    const double tab = 0.18 * size;
    // Which way an edge's tab points: true when the piece before the edge (left or above) owns it.
    auto tabOut = [&](int i, int j, bool vertical) { return hash01(i, j, vertical ? 0x55u : 0x66u) < 0.5; };
    // The piece that owns a pixel of the incoming picture.
    auto owner = [&](int x, int y, int* pi_, int* pj) {
        int i = std::min(columns - 1, x / size);
        int j = std::min(rows - 1, y / size);
        const double u = x - i * size + 0.5;
        const double v = y - j * size + 0.5;
        const double mid = size / 2.0;
        if (i > 0 && std::hypot(u, v - mid) < tab && tabOut(i - 1, j, true))
            --i;
        else if (i < columns - 1 && std::hypot(u - size, v - mid) < tab && !tabOut(i, j, true))
            ++i;
        else if (j > 0 && std::hypot(u - mid, v) < tab && tabOut(i, j - 1, false))
            --j;
        else if (j < rows - 1 && std::hypot(u - mid, v - size) < tab && !tabOut(i, j, false))
            ++j;
        *pi_ = i;
        *pj = j;
    };
    struct Piece
    {
        int i, j, dx, dy;
        double q;
    };
    std::vector<Piece> moving;
    const double cx = out.w / 2.0;
    const double cy = out.h / 2.0;
    const double diagonal = std::hypot(out.w, out.h);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const double px = (i + 0.5) * size;
            const double py = (j + 0.5) * size;
            double delay = 0.0;
            double sx = 0.0;
            double sy = 0.0;
            switch (mode) {
            case SettingsTransitionPuzzle::Left:
                delay = 0.5 * (1.0 - static_cast<double>(i) / (columns - 1));
                sx = -(px + size);
                break;
            case SettingsTransitionPuzzle::Right:
                delay = 0.5 * static_cast<double>(i) / (columns - 1);
                sx = out.w - px + size;
                break;
            case SettingsTransitionPuzzle::Middle:
                delay = 0.5 * std::min(1.0, std::hypot(px - cx, py - cy) / (diagonal / 2.0));
                sx = cx - px;
                sy = cy - py;
                break;
            default: {
                const double angle = std::atan2(py - cy, px - cx);
                delay = 0.5 * (angle + pi) / (2.0 * pi);
                sx = std::cos(angle) * diagonal;
                sy = std::sin(angle) * diagonal;
                break;
            }
            }
            delay = std::clamp(delay, 0.0, 0.5);
            const double q = clamp01((p - delay) / 0.5);
            if (q <= 0.0)
                continue;
            const double left = std::pow(1.0 - q, 3.0);
            moving.push_back(
                {i, j, static_cast<int>(std::lround(sx * left)), static_cast<int>(std::lround(sy * left)), q});
        }
    }
    std::stable_sort(moving.begin(), moving.end(), [](const Piece& l, const Piece& r) { return l.q > r.q; });
    const int reach = static_cast<int>(std::ceil(tab)) + 1;
    Parallel::forRows(out.h, out.w * 4LL, [&](int begin, int end) {
        for (const Piece& piece : moving) {
            const int x0 = piece.i * size - reach;
            const int x1 = (piece.i + 1) * size + reach;
            const int y0 = std::max({0, piece.j * size - reach, begin - piece.dy});
            const int y1 = std::min({out.h, (piece.j + 1) * size + reach, end - piece.dy});
            for (int sy = y0; sy < y1; ++sy) {
                std::uint32_t* row = out.row(sy + piece.dy);
                const std::uint32_t* from = b.row(sy);
                for (int sx = std::max(0, x0); sx < std::min(out.w, x1); ++sx) {
                    const int tx = sx + piece.dx;
                    if (tx < 0 || tx >= out.w)
                        continue;
                    int oi = 0;
                    int oj = 0;
                    owner(sx, sy, &oi, &oj);
                    if (oi == piece.i && oj == piece.j)
                        row[tx] = overPixel(from[sx], row[tx]);
                }
            }
        }
    });
}

} // namespace Vorlix::Proc::TransitionKinds
