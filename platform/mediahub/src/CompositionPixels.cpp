#include "CompositionPixels.h"

#include <algorithm>
#include <cstring>

#include <corebase/Exception.h>
#include <formatconf/PixFmt.h>

#include "Effects.h"
#include "FrameAV.h"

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

bool formatHasAlpha(int code)
{
    return code == PixFmt::BGRA || code == PixFmt::RGBA || code == PixFmt::ARGB || code == PixFmt::ABGR;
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

namespace {

// A BGRA frame whose pixels are left as they come (the caller writes every one).
RefPtr<IDataVideo> uninitialised(const Conf::FrameInfo& info)
{
    Av::FramePtr frame(av_frame_alloc());
    if (!frame)
        VORLIX_THROW(RuntimeException, "Out of memory for a frame");
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = static_cast<int>(std::max(1u, info.width));
    frame->height = static_cast<int>(std::max(1u, info.height));
    frame->sample_aspect_ratio = AVRational {std::max(1, info.aspectX), std::max(1, info.aspectY)};
    if (av_frame_get_buffer(frame.get(), 32) < 0)
        VORLIX_THROW(RuntimeException, "Out of memory for a frame");
    return FrameAV::Wrap(frame.get(), 0, 0);
}

} // namespace

RefPtr<IDataVideo> canvas(const Conf::FrameInfo& info, bool transparent)
{
    RefPtr<IDataVideo> frame = uninitialised(info);
    // Premultiplied: transparent is all zero, opaque black only has alpha set.
    const std::uint32_t value = transparent ? 0u : 0xFF000000u;
    const auto rows = rowsOf(*frame);
    const int w = static_cast<int>(frame->GetWidth());
    for (int y = 0; y < static_cast<int>(frame->GetHeight()); ++y) {
        std::uint8_t* row = rows(y);
        if (value == 0)
            std::memset(row, 0, static_cast<std::size_t>(w) * 4);
        else
            for (int x = 0; x < w; ++x)
                std::memcpy(row + x * 4, &value, 4);
    }
    return frame;
}

RefPtr<IDataVideo> ownedBgra(const RefPtr<IDataVideo>& frame, const Conf::FrameInfo& info)
{
    RefPtr<IDataVideo> bgra = toBgra(frame);
    const IDataVideo& source = *bgra;
    RefPtr<IDataVideo> result;
    if (source.GetFrameInfo().width == info.width && source.GetFrameInfo().height == info.height) {
        result = uninitialised(info);
        const std::size_t bytes = static_cast<std::size_t>(info.width) * 4;
        const auto to = rowsOf(*result);
        const auto from = rowsOf(source);
        for (int y = 0; y < static_cast<int>(info.height); ++y)
            std::memcpy(to(y), from(y), bytes);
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
    if (!formatHasAlpha(frame.GetPixelFormat()))
        return true;
    if (frame.GetPixelFormat() != PixFmt::BGRA)
        return false;
    const int w = static_cast<int>(frame.GetWidth());
    const int h = static_cast<int>(frame.GetHeight());
    const auto rows = rowsOf(frame);
    constexpr std::uint64_t alphas = 0xFF000000FF000000ull;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rows(y);
        int x = 0;
        // Two pixels at a time: both alpha bytes must be 255.
        for (; x + 2 <= w; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, row + x * 4, 8);
            if ((pair & alphas) != alphas)
                return false;
        }
        if (x < w && row[x * 4 + 3] != 255)
            return false;
    }
    return true;
}

void sourceOver(IDataVideo& dst, const IDataVideo& src, int x, int y)
{
    const int dw = static_cast<int>(dst.GetWidth());
    const int dh = static_cast<int>(dst.GetHeight());
    const int sw = static_cast<int>(src.GetWidth());
    const int sh = static_cast<int>(src.GetHeight());
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(dw, x + sw);
    const int y1 = std::min(dh, y + sh);
    if (x0 >= x1 || y0 >= y1)
        return;
    const auto to = rowsOf(dst);
    const auto from = rowsOf(src);
    for (int row = y0; row < y1; ++row) {
        std::uint8_t* d = to(row) + x0 * 4;
        const std::uint8_t* s = from(row - y) + (x0 - x) * 4;
        for (int col = x0; col < x1;) {
            const unsigned a = s[3];
            if (a == 255) {
                // Copy the whole run of opaque pixels at once.
                int run = 1;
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

void lerp(IDataVideo& dst, const IDataVideo& a, const IDataVideo& b, int weight)
{
    weight = std::clamp(weight, 0, 256);
    const int w = static_cast<int>(std::min({dst.GetWidth(), a.GetWidth(), b.GetWidth()}));
    const int h = static_cast<int>(std::min({dst.GetHeight(), a.GetHeight(), b.GetHeight()}));
    const int keep = 256 - weight;
    const auto to = rowsOf(dst);
    const auto ra = rowsOf(a);
    const auto rb = rowsOf(b);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* pa = ra(y);
        const std::uint8_t* pb = rb(y);
        std::uint8_t* pd = to(y);
        for (int i = 0; i < w * 4; ++i)
            pd[i] = static_cast<std::uint8_t>((pa[i] * keep + pb[i] * weight + 128) >> 8);
    }
}

void darken(IDataVideo& frame, int weight)
{
    weight = std::clamp(weight, 0, 256);
    const int w = static_cast<int>(frame.GetWidth());
    const int h = static_cast<int>(frame.GetHeight());
    const auto rows = rowsOf(frame);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = rows(y);
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = static_cast<std::uint8_t>((p[0] * weight + 128) >> 8);
            p[1] = static_cast<std::uint8_t>((p[1] * weight + 128) >> 8);
            p[2] = static_cast<std::uint8_t>((p[2] * weight + 128) >> 8);
        }
    }
}

RefPtr<IDataVideo> composite(const std::vector<RefPtr<IDataVideo>>& layers, const Conf::FrameInfo& info)
{
    if (layers.empty())
        return canvas(info, true);
    auto fullSize
        = [&](const IDataVideo& frame) { return frame.GetWidth() == info.width && frame.GetHeight() == info.height; };
    // Layers below the topmost full-size opaque one cannot show.
    std::size_t first = 0;
    for (std::size_t i = layers.size(); i-- > 0;) {
        if (fullSize(*layers[i]) && isOpaque(*layers[i])) {
            first = i;
            break;
        }
    }
    if (first == layers.size() - 1 && fullSize(*layers[first]) && isOpaque(*layers[first]))
        return layers[first];
    RefPtr<IDataVideo> result = ownedBgra(layers[first], info);
    for (std::size_t i = first + 1; i < layers.size(); ++i) {
        RefPtr<IDataVideo> layer = toBgra(layers[i]);
        sourceOver(*result, *layer, 0, 0);
    }
    return result;
}

} // namespace Vorlix::Proc::Pixels
