#include "StickyCompositeArea.h"
#include "StickyFreeLine.h"
#include "StickyGrid.h"
#include "StickyMagneticLine.h"
#include "StickyTestItems.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using StickyTest::box;

namespace {

// A free line that records each layout pass and the origin it saw.
class RecordingLine : public StickyFreeLine
{
public:
    using StickyFreeLine::StickyFreeLine;
    int layouts = 0;
    QPointF originSeen;

protected:
    void updateLayoutInner(QGraphicsItem* item) override
    {
        ++layouts;
        originSeen = origin();
        StickyFreeLine::updateLayoutInner(item);
    }
};

StickyArea::StickyPoint at(StickyArea* area, double x, double y, int index)
{
    return {area, QPointF(x, y), 0, index};
}

struct FuzzyCase
{
    double a;
    double b;
    bool equal;
};

TEST(StickyArea, FuzzyComparisonTolerance)
{
    const FuzzyCase cases[] = {{0, 1e-13, true}, {0, 1e-12, true}, {0, 1e-11, false}, {100, 100.00000000000001, true},
        {100, 101, false}, {-5, -5, true}, {1e-12, -1e-12, true}, {1e6, 1e6 + 1e-7, true}, {1, 1.001, false}};
    for (const FuzzyCase& c : cases)
        EXPECT_EQ(StickyArea::fuzzyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    EXPECT_TRUE(StickyArea::fuzzyEqual(QPointF(1, 1), QPointF(1 + 1e-13, 1 - 1e-13)));
    EXPECT_FALSE(StickyArea::fuzzyEqual(QPointF(1, 1), QPointF(1 + 1e-11, 1)));
}

TEST(StickyArea, EmptyAreaHasNoSize)
{
    StickyFreeLine line;
    StickyMagneticLine tape;
    StickyCompositeArea composite;
    for (StickyArea* area : std::initializer_list<StickyArea*> {&line, &tape, &composite}) {
        EXPECT_EQ(area->width(), 0.0);
        EXPECT_EQ(area->height(), 0.0);
    }
}

TEST(StickyArea, SetOriginLaysOutFirstThenShiftsTheItems)
{
    QGraphicsScene scene;
    RecordingLine line;
    line.setOrigin(QPointF(10, 20));
    auto* item = box(scene, 30, 10);
    line.insertItem(line.findStickyPoint(QPointF(40, 0), item), item, false);
    line.layouts = 0;

    line.setOrigin(QPointF(10 + 1e-13, 20 - 1e-13));
    EXPECT_EQ(line.layouts, 0);

    line.setOrigin(QPointF(15, 50));
    EXPECT_EQ(line.layouts, 1);
    EXPECT_EQ(line.originSeen, QPointF(10, 20));
    EXPECT_EQ(item->pos(), QPointF(45, 50));
    EXPECT_EQ(line.origin(), QPointF(15, 50));
}

TEST(StickyArea, HeightIsSignedAndFollowsTheDirection)
{
    QGraphicsScene scene;
    StickyFreeLine line;
    line.setOrigin(QPointF(0, 100));
    auto* a = box(scene, 10, 20, 0, 30); // top 30, bottom 50
    auto* b = box(scene, 10, 20, 20, 60); // top 60, bottom 80
    line.insertItem(at(&line, 0, 30, 0), a, false);
    line.insertItem(at(&line, 20, 60, 1), b, false);

    line.setVerticalDirection(StickyArea::BottomToTop); // no layout: both sit where they were put
    ASSERT_EQ(a->pos(), QPointF(0, 100)); // but insertion placed them at the points' y
    a->setPos(0, 30);
    b->setPos(20, 60);
    EXPECT_DOUBLE_EQ(line.height(), 70.0); // 100 - 30
    a->setPos(0, 250); // now the farthest lies below the origin
    EXPECT_DOUBLE_EQ(line.height(), -150.0);
    line.setVerticalDirection(StickyArea::TopToBottom);
}

TEST(StickyArea, HeightIsReportedOnlyWhenTrackedAndChanged)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    QSignalSpy spy(&tape, &StickyArea::heightChanged);
    auto* item = box(scene, 10, 1e-13);
    tape.insertItem(at(&tape, 0, 0, 0), item, false);
    tape.updateLayout(nullptr);
    EXPECT_EQ(spy.count(), 0); // not tracked

    tape.heightTracking = true;
    tape.updateLayout(nullptr); // 0 -> 1e-13
    EXPECT_EQ(spy.count(), 0);
    item->setRect(0, 0, 10, 100);
    tape.updateLayout(nullptr);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.last().at(0).toDouble(), 100.0);
    item->setRect(0, 0, 10, 100.00000000000001);
    tape.updateHeight();
    EXPECT_EQ(spy.count(), 1);
    item->setRect(0, 0, 10, 101);
    tape.layoutFrozen = true;
    tape.updateLayout(nullptr);
    EXPECT_EQ(spy.count(), 1); // frozen: neither layout nor report
    tape.updateHeight(); // ignores the freeze
    EXPECT_EQ(spy.count(), 2);
}

