#include "Slideshow/ButtonItem.h"

#include <QPainter>

ButtonItem::ButtonItem(QGraphicsItem* parent)
    : ClickableItem(parent)
{ }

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
