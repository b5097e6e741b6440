#pragma once

#include <gfxdecor/StylingObject.h>

class QPainter;
class QPainterPath;
class QPolygonF;
class QRectF;

// Frames, guides and handles of editable scene items, drawn with a styling object's pens and brushes
// (or a default look when it is null).
namespace DrawUtils {

// The rectangle filled with the Frame brush, outlined with the FrameBase pen and the Frame pen over it.
void paintFrame(QPainter* painter, QRectF const& rect, StylingObject const* style, bool highlighted);
// The same for a polygon (a turned frame).
void paintFrame(QPainter* painter, QPolygonF const& polygon, StylingObject const* style, bool highlighted);
// A path stroked with the Guide pen, no fill.
void paintPath(QPainter* painter, QPainterPath const& path, StylingObject const* style, bool highlighted);

// The style's pen, brush and handle size, or the default look's when style is null.
QPen pen(StylingObject const* style, StylingObject::Style which, bool highlighted);
QBrush brush(StylingObject const* style, StylingObject::Style which, bool highlighted);
int handleSize(StylingObject const* style);

} // namespace DrawUtils