TEST(StickyArea, FrozenAreaDoesNotPlaceItems)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    auto* a = box(scene, 10, 10, 500, 500);
    tape.insertItem(at(&tape, 0, 0, 0), a, false);
    tape.layoutFrozen = true;
    tape.updateLayout(nullptr);
    EXPECT_EQ(a->pos(), QPointF(500, 500));
    tape.layoutFrozen = false;
    tape.updateLayout(nullptr);
    EXPECT_EQ(a->pos(), QPointF(0, 0));
}

TEST(StickyArea, PlaceholdersAreForgottenOnRemoval)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    auto* item = box(scene, 10, 10);
    tape.insertItem(at(&tape, 0, 0, 0), item, true);
    EXPECT_TRUE(tape.isPlaceholder(item));
    tape.removeItem(item);
    EXPECT_FALSE(tape.isPlaceholder(item));
    tape.insertItem(at(&tape, 0, 0, 0), item, false);
    EXPECT_FALSE(tape.isPlaceholder(item));
    EXPECT_TRUE(tape.contains(item));
    tape.clear();
    EXPECT_FALSE(tape.contains(item));
    EXPECT_EQ(item->scene(), &scene); // never deleted or taken out of the scene
}

TEST(StickyArea, SameDirectionRunsNoLayout)
{
    RecordingLine line;
    line.setVerticalDirection(StickyArea::TopToBottom);
    EXPECT_EQ(line.layouts, 0);
    line.setVerticalDirection(StickyArea::BottomToTop);
    EXPECT_EQ(line.layouts, 1);
}

TEST(StickyArea, ItemOrders)
{
    QGraphicsScene scene;
    auto* a = box(scene, 1, 1, 0, 0);
    auto* b = box(scene, 1, 1, 5, 0);
    auto* c = box(scene, 1, 1, -5, 3);
    EXPECT_TRUE(XOrder()(a, b));
    EXPECT_FALSE(XOrder()(a, a));
    EXPECT_TRUE(XOrder()(c, a));
    EXPECT_FALSE(YOrder()(a, b));
    EXPECT_TRUE(YOrder()(a, c));
    EXPECT_TRUE(YXOrder()(a, b));
    EXPECT_FALSE(YXOrder()(b, a));
    EXPECT_TRUE(YXOrder()(b, c));
    EXPECT_FALSE(YXOrder()(c, a));

    // Children and transformed items order by where the scene shows them, not by their own position.
    auto* child = box(scene, 1, 1, 2, 0);
    child->setParentItem(b);
    EXPECT_DOUBLE_EQ(sceneX(child), 7.0);
    EXPECT_TRUE(XOrder()(b, child));
    auto* scaled = box(scene, 1, 1, 1, 0);
    scaled->setTransformOriginPoint(10, 0);
    scaled->setScale(2);
    EXPECT_DOUBLE_EQ(sceneX(scaled), scaled->scenePos().x());
    EXPECT_TRUE(XOrder()(scaled, c));
}

// Sorting reads an item's scene x without the scene's mapping where it can: it must be the very number the mapping
// gives, for items with and without transformations of every kind, at places with fractions and below zero.
TEST(StickyArea, SceneXIsTheScenePositionsXToTheLastBit)
{
    struct Case
    {
        const char* name;
        std::function<void(QGraphicsItem*)> transform;
    };
    const Case cases[] = {
        {"none", [](QGraphicsItem*) {}},
        {"identity set", [](QGraphicsItem* item) { item->setTransform(QTransform()); }},
        {"rotation of nothing", [](QGraphicsItem* item) { item->setRotation(0); }},
        {"translation", [](QGraphicsItem* item) { item->setTransform(QTransform::fromTranslate(0.1, -3.7)); }},
        {"rotation", [](QGraphicsItem* item) { item->setRotation(33.3); }},
        {"rotation about a point",
            [](QGraphicsItem* item) {
                item->setTransformOriginPoint(7.25, -1.5);
                item->setRotation(-71);
            }},
        {"scale about a point",
            [](QGraphicsItem* item) {
                item->setTransformOriginPoint(10, 3);
                item->setScale(2.5);
            }},
        {"shear and translation", [](QGraphicsItem* item) { item->setTransform(QTransform(1, 0.3, 0.2, 1, 4.1, 0)); }},
        {"projection",
            [](QGraphicsItem* item) { item->setTransform(QTransform(1, 0, 0.001, 0, 1, 0.002, 3, 1, 1.5)); }},
        {"all at once",
            [](QGraphicsItem* item) {
                item->setTransform(QTransform::fromScale(1.5, 0.75).translate(0.3, 0.2));
                item->setTransformOriginPoint(-2, 5);
                item->setRotation(12.5);
                item->setScale(0.8);
            }},
    };
    QGraphicsScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QPointF at : {QPointF(0, 0), QPointF(1234.5678, 9), QPointF(-0.1, -20), QPointF(1e9 + 0.3, 0)}) {
            SCOPED_TRACE(at.x());
            auto* item = box(scene, 10, 10, at.x(), at.y());
            c.transform(item);
            const double expected = item->scenePos().x();
            EXPECT_EQ(sceneX(item), expected);
            auto* child = box(scene, 1, 1, 2.5, 1);
            child->setParentItem(item);
            EXPECT_EQ(sceneX(child), child->scenePos().x());
            delete item;
        }
    }
}

