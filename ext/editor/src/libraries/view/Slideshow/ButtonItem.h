#pragma once

#include "Items/ClickableItem.h"

#include <QPixmap>

// A small picture button of the photo strip's tiles. Its picture holds three equal frames side by
// side, normal, hovered and pressed; the button is one frame wide.
class ButtonItem : public ClickableItem
{
    Q_OBJECT

public:
    explicit ButtonItem(QGraphicsItem* parent = nullptr);

    void setPixmap(QPixmap const& pixmap);
    QPixmap pixmap() const { return m_pixmap; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QPixmap m_pixmap;
};
