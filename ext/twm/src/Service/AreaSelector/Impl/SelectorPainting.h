#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

class QPainter;
class QWidget;

namespace Vorlix::TW::Service::AreaSelector {
class DesktopAreaSelectorStyle;
}

namespace Vorlix::TW::Service::AreaSelector::Impl {

// What one repaint of the selector needs, in canvas coordinates.
struct SelectorPaintState
{
    int state = 0; // DesktopAreaSelector::State
    bool frozen = false;
    bool shadowAroundArea = false;
    bool shade = true; // false without a compositor: translucent pixels would show black
    QRect desktop;
    QRect area; // normalized; null when there is no area
    double scale = 1.0;
    QColor blinkColor;
    QPoint cursor;
    QImage handle;
    QImage magnifier;
    DesktopAreaSelectorStyle const* style = nullptr;
};

void PaintSelector(QPainter& painter, SelectorPaintState const& s);

// The frame's stroke lies just outside the rectangle; inside it and under the stroke the shade is cleared.
void DrawFrame(QPainter& painter, QRect const& rect, int width, QColor const& color, double scale);

// The 21 x 21 pixels around the cursor, five times larger with a grid, as a 100 x 100 image.
QImage BuildMagnifier(QImage const& grab, QColor const& gridColor);

} // namespace Vorlix::TW::Service::AreaSelector::Impl
