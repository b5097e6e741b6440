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

    // Only the levels in use are offered, plus the one above the highest; on equal distances the level met
    // first in the items' order wins.
    const double step = levelHeight();
    const bool down = verticalDirection() == TopToBottom;
    const auto rowY = [&](int level) {
        const double offset = level * step;
        return down ? origin().y() + offset : origin().y() - offset;
    };
    int best = 0;
    double bestDistance = 0.0;
    int highest = 0;
    if (geometryHeld() && (m_rowsKnown || buildRows()) && m_spanOf.size() == levels.size()) {
        // The kept rows are the levels in use; the level met first is the one holding the lowest address.
        QGraphicsItem* bestFirst = nullptr;
        for (const auto& [level, members] : m_membersOf) {
            const double distance = std::abs(point.y() - rowY(level));
            QGraphicsItem* const first = *members.begin();
            if (!bestFirst || distance < bestDistance
                || (distance == bestDistance && std::less<QGraphicsItem*>()(first, bestFirst))) {
                best = level;
                bestDistance = distance;
                bestFirst = first;
            }
        }
        highest = m_membersOf.rbegin()->first;
    } else {
        best = levels.begin()->second;
        bestDistance = std::abs(point.y() - rowY(best));
        highest = best;
        for (const auto& entry : levels) {
            const int candidate = entry.second;
            highest = std::max(highest, candidate);
            if (candidate == best)
                continue;
            const double distance = std::abs(point.y() - rowY(candidate));
            if (distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
            }
        }
    }
    if (std::abs(point.y() - rowY(highest + 1)) < bestDistance)
        best = highest + 1;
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
bool StickyMultiLine::levelsSettled(bool keepRows) const
{
    if (geometryHeld() && (m_rowsKnown || (keepRows && buildRows()))) {
        const std::size_t off = m_offStoredLevel.size() - (lastItem && m_offStoredLevel.count(lastItem) ? 1 : 0);
        return off == 0 && m_unsettledPairs == 0;
    }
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
            if (unsettledPair({spans[i - 1].first, spans[i - 1].second, nullptr}, {spans[i].first, spans[i].second, nullptr}))
                return false;
        }
    }
    return true;
}

bool StickyMultiLine::Span::operator<(const Span& other) const
{
    if (start != other.start)
        return start < other.start;
    if (end != other.end)
        return end < other.end;
    return std::less<QGraphicsItem*>()(item, other.item);
}

bool StickyMultiLine::unsettledPair(const Span& before, const Span& after)
{
    if (before.end > after.start)
        return true;
    return before.start == after.start && (before.end > before.start || after.end > after.start);
}

void StickyMultiLine::forgetRows() const
{
    m_rowsKnown = false;
    m_rowsDropped = false;
    m_rows.clear();
    m_spanOf.clear();
    m_membersOf.clear();
    m_unsettledPairs = 0;
    m_offStoredLevel.clear();
}

void StickyMultiLine::dropRows() const
{
    // Rows not known are empty, or dropped already.
    if (m_rowsKnown) {
        m_rowsKnown = false;
        m_rowsDropped = true;
    }
}

bool StickyMultiLine::reuseRows() const
{
    // The same items, each listed once: a tape that a ripple shifted keeps its rows, and only the spans that moved
    // or changed level are taken out and put back.
    if (m_spanOf.size() != std::size_t(items.size()))
        return false;
    std::vector<QGraphicsItem*> listed(items.cbegin(), items.cend());
    std::sort(listed.begin(), listed.end(), std::less<QGraphicsItem*>());
    auto kept = m_spanOf.cbegin();
    for (QGraphicsItem* item : listed) {
        if (kept->first != item)
            return false;
        ++kept;
    }
    using Traits = MultiLineLevelerTraits<QGraphicsItem*>;
    const std::less<QGraphicsItem*> before;
    // The kept spans, the levels and the key state are all in the order of the items' addresses: one walk over
    // each instead of a search per item.
    const auto levelAt = [&](auto& at, QGraphicsItem* item) {
        while (at != levels.cend() && before(at->first, item))
            ++at;
        return at != levels.cend() && at->first == item ? at->second : 0;
    };
    std::vector<QGraphicsItem*> changed;
    auto level = levels.cbegin();
    for (const auto& [item, entry] : m_spanOf) {
        if (entry.level != levelAt(level, item) || entry.span.start != Traits::start(item)
            || entry.span.end != Traits::end(item))
            changed.push_back(item);
    }
    for (QGraphicsItem* item : changed) {
        removeSpan(item);
        addSpan(item);
    }
    // Every listed item has its span: it is off its stored level when it has one that differs.
    m_offStoredLevel.clear();
    auto stored = storedLevels.cbegin();
    level = levels.cbegin();
    for (QGraphicsItem* item : listed) {
        while (stored != storedLevels.cend() && before(stored->first, item))
            ++stored;
        if (stored == storedLevels.cend() || stored->first != item)
            continue;
        if (stored->second != levelAt(level, item))
            m_offStoredLevel.insert(m_offStoredLevel.end(), item);
    }
    return true;
}

