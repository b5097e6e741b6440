#include "StickyMultiLine.h"
#include "MultiLineLevelerGraphicsItem.h"
#include "StickyTestItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using StickyTest::box;

namespace {

// Items spanning [start, end) on the x axis.
QGraphicsRectItem* span(QGraphicsScene& scene, double start, double end)
{
    return box(scene, end - start, 10, start, 0);
}

int levelOf(const GraphicsItemLeveler::Levels& levels, QGraphicsItem* item)
{
    for (const auto& [level, items] : levels) {
        for (QGraphicsItem* member : items) {
            if (member == item)
                return level;
        }
    }
    return -1;
}

TEST(GraphicsItemLeveler, MovedItemKeepsItsLevel)
{
    QGraphicsScene scene;
    auto* a = span(scene, 0, 5000);
    auto* b = span(scene, 3000, 8000);
    for (QGraphicsItem* placed : {static_cast<QGraphicsItem*>(b), static_cast<QGraphicsItem*>(a)}) {
        GraphicsItemLeveler::Levels levels;
        levels[0].insert(a);
        levels[0].insert(b);
        GraphicsItemLeveler::activate(levels, placed, false);
        EXPECT_EQ(levelOf(levels, placed), 0);
        EXPECT_EQ(levelOf(levels, placed == a ? b : a), 1);
    }
}

TEST(GraphicsItemLeveler, TouchingIsNoOverlapAndGapsCloseUp)
{
    QGraphicsScene scene;
    auto* a = span(scene, 0, 5000);
    auto* b = span(scene, 5000, 9000);
    GraphicsItemLeveler::Levels levels;
    levels[0].insert(a);
    levels[0].insert(b);
    GraphicsItemLeveler::activate(levels, nullptr, false);
    EXPECT_EQ(levelOf(levels, a), 0);
    EXPECT_EQ(levelOf(levels, b), 0);

    auto* c = span(scene, 10000, 11000);
    GraphicsItemLeveler::Levels spread;
    spread[0].insert(a);
    spread[3].insert(b);
    spread[7].insert(c);
    GraphicsItemLeveler::activate(spread, nullptr, false);
    EXPECT_EQ(levelOf(spread, a), 0);
    EXPECT_EQ(levelOf(spread, b), 1);
    EXPECT_EQ(levelOf(spread, c), 2);
}

TEST(GraphicsItemLeveler, PushedItemsWinOnTheNextLevel)
{
    QGraphicsScene scene;
    auto* c = span(scene, 0, 4000);
    auto* d = span(scene, 2000, 6000);
    auto* p = span(scene, 1000, 3000);
    GraphicsItemLeveler::Levels levels;
    levels[0].insert(c);
    levels[1].insert(d);
    levels[0].insert(p);
    GraphicsItemLeveler::activate(levels, p, false);
    EXPECT_EQ(levelOf(levels, p), 0);
    EXPECT_EQ(levelOf(levels, c), 1);
    EXPECT_EQ(levelOf(levels, d), 2);
}

TEST(GraphicsItemLeveler, EqualStartsKeepInsertionOrder)
{
    QGraphicsScene scene;
    auto* first = span(scene, 0, 100);
    auto* second = span(scene, 0, 100);
    GraphicsItemLeveler::Levels levels;
    levels[0].insert(second);
    levels[0].insert(first);
    GraphicsItemLeveler::activate(levels, nullptr, false);
    EXPECT_EQ(levelOf(levels, second), 0); // met first, stays
    EXPECT_EQ(levelOf(levels, first), 1);
}

// Levels every change in full, the way the line did before it learnt to skip settled changes.
class FullyLevelledLine : public StickyMultiLine
{
protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override
    {
        StickyFreeLine::insertItemInternal(point, item);
        levels[item] = point.level;
        lastItem = item;
        touched.insert(item);
        level();
    }
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override
    {
        StickyFreeLine::moveItemInternal(point, item);
        levels[item] = point.level;
        lastItem = item;
        level();
    }
    void removeItemInternal(QGraphicsItem* item) override
    {
        StickyFreeLine::removeItemInternal(item);
        levels.erase(item);
        storedLevels.erase(item);
        touched.erase(item);
        if (lastItem == item)
            lastItem = nullptr;
        level();
    }

private:
    void level()
    {
        GraphicsItemLeveler::Levels groups;
        for (QGraphicsItem* item : qAsConst(items)) {
            const auto stored = storedLevels.find(item);
            groups[stored != storedLevels.end() && item != lastItem ? stored->second : levelOf(item)].insert(item);
        }
        levels.clear();
        GraphicsItemLeveler::Moved moved(touched.begin(), touched.end());
        if (lastItem)
            moved.insert(lastItem);
        GraphicsItemLeveler::activate(groups, moved, true);
        for (const auto& [number, members] : groups) {
            for (QGraphicsItem* member : members)
                levels[member] = number;
        }
        for (QGraphicsItem* item : touched)
            storedLevels[item] = levelOf(item);
        lastItem = nullptr;
    }
};

TEST(StickyMultiLine, SeededEditsLevelExactlyAsAFullLevellingDoes)
{
    QGraphicsScene scene;
    StickyMultiLine line;
    FullyLevelledLine reference;
    StickyMultiLine* const lines[] = {&line, &reference};
    std::vector<std::pair<QGraphicsRectItem*, QGraphicsRectItem*>> pairs;
    std::mt19937 random(7);
    const auto at = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        const int kind = pairs.size() < 5 ? 0 : at(10);
        const double x = at(200) * 10.0;
        const int level = at(4);
        if (kind == 0) {
            const double width = 10.0 + at(30) * 10.0;
            pairs.push_back({box(scene, width, 20), box(scene, width, 20)});
        }
        auto& pair = pairs[kind == 0 ? pairs.size() - 1 : std::size_t(at(int(pairs.size())))];
        QGraphicsRectItem* const items[] = {pair.first, pair.second};
        for (int i = 0; i < 2; ++i) {
            StickyMultiLine& target = *lines[i];
            StickyArea::StickyPoint p = target.findStickyPoint(QPointF(x, 0), items[i]);
            p.level = level;
            if (kind == 0) {
                target.insertItem(p, items[i], false);
            } else if (kind == 1 && pairs.size() > 5) {
                target.removeItem(items[i]);
            } else if (kind == 2) {
                target.storeKeyState();
            } else if (kind == 3) {
                target.resetKeyState();
            } else {
                // A trim changes the width before the item is placed again.
                if (kind == 4)
                    items[i]->setRect(0, 0, items[i]->rect().width() + 10.0, 20);
                target.moveItem(p, items[i]);
            }
        }
        if (kind == 1 && pairs.size() > 5) {
            delete pair.first;
            delete pair.second;
            pairs.erase(pairs.begin() + (&pair - pairs.data()));
        }
        for (const auto& [mine, theirs] : pairs)
            ASSERT_EQ(line.levelOf(mine), reference.levelOf(theirs));
    }
}

