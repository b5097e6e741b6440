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
        index = placeOf(point.x(), m_lastPlace);
        m_lastPlace = index;
    } else {
        while (index < items.size() && sceneX(items.at(index)) < point.x())
            ++index;
    }
    return {this, QPointF(point.x(), origin().y()), 0, index};
}

int StickyFreeLine::placeOf(double x, int hint) const
{
    const int size = int(items.size());
    const auto left = [&](int i) { return sceneX(items.at(i)) < x; };
    hint = std::clamp(hint, 0, size);
    // A few steps from the hint in the direction the order asks, then halving what is left.
    int low = 0;
    int high = size;
    if (hint < size && left(hint)) {
        low = hint + 1;
        for (int step = 0; step < 2 && low < size; ++step, ++low) {
            if (!left(low))
                return low;
        }
    } else {
        high = hint;
        for (int step = 0; step < 2 && high > 0; ++step, --high) {
            if (left(high - 1))
                return high;
        }
    }
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (left(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int StickyFreeLine::indexNear(QGraphicsItem* item, int hint) const
{
    for (int i = std::max(0, hint); i < std::min(int(items.size()), hint + 2); ++i) {
        if (items.at(i) == item)
            return i;
    }
    return int(items.indexOf(item));
}

QGraphicsItem* StickyFreeLine::itemAt(const StickyPoint& point)
{
    return point.index >= 0 && point.index < items.size() ? items.at(point.index) : nullptr;
}

bool StickyFreeLine::keepsItemAt(const QPointF& point, QGraphicsItem* item)
{
    // Alone on the line and where it would land: it would be listed again first and not move.
    if (items.size() != 1 || items.first() != item || isPlaceholder(item))
        return false;
    if (!(item->pos() == findStickyPoint(point, item).point))
        return false;
    sortItemsAfter(0);
    return true;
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
    placeItem(item, point.point);
    sortItemsAfter(at);
}

void StickyFreeLine::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    placeItem(item, point.point);
    m_lastMoved = indexNear(item, m_lastMoved + 1);
    sortItemsAfter(m_lastMoved);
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
        placeItem(item, QPointF(std::max(origin().x(), item->pos().x()), origin().y()));
}

void StickyFreeLine::placeItem(QGraphicsItem* item, const QPointF& at)
{
    item->setPos(at);
}
