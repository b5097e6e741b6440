#include "gfxbase/GraphicsEffectClip.h"

#include <QPainter>

GraphicsEffectClip::GraphicsEffectClip(QRectF const& clipRect, QObject* parent)
    : QGraphicsEffect(parent)
    , m_clipRect(clipRect)
{ }

GraphicsEffectClip::~GraphicsEffectClip() = default;

QRectF GraphicsEffectClip::clipRect() const
{
    return m_clipRect;
}

void GraphicsEffectClip::setClipRect(QRectF const& rect)
{
    if (rect == m_clipRect)
        return;
    m_clipRect = rect;
    update();
}

void GraphicsEffectClip::draw(QPainter* painter)
{
    if (m_clipRect.isEmpty())
        return;
    painter->save();
    // The painter is in the item's coordinates here, so is the rectangle.
    painter->setClipRect(m_clipRect, Qt::IntersectClip);
    drawSource(painter);
    painter->restore();
}
