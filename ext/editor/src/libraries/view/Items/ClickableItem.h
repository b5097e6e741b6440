#pragma once

#include <QGraphicsObject>

// A small button on a tile, drawn by the derived class from its pressed and hovered states. It takes
// the left button and hover events; a click is a press and a release on the button, releasing
// elsewhere cancels it.
class ClickableItem : public QGraphicsObject
{
    Q_OBJECT

public:
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

signals:
    void clicked();

protected:
    explicit ClickableItem(QGraphicsItem* parent);

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

    bool m_pressed = false;
    bool m_hovered = false;
};
