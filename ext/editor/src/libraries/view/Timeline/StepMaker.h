#pragma once

#include <QHash>
#include <QMultiMap>
#include <QSet>

class QGraphicsItem;

// Arrow-key navigation between the registered graphics items: rows are the items' truncated scene y,
// left and right step within a row by x, up and down go to the nearest row with an item that overlaps
// the current one's horizontal span. The items are not owned.
class StepMaker
{
public:
    // The view maps the arrow keys to these by value.
    enum Direction : int { Left = 0, Up = 1, Right = 2, Down = 3 };

    void addItem(QGraphicsItem* item);
    void removeItem(QGraphicsItem* item);
    bool contains(QGraphicsItem* item) const { return m_items.contains(item); }
    int count() const { return m_items.size(); }

    // Never null: without a better item, `current` itself. `current` must be registered.
    QGraphicsItem* nextStepItem(QGraphicsItem* current, Direction direction) const;
    // Row to its items, in no meaningful order within a row.
    QMultiMap<int, QGraphicsItem*> generateItemsMap() const;

private:
    QSet<QGraphicsItem*> m_items;
};
