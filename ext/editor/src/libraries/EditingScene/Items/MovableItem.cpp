#include "MovableItem.h"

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
}

void MovableItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsObject::wheelEvent(event);
}
