#include "FrameItem.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/StylingObject.h>

#include <QPainter>
#include <QPainterPath>

FrameItem::FrameItem(QGraphicsItem* parent)
    : MovableItem(parent)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setFlag(QGraphicsItem::ItemIsSelectable);
}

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

void FrameItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (!m_styling)
        return;
    painter->save();
    QRectF const rect = boundingRect();
    DrawUtils::paintFrame(painter, rect, m_styling, highlight());
    if (m_grid) {
        QPainterPath grid;
        for (double third : {1.0 / 3, 2.0 / 3}) {
            double const y = rect.top() + rect.height() * third;
            grid.moveTo(rect.left(), y);
            grid.lineTo(rect.right(), y);
            double const x = rect.left() + rect.width() * third;
            grid.moveTo(x, rect.top());
            grid.lineTo(x, rect.bottom());
        }
        DrawUtils::paintPath(painter, grid, m_styling, highlight());
    }
    painter->restore();
}

void FrameItem::setSize(QSizeF const& size)
{
    QRectF const bounds = boundingRect();
    if (bounds.width() == 0 || bounds.height() == 0)
        return;
    setTransform(transform() * QTransform::fromScale(size.width() / bounds.width(), size.height() / bounds.height()));
}

void FrameItem::setRect(QRectF const& rect)
{
    prepareGeometryChange();
    m_rect = QRectF(QPointF(0, 0), rect.size());
}
