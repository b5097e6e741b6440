#include "Geometry.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>

#include <QGraphicsItem>
#include <QLineF>
#include <QtMath>

using namespace gfxdecor_detail;

namespace {

double directionOf(QPointF const& from, QPointF const& to)
{
    return qRadiansToDegrees(std::atan2(to.y() - from.y(), to.x() - from.x()));
}

} // namespace

RotationTool::RotationTool(QObject* parent)
    : AbstractTool(parent)
{ }

RotationTool::~RotationTool() = default;

double RotationTool::angle() const
{
    GroupDecoration* owner = decoration();
    if (!owner || owner->items().isEmpty())
        return 0;
    return rotationOf(owner->items().first()->sceneTransform());
}

void RotationTool::setAngle(double degrees)
{
    GroupDecoration* owner = decoration();
    if (!owner || owner->items().isEmpty() || !std::isfinite(degrees))
        return;
    double const delta = normalisedAngle(degrees - angle());
    if (qFuzzyIsNull(delta))
        return;
    QPointF const centre = owner->frameToScene().map(owner->frameRect().center());
    QTransform const turn = about(centre, QTransform().rotate(delta));
    for (QGraphicsItem* item : owner->items())
        setSceneTransform(item, item->sceneTransform() * turn);
    owner->updateGeometry();
}

void RotationTool::createHandles()
{
    addHandle(HandleShape::Circle, Qt::OpenHandCursor);
}

void RotationTool::layoutHandles()
{
    GroupDecoration* owner = decoration();
    QRectF const rect = owner->frameRect();
    if (owner->items().isEmpty() || rect.isNull()) {
        setHandleVisible(0, false);
        return;
    }
    // Above the middle of the top edge, on a stem that turns with the frame.
    QTransform const toScene = owner->frameToScene();
    QPointF const top = owner->mapFromScene(toScene.map(QPointF(rect.center().x(), rect.top())));
    double const stem = 3.0 * DrawUtils::handleSize(stylingObject());
    placeHandle(0, top, QPointF(0, -stem), rotationOf(toScene));
}

void RotationTool::dragStarted(int, QPointF const& scenePos)
{
    GroupDecoration* owner = decoration();
    m_centre = owner->frameToScene().map(owner->frameRect().center());
    m_startMouseAngle = directionOf(m_centre, scenePos);
    m_startAngle = angle();
}

bool RotationTool::dragMoved(int, QPointF const& scenePos)
{
    if (QLineF(m_centre, scenePos).length() < 1e-6)
        return !qFuzzyIsNull(normalisedAngle(angle() - m_startAngle));
    double const before = angle();
    setAngle(normalisedAngle(m_startAngle + directionOf(m_centre, scenePos) - m_startMouseAngle));
    double const now = angle();
    if (!qFuzzyIsNull(normalisedAngle(now - before)))
        emit angleChanged(now);
    return !qFuzzyIsNull(normalisedAngle(now - m_startAngle));
}
