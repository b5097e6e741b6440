#pragma once

#include "StickyItemIndex.h"
#include "StickyListArea.h"

#include <QHash>

#include <map>
#include <set>
#include <vector>

// An area made of numbered slots, each a sub-area anchored at a graphics item; every item goes to the sub-area
// that fits it. The composite lists the items that entered through it, each also held and placed by a
// sub-area; it owns neither its sub-areas nor their anchors.
class StickyCompositeArea : public StickyListArea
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
    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) override;
    // A composite's places are its slot numbers, not places in its list.
    StickyPoint itemPoint(QGraphicsItem* item) override;
    QGraphicsItem* itemAt(const StickyPoint& point) override;

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;
    void geometryHoldChanged() override;

    // A kind of composite whose sub-areas each take only items of one key names those keys, so that a search asks
    // only the sub-areas that may take an item. A sub-area of key null may take anything and is always asked; an
    // item of key null goes only to those. Keys must not change while the sub-area is a slot.
    virtual bool slotsKeyed() const { return false; }
    virtual const void* slotKey(const StickyArea*) const { return nullptr; }
    virtual const void* itemKey(const QGraphicsItem*) const { return nullptr; }

    std::map<int, StickyArea*> slotAreas;
    std::map<StickyArea*, int> slotNumberOf;
    std::map<int, QGraphicsItem*> slotItems;

private:
    // The first slot holding an item, or none.
    std::map<int, StickyArea*>::const_iterator slotHolding(const QGraphicsItem* item) const;
    // The slots that may take the item, ascending; every slot when the composite is not keyed.
    std::vector<int> candidateSlots(const QGraphicsItem* item) const;
    // The one slot that may take the item, or -1 when there are none or several, or the composite cannot tell.
    int onlySlotFor(const QGraphicsItem* item) const;
    void indexSlot(int slot, StickyArea* area);
    void unindexSlot(int slot, StickyArea* area);

    // Slots by the key of their sub-area, when keyed; an entry is made when a slot comes and taken when it goes.
    std::map<const void*, std::set<int>> m_slotsOfKey;
    std::map<int, const void*> m_keyOfSlot;

    // While the geometry is held: every sub-area's items with the first slot that holds them and how many slots
    // hold them.
    struct Holding
    {
        int slot = 0;
        int holders = 0;
        StickyArea* area = nullptr; // the slot's
    };
    const Holding* heldBy(const QGraphicsItem* item) const;
    mutable StickyItemIndex<const QGraphicsItem*, Holding> m_held;
    mutable bool m_slotsKnown = false;
    QList<QGraphicsItem*> m_probe;
    int m_lastFrom = -1; // where the last item moved in place was listed
};
