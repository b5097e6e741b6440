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
