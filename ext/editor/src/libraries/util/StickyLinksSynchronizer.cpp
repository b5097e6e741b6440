#include "StickyLinksSynchronizer.h"

#include "StickyArea.h"
#include "StickyCompositeArea.h"
#include "StickyMoveController.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

QLineF indicatorLine(QGraphicsItem* master, QGraphicsItem* slave)
{
    const QPointF from = slave->scenePos();
    return QLineF(from, QPointF(from.x(), master->scenePos().y()));
}

} // namespace

StickyLinksSynchronizer::StickyLinksSynchronizer(QObject* parent)
    : QObject(parent)
{ }

StickyLinksSynchronizer::~StickyLinksSynchronizer() = default;

void StickyLinksSynchronizer::setMasterStickyArea(StickyArea* area)
{
    if (area && !m_areas.contains(area))
        m_areas.append(area);
    if (area)
        m_masterAreas.insert(area);
    m_masterArea = area;
}

void StickyLinksSynchronizer::addStickyArea(StickyArea* area, bool independent)
{
    if (!area)
        return;
    if (!m_areas.contains(area))
        m_areas.append(area);
    if (independent)
        m_masterAreas.insert(area);
}

void StickyLinksSynchronizer::removeStickyArea(StickyArea* area)
{
    m_areas.removeAll(area);
    m_masterAreas.remove(area);
    if (m_masterArea == area)
        m_masterArea = nullptr;
}

void StickyLinksSynchronizer::setCompositeStickyArea(StickyCompositeArea* area)
{
    if (area && !m_areas.contains(area))
        m_areas.append(area);
    m_compositeArea = area;
}

void StickyLinksSynchronizer::setStickyMoveController(StickyMoveController* controller)
{
    m_moveController = controller;
}

void StickyLinksSynchronizer::connectItem(QGraphicsItem* item)
{
    m_connectedItems.insert(item);
}

void StickyLinksSynchronizer::disconnectItem(QGraphicsItem* item)
{
    m_connectedItems.remove(item);
    m_ignored.remove(item);
    // As master: every slave loses its link record.
    const QSet<QGraphicsItem*> slavesOfItem = m_slavesOf.value(item);
    m_slavesOf.remove(item);
    for (QGraphicsItem* slave : slavesOfItem)
        m_links.remove(slave);
    // As slave: it leaves its master's slave set.
    if (m_links.contains(item))
        dropLink(item);
    m_indicators.remove(item);
}

void StickyLinksSynchronizer::updateLayout(QGraphicsItem* item)
{
    if (StickyArea* area = findArea(item))
        area->updateLayout(item);
}

StickyArea* StickyLinksSynchronizer::findArea(const QGraphicsItem* item) const
{
    for (StickyArea* area : m_areas) {
        if (area->contains(item))
            return area;
    }
    return nullptr;
}

void StickyLinksSynchronizer::dropLink(QGraphicsItem* slave)
{
    const auto found = m_links.find(slave);
    if (found == m_links.end())
        return;
    QGraphicsItem* master = found->master;
    m_links.erase(found);
    if (master)
        dropSlave(master, slave);
}

void StickyLinksSynchronizer::dropSlave(QGraphicsItem* master, QGraphicsItem* slave)
{
    if (QSet<QGraphicsItem*>* set = m_slavesOf.get(master)) {
        set->remove(slave);
        if (set->isEmpty())
            m_slavesOf.remove(master);
    }
}

void StickyLinksSynchronizer::addSlave(QGraphicsItem* master, QGraphicsItem* slave)
{
    if (QSet<QGraphicsItem*>* set = m_slavesOf.get(master))
        set->insert(slave);
    else
        m_slavesOf.insert(master, QSet<QGraphicsItem*> {slave});
}

void StickyLinksSynchronizer::setIndicator(QGraphicsItem* slave, QGraphicsItem* indicator)
{
    if (!indicator) {
        m_indicators.remove(slave);
        return;
    }
    // A scene deletes its items when it goes; an indicator it took along must not be deleted a second time.
    QPointer<QGraphicsScene> scene = indicator->scene();
    const bool inScene = scene;
    m_indicators.insert(slave, QSharedPointer<QGraphicsItem>(indicator, [scene, inScene](QGraphicsItem* item) {
        if (inScene && !scene)
            return;
        delete item;
    }));
}

