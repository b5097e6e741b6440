#pragma once

#include <gfxdecor/ScaleTool.h>

// Handles that change the size of the (first) decorated item instead of scaling it, e.g. the width of a
// text box; the section opposite the dragged one stays in place.
//
// What an item must offer to be sized (else the drag leaves it alone and reports no edit):
// - a QGraphicsTextItem: its text width is set (left and right sections);
// - any other QGraphicsObject: a writable qreal property "textWidth" (left and right sections) and/or
//   "textHeight" (top and bottom sections), in item coordinates; corner sections set both.
// The frame is read from the item again after each change, so the item's bounding or content rectangle
// should follow the new size.
class SizeTool : public ScaleTool
{
    Q_OBJECT
public:
    SizeTool(QSet<Qt::WindowFrameSection> const& sections, ScaleTool::AspectMode mode, QObject* parent);
    ~SizeTool() override;

    // Sets the item's size in its own coordinates through the contract above; false when it offers none.
    static bool setItemSize(QGraphicsItem* item, QSizeF const& size, bool width, bool height);

protected:
    void dragStarted(int index, QPointF const& scenePos) override;
    bool dragMoved(int index, QPointF const& scenePos) override;

private:
    QGraphicsItem* m_item = nullptr;
    QPointF m_anchor; // frame coordinates of the fixed point, at the start of the drag
};