bool StickyMultiLine::buildRows() const
{
    if (m_rowsDropped && reuseRows()) {
        m_rowsDropped = false;
        m_rowsKnown = true;
        return true;
    }
    forgetRows();
    for (QGraphicsItem* item : qAsConst(items)) {
        if (m_spanOf.count(item)) {
            // Listed twice: only the full check counts both.
            forgetRows();
            return false;
        }
        addSpan(item);
        followStoredLevel(item);
    }
    m_rowsKnown = true;
    return true;
}

void StickyMultiLine::addSpan(QGraphicsItem* item) const
{
    using Traits = MultiLineLevelerTraits<QGraphicsItem*>;
    const int level = levelOf(item);
    const Span span {Traits::start(item), Traits::end(item), item};
    Row& row = m_rows[level];
    const auto at = row.insert(span).first;
    countJoined(row, at);
    m_spanOf[item] = {level, span, &row, at};
    m_membersOf[level].insert(item);
}

void StickyMultiLine::countLeaving(const Row& row, Row::const_iterator at) const
{
    const auto next = std::next(at);
    if (at != row.begin() && unsettledPair(*std::prev(at), *at))
        --m_unsettledPairs;
    if (next != row.end() && unsettledPair(*at, *next))
        --m_unsettledPairs;
    if (at != row.begin() && next != row.end() && unsettledPair(*std::prev(at), *next))
        ++m_unsettledPairs;
}

void StickyMultiLine::countJoined(const Row& row, Row::const_iterator at) const
{
    const auto next = std::next(at);
    if (at != row.begin() && next != row.end() && unsettledPair(*std::prev(at), *next))
        --m_unsettledPairs;
    if (at != row.begin() && unsettledPair(*std::prev(at), *at))
        ++m_unsettledPairs;
    if (next != row.end() && unsettledPair(*at, *next))
        ++m_unsettledPairs;
}

void StickyMultiLine::removeSpan(QGraphicsItem* item) const
{
    const auto found = m_spanOf.find(item);
    if (found == m_spanOf.end())
        return;
    Row& row = *found->second.row;
    const auto at = found->second.at;
    countLeaving(row, at);
    row.erase(at);
    if (row.empty())
        m_rows.erase(found->second.level);
    const auto members = m_membersOf.find(found->second.level);
    members->second.erase(item);
    if (members->second.empty())
        m_membersOf.erase(members);
    m_spanOf.erase(found);
}

void StickyMultiLine::followStoredLevel(QGraphicsItem* item) const
{
    const auto stored = storedLevels.find(item);
    if (stored != storedLevels.end() && m_spanOf.count(item) && stored->second != levelOf(item))
        m_offStoredLevel.insert(item);
    else
        m_offStoredLevel.erase(item);
}

