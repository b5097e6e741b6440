#include "Handle.h"

#include <gfxdecor/DrawUtils.h>

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace gfxdecor_detail {

Handle::Handle(AbstractTool* tool, int index, bool circle, Qt::CursorShape cursor, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_tool(tool)
    , m_index(index)
    , m_circle(circle)
{
    // Handles keep their on-screen size however the view scales the scene.
    setFlag(ItemIgnoresTransformations);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(QCursor(cursor));
}

void Handle::setSize(double size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

void Handle::setStem(QPointF const& stem, double angle)
{
    if (stem != m_stem) {
        prepareGeometryChange();
        m_stem = stem;
    }
    setRotation(angle);
}

QRectF Handle::knob() const
{
    return QRectF(m_stem.x() - m_size / 2, m_stem.y() - m_size / 2, m_size, m_size);
}

QRectF Handle::boundingRect() const
{
    QRectF bounds = knob();
    if (!m_stem.isNull())
        bounds |= QRectF(QPointF(0, 0), m_stem).normalized();
    return bounds.adjusted(-2, -2, 2, 2);
}

QPainterPath Handle::shape() const
{
    QPainterPath path;
    // A little larger than drawn, so that a small handle is easy to catch.
    QRectF const area = knob().adjusted(-1, -1, 1, 1);
    if (m_circle)
        path.addEllipse(area);
    else
        path.addRect(area);
    return path;
}

void Handle::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    StylingObject const* style = m_tool ? m_tool->stylingObject() : nullptr;
    bool const highlighted = m_hovered || m_pressed;
    QPen pen = DrawUtils::pen(style, StylingObject::Handle, highlighted);
    pen.setCosmetic(true);
    QBrush brush = DrawUtils::brush(style, StylingObject::Handle, highlighted);
    if (brush.style() == Qt::NoBrush) {
        // A style without a handle brush: fill with the frame base colour so the handle reads as solid.
        brush = QBrush(DrawUtils::pen(style, StylingObject::FrameBase, highlighted).color());
    }
    painter->save();
    if (!m_stem.isNull()) {
        painter->setPen(pen);
        painter->drawLine(QPointF(0, 0), m_stem);
    }
    painter->setPen(pen);
    painter->setBrush(brush);
    if (m_circle)
        painter->drawEllipse(knob());
    else
        painter->drawRect(knob());
    painter->restore();
}

void Handle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_tool || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    update();
    m_tool->press(m_index, event->scenePos());
}

void Handle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_tool && m_pressed)
        m_tool->move(m_index, event->scenePos());
}

void Handle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // The tool may delete this handle while it handles the release: nothing after this line.
    if (m_tool)
        m_tool->release(m_index);
}

void Handle::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = true;
    update();
}

void Handle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = false;
    update();
}

} // namespace gfxdecor_detail
