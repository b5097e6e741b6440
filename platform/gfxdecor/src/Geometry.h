#pragma once

#include <QRectF>
#include <QTransform>

class QGraphicsItem;

namespace gfxdecor_detail {

// The item's content rectangle: an invokable "contentRect()" of a graphics object, else its bounds.
QRectF contentRectOf(QGraphicsItem* item);
// The rotation of a transformation in degrees, (-180, 180].
double rotationOf(QTransform const& transform);
double normalisedAngle(double degrees);
// `transform` applied about `centre` instead of the origin.
QTransform about(QPointF const& centre, QTransform const& transform);
// Gives the item the transformation that makes its scene transformation `scene`, keeping its position,
// rotation, scale and parent; false when the item's present placement cannot be inverted. Items with a
// list of QGraphicsTransforms are not accounted for: no item of the editing scene has one.
bool setSceneTransform(QGraphicsItem* item, QTransform const& scene);

} // namespace gfxdecor_detail
