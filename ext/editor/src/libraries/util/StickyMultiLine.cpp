#include "StickyMultiLine.h"

#include "MultiLineLevelerGraphicsItem.h"

#include <QGraphicsItem>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

StickyMultiLine::StickyMultiLine(QObject* parent)
    : StickyFreeLine(parent)
{ }

double StickyMultiLine::levelHeight() const
{
    return 30.0;
}

double StickyMultiLine::levelY(int level) const
{
    const double offset = level * levelHeight();
    return verticalDirection() == TopToBottom ? origin().y() + offset : origin().y() - offset;
}

int StickyMultiLine::levelOf(QGraphicsItem* item) const
{
    const auto found = levels.find(item);
    return found == levels.end() ? 0 : found->second;
}

bool StickyMultiLine::hasStoredLevel(QGraphicsItem* item) const
{
    return storedLevels.count(item) != 0;
}

StickyArea::StickyPoint StickyMultiLine::findStickyPoint(const QPointF& point, QGraphicsItem* item)
{
    StickyPoint result = StickyFreeLine::findStickyPoint(point, item);
    if (levels.empty())
        return result;

    // Only the levels in use are offered, plus the one above the highest.
    QList<int> candidates;
    int highest = std::numeric_limits<int>::min();
    for (const auto& entry : levels) {
        candidates.append(entry.second);
        highest = std::max(highest, entry.second);
    }
    candidates.append(highest + 1);

    int best = candidates.first();
    double bestDistance = std::abs(point.y() - levelY(best));
    for (int candidate : qAsConst(candidates)) {
        const double distance = std::abs(point.y() - levelY(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    result.level = best;
    result.point.setY(levelY(best));
    return result;
}

StickyArea::StickyPoint StickyMultiLine::itemPoint(QGraphicsItem* item)
{
    StickyPoint result = StickyFreeLine::itemPoint(item);
    result.level = levelOf(item);
    return result;
}

StickyMultiLine::LevelState StickyMultiLine::getLevelState(const QList<QGraphicsItem*>& group) const
{
    const double sign = verticalDirection() == TopToBottom ? 1.0 : -1.0;
    LevelState state;
    state.reserve(group.size());
    for (QGraphicsItem* member : group)
        state.append({member, int(std::trunc(member->scenePos().y() * sign))});
    return state;
}

StickyMultiLine::LevelMap StickyMultiLine::getLevelMap(const LevelState& state)
{
    GraphicsItemLeveler::Levels groups;
    for (const auto& [member, key] : state)
        groups[key].insert(member);
    // No moved item, renumbered: the rows become levels 0, 1, 2, ... and overlaps within a row split upwards.
    GraphicsItemLeveler::activate(groups, nullptr, false);

    LevelMap result;
    for (const auto& [level, members] : groups) {
        if (!members.empty())
            result[level] = QList<QGraphicsItem*>(members.begin(), members.end());
    }
    return result;
}

int StickyMultiLine::itemLevel(const LevelMap& groups, QGraphicsItem* item)
{
    for (const auto& [level, members] : groups) {
        if (members.contains(item))
            return level;
    }
    return 0;
}

// True when leveling would leave every item where it is: each item's row is already its level and no two items
// of a row overlap. Equal starts count as an overlap unless both are empty, whatever order the leveler sees them in.
bool StickyMultiLine::levelsSettled() const
{
    using Traits = MultiLineLevelerTraits<QGraphicsItem*>;
    std::map<int, std::vector<std::pair<double, double>>> rows;
    for (QGraphicsItem* item : qAsConst(items)) {
        const auto stored = storedLevels.find(item);
        const int level = levelOf(item);
        if (stored != storedLevels.end() && item != lastItem && stored->second != level)
            return false;
        rows[level].push_back({Traits::start(item), Traits::end(item)});
    }
    for (auto& [level, spans] : rows) {
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) {
            const auto& before = spans[i - 1];
            const auto& span = spans[i];
            if (before.second > span.first)
                return false;
            if (before.first == span.first && (before.second > before.first || span.second > span.first))
                return false;
        }
    }
    return true;
}

void StickyMultiLine::updateLevelCache()
{
    if (layoutFrozen)
        return;

    // A trim through the controller shifts most clips of a tape one by one: most of them land clear of the rest.
    if (levelsSettled()) {
        for (QGraphicsItem* item : touched)
            storedLevels[item] = levelOf(item);
        lastItem = nullptr;
        return;
    }

    GraphicsItemLeveler::Levels groups;
    for (QGraphicsItem* item : qAsConst(items)) {
        const auto stored = storedLevels.find(item);
        const int level = stored != storedLevels.end() && item != lastItem ? stored->second : levelOf(item);
        groups[level].insert(item);
    }
    levels.clear();

    GraphicsItemLeveler::Moved moved(touched.begin(), touched.end());
    if (lastItem)
        moved.insert(lastItem);
    // Without renumbering: a moved item leaves its level only for a later moved item that overlaps it.
    GraphicsItemLeveler::activate(groups, moved, true);

    for (const auto& [level, members] : groups) {
        for (QGraphicsItem* member : members)
            levels[member] = level;
    }
    for (QGraphicsItem* item : touched)
        storedLevels[item] = levelOf(item);
    lastItem = nullptr;
}

void StickyMultiLine::insertItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    StickyFreeLine::insertItemInternal(point, item);
    levels[item] = point.level;
    lastItem = item;
    touched.insert(item);
    updateLevelCache();
}

void StickyMultiLine::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    StickyFreeLine::moveItemInternal(point, item);
    levels[item] = point.level;
    lastItem = item;
    updateLevelCache();
}

