#include "CompositionPixels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>

#include "ClipEffects.h"
#include "Effects.h"
#include "FrameAV.h"
#include "ParallelRows.h"

namespace Vorlix::Proc::Pixels {

namespace {

// The first plane's rows, taken once: a write access may copy shared pixels first.
template <class Byte> struct Rows
{
    Byte* base;
    std::ptrdiff_t stride;
    Byte* operator()(int y) const { return base + stride * y; }
};

Rows<const std::uint8_t> rowsOf(const IDataVideo& frame)
{
    return {frame.GetPlaneData(0), frame.GetLineSize(0)};
}

Rows<std::uint8_t> rowsOf(IDataVideo& frame)
{
    return {frame.GetPlaneData(0), frame.GetLineSize(0)};
}

// x * a / 255, rounded, for bytes.
inline unsigned mul255(unsigned x, unsigned a)
{
    unsigned t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// The alpha bytes of two BGRA pixels, and two pixels read as one word.
constexpr std::uint64_t alphas = 0xFF000000FF000000ull;

inline std::uint64_t pairAt(const std::uint8_t* pixels)
{
    std::uint64_t pair;
    std::memcpy(&pair, pixels, 8);
    return pair;
}

// Rows of `width` BGRA pixels in bands.
template <class Work> void forBands(int width, int rows, Work&& work)
{
    Parallel::forRows(rows, width * 4LL, work);
}

bool formatHasAlpha(int code)
{
    return code == PixFmt::BGRA || code == PixFmt::RGBA || code == PixFmt::ARGB || code == PixFmt::ABGR;
}

// Copies the rows [begin, end) of the placed frame's rectangle into the rows of a canvas.
void copyPlaced(Rows<std::uint8_t> to, const PlacedFrame& placed, int begin, int end)
{
    const IDataVideo& inner = *placed.inner();
    const auto from = rowsOf(inner);
    const std::size_t bytes = static_cast<std::size_t>(inner.GetWidth()) * 4;
    const int top = placed.y();
    for (int y = std::max(begin, top); y < std::min(end, top + static_cast<int>(inner.GetHeight())); ++y)
        std::memcpy(to(y) + placed.x() * 4, from(y - top), bytes);
}

} // namespace

RefPtr<IDataVideo> toBgra(const RefPtr<IDataVideo>& frame)
{
    if (!frame || frame->GetPixelFormat() == PixFmt::BGRA)
        return frame;
    RefPtr<IDataVideo> converted = frame;
    FrameDownloaderEffect convert;
    convert.Process(converted);
    return converted;
}

RefPtr<IDataVideo> uninitialised(const Conf::FrameInfo& info)
{
    return ClipPixels::allocateBgra(static_cast<int>(std::max(1u, info.width)),
        static_cast<int>(std::max(1u, info.height)), info.aspectX, info.aspectY);
}

RefPtr<IDataVideo> canvas(const Conf::FrameInfo& info, bool transparent)
{
    RefPtr<IDataVideo> frame = uninitialised(info);
    // Premultiplied: transparent is all zero, opaque black only has alpha set.
    const std::uint32_t value = transparent ? 0u : 0xFF000000u;
    const auto rows = rowsOf(*frame);
    const int w = static_cast<int>(frame->GetWidth());
    forBands(w, static_cast<int>(frame->GetHeight()), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = rows(y);
            if (value == 0)
                std::memset(row, 0, static_cast<std::size_t>(w) * 4);
            else
                for (int x = 0; x < w; ++x)
                    std::memcpy(row + x * 4, &value, 4);
        }
    });
    return frame;
}

