#pragma once

#include "StickyArea.h"

#include <QHash>
#include <QSet>

#include <map>

// An area made of numbered slots, each a sub-area anchored at a graphics item; every item goes to the sub-area
// that fits it. The composite owns neither its sub-areas nor their anchors.
class StickyCompositeArea : public StickyArea
{
    Q_OBJECT

public:
    explicit StickyCompositeArea(QObject* parent = nullptr);

    using StickyArea::findStickyPoint;

    void addStickySlot(StickyArea* area, QGraphicsItem* item);
    void removeStickySlot(StickyArea* area);
    QGraphicsItem* rootOf(QGraphicsItem* item);
    StickyArea* itemSlot(QGraphicsItem* item) const;
    // The slot numbers in use, ascending.
    QList<int> slotNumbers() const;
    StickyArea* slotArea(int slot) const;

    bool isAcceptable(const QList<QGraphicsItem*>& items) const override;
    bool contains(const QGraphicsItem* item) const override;
    iterator begin() override { return items.begin(); }
    iterator end() override { return items.end(); }
    const_iterator begin() const override { return items.cbegin(); }
    const_iterator end() const override { return items.cend(); }
    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) override;
    StickyPoint itemPoint(QGraphicsItem* item) override;
    QGraphicsItem* itemAt(const StickyPoint& point) override;

    const QList<QGraphicsItem*>& itemList() const { return items; }

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;
    void geometryHoldChanged() override;

    // The items that entered through the composite; each is also held, and placed, by a sub-area.
    QList<QGraphicsItem*> items;
    std::map<int, StickyArea*> slotAreas;
    std::map<StickyArea*, int> slotNumberOf;
    std::map<int, QGraphicsItem*> slotItems;

private:
    // The first slot holding an item, or none.
    std::map<int, StickyArea*>::const_iterator slotHolding(const QGraphicsItem* item) const;

    QSet<const QGraphicsItem*> m_members; // the items, for a quick lookup
    // While the geometry is held: every sub-area's items with the first slot that holds them.
    mutable QHash<const QGraphicsItem*, int> m_slotOf;
    mutable bool m_slotsKnown = false;
};
