#pragma once

#include "Timeline/TimelineStyle.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class QGraphicsItem;
class QPainter;
class TimelineScene;

// What the timeline's items reach through their scene: the scene, the view's look and the view's
// viewport transform. Outside a timeline scene with a view, an empty look and no transform.
namespace TimelineItems {

TimelineScene* sceneOf(QGraphicsItem const* item);
TimelineStyle const& styleOf(QGraphicsItem const* item);
QTransform viewportOf(QGraphicsItem const* item);
// A size in device pixels in the item's own units.
QSizeF itemSizeOf(QGraphicsItem const* item, QSizeF const& pixels);
TimelineStyle const& emptyStyle();
// Keeps the painter's origin and drops its scaling: what follows is drawn in device pixels, as an
// item that ignores the view's transformations would be.
void paintInPixels(QPainter* painter);

// The raster engine strokes thin lines pixel by pixel; these give the same pixels as spans, where
// they can be sure to. A false return draws nothing: the caller strokes as before.
// A horizontal line in item units, stroked with a solid pen of width 1.
bool fillHorizontalLine(QPainter* painter, QLineF const& line, QColor const& colour);
// A rectangle's outline, stroked with a solid cosmetic pen.
bool fillRectOutline(QPainter* painter, QRectF const& rect, QColor const& colour);

// The item units of one device pixel, for a small item that keeps its pixel size at every zoom
// without ignoring the view's transformations (the scene handles many of those slowly). Its
// holder gives the units on every zoom step.
class PixelUnits
{
public:
    QSizeF units() const { return m_units; }
    void set(QSizeF const& units) { m_units = units; }
    QRectF rectOf(QSizeF const& pixels) const
    {
        return QRectF(0, 0, pixels.width() * m_units.width(), pixels.height() * m_units.height());
    }

private:
    QSizeF m_units {1, 1};
};

} // namespace TimelineItems
