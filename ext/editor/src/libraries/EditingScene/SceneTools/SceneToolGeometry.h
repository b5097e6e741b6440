#pragma once

#include "SceneHelper.h"

#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTransform>

// What the crop and picture-in-picture tools share: unit-square conversions and disposal. Internal
// linkage: the library exports its classes only.
namespace SceneToolGeometry {
namespace {

// Maps the unit square (0, 0)-(1, 1) onto the rectangle.
inline QTransform unitToRect(QRectF const& rect)
{
    return QTransform::fromScale(rect.width(), rect.height()) * QTransform::fromTranslate(rect.x(), rect.y());
}

// A crop as clips and projects keep it is the zoom applied to the picture: in the picture's centred
// coordinates (-0.5..0.5 across width and height, origin in the middle) it maps the kept region
// onto the whole picture, so keeping the left half is m11 = 2, m31 = 0.5. The crop tool's items
// give the other direction: the map of the output's unit square (0, 0)-(1, 1) onto the kept region
// of the picture's unit square. The two functions below convert between them and are exact
// inverses of each other. A crop that cannot be inverted keeps nothing the items could show: it
// reads as the whole picture.

// The kept region's map (unit square -> kept region, 0..1) of a stored crop:
// T(-0.5) * inverse(crop) * T(+0.5).
inline QTransform keptRegionOfCrop(QTransform const& crop)
{
    return QTransform::fromTranslate(-0.5, -0.5) * crop.inverted() * QTransform::fromTranslate(0.5, 0.5);
}

// The stored crop of a kept region's map: T(+0.5) * inverse(kept) * T(-0.5).
inline QTransform cropOfKeptRegion(QTransform const& kept)
{
    return QTransform::fromTranslate(0.5, 0.5) * kept.inverted() * QTransform::fromTranslate(-0.5, -0.5);
}

// A turn by `degrees` about `centre`.
inline QTransform rotationAbout(QPointF const& centre, double degrees)
{
    QTransform rotation;
    rotation.translate(centre.x(), centre.y());
    rotation.rotate(degrees);
    rotation.translate(-centre.x(), -centre.y());
    return rotation;
}

// Gives the item the transformation that makes its scene transformation `scene`, whatever its
// position, parent and other transformations.
inline void setSceneTransform(QGraphicsItem* item, QTransform const& scene)
{
    item->setTransform(QTransform());
    item->setTransform(scene * item->sceneTransform().inverted());
}

inline QSet<Qt::WindowFrameSection> edges()
{
    return {Qt::TopSection, Qt::RightSection, Qt::BottomSection, Qt::LeftSection};
}

inline QSet<Qt::WindowFrameSection> corners()
{
    return {Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomRightSection, Qt::BottomLeftSection};
}

// Hands an item on the helper's scene to its deleteItemLater; an item on no scene is deleted later
// directly, and one on another scene is left alone.
inline void dispose(QPointer<SceneHelper> const& helper, QGraphicsObject* item)
{
    if (!item)
        return;
    if (helper && helper->scene() && item->scene() == helper->scene()) {
        helper->deleteItemLater(item);
    } else if (!item->scene()) {
        // Never put on a scene, or given back by the helper: nobody else holds it.
        item->hide();
        item->deleteLater();
    }
}

} // namespace
} // namespace SceneToolGeometry
