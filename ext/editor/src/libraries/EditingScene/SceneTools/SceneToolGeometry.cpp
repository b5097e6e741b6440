#include "SceneToolGeometry.h"

#include "SceneHelper.h"

#include <QGraphicsObject>

namespace SceneToolGeometry {

QTransform unitToRect(QRectF const& rect)
{
    return QTransform::fromScale(rect.width(), rect.height()) * QTransform::fromTranslate(rect.x(), rect.y());
}

QTransform rotationAbout(QPointF const& centre, double degrees)
{
    QTransform rotation;
    rotation.translate(centre.x(), centre.y());
    rotation.rotate(degrees);
    rotation.translate(-centre.x(), -centre.y());
    return rotation;
}

void setSceneTransform(QGraphicsItem* item, QTransform const& scene)
{
    item->setTransform(QTransform());
    item->setTransform(scene * item->sceneTransform().inverted());
}

QSet<Qt::WindowFrameSection> edges()
{
    return {Qt::TopSection, Qt::RightSection, Qt::BottomSection, Qt::LeftSection};
}

QSet<Qt::WindowFrameSection> corners()
{
    return {Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomRightSection, Qt::BottomLeftSection};
}

void dispose(QPointer<SceneHelper> const& helper, QGraphicsObject* item)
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

} // namespace SceneToolGeometry