// ---- free line -------------------------------------------------------------------------------------------------

TEST(StickyFreeLine, DropsLeftOfEveryItemAndKeepsXOrder)
{
    QGraphicsScene scene;
    StickyFreeLine line;
    line.setOrigin(QPointF(20, 5));
    auto* a = box(scene, 10, 10);
    auto* b = box(scene, 10, 10);
    auto* c = box(scene, 10, 10);
    line.insertItem(line.findStickyPoint(QPointF(50, 0), a), a, false);
    line.insertItem(line.findStickyPoint(QPointF(100, 0), b), b, false);

    const StickyArea::StickyPoint left = line.findStickyPoint(QPointF(-10, 77), c);
    EXPECT_EQ(left.index, 0);
    EXPECT_EQ(left.point, QPointF(-10, 5));
    line.insertItem(left, c, false);
    line.updateLayout(nullptr);
    EXPECT_EQ(c->pos(), QPointF(20, 5)); // not left of the origin
    EXPECT_EQ(line.itemList(), (QList<QGraphicsItem*> {c, a, b}));

    line.moveItem(line.findStickyPoint(QPointF(70, 0), c), c);
    EXPECT_EQ(line.itemList(), (QList<QGraphicsItem*> {a, c, b}));
    EXPECT_EQ(line.itemPoint(c).index, 1);
    EXPECT_EQ(line.itemAt(at(&line, 0, 0, 2)), b);
    EXPECT_EQ(line.itemAt(at(&line, 0, 0, 3)), nullptr);
}

// ---- magnetic line ---------------------------------------------------------------------------------------------

struct SnapCase
{
    double x;
    double edge;
    int index;
};

TEST(StickyMagneticLine, SnapsToTheGreatestEdgeAtOrBeforeThePoint)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    auto* a = box(scene, 10, 10);
    auto* b = box(scene, 20, 10);
    tape.insertItem(at(&tape, 0, 0, -1), a, false);
    tape.insertItem(at(&tape, 0, 0, -1), b, false);
    tape.updateLayout(nullptr);
    EXPECT_EQ(b->pos(), QPointF(10, 0));

    const SnapCase cases[] = {{25, 10, 1}, {30, 30, 2}, {100, 30, 2}, {-5, 0, 0}, {10, 10, 1}, {9.99, 0, 0}};
    for (const SnapCase& c : cases) {
        const StickyArea::StickyPoint p = tape.findStickyPoint(QPointF(c.x, 40), nullptr);
        EXPECT_EQ(p.point, QPointF(c.edge, 0)) << "x " << c.x;
        EXPECT_EQ(p.index, c.index) << "x " << c.x;
    }
    EXPECT_EQ(tape.itemAt(at(&tape, 0, 0, 7)), b); // clamped
}

TEST(StickyMagneticLine, PlaceholdersAddNoEdgesButKeepTheirRoom)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    auto* holder = box(scene, 10, 10);
    auto* a = box(scene, 10, 10);
    auto* b = box(scene, 20, 10);
    tape.insertItem(at(&tape, 0, 0, -1), holder, true);
    tape.insertItem(at(&tape, 0, 0, -1), a, false);
    tape.insertItem(at(&tape, 0, 0, -1), b, false);
    EXPECT_EQ(tape.findStickyPoint(QPointF(25, 0), nullptr).point.x(), 10.0);
    EXPECT_EQ(tape.findStickyPoint(QPointF(31, 0), nullptr).point.x(), 30.0);
    tape.updateLayout(nullptr);
    EXPECT_EQ(a->pos().x(), 10.0);
    EXPECT_EQ(b->pos().x(), 20.0);
    EXPECT_DOUBLE_EQ(tape.width(), 40.0);
}

TEST(StickyMagneticLine, ZeroDurationsShareOneEdge)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    tape.insertItem(at(&tape, 0, 0, -1), box(scene, 0, 10), false);
    tape.insertItem(at(&tape, 0, 0, -1), box(scene, 0, 10), false);
    const StickyArea::StickyPoint p = tape.findStickyPoint(QPointF(50, 0), nullptr);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.point.x(), 0.0);
}

TEST(StickyMagneticLine, WidthIncludesTheOrigin)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    tape.setOrigin(QPointF(50, 0));
    tape.insertItem(at(&tape, 0, 0, -1), box(scene, 10, 10), false);
    tape.insertItem(at(&tape, 0, 0, -1), box(scene, 20, 10), false);
    EXPECT_DOUBLE_EQ(tape.width(), 80.0);
}

