#include "MovableItem.h"

#include <gfxdecor/ItemMoves.h>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>

#include <cmath>

MovableItem::MovableItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setFlag(QGraphicsItem::ItemIsMovable);
}

MovableItem::~MovableItem() = default;

void MovableItem::setHighlight(bool highlight)
{
    m_highlight = highlight;
    update();
}

void MovableItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    if (ItemMoves::releaseEndsMove(*this, *event))
        emit itemMoved();
}

void MovableItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsObject::wheelEvent(event);
    if (!(flags() & QGraphicsItem::ItemIsMovable) || !(event->modifiers() & Qt::ShiftModifier))
        return;
    // A standard step of 120 scales by 1.2 %.
    double const factor = 1 + event->delta() * 0.0001;
    QPointF const centre = boundingRect().center();
    QTransform scale;
    scale.translate(centre.x(), centre.y());
    scale.scale(factor, factor);
    scale.translate(-centre.x(), -centre.y());
    setTransform(scale, true);
    // Taken: the items below and the view do not scale or scroll as well.
    event->accept();
    emit geometryChanged();
}