RefPtr<IDataVideo> ownedBgra(const RefPtr<IDataVideo>& frame, const Conf::FrameInfo& info)
{
    RefPtr<IDataVideo> bgra = toBgra(frame);
    const IDataVideo& source = *bgra;
    RefPtr<IDataVideo> result;
    const bool sameSize = source.GetFrameInfo().width == info.width && source.GetFrameInfo().height == info.height;
    if (const PlacedFrame* placed = PlacedFrame::of(source)) {
        // Only the placed rectangle holds anything.
        result = canvas(info, true);
        if (placed->inner() && sameSize)
            copyPlaced(rowsOf(*result), *placed, 0, static_cast<int>(info.height));
        else if (placed->inner())
            sourceOver(*result, *placed->inner(), placed->x(), placed->y());
    } else if (sameSize) {
        result = uninitialised(info);
        const std::size_t bytes = static_cast<std::size_t>(info.width) * 4;
        const auto to = rowsOf(*result);
        const auto from = rowsOf(source);
        forBands(static_cast<int>(info.width), static_cast<int>(info.height), [&](int begin, int end) {
            for (int y = begin; y < end; ++y)
                std::memcpy(to(y), from(y), bytes);
        });
    } else {
        result = canvas(info, true);
        sourceOver(*result, source, 0, 0);
    }
    result->SetTimeStamp(frame->GetTimeStamp());
    result->SetDuration(frame->GetDuration());
    return result;
}

bool isOpaque(const IDataVideo& frame)
{
    if (const PlacedFrame* placed = PlacedFrame::of(frame)) {
        // Transparent around its rectangle.
        const IDataVideo* inner = placed->inner();
        return inner && placed->x() == 0 && placed->y() == 0 && inner->GetWidth() == frame.GetWidth()
            && inner->GetHeight() == frame.GetHeight() && isOpaque(*inner);
    }
    if (!formatHasAlpha(frame.GetPixelFormat()))
        return true;
    if (frame.GetPixelFormat() != PixFmt::BGRA)
        return false;
    const int w = static_cast<int>(frame.GetWidth());
    const int h = static_cast<int>(frame.GetHeight());
    const auto rows = rowsOf(frame);
    auto opaqueRow = [&](int y) {
        const std::uint8_t* row = rows(y);
        int x = 0;
        // Two pixels at a time: both alpha bytes must be 255.
        for (; x + 2 <= w; x += 2) {
            if ((pairAt(row + x * 4) & alphas) != alphas)
                return false;
        }
        return x >= w || row[x * 4 + 3] == 255;
    };
    // Most pictures that are not opaque show it in their first row.
    if (h == 0 || !opaqueRow(0))
        return h == 0;
    std::atomic<bool> opaque {true};
    forBands(w, h - 1, [&](int begin, int end) {
        for (int y = begin + 1; y < end + 1 && opaque.load(std::memory_order_relaxed); ++y) {
            if (!opaqueRow(y))
                opaque.store(false, std::memory_order_relaxed);
        }
    });
    return opaque.load();
}

namespace {

// Where src drawn at (x, y) lands in dst: columns [x0, x1), rows [y0, y1); empty when x0 >= x1.
struct Overlap
{
    int x0, y0, x1, y1;
};

Overlap overlapOf(const IDataVideo& dst, const IDataVideo& src, int x, int y)
{
    const int dw = static_cast<int>(dst.GetWidth());
    const int dh = static_cast<int>(dst.GetHeight());
    const int sw = static_cast<int>(src.GetWidth());
    const int sh = static_cast<int>(src.GetHeight());
    Overlap overlap {std::max(0, x), std::max(0, y), std::min(dw, x + sw), std::min(dh, y + sh)};
    if (overlap.y0 >= overlap.y1)
        overlap.x1 = overlap.x0;
    return overlap;
}

// sourceOver for the rows [begin, end) of dst within the overlap.
void sourceOverRows(
    Rows<std::uint8_t> to, Rows<const std::uint8_t> from, int x, int y, const Overlap& overlap, int begin, int end)
{
    const int x0 = overlap.x0;
    const int x1 = overlap.x1;
    for (int row = std::max(begin, overlap.y0); row < std::min(end, overlap.y1); ++row) {
        std::uint8_t* d = to(row) + x0 * 4;
        const std::uint8_t* s = from(row - y) + (x0 - x) * 4;
        for (int col = x0; col < x1;) {
            const unsigned a = s[3];
            if (a == 255) {
                // Copy the whole run of opaque pixels at once.
                int run = 1;
                while (col + run + 4 <= x1 && (pairAt(s + run * 4) & pairAt(s + run * 4 + 8) & alphas) == alphas)
                    run += 4;
                while (col + run < x1 && s[run * 4 + 3] == 255)
                    ++run;
                std::memcpy(d, s, static_cast<std::size_t>(run) * 4);
                col += run;
                d += run * 4;
                s += run * 4;
                continue;
            }
            if (a == 0) {
                // Transparent pixels leave dst as it is (premultiplied: the colour is 0 too).
                int run = 1;
                while (col + run + 4 <= x1 && ((pairAt(s + run * 4) | pairAt(s + run * 4 + 8)) & alphas) == 0)
                    run += 4;
                while (col + run < x1 && s[run * 4 + 3] == 0)
                    ++run;
                col += run;
                d += run * 4;
                s += run * 4;
                continue;
            }
            {
                const unsigned keep = 255 - a;
                d[0] = static_cast<std::uint8_t>(s[0] + mul255(d[0], keep));
                d[1] = static_cast<std::uint8_t>(s[1] + mul255(d[1], keep));
                d[2] = static_cast<std::uint8_t>(s[2] + mul255(d[2], keep));
                d[3] = static_cast<std::uint8_t>(a + mul255(d[3], keep));
            }
            ++col;
            d += 4;
            s += 4;
        }
    }
}

} // namespace