// A held line keeps sorted rows, an order flag and binary searches; a line without a hold walks every item.
// Both must level, order and place alike through any mix of changes, also when the geometry changes between
// holds. Queries avoid points halfway between two levels, where the items' addresses decide.
TEST(StickyMultiLine, SeededEditsUnderAGeometryHoldMatchTheLineWithout)
{
    QGraphicsScene scene;
    StickyMultiLine held;
    StickyMultiLine plain;
    std::vector<std::pair<QGraphicsRectItem*, QGraphicsRectItem*>> pairs;
    std::unique_ptr<StickyArea::GeometryHold> hold;
    std::mt19937 random(11);
    const auto at = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const int kind = pairs.size() < 5 ? 0 : at(12);
        // Coarse positions make equal starts, touching ends and overlaps common.
        const double x = at(60) * 10.0;
        const int level = at(4);
        if (kind == 0) {
            const double width = at(8) * 10.0;
            pairs.push_back({box(scene, width, 20, x), box(scene, width, 20, x)});
        }
        auto& pair = pairs[kind == 0 ? pairs.size() - 1 : std::size_t(at(int(pairs.size())))];
        if (kind == 5) {
            // The holder changes geometry only between holds, the way a change's new timings arrive.
            hold.reset();
            const double width = at(8) * 10.0;
            for (QGraphicsRectItem* item : {pair.first, pair.second}) {
                item->setRect(0, 0, width, 20);
                item->setX(x);
            }
        } else if (kind == 6) {
            hold.reset();
        } else if (kind == 7 && !hold) {
            hold = std::make_unique<StickyArea::GeometryHold>(QList<StickyArea*> {&held});
        }
        QGraphicsRectItem* const items[] = {pair.first, pair.second};
        StickyMultiLine* const lines[] = {&held, &plain};
        const bool ofTheItem = at(2) != 0;
        for (int i = 0; i < 2; ++i) {
            StickyMultiLine& target = *lines[i];
            const StickyArea::StickyPoint found = target.findStickyPoint(QPointF(x, level * 25.0 + 1.0), items[i]);
            StickyArea::StickyPoint p = found;
            p.level = level;
            if (kind == 0) {
                target.insertItem(p, items[i], false);
            } else if (kind == 1 && pairs.size() > 5) {
                target.removeItem(items[i]);
            } else if (kind == 2) {
                target.storeKeyState();
            } else if (kind == 3) {
                target.resetKeyState();
            } else if (kind == 4) {
                target.updateLayout(ofTheItem ? items[i] : nullptr);
            } else if (kind >= 8) {
                target.moveItem(kind == 8 ? found : p, items[i]);
            }
        }
        if (kind == 1 && pairs.size() > 5) {
            delete pair.first;
            delete pair.second;
            pairs.erase(pairs.begin() + (&pair - pairs.data()));
        }
        const StickyArea::StickyPoint mine = held.findStickyPoint(QPointF(at(60) * 10.0, at(100) + 0.5), nullptr);
        const StickyArea::StickyPoint theirs = plain.findStickyPoint(mine.point, nullptr);
        ASSERT_EQ(mine.index, theirs.index);
        ASSERT_EQ(mine.level, theirs.level);
        ASSERT_EQ(held.itemList().size(), plain.itemList().size());
        for (int i = 0; i < held.itemList().size(); ++i) {
            const auto* first = static_cast<QGraphicsRectItem*>(held.itemList().at(i));
            const auto* second = static_cast<QGraphicsRectItem*>(plain.itemList().at(i));
            ASSERT_EQ(first->pos(), second->pos());
            ASSERT_EQ(first->rect(), second->rect());
        }
        for (const auto& [mineItem, theirItem] : pairs) {
            ASSERT_EQ(held.levelOf(mineItem), plain.levelOf(theirItem));
            ASSERT_EQ(held.hasStoredLevel(mineItem), plain.hasStoredLevel(theirItem));
            ASSERT_EQ(mineItem->pos(), theirItem->pos());
        }
    }
}