void StickyMultiLine::followItem(QGraphicsItem* item)
{
    if (!m_rowsKnown)
        return;
    const auto found = m_spanOf.find(item);
    if (found != m_spanOf.end() && found->second.level == levelOf(item) && contains(item)) {
        // On its own row the span moves in place, in the node it had: a ripple shifts thousands of items.
        using Traits = MultiLineLevelerTraits<QGraphicsItem*>;
        Row& row = *found->second.row;
        const Span moved {Traits::start(item), Traits::end(item), item};
        const Row::const_iterator at = found->second.at;
        const auto before = at == row.begin() ? row.end() : std::prev(at);
        const auto next = std::next(at);
        if ((before == row.end() || *before < moved) && (next == row.end() || moved < *next)) {
            // Still between the same neighbours, as a ripple's shift mostly leaves it: the node takes the new span
            // where it is, which keeps the row's order, and only its two pairs are counted again.
            if (before != row.end())
                m_unsettledPairs += int(unsettledPair(*before, moved)) - int(unsettledPair(*before, *at));
            if (next != row.end())
                m_unsettledPairs += int(unsettledPair(moved, *next)) - int(unsettledPair(*at, *next));
            const_cast<Span&>(*at) = moved;
            found->second.span = moved;
            return;
        }
        countLeaving(row, found->second.at);
        // A shift mostly keeps the span between the same neighbours: its old successor is the hint.
        const auto after = std::next(found->second.at);
        auto node = row.extract(found->second.at);
        node.value() = moved;
        found->second.span = node.value();
        found->second.at = row.insert(after, std::move(node));
        countJoined(row, found->second.at);
        // Its level and its stored level are what they were: so is whether one differs from the other.
        return;
    }
    removeSpan(item);
    if (contains(item))
        addSpan(item);
    followStoredLevel(item);
}

void StickyMultiLine::geometryHoldChanged()
{
    StickyFreeLine::geometryHoldChanged();
    dropRows();
}

void StickyMultiLine::updateLevelCache(bool keepRows)
{
    if (layoutFrozen)
        return;

    // A trim through the controller shifts most clips of a tape one by one: most of them land clear of the rest.
    if (levelsSettled(keepRows)) {
        for (QGraphicsItem* item : touched) {
            storedLevels[item] = levelOf(item);
            if (m_rowsKnown)
                followStoredLevel(item);
        }
        lastItem = nullptr;
        return;
    }
    forgetRows();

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
    followItem(item);
    lastItem = item;
    touched.insert(item);
    updateLevelCache();
}

void StickyMultiLine::moveItemInternal(const StickyPoint& point, QGraphicsItem* item)
{
    StickyFreeLine::moveItemInternal(point, item);
    levels[item] = point.level;
    followItem(item);
    lastItem = item;
    updateLevelCache();
}

void StickyMultiLine::removeItemInternal(QGraphicsItem* item)
{
    StickyFreeLine::removeItemInternal(item);
    levels.erase(item);
    storedLevels.erase(item);
    touched.erase(item);
    followItem(item);
    if (lastItem == item)
        lastItem = nullptr; // it may be deleted before the next computation
    updateLevelCache();
}

void StickyMultiLine::updateLayoutInner(QGraphicsItem* item)
{
    StickyFreeLine::updateLayoutInner(item);
    if (item) {
        lastItem = item;
        // The rows are forgotten below: a sorted pass over each row answers as they would, without building them.
        updateLevelCache(false);
    }
    // Every listed item has its level and no other item has one: one walk over the levels then places them all,
    // without a search of the levels per item.
    if (levels.size() == std::size_t(items.size())) {
        for (const auto& [member, level] : levels)
            placeItem(member, QPointF(member->pos().x(), levelY(level)));
    } else {
        for (QGraphicsItem* member : qAsConst(items))
            placeItem(member, QPointF(member->pos().x(), levelY(levelOf(member))));
    }
    dropRows();
}

void StickyMultiLine::storeKeyState()
{
    // Every followed change drops the key state and takes it again: when the same items are kept, their levels are
    // written into the dropped state's nodes instead of a copy made node by node.
    const bool sameItems = storedLevels.empty() && m_droppedLevels.size() == levels.size()
        && std::equal(levels.begin(), levels.end(), m_droppedLevels.begin(),
            [](const auto& a, const auto& b) { return a.first == b.first; });
    if (sameItems) {
        auto target = m_droppedLevels.begin();
        for (const auto& entry : levels)
            (target++)->second = entry.second;
        storedLevels.swap(m_droppedLevels);
    } else {
        storedLevels = levels;
    }
    m_droppedLevels.clear();
    touched.clear();
    m_offStoredLevel.clear();
}

void StickyMultiLine::resetKeyState()
{
    m_droppedLevels.clear();
    m_droppedLevels.swap(storedLevels);
    touched.clear();
    m_offStoredLevel.clear();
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
