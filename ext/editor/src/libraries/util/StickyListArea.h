#pragma once

#include "StickyArea.h"
#include "StickyItemIndex.h"

#include <QSet>

// An area whose items form one list in the area's own order: membership, iteration and the places of
// the list, shared by the tape, the grid, the free line and the composite.
class StickyListArea : public StickyArea
{
    Q_OBJECT

public:
    explicit StickyListArea(QObject* parent = nullptr);

    bool contains(const QGraphicsItem* item) const override;
    iterator begin() override { return items.begin(); }
    iterator end() override { return items.end(); }
    const_iterator begin() const override { return items.cbegin(); }
    const_iterator end() const override { return items.cend(); }
    // The item's scene position and its place in the list, -1 when it is not there.
    StickyPoint itemPoint(QGraphicsItem* item) override;
    int itemLevel(QGraphicsItem*) override { return 0; }
    // The item at the point's place, clamped to the list; none in an empty list.
    QGraphicsItem* itemAt(const StickyPoint& point) override;

    const QList<QGraphicsItem*>& itemList() const { return items; }

protected:
    // The point found for the top-left corner of the whole group instead of the leading item's.
    StickyPoint findGroupCornerPoint(const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& group);
    // Into the list at the place, clamped to the list.
    void listItem(int index, QGraphicsItem* item);
    // To the place, clamped to the list; false for an item that is not listed.
    bool relistItem(int index, QGraphicsItem* item);
    void unlistItem(QGraphicsItem* item);
    void unlistItems(const QSet<QGraphicsItem*>& gone);
    // False while no item was listed twice since the list was last empty.
    bool mayListTwice() const { return m_listedTwice; }

    // Subclasses may reorder the list; its members change only through the functions above.
    QList<QGraphicsItem*> items;

private:
    StickyItemIndex<const QGraphicsItem*, bool> m_members; // the items, for a quick lookup
    bool m_listedTwice = false;
};