// Halfway between two used levels the level of the item with the lowest address wins, held or not.
TEST(StickyMultiLine, HeldLineBreaksLevelTiesByTheLowestAddress)
{
    QGraphicsScene scene;
    StickyMultiLine line;
    std::vector<QGraphicsRectItem*> items;
    std::mt19937 random(13);
    const auto at = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int i = 0; i < 12; ++i) {
        items.push_back(box(scene, 10, 20));
        StickyArea::StickyPoint p = line.findStickyPoint(QPointF(i * 100.0, 0), items.back());
        p.level = at(4);
        line.insertItem(p, items.back(), false);
    }
    line.storeKeyState();
    line.updateLayout(nullptr);
    // What the walk over every item in address order finds.
    const auto walked = [&](double y) {
        std::vector<QGraphicsItem*> byAddress(line.itemList().begin(), line.itemList().end());
        std::sort(byAddress.begin(), byAddress.end(), std::less<QGraphicsItem*>());
        int best = line.levelOf(byAddress.front());
        int highest = best;
        for (QGraphicsItem* item : byAddress) {
            const int level = line.levelOf(item);
            highest = std::max(highest, level);
            if (std::abs(y - line.levelY(level)) < std::abs(y - line.levelY(best)))
                best = level;
        }
        return std::abs(y - line.levelY(highest + 1)) < std::abs(y - line.levelY(best)) ? highest + 1 : best;
    };
    StickyArea::GeometryHold hold({&line});
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        QGraphicsRectItem* item = items[std::size_t(at(int(items.size())))];
        StickyArea::StickyPoint p = line.findStickyPoint(QPointF(item->x(), 0), item);
        p.level = at(5);
        line.moveItem(p, item);
        if (at(3) == 0)
            line.storeKeyState();
        for (int k = 0; k < 12; ++k)
            ASSERT_EQ(line.findStickyPoint(QPointF(0, k * 15.0), nullptr).level, walked(k * 15.0)) << "y " << k * 15;
    }
}

TEST(StickyMultiLine, LevelYFollowsTheDirection)
{
    StickyMultiLine line;
    line.setOrigin(QPointF(0, 100));
    EXPECT_DOUBLE_EQ(line.levelHeight(), 30.0);
    EXPECT_DOUBLE_EQ(line.levelY(2), 160.0);
    line.setVerticalDirection(StickyArea::BottomToTop);
    EXPECT_DOUBLE_EQ(line.levelY(2), 40.0);
}