void StickyMultiLine::removeItemInternal(QGraphicsItem* item)
{
    StickyFreeLine::removeItemInternal(item);
    levels.erase(item);
    storedLevels.erase(item);
    touched.erase(item);
    if (lastItem == item)
        lastItem = nullptr; // it may be deleted before the next computation
    updateLevelCache();
}

void StickyMultiLine::updateLayoutInner(QGraphicsItem* item)
{
    StickyFreeLine::updateLayoutInner(item);
    if (item) {
        lastItem = item;
        updateLevelCache();
    }
    for (QGraphicsItem* member : qAsConst(items))
        member->setY(levelY(levelOf(member)));
}

void StickyMultiLine::storeKeyState()
{
    storedLevels = levels;
    touched.clear();
}

void StickyMultiLine::resetKeyState()
{
    storedLevels.clear();
    touched.clear();
}

void StickyMultiLine::insertItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& group)
{
    if (group.isEmpty() || !item)
        return;
    const LevelMap groups = getLevelMap(getLevelState(group));
    const int leadLevel = itemLevel(groups, item);
    // The leading item lands on the point's level unless that would push a member below level 0.
    const int base = std::max(0, point.level - leadLevel);
    const QPointF delta = point.point - item->scenePos();
    for (const auto& [level, members] : groups) {
        for (QGraphicsItem* member : members) {
            StickyPoint p = findStickyPoint(member->scenePos() + delta, member);
            p.level = level + base;
            insertItem(p, member, false);
            storeKeyState();
        }
    }
}

void StickyMultiLine::moveItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& group)
{
    if (group.isEmpty() || !item)
        return;
    const QPointF delta = point.point - item->scenePos();
    // Every point is computed before anything moves.
    QList<StickyPoint> points;
    points.reserve(group.size());
    for (QGraphicsItem* member : group)
        points.append(findStickyPoint(member->scenePos() + delta, member));
    for (int i = 0; i < group.size(); ++i) {
        moveItem(points.at(i), group.at(i));
        storeKeyState();
    }
}

void StickyMultiLine::alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& group) const
{
    if (group.isEmpty() || !item)
        return;
    const LevelMap groups = getLevelMap(getLevelState(group));
    const int lead = itemLevel(groups, item);
    // The dragged group shows its future row layout around the item under the mouse.
    for (const auto& [level, members] : groups) {
        const double rows = verticalDirection() == TopToBottom ? level - lead : lead - level;
        const double y = item->pos().y() + rows * levelHeight();
        for (QGraphicsItem* member : members)
            member->setY(y);
    }
}
