#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace Vorlix::Util {

class ImageGenerator
{
public:
    // Paints a disc whose alpha falls as 1 - r^3 towards the rim into width x height premultiplied
    // BGRA pixels (rows of 4 x width bytes). `colour` is 4 bytes B, G, R, A, not premultiplied. The
    // centre and radius are width / 2 on both axes, so callers pass square buffers.
    static void FillCircleWithAlphaGradientCubic(unsigned char* bits, int width, int height, const unsigned char* colour);
    static QImage CreateCircleWithAlphaGradientCubic(QSize size, QColor colour);
};

} // namespace Vorlix::Util