class MultiLine : public ::testing::Test
{
protected:
    // Puts an item at x on a level as a single drop, and takes the key state.
    QGraphicsRectItem* drop(double x, double width, int level)
    {
        auto* item = box(scene, width, 20);
        StickyArea::StickyPoint p = line.findStickyPoint(QPointF(x, 0), item);
        p.level = level;
        line.insertItem(p, item, false);
        line.storeKeyState();
        line.updateLayout(nullptr);
        return item;
    }

    QGraphicsScene scene;
    StickyMultiLine line;
};

TEST_F(MultiLine, OffersOnlyUsedLevelsAndTheOneAbove)
{
    StickyArea::StickyPoint p = line.findStickyPoint(QPointF(10, 500), nullptr);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.point.y(), 0.0);

    auto* low = drop(0, 50, 0);
    p = line.findStickyPoint(QPointF(10, 500), nullptr); // far below: level 1, never 2
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.point.y(), 30.0);

    auto* high = drop(100, 50, 2);
    EXPECT_EQ(line.levelOf(high), 2); // levels are not renumbered
    EXPECT_EQ(high->pos().y(), 60.0);
    // Exactly at level 1's y: levels 0 and 2 are equally near; the first met in the level map wins.
    p = line.findStickyPoint(QPointF(10, 30), nullptr);
    EXPECT_EQ(p.level, std::less<QGraphicsItem*>()(low, high) ? 0 : 2);
    EXPECT_EQ(line.findStickyPoint(QPointF(10, 80), nullptr).level, 3);
    EXPECT_EQ(line.itemPoint(high).level, 2);
}

TEST_F(MultiLine, OverlappingDropPushesTheOlderItemAside)
{
    auto* a = drop(0, 100, 0);
    auto* b = drop(50, 100, 0); // the new one keeps level 0
    EXPECT_EQ(line.levelOf(b), 0);
    EXPECT_EQ(line.levelOf(a), 1);
    EXPECT_EQ(a->pos().y(), 30.0);
    EXPECT_EQ(b->pos().y(), 0.0);

    // Moving the pushed item away lets it settle where it is put, without disturbing the others.
    StickyArea::StickyPoint p = line.findStickyPoint(QPointF(300, 0), a);
    line.moveItem(p, a);
    line.storeKeyState();
    line.updateLayout(nullptr);
    EXPECT_EQ(line.levelOf(a), 0);
    EXPECT_EQ(line.levelOf(b), 0);
}

TEST_F(MultiLine, DroppedGroupKeepsItsRows)
{
    // Same y, overlapping in x: two consecutive levels, the left one lower.
    auto* left = box(scene, 100, 20, 0, 500);
    auto* right = box(scene, 100, 20, 50, 500);
    line.insertItems(line.findStickyPoint(QPointF(0, 0), left), left, {right, left});
    line.updateLayout(nullptr);
    EXPECT_EQ(line.levelOf(left), 0);
    EXPECT_EQ(line.levelOf(right), 1);

    // A group whose leading item is on its second row, dropped on level 0.
    StickyMultiLine other;
    auto* top = box(scene, 40, 20, 1000, 0);
    auto* lead = box(scene, 40, 20, 1000, 30);
    StickyArea::StickyPoint p = other.findStickyPoint(QPointF(0, 0), lead);
    ASSERT_EQ(p.level, 0);
    other.insertItems(p, lead, {top, lead});
    EXPECT_EQ(other.levelOf(lead), 1);
    EXPECT_EQ(other.levelOf(top), 0);
    EXPECT_TRUE(other.hasStoredLevel(lead));
    EXPECT_TRUE(other.hasStoredLevel(top));
}

TEST_F(MultiLine, LevelStateKeysTruncateTowardZero)
{
    auto* a = box(scene, 10, 10, 0, -0.5);
    auto* b = box(scene, 10, 10, 0, 0.4);
    auto* c = box(scene, 10, 10, 0, 31);
    const StickyMultiLine::LevelState state = line.getLevelState({a, b, c});
    ASSERT_EQ(state.size(), 3);
    EXPECT_EQ(state[0].second, 0);
    EXPECT_EQ(state[1].second, 0);
    EXPECT_EQ(state[2].second, 31);
    line.setVerticalDirection(StickyArea::BottomToTop);
    EXPECT_EQ(line.getLevelState({c})[0].second, -31);
}

