#pragma once

#include <cstdint>

#include <QRect>
#include <QSize>

namespace Vorlix::Util {

// Blends of a 4-byte source pixel onto a destination pixel: only blue, green and red change, the
// destination's alpha never does. The divisions are by 256 (shifts), not 255.
struct BlendBGRA
{
    void operator()(std::uint8_t* d, const std::uint8_t* s) const
    {
        const int a = s[3];
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a)) >> 8);
    }
};

// The source is premultiplied by its alpha.
struct BlendBGRAPremult
{
    void operator()(std::uint8_t* d, const std::uint8_t* s) const
    {
        const int a = s[3];
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<std::uint8_t>(d[c] * (255 - a) / 256 + s[c]);
    }
};

// A premultiplied source faded by factor / 256.
struct BlendBGRAPremultFade
{
    int factor = 256;

    void operator()(std::uint8_t* d, const std::uint8_t* s) const
    {
        const int e = 255 - ((factor * s[3]) >> 8);
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<std::uint8_t>((factor * s[c] + d[c] * e) >> 8);
    }
};

// Blends srcRect of the source onto dstRect of the destination, clipped to both images; source
// pixels of alpha 0 are skipped. Rows are addressed through the strides.
template <int PixelSize, class Blend>
void BlitImage(const Blend& blend, std::uint8_t* dst, QSize dstSize, int dstStride, const QRect& dstRect,
    const std::uint8_t* src, QSize srcSize, int srcStride, const QRect& srcRect)
{
    static_assert(PixelSize == 4, "blends work on 4-byte pixels");
    const QRect dstArea = QRect(QPoint(0, 0), dstSize).translated(-dstRect.topLeft())
        & QRect(0, 0, dstRect.width(), dstRect.height());
    const QRect srcArea = QRect(QPoint(0, 0), srcSize).translated(-srcRect.topLeft())
        & QRect(0, 0, srcRect.width(), srcRect.height());
    const QRect area = dstArea & srcArea;
    if (area.isEmpty())
        return;
    for (int j = area.top(); j <= area.bottom(); ++j) {
        std::uint8_t* d = dst + static_cast<long>(dstRect.top() + j) * dstStride;
        const std::uint8_t* s = src + static_cast<long>(srcRect.top() + j) * srcStride;
        for (int i = area.left(); i <= area.right(); ++i) {
            const std::uint8_t* sp = s + PixelSize * (srcRect.left() + i);
            if (sp[3] == 0)
                continue;
            blend(d + PixelSize * (dstRect.left() + i), sp);
        }
    }
}

} // namespace Vorlix::Util
