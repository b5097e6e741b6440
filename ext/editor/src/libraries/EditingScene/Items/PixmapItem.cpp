#include "PixmapItem.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/StylingObject.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The picture's size in item units.
QSizeF logicalSize(QPixmap const& pixmap)
{
    double const ratio = pixmap.devicePixelRatio();
    return {std::round(pixmap.width() / ratio), std::round(pixmap.height() / ratio)};
}

} // namespace

PixmapItem::PixmapItem(QPixmap const& pixmap, QGraphicsItem* parent)
    : MovableItem(parent)
    , m_pixmap(pixmap)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setFlag(QGraphicsItem::ItemIsSelectable);
}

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
    if (m_pixmap.isNull())
        return {};
    return QRectF(QPointF(0, 0), logicalSize(m_pixmap));
}

QRectF PixmapItem::boundingRect() const
{
    QRectF const content = contentRect();
    if (content.isNull() || !(flags() & QGraphicsItem::ItemIsSelectable))
        return content;
    // Room for the frame drawn on the picture's edge.
    return content.adjusted(-0.5, -0.5, 0.5, 0.5);
}

void PixmapItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    painter->save();
    painter->setOpacity(m_opacity / 100.0);
    painter->drawPixmap(QPointF(0, 0), m_pixmap);
    painter->restore();

    if (!m_styling)
        return;
    QRectF const bounds = boundingRect();
    if (m_boundsVisible)
        DrawUtils::paintFrame(painter, bounds, m_styling, highlight());
    if (m_shadingItem) {
        QPolygonF const shade = mapFromItem(m_shadingItem, m_shadingItem->boundingRect());
        QPainterPath path;
        path.addPolygon(shade.intersected(QPolygonF(bounds)));
        path.closeSubpath();
        // With the odd-even fill the whole picture around it leaves the shading item's part out.
        if (m_shadingMode == ShadeOutside)
            path.addRect(bounds);
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_styling->brush(StylingObject::Shading, highlight()));
        painter->drawPath(path);
        painter->restore();
    }
}

void PixmapItem::setSize(QSizeF const& size)
{
    QRectF const bounds = boundingRect();
    if (bounds.width() == 0 || bounds.height() == 0)
        return;
    setTransform(transform() * QTransform::fromScale(size.width() / bounds.width(), size.height() / bounds.height()));
}
