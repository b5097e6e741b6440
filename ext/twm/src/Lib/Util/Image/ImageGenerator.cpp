#include "Util/Image/ImageGenerator.h"

#include <algorithm>
#include <cmath>

namespace Vorlix::Util {

void ImageGenerator::FillCircleWithAlphaGradientCubic(
    unsigned char* bits, int width, int height, const unsigned char* colour)
{
    if (width <= 0 || height <= 0)
        return;
    const double c = width * 0.5;
    const double alpha = colour[3];
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const double dx = (x - c) / c;
            const double dy = (y - c) / c;
            const double r = std::min(1.0, std::sqrt(dx * dx + dy * dy));
            const double f = (1.0 - r * r * r) * alpha / 255.0;
            unsigned char* pixel = bits + 4 * (static_cast<long long>(y) * width + x);
            pixel[0] = static_cast<unsigned char>(static_cast<int>(colour[0] * f));
            pixel[1] = static_cast<unsigned char>(static_cast<int>(colour[1] * f));
            pixel[2] = static_cast<unsigned char>(static_cast<int>(colour[2] * f));
            pixel[3] = static_cast<unsigned char>(static_cast<int>(f * 255.0));
        }
    }
}

QImage ImageGenerator::CreateCircleWithAlphaGradientCubic(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const unsigned char bytes[4] = {static_cast<unsigned char>(colour.blue()),
        static_cast<unsigned char>(colour.green()), static_cast<unsigned char>(colour.red()),
        static_cast<unsigned char>(colour.alpha())};
    // QImage pads rows to 4 bytes, which 32-bit pixels already are.
    FillCircleWithAlphaGradientCubic(image.bits(), size.width(), size.height(), bytes);
    return image;
}

} // namespace Vorlix::Util
