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
    bool keepsItemAt(const QPointF& point, QGraphicsItem* item) override;

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;
    // Puts a member where the line wants it.
    virtual void placeItem(QGraphicsItem* item, const QPointF& at);

    void sortItems();
    // sortItems after only the item at index i took a new place.
    void sortItemsAfter(int i);
    void geometryHoldChanged() override;

private:
    // The place of the first item not left of x; `hint` is where the search starts.
    int placeOf(double x, int hint) const;
    // The item's place in the list, looked for first at `hint`; -1 when it is not listed.
    int indexNear(QGraphicsItem* item, int hint) const;

    bool m_strictlyOrdered = false; // known while the geometry is held: every x greater than the one before
    // Where the last search and the last move found their places: a ripple restores the slaves of a line one after
    // the other along it, so the next place is mostly next to the last.
    mutable int m_lastPlace = 0;
    int m_lastMoved = -1;
};