void StickyLinksSynchronizer::addLink(QGraphicsItem* slave, QGraphicsItem* master, const QPointF& offset)
{
    if (!slave || !master)
        return;
    const auto found = m_links.find(slave);
    if (found != m_links.end()) {
        // Already linked: it moves to the new master but keeps its offset.
        if (QGraphicsItem* old = found->master)
            dropSlave(old, slave);
        found->master = master;
    } else {
        m_links.insert(slave, {master, offset});
    }
    addSlave(master, slave);
    setIndicator(slave, createLinkIndicator(master, slave));
    restoreSlaves(master);
}

void StickyLinksSynchronizer::restoreSlaves(QGraphicsItem* master, const Correction& correction)
{
    const QSet<QGraphicsItem*>* const found = m_slavesOf.get(master);
    if (!found || m_ignored.contains(master))
        return;

    const QRectF masterRect = master->sceneBoundingRect();
    const double masterWidth = master->boundingRect().width();
    const auto restore = [&](StickyArea* area, QGraphicsItem* slave) {
        LinkDescription& link = m_links[slave];
        QPointF offset = link.offset;
        if (correction)
            offset = correction(slave, offset);
        link.offset = offset;

        const double x = masterRect.left() + offset.x() - slave->boundingRect().x();
        const StickyArea::StickyPoint p = area->findStickyPoint(QPointF(x, slave->scenePos().y()), slave);
        // Shown only while the offset lies within the master's width.
        const bool visible = offset.x() >= 0 && offset.x() < masterWidth;
        slave->setVisible(visible);
        if (const auto* indicator = m_indicators.get(slave))
            (*indicator)->setVisible(visible);
        // The slave's move tells followMove of it: whose slave it is is known here.
        const RestoredSlave outer = std::exchange(m_restored, {slave, master});
        area->moveItem(p, slave);
        m_restored = outer;
    };
    const auto layOut = [this](StickyArea* area) {
        if (m_batches == 0)
            area->updateLayout(nullptr);
        else if (!m_unlaid.contains(area))
            m_unlaid.append(area);
    };
    // Most masters have one slave: a ripple restores thousands of them, each without a row of areas.
    if (found->size() == 1) {
        QGraphicsItem* const slave = *found->constBegin();
        if (m_ignored.contains(slave))
            return;
        if (StickyArea* area = findArea(slave)) {
            restore(area, slave);
            layOut(area);
            if (m_restoring == master)
                m_restoredArea = {slave, area};
        }
        return;
    }

    // Per area in the order first met, in ascending order of each slave's place in it. A master has a slave or two on
    // as many areas: a short row searched in place, not a map.
    std::vector<std::pair<StickyArea*, std::vector<std::pair<int, QGraphicsItem*>>>> byArea;
    for (QGraphicsItem* slave : *found) {
        if (m_ignored.contains(slave))
            continue;
        StickyArea* area = findArea(slave);
        if (!area)
            continue;
        auto it = std::find_if(byArea.begin(), byArea.end(), [area](const auto& entry) { return entry.first == area; });
        if (it == byArea.end())
            it = byArea.insert(byArea.end(), {area, {}});
        it->second.emplace_back(-1, slave);
    }
    // A slave's place is looked up only where it shares the area with another slave of the master.
    for (auto& [area, list] : byArea) {
        if (list.size() > 1) {
            for (auto& entry : list)
                entry.first = area->itemPoint(entry.second).index;
        }
    }

    for (auto& [area, list] : byArea) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : list)
            restore(area, entry.second);
        layOut(area);
    }
}

struct StickyLinksSynchronizer::RestoreBatch::Hold
{
    explicit Hold(const QList<StickyArea*>& areas)
        : hold(areas)
    { }
    StickyArea::GeometryHold hold;
};

StickyLinksSynchronizer::RestoreBatch::RestoreBatch(StickyLinksSynchronizer* synchronizer)
    : m_synchronizer(synchronizer)
{
    if (synchronizer && synchronizer->m_batches++ == 0)
        m_hold = std::make_unique<Hold>(synchronizer->m_areas);
}

