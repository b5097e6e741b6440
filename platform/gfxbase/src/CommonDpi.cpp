#include <gfxbase/CommonDpi.h>

#include <QImage>

int commonDotsPerMeter()
{
    // 96 / 0.0254, rounded: QImage reads it back as qRound(3780 * 0.0254) = 96.
    return 3780;
}

void applyCommonDPI(QImage& image)
{
    image.setDotsPerMeterX(commonDotsPerMeter());
    image.setDotsPerMeterY(commonDotsPerMeter());
}
