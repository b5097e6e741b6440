#pragma once

#include "SceneHelper.h"

#include <gfxbase/Transform.h>

#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QTransform>

#include <cmath>

// What the crop and picture-in-picture tools share: unit-square conversions and disposal. Internal
// linkage: the library exports its classes only.
namespace SceneToolGeometry {
namespace {

// Maps `from` onto `to`; both have a width and a height.
inline QTransform rectToRect(QRectF const& from, QRectF const& to)
{
    return QTransform::fromTranslate(-from.x(), -from.y())
        * QTransform::fromScale(to.width() / from.width(), to.height() / from.height())
        * QTransform::fromTranslate(to.x(), to.y());
}

// A crop as clips and projects keep it is the zoom applied to the picture: in the picture's centred
// coordinates (-0.5..0.5 across width and height, origin in the middle) it maps the kept region
// onto the whole picture, so keeping the left half is m11 = 2, m31 = 0.5. The crop tool's items
// need it in the picture's pixels, the other way round: the map of the picture's rectangle onto
// the kept region. The rectangle below is the one whose uniform coordinates are the picture's
// centred ones, so gfxbase's uniform conversions take a crop into pixels and back. A crop that
// cannot be inverted keeps nothing the items could show: it reads as the whole picture.
inline QRectF centredUniform(QRectF const& picture)
{
    return picture.translated(picture.width() / 2, picture.height() / 2);
}

// The kept region of a stored crop, as a transform of the picture's pixels.
inline QTransform keptRegionOfCrop(QRectF const& picture, QTransform const& crop)
{
    return Vorlix::Gfx::FromUniform(centredUniform(picture), crop.inverted());
}

// The stored crop of a kept region given in the picture's pixels; the region must be invertible.
inline QTransform cropOfKeptRegion(QRectF const& picture, QTransform const& kept)
{
    return Vorlix::Gfx::ToUniform(centredUniform(picture), kept.inverted());
}

// Whether every element is a number: what is read back goes into a clip's envelopes.
inline bool isFinite(QTransform const& t)
{
    for (qreal value : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()}) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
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
