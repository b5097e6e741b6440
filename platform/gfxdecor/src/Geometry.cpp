#include "Geometry.h"

#include <QGraphicsObject>
#include <QMetaMethod>
#include <QtMath>

namespace gfxdecor_detail {

QRectF contentRectOf(QGraphicsItem* item)
{
    if (!item)
        return {};
    if (QGraphicsObject* object = item->toGraphicsObject()) {
        QMetaObject const* meta = object->metaObject();
        int const index = meta->indexOfMethod("contentRect()");
        if (index >= 0 && meta->method(index).returnType() == QMetaType::QRectF) {
            QRectF rect;
            if (meta->method(index).invoke(object, Qt::DirectConnection, Q_RETURN_ARG(QRectF, rect)))
                return rect;
        }
    }
    return item->boundingRect();
}

double normalisedAngle(double degrees)
{
    double angle = std::fmod(degrees, 360.0);
    if (angle <= -180.0)
        angle += 360.0;
    else if (angle > 180.0)
        angle -= 360.0;
    return angle;
}

double rotationOf(QTransform const& transform)
{
    return normalisedAngle(qRadiansToDegrees(std::atan2(transform.m12(), transform.m11())));
}

QTransform about(QPointF const& centre, QTransform const& transform)
{
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * transform
        * QTransform::fromTranslate(centre.x(), centre.y());
}

bool setSceneTransform(QGraphicsItem* item, QTransform const& scene)
{
    // The scene transformation is the item's own transformation X between the part of its placement that
    // comes before it (origin, rotation and scale properties: B) and the part after it (position and
    // parent: A): S = B * X * A.
    QTransform after = QTransform::fromTranslate(item->pos().x(), item->pos().y());
    if (QGraphicsItem* parent = item->parentItem())
        after *= parent->sceneTransform();
    QPointF const origin = item->transformOriginPoint();
    QTransform const before = QTransform::fromTranslate(-origin.x(), -origin.y())
        * QTransform::fromScale(item->scale(), item->scale()) * QTransform().rotate(item->rotation())
        * QTransform::fromTranslate(origin.x(), origin.y());
    bool beforeOk = false;
    bool afterOk = false;
    QTransform const beforeInverse = before.inverted(&beforeOk);
    QTransform const afterInverse = after.inverted(&afterOk);
    if (!beforeOk || !afterOk)
        return false;
    item->setTransform(beforeInverse * scene * afterInverse);
    return true;
}

} // namespace gfxdecor_detail
