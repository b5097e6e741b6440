#include "StickyMagneticLine.h"

#include <QGraphicsItem>

#include <algorithm>
#include <vector>

StickyMagneticLine::StickyMagneticLine(QObject* parent)
    : StickyListArea(parent)
{ }

double StickyMagneticLine::itemDuration(QGraphicsItem* item) const
{
    return item->boundingRect().width();
}

double StickyMagneticLine::width() const
{
    if (items.isEmpty())
        return 0.0;
    // Every clip that follows the main track asks for its end while a change is followed.
    if (geometryHeld() && m_widthKnown && m_knownOriginX == origin().x())
        return m_knownWidth;
    double sum = origin().x();
    for (QGraphicsItem* item : items)
        sum += itemDuration(item);
    if (geometryHeld()) {
        m_widthKnown = true;
        m_knownWidth = sum;
        m_knownOriginX = origin().x();
    }
    return sum;
}

void StickyMagneticLine::geometryHoldChanged()
{
    forgetWidth();
}

const std::vector<double>& StickyMagneticLine::edges()
{
    if (geometryHeld() && m_edgesKnown && m_edgesOriginX == origin().x())
        return m_edges;
    // Placeholders take no room among the edges, so a drag snaps as if they were gone.
    // The distinct edges ascending; items' lengths are rarely negative, so the running sums mostly come sorted.
    m_edges.clear();
    m_edges.reserve(std::size_t(items.size()) + 1);
    m_edges.push_back(origin().x());
    double running = origin().x();
    for (QGraphicsItem* item : qAsConst(items)) {
        if (isPlaceholder(item))
            continue;
        running += itemDuration(item);
        m_edges.push_back(running);
    }
    if (!std::is_sorted(m_edges.begin(), m_edges.end()))
        std::sort(m_edges.begin(), m_edges.end());
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
    m_edgesKnown = geometryHeld();
    m_edgesOriginX = origin().x();
    return m_edges;
}

StickyArea::StickyPoint StickyMagneticLine::findStickyPoint(const QPointF& point, QGraphicsItem*)
{
    StickyPoint result {this, origin(), 0, 0};
    if (items.isEmpty())
        return result;
    const std::vector<double>& edges = this->edges();
    auto chosen = std::upper_bound(edges.begin(), edges.end(), point.x());
    if (chosen != edges.begin())
        --chosen;
    result.point = QPointF(*chosen, origin().y());
    result.index = int(std::distance(edges.begin(), chosen));
    return result;
}

StickyArea::StickyPoint StickyMagneticLine::findStickyPoint(
    const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& group)
{
    // The left edge of the whole group snaps, not the leading item.
    return findGroupCornerPoint(point, item, group);
}

void StickyMagneticLine::insertItems(const StickyPoint& point, QGraphicsItem*, const QList<QGraphicsItem*>& group)
{
    // The group lands as a contiguous run starting at the point.
    StickyArea* area = point.area ? point.area : this;
    double offset = 0.0;
    for (QGraphicsItem* member : group) {
        const StickyPoint p = area->findStickyPoint(point.point + QPointF(offset, 0.0), member);
        area->insertItem(p, member, false);
        offset += member->boundingRect().right();
    }
}

void StickyMagneticLine::alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& group) const
{
    const int i = group.indexOf(item);
    if (i < 0)
        return;
    // The dragged group shows as one gap-less run around the item under the mouse.
    const QPointF start = item->scenePos();
    double x = start.x();
    for (int j = i - 1; j >= 0; --j) {
        x -= itemDuration(group.at(j));
        group.at(j)->setPos(x, start.y());
    }
    const QPointF again = item->scenePos();
    x = again.x() + itemDuration(item);
    for (int j = i + 1; j < group.size(); ++j) {
        group.at(j)->setPos(x, again.y());
        x += itemDuration(group.at(j));
    }
}

void StickyMagneticLine::arrange(const QList<QGraphicsItem*>& order)
{
    // After most changes the line already is in the order asked for.
    if (order == items)
        return;
    QSet<const QGraphicsItem*> listed;
    QList<QGraphicsItem*> members;
    members.reserve(order.size());
    for (QGraphicsItem* item : order) {
        if (contains(item) && !listed.contains(item)) {
            listed.insert(item);
            members.append(item);
        }
    }
    int next = 0;
    for (QGraphicsItem*& slot : items) {
        if (listed.contains(slot))
            slot = members.at(next++);
    }
    forgetWidth();
}

void StickyMagneticLine::insertItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    listItem(point.index == -1 ? int(items.size()) : point.index, item);
    forgetWidth();
}

void StickyMagneticLine::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    // Only held items move; the layout places them, unlike a grid's, which take the point.
    if (relistItem(point.index, item))
        forgetWidth();
}

void StickyMagneticLine::removeItemInternal(QGraphicsItem* item)
{
    unlistItem(item);
    forgetWidth();
}

void StickyMagneticLine::updateLayoutInner(QGraphicsItem*)
{
    forgetWidth();
    double x = origin().x();
    for (QGraphicsItem* item : qAsConst(items)) {
        placeItem(item, QPointF(x, origin().y()));
        x += itemDuration(item);
    }
}

void StickyMagneticLine::placeItem(QGraphicsItem* item, const QPointF& at)
{
    item->setPos(at);
}