// Under a hold the width is summed once and kept; every change of the line must drop it.
TEST(StickyMagneticLine, HeldWidthIsThePlainSumAfterEverySeededEdit)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    tape.setOrigin(QPointF(7, 0));
    std::unique_ptr<StickyArea::GeometryHold> hold;
    std::mt19937 random(5);
    const auto rnd = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int step = 0; step < 800; ++step) {
        SCOPED_TRACE(step);
        const int kind = rnd(7);
        if (kind == 0 || tape.count() == 0) {
            tape.insertItem(at(&tape, 0, 0, rnd(tape.count() + 2) - 1), box(scene, 1 + rnd(50) * 0.1, 10), false);
        } else if (kind == 1) {
            QGraphicsItem* item = tape.itemList().at(rnd(tape.count()));
            tape.removeItem(item);
            delete item;
        } else if (kind == 2) {
            tape.moveItem(at(&tape, 0, 0, rnd(tape.count())), tape.itemList().at(rnd(tape.count())));
        } else if (kind == 3) {
            tape.updateLayout(nullptr);
        } else if (kind == 4) {
            // Durations change only without a hold.
            hold.reset();
            static_cast<QGraphicsRectItem*>(tape.itemList().at(rnd(tape.count())))->setRect(0, 0, rnd(50) * 0.1, 10);
        } else if (kind == 5 && !hold) {
            hold = std::make_unique<StickyArea::GeometryHold>(QList<StickyArea*> {&tape});
        } else {
            tape.setOrigin(QPointF(rnd(20), 0));
        }
        double sum = tape.origin().x();
        for (QGraphicsItem* item : tape.itemList())
            sum += item->boundingRect().width();
        ASSERT_EQ(tape.width(), tape.count() ? sum : 0.0);
        ASSERT_EQ(tape.width(), tape.count() ? sum : 0.0); // asked again, from what was kept
    }
}

TEST(StickyMagneticLine, GroupsSnapByTheirLeftEdgeAndLandAsOneRun)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    auto* a = box(scene, 10, 10);
    auto* b = box(scene, 20, 10);
    tape.insertItem(at(&tape, 0, 0, -1), a, false);
    tape.insertItem(at(&tape, 0, 0, -1), b, false);
    tape.updateLayout(nullptr);

    // Dragged group: g1 leads, g0 sits 15 to its left.
    auto* g0 = box(scene, 15, 10, 100, 50);
    auto* g1 = box(scene, 5, 10, 115, 50);
    QList<QGraphicsItem*> group {g0, g1};
    tape.alignItems(g1, group);
    EXPECT_EQ(g0->pos(), QPointF(100, 50));
    g0->setPos(0, 0);
    tape.alignItems(g1, group); // re-arranged around the leading item
    EXPECT_EQ(g0->pos(), QPointF(100, 50));

    // The leading item aimed at 26 puts the group's left edge at 11, which snaps to edge 10.
    const StickyArea::StickyPoint p = tape.findStickyPoint(QPointF(26, 0), g1, group);
    EXPECT_EQ(p.point.x(), 10.0);
    EXPECT_EQ(p.index, 1);
    tape.insertItems(p, g1, group);
    tape.updateLayout(nullptr);
    EXPECT_EQ(tape.itemList(), (QList<QGraphicsItem*> {a, g0, g1, b}));
    EXPECT_EQ(g0->pos().x(), 10.0);
    EXPECT_EQ(g1->pos().x(), 25.0);
    EXPECT_EQ(b->pos().x(), 30.0);

    tape.moveItem(at(&tape, 0, 0, 0), b);
    EXPECT_EQ(tape.itemList().first(), b);
}

// The listed members swap among the places they hold; a placeholder, an unlisted member, an item of no line
// and a repeated entry change nothing else.
TEST(StickyMagneticLine, ArrangedMembersTakeTheListedOrderInTheirOwnPlaces)
{
    QGraphicsScene scene;
    StickyMagneticLine tape;
    auto* a = box(scene, 10, 10);
    auto* holder = box(scene, 5, 10);
    auto* b = box(scene, 20, 10);
    auto* c = box(scene, 30, 10);
    auto* d = box(scene, 40, 10);
    auto* stranger = box(scene, 50, 10);
    tape.insertItem(at(&tape, 0, 0, -1), a, false);
    tape.insertItem(at(&tape, 0, 0, -1), holder, true);
    tape.insertItem(at(&tape, 0, 0, -1), b, false);
    tape.insertItem(at(&tape, 0, 0, -1), c, false);
    tape.insertItem(at(&tape, 0, 0, -1), d, false);
    const StickyArea::GeometryHold hold({&tape});
    EXPECT_DOUBLE_EQ(tape.width(), 105.0);

    tape.arrange({d, stranger, b, d, a});
    EXPECT_EQ(tape.itemList(), (QList<QGraphicsItem*> {d, holder, b, c, a}));
    tape.updateLayout(nullptr);
    EXPECT_EQ(holder->pos().x(), 40.0);
    EXPECT_EQ(b->pos().x(), 45.0);
    EXPECT_EQ(a->pos().x(), 95.0);
    EXPECT_DOUBLE_EQ(tape.width(), 105.0);
    EXPECT_FALSE(tape.contains(stranger));
}

