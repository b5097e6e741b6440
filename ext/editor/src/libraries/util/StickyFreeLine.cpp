#include "StickyFreeLine.h"

#include <QGraphicsItem>

#include <algorithm>
#include <limits>

StickyFreeLine::StickyFreeLine(QObject* parent)
    : StickyListArea(parent)
{ }

StickyArea::StickyPoint StickyFreeLine::findStickyPoint(const QPointF& point, QGraphicsItem*)
{
    int index = 0;
    if (geometryHeld() && m_strictlyOrdered) {
        // The first item not left of the point, as the walk below finds it.
        index = int(std::partition_point(items.cbegin(), items.cend(),
                        [&point](QGraphicsItem* item) { return sceneX(item) < point.x(); })
            - items.cbegin());
    } else {
        while (index < items.size() && sceneX(items.at(index)) < point.x())
            ++index;
    }
    return {this, QPointF(point.x(), origin().y()), 0, index};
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
            m_strictlyOrdered = false;
            return;
        }
        last = x;
    }
    m_strictlyOrdered = true;
}

void StickyFreeLine::sortItemsAfter(int i)
{
    if (geometryHeld() && m_strictlyOrdered) {
        // Every other item keeps its x: the line stays in order when this one lies strictly between its neighbours.
        if (i >= 0 && i < items.size()) {
            QGraphicsItem* const item = items.at(i);
            const double x = sceneX(item);
            const double before = i == 0 ? -std::numeric_limits<double>::infinity() : sceneX(items.at(i - 1));
            if (x > before && (i + 1 == items.size() || x < sceneX(items.at(i + 1))))
                return;
        }
    }
    sortItems();
}

void StickyFreeLine::geometryHoldChanged()
{
    m_strictlyOrdered = false;
}

void StickyFreeLine::insertItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    // No place (-1) puts the item first; the sort then gives it its place by x.
    const int at = std::clamp(point.index, 0, int(items.size()));
    listItem(at, item);
    item->setPos(point.point);
    sortItemsAfter(at);
}

void StickyFreeLine::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    item->setPos(point.point);
    sortItemsAfter(int(items.indexOf(item)));
}

void StickyFreeLine::removeItemInternal(QGraphicsItem* item)
{
    unlistItem(item);
}

void StickyFreeLine::updateLayoutInner(QGraphicsItem*)
{
    if (items.isEmpty())
        return;
    sortItems();
    // Clamping to the origin may make two positions equal.
    m_strictlyOrdered = false;
    // Items keep their x but may not start left of the origin; all sit on the origin's y.
    for (QGraphicsItem* item : qAsConst(items))
        item->setPos(std::max(origin().x(), item->pos().x()), origin().y());
}
