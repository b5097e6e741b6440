#include "PixmapItem.h"

#include <gfxdecor/StylingObject.h>

PixmapItem::PixmapItem(QPixmap const& pixmap, QGraphicsItem* parent)
    : MovableItem(parent)
    , m_pixmap(pixmap)
{ }

PixmapItem::~PixmapItem() = default;

void PixmapItem::setPixmap(QPixmap const& pixmap)
{
    prepareGeometryChange();
    m_pixmap = pixmap;
    update();
}

void PixmapItem::setPixmapOpacity(int percent)
{
    m_opacity = percent;
    update();
}

void PixmapItem::setBoundsVisible(bool visible)
{
    m_boundsVisible = visible;
    update();
}

void PixmapItem::setShading(QGraphicsObject* item, PixmapItem::ShadingMode mode)
{
    m_shadingItem = item;
    m_shadingMode = mode;
}

QGraphicsObject* PixmapItem::shadingItem() const
{
    return m_shadingItem;
}

void PixmapItem::setStylingObject(StylingObject* styling)
{
    m_styling = styling;
}

StylingObject* PixmapItem::stylingObject() const
{
    return m_styling;
}

QRectF PixmapItem::contentRect() const
{
    return {};
}

QRectF PixmapItem::boundingRect() const
{
    return {};
}

void PixmapItem::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }

void PixmapItem::setSize(QSizeF const&)
{ }