// ---- grid ------------------------------------------------------------------------------------------------------

TEST(StickyGrid, RowsWrapStrictlyBeyondTheWidth)
{
    QGraphicsScene scene;
    StickyGrid grid;
    grid.setSpacing(QPointF(10, 5));
    grid.setWidth(100);
    QList<QGraphicsRectItem*> items;
    for (int i = 0; i < 3; ++i) {
        items.append(box(scene, 40, 20));
        grid.insertItem(at(&grid, 0, 0, -1), items.last(), false);
    }
    grid.updateLayout(nullptr);
    EXPECT_EQ(items[0]->pos(), QPointF(0, 0));
    EXPECT_EQ(items[1]->pos(), QPointF(50, 0));
    EXPECT_EQ(items[2]->pos(), QPointF(0, 25));
    EXPECT_EQ(grid.rect(), QRectF(0, 0, 90, 45));
    EXPECT_EQ(grid.size(), QSizeF(90, 45));
    EXPECT_DOUBLE_EQ(grid.width(), 100.0);

    grid.setWidth(90); // exactly fits: no wrap
    grid.setDirection(StickyGrid::Horizontal);
    EXPECT_EQ(items[1]->pos(), QPointF(50, 0));

    grid.setDirection(StickyGrid::Vertical);
    grid.setHeight(45); // 25 + 20 fits exactly; the third (50 + 20) wraps
    EXPECT_EQ(items[0]->pos(), QPointF(0, 0));
    EXPECT_EQ(items[1]->pos(), QPointF(0, 25));
    EXPECT_EQ(items[2]->pos(), QPointF(50, 0));
    grid.setHeight(44);
    EXPECT_EQ(items[1]->pos(), QPointF(50, 0));
    EXPECT_EQ(items[2]->pos(), QPointF(100, 0));
}

TEST(StickyGrid, DefaultWidthStacksOneItemPerRow)
{
    QGraphicsScene scene;
    StickyGrid grid;
    grid.setSpacing(QPointF(0, 3));
    auto* a = box(scene, 40, 20);
    auto* b = box(scene, 40, 20);
    grid.insertItem(at(&grid, 0, 0, -1), a, false);
    grid.insertItem(at(&grid, 0, 0, -1), b, false);
    grid.updateLayout(nullptr);
    EXPECT_EQ(a->pos(), QPointF(0, 3));
    EXPECT_EQ(b->pos(), QPointF(0, 26));
    EXPECT_TRUE(StickyGrid().rect().isNull());
}

TEST(StickyGrid, PointSearchUsesCityBlockDistanceAndPrefersTheOrigin)
{
    QGraphicsScene scene;
    StickyGrid grid;
    grid.setWidth(1000);
    auto* a = box(scene, 40, 20);
    auto* b = box(scene, 40, 20);
    grid.insertItem(at(&grid, 0, 0, -1), a, false);
    grid.insertItem(at(&grid, 0, 0, -1), b, false);
    grid.updateLayout(nullptr); // a at 0, b at 40
    a->setPos(20, 0); // now a is as far from (10, 0) as the origin is

    StickyArea::StickyPoint p = grid.findStickyPoint(QPointF(10, 0), nullptr);
    EXPECT_EQ(p.point, QPointF(0, 0));
    EXPECT_EQ(p.index, 0);
    p = grid.findStickyPoint(QPointF(36, 3), nullptr);
    EXPECT_EQ(p.point, QPointF(40, 0));
    EXPECT_EQ(p.index, 1);
}

TEST(StickyGrid, DroppedGroupKeepsItsOrder)
{
    QGraphicsScene scene;
    StickyGrid grid;
    grid.setWidth(1000);
    QList<QGraphicsItem*> group {box(scene, 10, 10), box(scene, 10, 10), box(scene, 10, 10)};
    grid.insertItems(grid.findStickyPoint(QPointF(0, 0), group[1]), group[1], group);
    EXPECT_EQ(grid.itemList(), group);

    // Into the middle of a filled grid, still one block in list order.
    auto* first = box(scene, 10, 10);
    auto* last = box(scene, 10, 10);
    StickyGrid filled;
    filled.insertItem(at(&filled, 0, 0, -1), first, false);
    filled.insertItem(at(&filled, 0, 0, -1), last, false);
    filled.insertItems(at(&filled, 0, 0, 1), group[0], group);
    EXPECT_EQ(filled.itemList(), (QList<QGraphicsItem*> {first, group[0], group[1], group[2], last}));
}

