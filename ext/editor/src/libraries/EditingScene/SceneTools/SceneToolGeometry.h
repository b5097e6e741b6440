#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTransform>

class QGraphicsItem;
class QGraphicsObject;
class SceneHelper;

// What the crop and picture-in-picture tools share: unit-square conversions and disposal.
namespace SceneToolGeometry {

// Maps the unit square (0, 0)-(1, 1) onto the rectangle.
QTransform unitToRect(QRectF const& rect);

// A turn by `degrees` about `centre`.
QTransform rotationAbout(QPointF const& centre, double degrees);

// Gives the item the transformation that makes its scene transformation `scene`, whatever its
// position, parent and other transformations.
void setSceneTransform(QGraphicsItem* item, QTransform const& scene);

QSet<Qt::WindowFrameSection> edges();
QSet<Qt::WindowFrameSection> corners();

// Hands an item on the helper's scene to its deleteItemLater; an item on no scene is deleted later
// directly, and one on another scene is left alone.
void dispose(QPointer<SceneHelper> const& helper, QGraphicsObject* item);

} // namespace SceneToolGeometry
