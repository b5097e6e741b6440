#pragma once

#include "StickyListArea.h"

// Items on one horizontal line, kept in x order, free to sit anywhere right of the origin.
class StickyFreeLine : public StickyListArea
{
    Q_OBJECT

public:
    explicit StickyFreeLine(QObject* parent = nullptr);

    using StickyArea::findStickyPoint;

    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) override;
    // A place past either end names no item: a free line's places are the gaps a drop goes into.
    QGraphicsItem* itemAt(const StickyPoint& point) override;

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;

    void sortItems();
    // sortItems after only the item at index i took a new place.
    void sortItemsAfter(int i);
    void geometryHoldChanged() override;

private:
    bool m_strictlyOrdered = false; // known while the geometry is held: every x greater than the one before
};