TEST(StickyGrid, AlignFansOutTheFirstFiveMembers)
{
    QGraphicsScene scene;
    StickyGrid grid;
    QList<QGraphicsItem*> members;
    for (int i = 0; i < 8; ++i)
        members.append(box(scene, 10, 10, 100, 100));
    QGraphicsItem* lead = members[3];
    QList<QGraphicsItem*> group = members;
    grid.alignItems(lead, group);
    for (int k = 0; k < 8; ++k) {
        const int steps = std::min(k + 1, 5);
        EXPECT_EQ(group[k]->pos(), QPointF(100 + 5 * steps, 100 - 5 * steps)) << k;
    }
}

TEST(StickyGrid, EqualSpacingRunsNoLayout)
{
    QGraphicsScene scene;
    StickyGrid grid;
    auto* a = box(scene, 10, 10, 7, 7);
    grid.insertItem(at(&grid, 7, 7, -1), a, false);
    grid.setSpacing(QPointF(1e-13, 0));
    EXPECT_EQ(a->pos(), QPointF(7, 7));
    grid.sortItems([](QGraphicsItem*, QGraphicsItem*) { return false; });
    EXPECT_EQ(a->pos(), QPointF(0, 0));
}

// ---- list bookkeeping of the grid and the tape ------------------------------------------------------------------

