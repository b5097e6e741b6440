#pragma once

#include <QGraphicsEffect>

// Turns an opacity fade into a grainy dissolve: instead of making every pixel equally transparent, each
// pixel is shown fully or not at all by comparing the item's opacity with a threshold that runs from the
// left edge to the right edge and is roughened by a fixed noise. At opacity 1 the item is drawn whole and
// at 0 not at all; in between the left part shows first. The noise is a function of the pixel position
// alone, so a frame depends on the opacity only. The share of pixels shown is about the opacity.
class GraphicsEffectGradientNoise : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit GraphicsEffectGradientNoise(QObject* parent = nullptr);
    ~GraphicsEffectGradientNoise() override;

    // The threshold of a pixel at (x, y) of an area `width` wide, in [0, 1].
    static double threshold(int x, int y, int width);

protected:
    void draw(QPainter* painter) override;
};
