#pragma once

#include "MovableItem.h"

#include <QPointer>

class StylingObject;

// A rectangle that outlines a region of the editing scene (the crop frame, the frame of a mask).
// Its rectangle always starts at (0, 0): callers place it with the item's position. It draws
// nothing without a styling object.
class FrameItem : public MovableItem
{
    Q_OBJECT
public:
    explicit FrameItem(QGraphicsItem* parent = nullptr);
    ~FrameItem() override;

    QRectF rect() const { return m_rect; }

    // Not owned; the pointer is guarded.
    void setStylingObject(StylingObject* styling);
    StylingObject* stylingObject() const;

    // Guide lines at one and two thirds of the width and height.
    void setGridVisible(bool visible);
    bool isGridVisible() const { return m_grid; }

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

public slots:
    // Scales the item's transformation so that its bounds take the given size.
    void setSize(QSizeF const& size);
    // Takes the width and height only; the rectangle stays at (0, 0).
    void setRect(QRectF const& rect);

private:
    QPointer<StylingObject> m_styling;
    QRectF m_rect;
    bool m_grid = false;
};
