#include "StickyCompositeArea.h"

#include <QGraphicsItem>

#include <algorithm>

namespace {

double squaredDistance(const QPointF& a, const QPointF& b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

StickyCompositeArea::StickyCompositeArea(QObject* parent)
    : StickyListArea(parent)
{ }

void StickyCompositeArea::addStickySlot(StickyArea* area, QGraphicsItem* item)
{
    const int slot = slotAreas.empty() ? 0 : slotAreas.rbegin()->first + 1;
    slotAreas[slot] = area;
    slotNumberOf[area] = slot;
    slotItems[slot] = item;
    m_slotsKnown = false;
}

void StickyCompositeArea::removeStickySlot(StickyArea* area)
{
    const auto found = slotNumberOf.find(area);
    if (found == slotNumberOf.end())
        return;
    const int slot = found->second;
    slotNumberOf.erase(found);
    slotAreas.erase(slot);
    slotItems.erase(slot);
    m_slotsKnown = false;
}

std::map<int, StickyArea*>::const_iterator StickyCompositeArea::slotHolding(const QGraphicsItem* item) const
{
    if (!geometryHeld()) {
        for (auto it = slotAreas.cbegin(); it != slotAreas.cend(); ++it) {
            if (it->second->contains(item))
                return it;
        }
        return slotAreas.cend();
    }
    // Asked for every clip of a change: the sub-areas are read once while nothing else changes them.
    if (!m_slotsKnown) {
        m_slotOf.clear();
        for (const auto& [slot, area] : slotAreas) {
            const StickyArea* const held = area;
            for (auto it = held->begin(); it != held->end(); ++it) {
                if (!m_slotOf.contains(*it))
                    m_slotOf.insert(*it, slot);
            }
        }
        m_slotsKnown = true;
    }
    const auto found = m_slotOf.constFind(item);
    return found == m_slotOf.cend() ? slotAreas.cend() : slotAreas.find(found.value());
}

QGraphicsItem* StickyCompositeArea::rootOf(QGraphicsItem* item)
{
    const auto holding = slotHolding(item);
    return holding == slotAreas.cend() ? nullptr : slotItems[holding->first];
}

StickyArea* StickyCompositeArea::itemSlot(QGraphicsItem* item) const
{
    const auto holding = slotHolding(item);
    return holding == slotAreas.cend() ? nullptr : holding->second;
}

QList<int> StickyCompositeArea::slotNumbers() const
{
    QList<int> numbers;
    for (const auto& entry : slotAreas)
        numbers.append(entry.first);
    return numbers;
}

StickyArea* StickyCompositeArea::slotArea(int slot) const
{
    const auto found = slotAreas.find(slot);
    return found == slotAreas.end() ? nullptr : found->second;
}

bool StickyCompositeArea::isAcceptable(const QList<QGraphicsItem*>& candidates) const
{
    if (slotAreas.empty() || candidates.size() != 1)
        return false;
    return std::any_of(
        slotAreas.begin(), slotAreas.end(), [&](const auto& entry) { return entry.second->isAcceptable(candidates); });
}

StickyArea::StickyPoint StickyCompositeArea::findStickyPoint(const QPointF& point, QGraphicsItem* item)
{
    bool found = false;
    StickyPoint best;
    int bestSlot = -1;
    for (const auto& [slot, area] : slotAreas) {
        if (item && !area->isAcceptable({item}))
            continue;
        const StickyPoint candidate = area->findStickyPoint(point, item);
        // Ties keep the earlier slot.
        if (!found || squaredDistance(candidate.point, point) < squaredDistance(best.point, point)) {
            best = candidate;
            bestSlot = slot;
            found = true;
        }
    }
    if (!found)
        return {this, QPointF(0, 0), 0, -1};
    return {this, best.point, 0, bestSlot};
}

StickyArea::StickyPoint StickyCompositeArea::itemPoint(QGraphicsItem* item)
{
    const auto holding = slotHolding(item);
    const int index = holding == slotAreas.cend() ? 0 : holding->first;
    return {this, item ? item->scenePos() : QPointF(), 0, index};
}

QGraphicsItem* StickyCompositeArea::itemAt(const StickyPoint& point)
{
    StickyArea* area = slotArea(point.index);
    if (!area)
        return nullptr;
    return area->itemAt(area->findStickyPoint(point.point, nullptr));
}

void StickyCompositeArea::insertItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    StickyArea* area = slotArea(point.index);
    if (!area)
        return;
    area->insertItem(area->findStickyPoint(point.point, item), item, false);
    listItem(point.index, item);
    m_slotsKnown = false;
}

void StickyCompositeArea::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    removeItemInternal(item);
    insertItemInternal(point, item);
}

void StickyCompositeArea::removeItemInternal(QGraphicsItem* item)
{
    unlistItem(item);
    if (StickyArea* area = itemSlot(item))
        area->removeItem(item);
    m_slotsKnown = false;
}

void StickyCompositeArea::geometryHoldChanged()
{
    m_slotsKnown = false;
    m_slotOf.clear();
}

void StickyCompositeArea::updateLayoutInner(QGraphicsItem*)
{
    if (items.isEmpty())
        return;
    for (const auto& entry : slotAreas)
        entry.second->updateLayout(nullptr);
}
