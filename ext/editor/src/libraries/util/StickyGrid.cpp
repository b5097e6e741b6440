#include "StickyGrid.h"

#include <QGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

double cityBlock(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y());
}

} // namespace

StickyGrid::StickyGrid(QObject* parent)
    : StickyListArea(parent)
{ }

void StickyGrid::setDirection(Direction direction)
{
    m_direction = direction;
    updateLayout(nullptr);
}

void StickyGrid::setWidth(double width)
{
    m_gridWidth = width;
    if (m_direction == Horizontal)
        updateLayout(nullptr);
}

void StickyGrid::setHeight(double height)
{
    m_gridHeight = height;
    if (m_direction == Vertical)
        updateLayout(nullptr);
}

void StickyGrid::setSpacing(const QPointF& spacing)
{
    if (fuzzyEqual(spacing, m_spacing))
        return;
    m_spacing = spacing;
    updateLayout(nullptr);
}

double StickyGrid::width() const
{
    return m_gridWidth;
}

QRectF StickyGrid::rect() const
{
    QRectF united;
    for (QGraphicsItem* item : items)
        united = united.united(item->boundingRect().translated(item->pos()));
    return items.isEmpty() ? QRectF(0, 0, 0, 0) : united;
}

QSizeF StickyGrid::size() const
{
    return rect().size();
}

void StickyGrid::sortItems(const std::function<bool(QGraphicsItem*, QGraphicsItem*)>& before)
{
    std::sort(items.begin(), items.end(), before);
    updateLayout(nullptr);
}

StickyArea::StickyPoint StickyGrid::findStickyPoint(const QPointF& point, QGraphicsItem*)
{
    StickyPoint result {this, origin(), 0, 0};
    // Ties keep the earlier candidate, the origin before every item.
    for (int i = 0; i < items.size(); ++i) {
        const QPointF candidate = items.at(i)->scenePos();
        if (cityBlock(result.point, point) > cityBlock(candidate, point)) {
            result.point = candidate;
            result.index = i;
        }
    }
    return result;
}

StickyArea::StickyPoint StickyGrid::findStickyPoint(
    const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& group)
{
    return findGroupCornerPoint(point, item, group);
}

void StickyGrid::insertItems(const StickyPoint& point, QGraphicsItem*, const QList<QGraphicsItem*>& group)
{
    // The group lands as one block in its own order: member k goes k places after the point's index. A
    // grid's places are places in the list; a tape finds each member's edge again instead.
    StickyPoint p = point;
    for (QGraphicsItem* member : group) {
        insertItem(p, member, false);
        if (p.index != -1)
            ++p.index;
    }
}

void StickyGrid::alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& group) const
{
    if (!group.contains(item))
        return;
    std::sort(group.begin(), group.end(),
        [this](QGraphicsItem* a, QGraphicsItem* b) { return items.indexOf(a) < items.indexOf(b); });
    // The first five members fan out by (5, -5) each in the item's own coordinates; the rest sit on the fifth.
    const QPointF start = item->scenePos();
    const QPointF step = item->mapToScene(QPointF(5, -5)) - start;
    QPointF cursor = start;
    for (int k = 0; k < group.size(); ++k) {
        if (k <= 4)
            cursor += step;
        group.at(k)->setPos(cursor);
    }
}

void StickyGrid::insertItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    listItem(point.index == -1 ? int(items.size()) : point.index, item);
    item->setPos(point.point);
}

void StickyGrid::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    relistItem(point.index, item);
    item->setPos(point.point);
}

void StickyGrid::removeItemInternal(QGraphicsItem* item)
{
    unlistItem(item);
}

void StickyGrid::removeItems(const QSet<QGraphicsItem*>& gone)
{
    unlistItems(gone);
    for (QGraphicsItem* item : gone)
        placeholders.erase(item);
}

void StickyGrid::updateLayoutInner(QGraphicsItem*)
{
    if (m_direction != Horizontal && m_direction != Vertical)
        return;
    const QPointF o = origin();
    double cx = o.x();
    double cy = o.y();
    double rowHeight = 0.0;
    double columnWidth = 0.0;
    for (QGraphicsItem* item : qAsConst(items)) {
        const QRectF r = item->boundingRect();
        const double w = r.width();
        const double h = r.height();
        if (m_direction == Horizontal) {
            // Strictly wider than the grid wraps; with the default width of -1 every item does.
            if ((cx - o.x()) + w > m_gridWidth) {
                cx = o.x();
                cy += rowHeight + m_spacing.y();
                rowHeight = 0.0;
            }
            item->setPos(cx, cy);
            cx += w + m_spacing.x();
        } else {
            if ((cy - o.y()) + h > m_gridHeight) {
                cy = o.y();
                cx += columnWidth + m_spacing.x();
                columnWidth = 0.0;
            }
            item->setPos(cx, cy);
            cy += h + m_spacing.y();
        }
        rowHeight = std::max(rowHeight, h);
        columnWidth = std::max(columnWidth, w);
    }
}
