#pragma once

#include "StickyArea.h"

#include <QSet>

// Items on one horizontal line, kept in x order, free to sit anywhere right of the origin.
class StickyFreeLine : public StickyArea
{
    Q_OBJECT

public:
    explicit StickyFreeLine(QObject* parent = nullptr);

    using StickyArea::findStickyPoint;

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

    void sortItems();
    // sortItems after only the item at index i took a new place.
    void sortItemsAfter(int i);
    void geometryHoldChanged() override;

    QList<QGraphicsItem*> items;

private:
    QSet<const QGraphicsItem*> m_members; // the items, for a quick lookup
    bool m_strictlyOrdered = false; // known while the geometry is held: every x greater than the one before
};