void sourceOver(IDataVideo& dst, const IDataVideo& src, int x, int y)
{
    if (const PlacedFrame* placed = PlacedFrame::of(src)) {
        // Transparent pixels leave dst as it is: only the rectangle draws.
        if (placed->inner())
            sourceOver(dst, *placed->inner(), x + placed->x(), y + placed->y());
        return;
    }
    const Overlap overlap = overlapOf(dst, src, x, y);
    if (overlap.x0 >= overlap.x1)
        return;
    const auto to = rowsOf(dst);
    const auto from = rowsOf(src);
    forBands(overlap.x1 - overlap.x0, overlap.y1 - overlap.y0,
        [&](int begin, int end) { sourceOverRows(to, from, x, y, overlap, overlap.y0 + begin, overlap.y0 + end); });
}

void lerp(IDataVideo& dst, const IDataVideo& a, const IDataVideo& b, int weight)
{
    weight = std::clamp(weight, 0, 256);
    const int w = static_cast<int>(std::min({dst.GetWidth(), a.GetWidth(), b.GetWidth()}));
    const int h = static_cast<int>(std::min({dst.GetHeight(), a.GetHeight(), b.GetHeight()}));
    const int keep = 256 - weight;
    const auto to = rowsOf(dst);
    const auto ra = rowsOf(a);
    const auto rb = rowsOf(b);
    forBands(w, h, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* pa = ra(y);
            const std::uint8_t* pb = rb(y);
            std::uint8_t* pd = to(y);
            int i = 0;
#if defined(__SSE2__)
            // 16 bytes at a time in 16-bit lanes: a * keep + b * weight + 128 stays below 65536.
            const __m128i zero = _mm_setzero_si128();
            const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
            const __m128i weights = _mm_set1_epi16(static_cast<short>(weight));
            const __m128i half = _mm_set1_epi16(128);
            auto mix = [&](__m128i a, __m128i b) {
                const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, keeps), _mm_mullo_epi16(b, weights));
                return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
            };
            for (; i + 16 <= w * 4; i += 16) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + i));
                const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
                const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pd + i), _mm_packus_epi16(low, high));
            }
#endif
            for (; i < w * 4; ++i)
                pd[i] = static_cast<std::uint8_t>((pa[i] * keep + pb[i] * weight + 128) >> 8);
        }
    });
}

