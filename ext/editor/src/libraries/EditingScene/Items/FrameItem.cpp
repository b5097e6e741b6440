#include "FrameItem.h"

#include <gfxdecor/StylingObject.h>

FrameItem::FrameItem(QGraphicsItem* parent)
    : MovableItem(parent)
{ }

FrameItem::~FrameItem() = default;

void FrameItem::setStylingObject(StylingObject* styling)
{
    m_styling = styling;
}

StylingObject* FrameItem::stylingObject() const
{
    return m_styling;
}

void FrameItem::setGridVisible(bool visible)
{
    m_grid = visible;
}

QRectF FrameItem::contentRect() const
{
    return m_rect;
}

QRectF FrameItem::boundingRect() const
{
    return m_rect;
}

void FrameItem::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }

void FrameItem::setSize(QSizeF const&)
{ }

void FrameItem::setRect(QRectF const& rect)
{
    prepareGeometryChange();
    m_rect = QRectF(QPointF(0, 0), rect.size());
}