TEST_F(MultiLine, AlignShowsTheRowsAroundTheLeadingItem)
{
    auto* lead = box(scene, 40, 20, 0, 100);
    auto* below = box(scene, 40, 20, 0, 150);
    auto* same = box(scene, 40, 20, 100, 100);
    QList<QGraphicsItem*> group {lead, below, same};
    line.alignItems(lead, group);
    EXPECT_EQ(lead->y(), 100.0);
    EXPECT_EQ(same->y(), 100.0);
    EXPECT_EQ(below->y(), 130.0);
    line.setVerticalDirection(StickyArea::BottomToTop);
    // Growing upwards, y 50 (key -50) is a row below y 100 (key -100): shown one level height up.
    below->setY(50);
    line.alignItems(lead, group);
    EXPECT_EQ(below->y(), 70.0);
}

TEST_F(MultiLine, RemovalForgetsTheStoredLevel)
{
    auto* a = drop(0, 100, 0);
    auto* b = drop(50, 100, 0);
    ASSERT_EQ(line.levelOf(a), 1);
    line.removeItem(a);
    EXPECT_FALSE(line.hasStoredLevel(a));
    EXPECT_EQ(line.levelOf(a), 0);
    // Inserted again it is new, so it wins against b.
    StickyArea::StickyPoint p = line.findStickyPoint(QPointF(0, 0), a);
    line.insertItem(p, a, false);
    EXPECT_EQ(line.levelOf(a), 0);
    EXPECT_EQ(line.levelOf(b), 1);
}

TEST_F(MultiLine, FrozenLineResolvesOverlapsOnlyAfterwards)
{
    auto* a = drop(0, 100, 0);
    line.layoutFrozen = true;
    auto* b = box(scene, 100, 20);
    StickyArea::StickyPoint p = line.findStickyPoint(QPointF(50, 0), b);
    line.insertItem(p, b, false);
    EXPECT_EQ(line.levelOf(b), 0);
    EXPECT_EQ(line.levelOf(a), 0); // overlap left alone
    line.layoutFrozen = false;
    line.updateLayout(nullptr); // no named item: no recomputation
    EXPECT_EQ(line.levelOf(a), 0);
    auto* c = box(scene, 10, 20);
    line.insertItem(line.findStickyPoint(QPointF(500, 0), c), c, false);
    EXPECT_EQ(line.levelOf(b), 0);
    EXPECT_EQ(line.levelOf(a), 1);
}


// The key state taken after any mix of drops and changes is the line's levels, item for item, however the state
// dropped before it looked: same items, one gone, one new in its place, or none dropped at all.
TEST(StickyMultiLine, KeyStateTakenAfterADropHoldsEveryLevelAsItIsNow)
{
    class Line : public StickyMultiLine
    {
    public:
        using StickyMultiLine::levels;
        using StickyMultiLine::storedLevels;
    };
    enum Step { Reset, Store, MoveFirst, RemoveLast, AddOne };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"same items", {Reset, Store}},
        {"a move between", {Reset, MoveFirst, Store}},
        {"one gone", {Reset, RemoveLast, Store}},
        {"one new", {Reset, AddOne, Store}},
        {"one new in place of one gone", {Reset, RemoveLast, AddOne, Store}},
        {"dropped twice", {Reset, MoveFirst, Reset, Store}},
        {"taken twice", {Store, MoveFirst, Store}},
        {"taken again after a reuse", {Reset, Store, Reset, MoveFirst, Store}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGraphicsScene scene;
        Line line;
        // The scene outlives the line and owns the items.
        std::vector<QGraphicsRectItem*> items;
        const auto add = [&](double x) {
            items.push_back(box(scene, 100, 20));
            StickyArea::StickyPoint p = line.findStickyPoint(QPointF(x, 0), items.back());
            line.insertItem(p, items.back(), false);
            line.updateLayout(nullptr);
        };
        // Overlapping items spread over levels.
        for (double x : {0.0, 50.0, 80.0, 300.0, 320.0})
            add(x);
        line.storeKeyState();
        for (Step step : c.steps) {
            switch (step) {
            case Reset:
                line.resetKeyState();
                EXPECT_TRUE(line.storedLevels.empty());
                break;
            case Store:
                line.storeKeyState();
                EXPECT_EQ(line.storedLevels, line.levels);
                break;
            case MoveFirst: {
                StickyArea::StickyPoint p = line.findStickyPoint(QPointF(310, 0), items.front());
                line.moveItem(p, items.front());
                line.updateLayout(nullptr);
                break;
            }
            case RemoveLast:
                line.removeItem(items.back());
                items.pop_back();
                break;
            case AddOne:
                add(60);
                break;
            }
        }
        ASSERT_EQ(line.storedLevels.size(), items.size());
        for (QGraphicsRectItem* item : items)
            EXPECT_TRUE(line.hasStoredLevel(item));
    }
}

} // namespace