// Both keep their items in one list of their own order: a place past either end means that end, -1 the end
// of the list; a point asks for the item at its place, clamped; only members move.
TEST(StickyListAreas, GridAndTapeKeepOneListWithClampedPlaces)
{
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<StickyListArea>()> make;
    };
    const std::vector<Kind> kinds {
        {"grid", [] { return std::make_unique<StickyGrid>(); }},
        {"tape", [] { return std::make_unique<StickyMagneticLine>(); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QGraphicsScene scene;
        std::unique_ptr<StickyListArea> area = kind.make();
        EXPECT_EQ(area->itemAt(at(area.get(), 0, 0, 0)), nullptr);
        auto* a = box(scene, 10, 10);
        auto* b = box(scene, 10, 10);
        auto* c = box(scene, 10, 10);
        auto* d = box(scene, 10, 10);
        auto* e = box(scene, 10, 10);
        auto* stranger = box(scene, 10, 10);
        area->insertItem(at(area.get(), 0, 0, -1), a, false);
        area->insertItem(at(area.get(), 0, 0, -1), b, false);
        area->insertItem(at(area.get(), 0, 0, 0), c, false);
        area->insertItem(at(area.get(), 0, 0, 99), d, false);
        area->insertItem(at(area.get(), 0, 0, -7), e, false);
        EXPECT_EQ(area->itemList(), (QList<QGraphicsItem*> {e, c, a, b, d}));

        const StickyArea::StickyPoint ofA = area->itemPoint(a);
        EXPECT_EQ(ofA.area, area.get());
        EXPECT_EQ(ofA.index, 2);
        EXPECT_EQ(ofA.point, a->scenePos());
        EXPECT_EQ(area->itemPoint(stranger).index, -1);
        EXPECT_EQ(area->itemPoint(nullptr).point, QPointF());
        EXPECT_TRUE(area->contains(a));
        EXPECT_FALSE(area->contains(stranger));

        const std::vector<std::pair<int, QGraphicsItem*>> places {{-3, e}, {0, e}, {3, b}, {4, d}, {99, d}};
        for (const auto& [index, expected] : places)
            EXPECT_EQ(area->itemAt(at(area.get(), 0, 0, index)), expected) << index;

        area->moveItem(at(area.get(), 0, 0, 99), e);
        area->moveItem(at(area.get(), 0, 0, -2), d);
        area->moveItem(at(area.get(), 0, 0, 0), stranger);
        EXPECT_EQ(area->itemList(), (QList<QGraphicsItem*> {d, c, a, b, e}));
        EXPECT_FALSE(area->contains(stranger));

        area->removeItem(c);
        area->removeItem(stranger);
        EXPECT_EQ(area->itemList(), (QList<QGraphicsItem*> {d, a, b, e}));
        EXPECT_FALSE(area->contains(c));
        EXPECT_EQ(area->count(), 4);
    }
}

// ---- composite area --------------------------------------------------------------------------------------------

// A free line that accepts only the items it is told to.
class PickyLine : public StickyFreeLine
{
public:
    using StickyFreeLine::StickyFreeLine;
    bool acceptAll = true;
    bool isAcceptable(const QList<QGraphicsItem*>&) const override { return acceptAll; }
};

TEST(StickyCompositeArea, WithoutSlotsAcceptsNothing)
{
    QGraphicsScene scene;
    StickyCompositeArea composite;
    auto* item = box(scene, 10, 10);
    EXPECT_FALSE(composite.isAcceptable({item}));
    const StickyArea::StickyPoint p = composite.findStickyPoint(QPointF(5, 5), item);
    EXPECT_EQ(p.index, -1);
    EXPECT_EQ(p.area, &composite);
}

TEST(StickyCompositeArea, RoutesItemsToTheNearestSlot)
{
    QGraphicsScene scene;
    StickyCompositeArea composite;
    PickyLine first;
    PickyLine second;
    first.setOrigin(QPointF(0, 100));
    second.setOrigin(QPointF(200, 200));
    auto* anchor0 = box(scene, 100, 20);
    auto* anchor1 = box(scene, 100, 20, 200);
    composite.addStickySlot(&first, anchor0);
    composite.addStickySlot(&second, anchor1);
    auto* a = box(scene, 10, 10);
    auto* b = box(scene, 10, 10);

    EXPECT_TRUE(composite.isAcceptable({a}));
    EXPECT_FALSE(composite.isAcceptable({a, b})); // exactly one item

    StickyArea::StickyPoint p = composite.findStickyPoint(QPointF(210, 190), a);
    EXPECT_EQ(p.area, &composite);
    EXPECT_EQ(p.index, 1);
    EXPECT_EQ(p.point, QPointF(210, 200));
    composite.insertItem(p, a, false);
    EXPECT_TRUE(second.contains(a));
    EXPECT_TRUE(composite.contains(a));
    EXPECT_EQ(composite.rootOf(a), anchor1);
    EXPECT_EQ(composite.itemSlot(a), &second);
    EXPECT_EQ(composite.itemPoint(a).index, 1);
    EXPECT_EQ(composite.itemAt(at(&composite, 205, 200, 1)), a);
    EXPECT_EQ(composite.itemAt(at(&composite, 205, 200, 7)), nullptr);

    composite.moveItem(composite.findStickyPoint(QPointF(10, 90), a), a);
    EXPECT_TRUE(first.contains(a));
    EXPECT_FALSE(second.contains(a));

    composite.removeItem(a);
    EXPECT_FALSE(first.contains(a));
    EXPECT_FALSE(composite.contains(a));

    // Refused everywhere: index -1, and inserting there does nothing.
    first.acceptAll = false;
    second.acceptAll = false;
    p = composite.findStickyPoint(QPointF(10, 90), b);
    EXPECT_EQ(p.index, -1);
    composite.insertItem(p, b, false);
    EXPECT_FALSE(composite.contains(b));
    EXPECT_FALSE(composite.isAcceptable({b}));
}

// Under a hold the composite reads its slots once; what it answers must stay what walking the slots gives.
TEST(StickyCompositeArea, HeldSlotLookupsMatchTheSlotsAfterEverySeededEdit)
{
    QGraphicsScene scene;
    StickyCompositeArea composite;
    std::vector<std::unique_ptr<StickyFreeLine>> areas;
    std::vector<QGraphicsRectItem*> anchors;
    std::vector<QGraphicsRectItem*> items;
    std::unique_ptr<StickyArea::GeometryHold> hold;
    std::mt19937 random(3);
    const auto rnd = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int i = 0; i < 6; ++i) {
        areas.push_back(std::make_unique<StickyFreeLine>());
        areas.back()->setOrigin(QPointF(i * 100, 0));
        anchors.push_back(box(scene, 100, 20, i * 100));
        composite.addStickySlot(areas.back().get(), anchors.back());
    }
    for (int i = 0; i < 20; ++i)
        items.push_back(box(scene, 10, 10));
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        QGraphicsRectItem* item = items[std::size_t(rnd(int(items.size())))];
        const StickyArea::StickyPoint p = composite.findStickyPoint(QPointF(rnd(600), 0), item);
        switch (rnd(6)) {
        case 0:
            if (!composite.contains(item))
                composite.insertItem(p, item, false);
            break;
        case 1:
            if (composite.contains(item))
                composite.moveItem(p, item);
            break;
        case 2:
            composite.removeItem(item);
            break;
        case 3: {
            // Slots come and go only without a hold.
            hold.reset();
            const std::size_t slot = std::size_t(rnd(int(areas.size())));
            composite.removeStickySlot(areas[slot].get());
            if (rnd(2))
                composite.addStickySlot(areas[slot].get(), anchors[slot]);
            break;
        }
        case 4:
            if (!hold)
                hold = std::make_unique<StickyArea::GeometryHold>(QList<StickyArea*> {&composite});
            break;
        default:
            hold.reset();
        }
        for (QGraphicsRectItem* probe : items) {
            StickyArea* expected = nullptr;
            int slotNumber = 0;
            for (int number : composite.slotNumbers()) {
                if (composite.slotArea(number)->contains(probe)) {
                    expected = composite.slotArea(number);
                    slotNumber = number;
                    break;
                }
            }
            ASSERT_EQ(composite.itemSlot(probe), expected);
            ASSERT_EQ(composite.rootOf(probe), expected ? anchors[std::size_t(expected->origin().x() / 100)] : nullptr);
            ASSERT_EQ(composite.itemPoint(probe).index, slotNumber);
            ASSERT_EQ(composite.contains(probe), composite.itemList().contains(probe));
        }
    }
}

