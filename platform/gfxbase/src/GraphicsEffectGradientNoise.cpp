#include "gfxbase/GraphicsEffectGradientNoise.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstdint>

namespace {

// A fixed value in [0, 1) per pixel: an integer hash of the position.
double noise(int x, int y)
{
    std::uint32_t h = std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return double(h >> 8) / double(1u << 24);
}

} // namespace

GraphicsEffectGradientNoise::GraphicsEffectGradientNoise(QObject* parent)
    : QGraphicsEffect(parent)
{ }

GraphicsEffectGradientNoise::~GraphicsEffectGradientNoise() = default;

double GraphicsEffectGradientNoise::threshold(int x, int y, int width)
{
    double const gradient = width > 0 ? double(qBound(0, x, width - 1)) / double(width) : 0.0;
    double const sum = 0.5 * gradient + 0.5 * noise(x, y);
    // The mean of two even spreads peaks in the middle; its distribution function spreads it evenly
    // again, so the share of shown pixels follows the opacity.
    return sum < 0.5 ? 2.0 * sum * sum : 1.0 - 2.0 * (1.0 - sum) * (1.0 - sum);
}

void GraphicsEffectGradientNoise::draw(QPainter* painter)
{
    qreal const opacity = painter->opacity();
    if (opacity >= 1.0) {
        drawSource(painter);
        return;
    }
    if (opacity <= 0.0)
        return;

    QPoint offset;
    QPixmap const source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int const width = image.width();
    // The source comes drawn at the item's opacity; a shown pixel gets its own alpha back.
    auto const restore = [opacity](int channel) { return qMin(255, qRound(channel / opacity)); };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb const pixel = line[x];
            if (threshold(x, y, width) >= opacity)
                line[x] = 0;
            else
                line[x] = qRgba(
                    restore(qRed(pixel)), restore(qGreen(pixel)), restore(qBlue(pixel)), restore(qAlpha(pixel)));
        }
    }
    painter->save();
    // Shown pixels are shown whole: the opacity has chosen them already.
    painter->setOpacity(1.0);
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, image);
    painter->restore();
}