void darken(IDataVideo& frame, int weight)
{
    weight = std::clamp(weight, 0, 256);
    const int w = static_cast<int>(frame.GetWidth());
    const int h = static_cast<int>(frame.GetHeight());
    const auto rows = rowsOf(frame);
    forBands(w, h, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = rows(y);
            for (int x = 0; x < w; ++x, p += 4) {
                p[0] = static_cast<std::uint8_t>((p[0] * weight + 128) >> 8);
                p[1] = static_cast<std::uint8_t>((p[1] * weight + 128) >> 8);
                p[2] = static_cast<std::uint8_t>((p[2] * weight + 128) >> 8);
            }
        }
    });
}

RefPtr<IDataVideo> composite(const std::vector<RefPtr<IDataVideo>>& layers, const Conf::FrameInfo& info)
{
    if (layers.empty())
        return canvas(info, true);
    auto fullSize
        = [&](const IDataVideo& frame) { return frame.GetWidth() == info.width && frame.GetHeight() == info.height; };
    // Layers below the topmost full-size opaque one cannot show. The lowest is the first to draw
    // whatever it holds; only a single layer needs the test, to be returned as it is.
    std::size_t first = 0;
    bool opaque = false;
    for (std::size_t i = layers.size(); i-- > 0 && (i > 0 || layers.size() == 1);) {
        if (fullSize(*layers[i]) && isOpaque(*layers[i])) {
            first = i;
            opaque = true;
            break;
        }
    }
    if (opaque && first == layers.size() - 1)
        return layers[first];
    // As ownedBgra of the lowest, then sourceOver of each above, but band by band: a band of the
    // result is finished while it is still in the cache. A placed layer draws its rectangle alone.
    struct Shown
    {
        RefPtr<const IDataVideo> frame;
        const PlacedFrame* placed;
        Rows<const std::uint8_t> rows; // of the placed rectangle, or of the whole frame
        int x, y; // where those rows start on the canvas
        Overlap overlap;
    };
    // A lowest layer of the canvas's size that nothing else holds is drawn on in place.
    const IDataVideo& lowest = *layers[first];
    const bool inPlace = lowest.GetPixelFormat() == PixFmt::BGRA && fullSize(lowest) && !PlacedFrame::of(lowest)
        && Av::writableAlone(lowest);
    RefPtr<IDataVideo> result = inPlace ? layers[first] : uninitialised(info);
    result->SetTimeStamp(layers[first]->GetTimeStamp());
    result->SetDuration(layers[first]->GetDuration());
    std::vector<Shown> shown;
    for (std::size_t i = first; i < layers.size(); ++i) {
        RefPtr<const IDataVideo> frame = toBgra(layers[i]);
        const PlacedFrame* placed = PlacedFrame::of(*frame);
        const IDataVideo* drawn = placed ? placed->inner() : frame.get();
        Shown layer {frame, placed, {}, 0, 0, {0, 0, 0, 0}};
        if (drawn) {
            layer.rows = rowsOf(*drawn);
            layer.x = placed ? placed->x() : 0;
            layer.y = placed ? placed->y() : 0;
            layer.overlap = overlapOf(*result, *drawn, layer.x, layer.y);
        }
        shown.push_back(std::move(layer));
    }
    const Shown& base = shown.front();
    const bool copied = base.frame->GetWidth() == info.width && base.frame->GetHeight() == info.height;
    const int width = static_cast<int>(result->GetWidth());
    const std::size_t bytes = static_cast<std::size_t>(width) * 4;
    const auto to = rowsOf(*result);
    forBands(width, static_cast<int>(result->GetHeight()), [&](int begin, int end) {
        for (int y = begin; y < end && !inPlace; ++y) {
            if (copied && !base.placed)
                std::memcpy(to(y), base.rows(y), bytes);
            else
                std::memset(to(y), 0, bytes);
        }
        if (copied && base.placed && base.placed->inner())
            copyPlaced(to, *base.placed, begin, end);
        for (std::size_t i = copied ? 1 : 0; i < shown.size(); ++i) {
            const Shown& layer = shown[i];
            if (layer.overlap.x0 < layer.overlap.x1)
                sourceOverRows(to, layer.rows, layer.x, layer.y, layer.overlap, begin, end);
        }
    });
    return result;
}

} // namespace Vorlix::Proc::Pixels
