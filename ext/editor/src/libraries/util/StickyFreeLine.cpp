#include "StickyFreeLine.h"

#include <QGraphicsItem>

#include <algorithm>
#include <limits>

StickyFreeLine::StickyFreeLine(QObject* parent)
    : StickyArea(parent)
{ }

bool StickyFreeLine::contains(const QGraphicsItem* item) const
{
    return items.contains(const_cast<QGraphicsItem*>(item));
}

StickyArea::StickyPoint StickyFreeLine::findStickyPoint(const QPointF& point, QGraphicsItem*)
{
    int index = 0;
    while (index < items.size() && sceneX(items.at(index)) < point.x())
        ++index;
    return {this, QPointF(point.x(), origin().y()), 0, index};
}

StickyArea::StickyPoint StickyFreeLine::itemPoint(QGraphicsItem* item)
{
    return {this, item ? item->scenePos() : QPointF(), 0, int(items.indexOf(item))};
}

QGraphicsItem* StickyFreeLine::itemAt(const StickyPoint& point)
{
    return point.index >= 0 && point.index < items.size() ? items.at(point.index) : nullptr;
}

void StickyFreeLine::sortItems()
{
    // Distinct positions have one order only: a line already in it is left as the sort would leave it.
    double last = -std::numeric_limits<double>::infinity();
    for (QGraphicsItem* item : qAsConst(items)) {
        const double x = sceneX(item);
        if (!(x > last)) {
            std::sort(items.begin(), items.end(), XOrder());
            return;
        }
        last = x;
    }
}

void StickyFreeLine::insertItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    items.insert(std::clamp(point.index, 0, int(items.size())), item);
    item->setPos(point.point);
    sortItems();
}

void StickyFreeLine::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    item->setPos(point.point);
    sortItems();
}

void StickyFreeLine::removeItemInternal(QGraphicsItem* item)
{
    items.removeAll(item);
}

void StickyFreeLine::updateLayoutInner(QGraphicsItem*)
{
    if (items.isEmpty())
        return;
    sortItems();
    // Items keep their x but may not start left of the origin; all sit on the origin's y.
    for (QGraphicsItem* item : qAsConst(items))
        item->setPos(std::max(origin().x(), item->pos().x()), origin().y());
}
