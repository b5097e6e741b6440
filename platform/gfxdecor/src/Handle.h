#pragma once

#include <gfxdecor/AbstractTool.h>

#include <QGraphicsItem>

namespace gfxdecor_detail {

// One handle of a tool: a child of the decoration drawn at a constant on-screen size, which hands its
// mouse drags to the tool.
class Handle : public QGraphicsItem
{
public:
    Handle(AbstractTool* tool, int index, bool circle, Qt::CursorShape cursor, QGraphicsItem* parent);

    void setSize(double size);
    void setStem(QPointF const& stem, double angle);
    void forgetTool() { m_tool = nullptr; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QRectF knob() const;

    AbstractTool* m_tool;
    int m_index;
    bool m_circle;
    QPointF m_stem;
    double m_size = 8;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace gfxdecor_detail
