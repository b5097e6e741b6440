#include "StickyListArea.h"

#include <QGraphicsItem>

#include <algorithm>

StickyListArea::StickyListArea(QObject* parent)
    : StickyArea(parent)
{ }

bool StickyListArea::contains(const QGraphicsItem* item) const
{
    return m_members.contains(item);
}

StickyArea::StickyPoint StickyListArea::itemPoint(QGraphicsItem* item)
{
    return {this, item ? item->scenePos() : QPointF(), 0, int(items.indexOf(item))};
}

QGraphicsItem* StickyListArea::itemAt(const StickyPoint& point)
{
    if (items.isEmpty())
        return nullptr;
    return items.at(std::clamp(point.index, 0, int(items.size()) - 1));
}

StickyArea::StickyPoint StickyListArea::findGroupCornerPoint(
    const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& group)
{
    if (group.isEmpty() || !item)
        return findStickyPoint(point, item);
    QRectF united;
    for (QGraphicsItem* member : group)
        united = united.united(member->sceneBoundingRect());
    return findStickyPoint(point + (united.topLeft() - item->scenePos()), item);
}

void StickyListArea::listItem(int index, QGraphicsItem* item)
{
    if (m_members.contains(item))
        m_listedTwice = true;
    items.insert(std::clamp(index, 0, int(items.size())), item);
    m_members.insert(item, true);
}

bool StickyListArea::relistItem(int index, QGraphicsItem* item)
{
    const int from = items.indexOf(item);
    if (from < 0)
        return false;
    items.move(from, std::clamp(index, 0, int(items.size()) - 1));
    return true;
}

void StickyListArea::unlistItem(QGraphicsItem* item)
{
    items.removeAll(item);
    m_members.remove(item);
    if (items.isEmpty())
        m_listedTwice = false;
}

void StickyListArea::unlistItems(const QSet<QGraphicsItem*>& gone)
{
    items.erase(std::remove_if(items.begin(), items.end(), [&gone](QGraphicsItem* item) { return gone.contains(item); }),
        items.end());
    for (QGraphicsItem* item : gone)
        m_members.remove(item);
    if (items.isEmpty())
        m_listedTwice = false;
}
