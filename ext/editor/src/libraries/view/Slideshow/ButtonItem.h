#pragma once

#include <QGraphicsObject>
#include <QPixmap>

// A small picture button of the photo strip's tiles. Its picture holds three equal frames side by
// side, normal, hovered and pressed; the button is one frame wide. A click is a left press and a
// release on the button; releasing elsewhere cancels it.
class ButtonItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit ButtonItem(QGraphicsItem* parent = nullptr);

    void setPixmap(QPixmap const& pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    QPixmap m_pixmap;
    bool m_hovered = false;
    bool m_pressed = false;
};