StickyLinksSynchronizer::RestoreBatch::~RestoreBatch()
{
    if (!m_synchronizer || --m_synchronizer->m_batches != 0)
        return;
    // Laying an area out may restore slaves of its own items: those areas come after, or are laid out at once.
    while (m_synchronizer && !m_synchronizer->m_unlaid.isEmpty()) {
        if (StickyArea* area = m_synchronizer->m_unlaid.takeFirst())
            area->updateLayout(nullptr);
    }
}

StickyLinksSynchronizer::MasterMove::MasterMove(StickyLinksSynchronizer* synchronizer, QGraphicsItem* master)
    : m_synchronizer(synchronizer)
    , m_outer(std::exchange(synchronizer->m_restoring, master))
{ }

StickyLinksSynchronizer::MasterMove::~MasterMove()
{
    m_synchronizer->m_restoring = m_outer;
}

void StickyLinksSynchronizer::ignoreRestore(QGraphicsItem* item)
{
    m_ignored.insert(item);
}

StickyLinksSynchronizer::LinkDescription StickyLinksSynchronizer::findBetterMaster(QGraphicsItem* item) const
{
    if (!m_masterArea && !m_compositeArea)
        return {};
    return betterMasterIn(item, findArea(item));
}

StickyLinksSynchronizer::LinkDescription StickyLinksSynchronizer::betterMasterIn(
    QGraphicsItem* item, StickyArea* area) const
{
    const bool dragged = !area && m_moveController;
    // Only a dragged item asks where the drag would put it; most asks are for items that a ripple moved.
    const StickyArea::StickyPoint target = dragged ? m_moveController->target() : StickyArea::StickyPoint();
    std::optional<QPointF> corner;
    const auto cornerOf = [&]() {
        if (!corner)
            corner = item->sceneBoundingRect().topLeft();
        return *corner;
    };

    QGraphicsItem* master = nullptr;
    if (m_compositeArea && area == m_compositeArea) {
        master = m_compositeArea->rootOf(item);
    } else if (dragged && m_compositeArea && target.area == m_compositeArea) {
        master = m_compositeArea->rootOf(m_compositeArea->itemAt(target));
    }

    if (!master) {
        // Items of master and independent areas are never slaves.
        if ((area && m_masterAreas.contains(area)) || (dragged && m_masterAreas.contains(target.area)))
            return {};
        if (!m_masterArea)
            return {};
        master = m_masterArea->itemAt(m_masterArea->findStickyPoint(cornerOf(), nullptr));
    }

    if (master && master != item)
        return {master, cornerOf() - master->sceneBoundingRect().topLeft()};
    return {};
}

void StickyLinksSynchronizer::storeLinks()
{
    const auto items = m_connectedItems;
    for (QGraphicsItem* slave : items) {
        const LinkDescription old = m_links.value(slave);
        const LinkDescription better = findBetterMaster(slave);
        if (old.master == better.master && StickyArea::fuzzyEqual(old.offset, better.offset))
            continue;
        if (old.master)
            dropLink(slave);
        // A master found in the slave's own area gives no link.
        if (better.master && findArea(better.master) != findArea(slave)) {
            slave->setVisible(true);
            m_links.insert(slave, better);
            addSlave(better.master, slave);
        }
    }
}

void StickyLinksSynchronizer::removeLink(QGraphicsItem* slave)
{
    dropLink(slave);
    m_indicators.remove(slave);
}

void StickyLinksSynchronizer::relink(QGraphicsItem* slave, QGraphicsItem* master, const QPointF& offset)
{
    if (!slave || !master)
        return;
    const auto found = m_links.find(slave);
    const QSharedPointer<QGraphicsItem> indicator = m_indicators.value(slave);
    if (found == m_links.end() || !indicator) {
        removeLink(slave);
        addLink(slave, master, offset);
        return;
    }
    if (found->master != master) {
        dropLink(slave);
        m_links.insert(slave, {master, offset});
    } else {
        found->offset = offset;
    }
    addSlave(master, slave);
    updateLinkIndicator(indicator.data(), master, slave);
    const bool visible = offset.x() >= 0 && offset.x() < master->boundingRect().width();
    slave->setVisible(visible);
    indicator->setVisible(visible);
}

