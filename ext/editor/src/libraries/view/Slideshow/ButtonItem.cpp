#include "Slideshow/ButtonItem.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ButtonItem::ButtonItem(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
}

void ButtonItem::setPixmap(QPixmap const& pixmap)
{
    if (pixmap.size() != m_pixmap.size())
        prepareGeometryChange();
    m_pixmap = pixmap;
    update();
}

QRectF ButtonItem::boundingRect() const
{
    return QRectF(0, 0, m_pixmap.width() / 3, m_pixmap.height());
}

void ButtonItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    int const w = m_pixmap.width() / 3;
    if (w <= 0)
        return;
    int const frame = m_pressed ? 2 : m_hovered ? 1 : 0;
    painter->drawPixmap(boundingRect(), m_pixmap, QRectF(frame * w, 0, w, m_pixmap.height()));
}

void ButtonItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mousePressEvent(event);
    m_pressed = true;
    update();
    // Taken here, so the tile below neither selects nor starts a drag.
    event->accept();
}

void ButtonItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    if (boundingRect().contains(mapFromScene(event->scenePos())))
        emit clicked();
}

void ButtonItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    m_hovered = true;
}

void ButtonItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    m_hovered = false;
}