// Under a hold an item moved back into the one slot that holds it only changes its place in the list: the list must
// come out as a composite without a hold gives it, which takes the item out and puts it back, listed twice or not.
TEST(StickyCompositeArea, HeldMovesListTheItemsAsMovesWithoutAHold)
{
    // Whatever comes to a slot lands on its origin, as a clip's sound lands under it.
    class Anchored : public StickyFreeLine
    {
    public:
        using StickyFreeLine::findStickyPoint;
        StickyPoint findStickyPoint(const QPointF&, QGraphicsItem*) override { return {this, origin(), 0, -1}; }
    };
    struct Side
    {
        QGraphicsScene scene;
        StickyCompositeArea composite;
        std::vector<std::unique_ptr<Anchored>> areas;
        std::vector<QGraphicsRectItem*> items;
    };
    Side held;
    Side plain;
    for (Side* side : {&held, &plain}) {
        for (int i = 0; i < 5; ++i) {
            side->areas.push_back(std::make_unique<Anchored>());
            side->areas.back()->setOrigin(QPointF(i * 100, 0));
            side->composite.addStickySlot(side->areas.back().get(), box(side->scene, 100, 20, i * 100));
        }
        for (int i = 0; i < 8; ++i)
            side->items.push_back(box(side->scene, 10, 10));
    }
    std::unique_ptr<StickyArea::GeometryHold> hold;
    std::mt19937 random(5);
    const auto rnd = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t which = std::size_t(rnd(int(held.items.size())));
        const double x = rnd(500);
        const int kind = rnd(10);
        if (kind == 8) {
            if (!hold)
                hold = std::make_unique<StickyArea::GeometryHold>(QList<StickyArea*> {&held.composite});
            else
                hold.reset();
        }
        for (Side* side : {&held, &plain}) {
            QGraphicsRectItem* const item = side->items[which];
            StickyCompositeArea& composite = side->composite;
            // Mostly back into its own slot at its own place, as a ripple's restore puts it.
            const StickyArea::StickyPoint p
                = composite.findStickyPoint(kind < 5 ? item->scenePos() : QPointF(x, 0), item);
            // Now and then a member is inserted again and listed twice, until the list next empties.
            const bool again = kind == 0 && step % 100 < 5;
            if (step % 400 == 399) {
                for (QGraphicsRectItem* member : side->items)
                    composite.removeItem(member);
            } else if (again || (kind <= 1 && !composite.contains(item)))
                composite.insertItem(p, item, false);
            else if (kind == 7)
                composite.removeItem(item);
            else if (kind != 8 && composite.contains(item))
                composite.moveItem(p, item);
        }
        ASSERT_EQ(held.composite.itemList().size(), plain.composite.itemList().size());
        for (int i = 0; i < held.composite.itemList().size(); ++i) {
            const auto at = [](const Side& side, int k) {
                return std::find(side.items.begin(), side.items.end(), side.composite.itemList().at(k))
                    - side.items.begin();
            };
            ASSERT_EQ(at(held, i), at(plain, i));
        }
        for (std::size_t k = 0; k < held.items.size(); ++k)
            ASSERT_EQ(held.items[k]->pos(), plain.items[k]->pos());
    }
}

TEST(StickyCompositeArea, SlotNumbersGrowFromTheHighest)
{
    QGraphicsScene scene;
    StickyCompositeArea composite;
    StickyFreeLine a, b, c, d;
    composite.addStickySlot(&a, nullptr);
    composite.addStickySlot(&b, nullptr);
    composite.addStickySlot(&c, nullptr);
    composite.removeStickySlot(&c);
    composite.removeStickySlot(&d); // no slot: nothing
    composite.addStickySlot(&d, nullptr);
    EXPECT_EQ(composite.slotNumbers(), (QList<int> {0, 1, 2}));
    EXPECT_EQ(composite.slotArea(2), &d);
    composite.removeStickySlot(&a);
    composite.addStickySlot(&c, nullptr);
    EXPECT_EQ(composite.slotNumbers(), (QList<int> {1, 2, 3}));
}

TEST(StickyCompositeArea, LaysOutItsSlotsOnlyWhenItHoldsItems)
{
    QGraphicsScene scene;
    StickyCompositeArea composite;
    StickyMagneticLine tape;
    composite.addStickySlot(&tape, nullptr);
    auto* own = box(scene, 10, 10, 300, 300);
    tape.insertItem(at(&tape, 0, 0, -1), own, false);
    composite.updateLayout(nullptr);
    EXPECT_EQ(own->pos(), QPointF(300, 300));

    auto* routed = box(scene, 10, 10);
    composite.insertItem(composite.findStickyPoint(QPointF(0, 0), routed), routed, false);
    composite.updateLayout(nullptr);
    EXPECT_EQ(routed->pos(), QPointF(0, 0));
    EXPECT_EQ(own->pos(), QPointF(10, 0));
}

} // namespace