void StickyLinksSynchronizer::resetLinks()
{
    m_slavesOf.clear();
    m_links.clear();
    m_indicators.clear();
    m_ignored.clear();
}

void StickyLinksSynchronizer::updateIndicator(QGraphicsItem* item)
{
    updateIndicators(item, true);
}

void StickyLinksSynchronizer::followMove(QGraphicsItem* item, bool restore)
{
    // A slave that its master's restore moves is shown again with the master's slaves right after: a line laying out
    // thousands of masters would find every slave's master twice.
    bool itself = true;
    if (m_restoring && item == m_restored.slave && m_restoring == m_restored.master) {
        itself = false;
    } else if (m_restoring) {
        const auto link = m_links.constFind(item);
        itself = link == m_links.constEnd() || link->master != m_restoring;
    }
    // A slave of its own master's restore without slaves of its own: nothing to restore, nothing to show.
    if (!itself && !m_slavesOf.contains(item))
        return;
    if (restore) {
        QGraphicsItem* const outer = std::exchange(m_restoring, item);
        m_restoredArea = {};
        restoreSlaves(item);
        m_restoring = outer;
    }
    updateIndicators(item, itself);
    m_restoredArea = {};
}

void StickyLinksSynchronizer::updateIndicators(QGraphicsItem* item, bool itself)
{
    // While an item moves, its indicator and those of its slaves show the master they would get. The slaves as they
    // are now: no list is made for each of a ripple's thousands of moves.
    const QSet<QGraphicsItem*> slaves = m_slavesOf.value(item);
    const auto update = [this](QGraphicsItem* it) {
        // The area the restore just found a slave in still holds it, and no area before it does.
        StickyArea* const area
            = it == m_restoredArea.slave && m_restoredArea.area->contains(it) ? m_restoredArea.area : nullptr;
        const LinkDescription better
            = area && (m_masterArea || m_compositeArea) ? betterMasterIn(it, area) : findBetterMaster(it);
        if (!better.master) {
            m_indicators.remove(it);
        } else if (const auto* indicator = m_indicators.get(it)) {
            updateLinkIndicator(indicator->data(), better.master, it);
        } else {
            setIndicator(it, createLinkIndicator(better.master, it));
        }
    };
    if (itself)
        update(item);
    // Most masters have one slave: no walk of the set for it.
    if (slaves.size() == 1) {
        update(*slaves.constBegin());
        return;
    }
    for (QGraphicsItem* slave : slaves)
        update(slave);
}

QSharedPointer<QGraphicsItem> StickyLinksSynchronizer::slaveIndicator(QGraphicsItem* item) const
{
    return m_indicators.value(item);
}

QSet<QGraphicsItem*> StickyLinksSynchronizer::slaves(QGraphicsItem* item) const
{
    return m_slavesOf.value(item);
}

StickyLinksSynchronizer::LinkedItem StickyLinksSynchronizer::linkOf(QGraphicsItem* slave) const
{
    LinkedItem linked;
    const auto link = m_links.constFind(slave);
    if (link != m_links.constEnd())
        linked.master = link->master;
    if (const auto* indicator = m_indicators.get(slave))
        linked.indicator = indicator->data();
    return linked;
}

QGraphicsItem* StickyLinksSynchronizer::masterOf(QGraphicsItem* item) const
{
    return m_links.value(item).master;
}

QGraphicsItem* StickyLinksSynchronizer::createLinkIndicator(QGraphicsItem* master, QGraphicsItem* slave)
{
    auto* line = new QGraphicsLineItem(indicatorLine(master, slave));
    if (QGraphicsScene* scene = slave->scene())
        scene->addItem(line);
    return line;
}

void StickyLinksSynchronizer::updateLinkIndicator(QGraphicsItem* indicator, QGraphicsItem* master, QGraphicsItem* slave)
{
    if (!indicator || !master || !slave)
        return;
    if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(indicator))
        line->setLine(indicatorLine(master, slave));
}
