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
    indexSlot(slot, area);
    m_slotsKnown = false;
}

void StickyCompositeArea::indexSlot(int slot, StickyArea* area)
{
    if (!slotsKeyed())
        return;
    const void* const key = slotKey(area);
    m_keyOfSlot[slot] = key;
    m_slotsOfKey[key].insert(slot);
}

void StickyCompositeArea::unindexSlot(int slot, StickyArea*)
{
    const auto found = m_keyOfSlot.find(slot);
    if (found == m_keyOfSlot.end())
        return;
    const auto set = m_slotsOfKey.find(found->second);
    if (set != m_slotsOfKey.end()) {
        set->second.erase(slot);
        if (set->second.empty())
            m_slotsOfKey.erase(set);
    }
    m_keyOfSlot.erase(found);
}

std::vector<int> StickyCompositeArea::candidateSlots(const QGraphicsItem* item) const
{
    std::vector<int> numbers;
    if (!slotsKeyed() || m_keyOfSlot.size() != slotAreas.size()) {
        numbers.reserve(slotAreas.size());
        for (const auto& entry : slotAreas)
            numbers.push_back(entry.first);
        return numbers;
    }
    const auto anyItem = m_slotsOfKey.find(nullptr);
    if (anyItem != m_slotsOfKey.end())
        numbers.assign(anyItem->second.begin(), anyItem->second.end());
    if (const void* const key = itemKey(item)) {
        const auto keyed = m_slotsOfKey.find(key);
        if (keyed != m_slotsOfKey.end()) {
            numbers.insert(numbers.end(), keyed->second.begin(), keyed->second.end());
            std::inplace_merge(numbers.begin(), numbers.end() - std::ptrdiff_t(keyed->second.size()), numbers.end());
        }
    }
    return numbers;
}

int StickyCompositeArea::onlySlotFor(const QGraphicsItem* item) const
{
    if (!item || !slotsKeyed() || m_keyOfSlot.size() != slotAreas.size() || m_slotsOfKey.count(nullptr))
        return -1;
    const void* const key = itemKey(item);
    if (!key)
        return -1;
    const auto keyed = m_slotsOfKey.find(key);
    return keyed != m_slotsOfKey.end() && keyed->second.size() == 1 ? *keyed->second.begin() : -1;
}

void StickyCompositeArea::removeStickySlot(StickyArea* area)
{
    const auto found = slotNumberOf.find(area);
    if (found == slotNumberOf.end())
        return;
    const int slot = found->second;
    unindexSlot(slot, area);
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
    const Holding* const found = heldBy(item);
    return found ? slotAreas.find(found->slot) : slotAreas.cend();
}

const StickyCompositeArea::Holding* StickyCompositeArea::heldBy(const QGraphicsItem* item) const
{
    // Asked for every clip of a change: the sub-areas are read once while nothing else changes them.
    if (!m_slotsKnown) {
        m_held.clear();
        for (const auto& [slot, area] : slotAreas) {
            const StickyArea* const held = area;
            for (auto it = held->begin(); it != held->end(); ++it) {
                if (Holding* known = m_held.get(*it))
                    ++known->holders;
                else
                    m_held.insert(*it, {slot, 1, area});
            }
        }
        m_slotsKnown = true;
    }
    return m_held.get(item);
}

QGraphicsItem* StickyCompositeArea::rootOf(QGraphicsItem* item)
{
    const auto holding = slotHolding(item);
    return holding == slotAreas.cend() ? nullptr : slotItems[holding->first];
}

StickyArea* StickyCompositeArea::itemSlot(QGraphicsItem* item) const
{
    // The slot's area is kept with its number: a ripple asks for thousands, each without a search of the slots.
    if (geometryHeld()) {
        const Holding* const found = heldBy(item);
        return found ? found->area : nullptr;
    }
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
    const std::vector<int> numbers = candidateSlots(candidates.first());
    return std::any_of(
        numbers.begin(), numbers.end(), [&](int slot) { return slotAreas.at(slot)->isAcceptable(candidates); });
}

StickyArea::StickyPoint StickyCompositeArea::findStickyPoint(const QPointF& point, QGraphicsItem* item)
{
    bool found = false;
    StickyPoint best;
    int bestSlot = -1;
    const auto ask = [&](int slot) {
        StickyArea* const area = slotAreas.at(slot);
        if (item) {
            // One list for every ask: most asks are for one item.
            if (m_probe.size() == 1)
                m_probe[0] = item;
            else
                m_probe = {item};
            if (!area->isAcceptable(m_probe))
                return;
        }
        const StickyPoint candidate = area->findStickyPoint(point, item);
        // Ties keep the earlier slot.
        if (!found || squaredDistance(candidate.point, point) < squaredDistance(best.point, point)) {
            best = candidate;
            bestSlot = slot;
            found = true;
        }
    };
    // Without an item every slot is asked; with one, only those that may take it: mostly the one slot of its key.
    const int only = onlySlotFor(item);
    if (only >= 0) {
        ask(only);
    } else if (item) {
        for (const int slot : candidateSlots(item))
            ask(slot);
    } else {
        for (const auto& entry : slotAreas)
            ask(entry.first);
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
    const bool held = area->contains(item);
    area->insertItem(area->findStickyPoint(point.point, item), item, false);
    listItem(point.index, item);
    // What is known of the slots stays known: the item's first slot may only come earlier.
    if (m_slotsKnown && !held && area->contains(item)) {
        if (Holding* known = m_held.get(item)) {
            if (point.index < known->slot) {
                known->slot = point.index;
                known->area = area;
            }
            ++known->holders;
        } else {
            m_held.insert(item, {point.index, 1, area});
        }
    } else {
        m_slotsKnown = false;
    }
}

void StickyCompositeArea::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    // An item restored into the one slot that holds it mostly stays where it is: only its place in the list changes,
    // as taking it out and putting it back would change it.
    if (geometryHeld()) {
        // A ripple restores the items one after the other, each from where the one before was found; an item
        // listed once needs no search past it.
        const int size = int(items.size());
        const bool once = !mayListTwice();
        int from = once && m_lastFrom >= 0 && m_lastFrom < size && items.at(m_lastFrom) == item ? m_lastFrom : -1;
        if (from < 0)
            from = int(items.indexOf(item));
        const Holding* const holding = from < 0 ? nullptr : heldBy(item);
        if (holding && holding->holders == 1 && holding->slot == point.index
            && (once || std::find(items.cbegin() + from + 1, items.cend(), item) == items.cend())
            && holding->area->keepsItemAt(point.point, item)) {
            m_lastFrom = from;
            items.move(from, std::clamp(point.index, 0, size - 1));
            return;
        }
    }
    removeItemInternal(item);
    insertItemInternal(point, item);
}

void StickyCompositeArea::removeItemInternal(QGraphicsItem* item)
{
    unlistItem(item);
    StickyArea* const area = itemSlot(item);
    if (area)
        area->removeItem(item);
    // An item that leaves its only slot leaves what is known of the others as it was.
    const Holding* const holding = m_held.get(item);
    if (m_slotsKnown && area && !area->contains(item) && holding && holding->holders == 1) {
        m_held.remove(item);
    } else if (area) {
        m_slotsKnown = false;
    }
}

void StickyCompositeArea::geometryHoldChanged()
{
    m_slotsKnown = false;
    m_held.clear();
}

void StickyCompositeArea::updateLayoutInner(QGraphicsItem*)
{
    if (items.isEmpty())
        return;
    for (const auto& entry : slotAreas)
        entry.second->updateLayout(nullptr);
}
