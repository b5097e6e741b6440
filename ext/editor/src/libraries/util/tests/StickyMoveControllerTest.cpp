#include "StickyMoveController.h"
#include "StickyFreeLine.h"
#include "StickyMagneticLine.h"
#include "StickyTestItems.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using StickyTest::box;

namespace {

// Gives the tests the drag steps the mouse would drive.
class DrivenController : public StickyMoveController
{
public:
    using StickyMoveController::dragProcess;
    using StickyMoveController::finishDrag;
    using StickyMoveController::startDrag;
    using StickyMoveController::StickyMoveController;
};

class Tape : public StickyMagneticLine
{
public:
    using StickyMagneticLine::StickyMagneticLine;
    bool needsPlaceholder = true;
    bool holds = false;
    bool placeholderNeeded() const override { return needsPlaceholder; }
    bool isMovingHolded(const QRectF&) const override { return holds; }
};

class MoveController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setStartDragDistance(4);
        view.setSceneRect(0, 0, 800, 600);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(800, 600);

        bottom.setOrigin(QPointF(0, 100));
        a = add(top, 100, 30);
        b = add(top, 50, 40);
        c = add(bottom, 80, 30);
        scene.addItem(&controller);
        controller.connectStickyArea(&top);
        controller.connectStickyArea(&bottom);
        for (QGraphicsItem* item : {a, b, c})
            controller.connectItem(item);
    }
    void TearDown() override { scene.removeItem(&controller); }

    QGraphicsRectItem* add(StickyArea& area, double w, double h)
    {
        auto* item = box(scene, w, h);
        item->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
        area.insertItem({&area, QPointF(), 0, -1}, item, false);
        area.updateLayout(nullptr);
        return item;
    }
    void showView()
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QWidget* port() { return view.viewport(); }
    void press(QPoint at) { QTest::mousePress(port(), Qt::LeftButton, {}, at); }
    void moveTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, port()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port(), &move);
    }
    void release(QPoint at) { QTest::mouseRelease(port(), Qt::LeftButton, {}, at); }

    QGraphicsScene scene;
    QGraphicsView view {&scene};
    Tape top;
    Tape bottom;
    DrivenController controller;
    QGraphicsRectItem* a = nullptr; // top, x 0..100
    QGraphicsRectItem* b = nullptr; // top, x 100..150
    QGraphicsRectItem* c = nullptr; // bottom, x 0..80, y 100
};

TEST_F(MoveController, SmallMovesAreSwallowedUntilTheDragDistance)
{
    showView();
    QSignalSpy started(&controller, &StickyMoveController::dragStarted);
    press(QPoint(10, 10));
    moveTo(QPoint(12, 11)); // Manhattan 3
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(a->pos(), QPointF(0, 0));
    moveTo(QPoint(13, 12)); // Manhattan 5
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(controller.dragInProgress());
    release(QPoint(13, 12));
    EXPECT_FALSE(controller.dragInProgress());
}

TEST_F(MoveController, DragsAnItemIntoAnotherArea)
{
    showView();
    QSignalSpy targetChanged(&controller, &StickyMoveController::targetChanged);
    QSignalSpy finished(&controller, &StickyMoveController::dragFinished);

    press(QPoint(110, 10));
    moveTo(QPoint(110, 20));
    ASSERT_TRUE(controller.dragInProgress());
    EXPECT_FALSE(top.contains(b));
    QGraphicsItem* placeholder = controller.placeholder();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(top.isPlaceholder(placeholder));
    EXPECT_DOUBLE_EQ(b->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(b->zValue(), 60.0);

    moveTo(QPoint(110, 110)); // b's top-left at (100, 100): bottom's edge 80 is nearest
    EXPECT_EQ(targetChanged.count(), 1);
    EXPECT_EQ(controller.target().area, &bottom);
    EXPECT_TRUE(bottom.isPlaceholder(placeholder));
    EXPECT_FALSE(top.contains(placeholder));
    EXPECT_EQ(placeholder->pos(), QPointF(80, 100));

    release(QPoint(110, 110));
    EXPECT_FALSE(controller.dragInProgress());
    EXPECT_EQ(controller.placeholder(), nullptr);
    EXPECT_EQ(bottom.itemList(), (QList<QGraphicsItem*> {c, b}));
    EXPECT_EQ(b->pos(), QPointF(80, 100));
    EXPECT_EQ(top.itemList(), QList<QGraphicsItem*> {a});
    EXPECT_DOUBLE_EQ(b->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(b->zValue(), 0.0);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<QList<QGraphicsItem*>>(), QList<QGraphicsItem*> {b});
    EXPECT_EQ(scene.items().size(), 3 + 1); // the placeholder is gone, the controller stays
}

TEST_F(MoveController, SelectedItemsOfOtherAreasFollow)
{
    showView();
    a->setSelected(true);
    b->setSelected(true);
    c->setSelected(true);
    QSignalSpy finished(&controller, &StickyMoveController::dragFinished);

    press(QPoint(10, 10));
    moveTo(QPoint(20, 10));
    ASSERT_TRUE(controller.dragInProgress());
    const QList<QGraphicsItem*> dragged = controller.draggedItems();
    EXPECT_EQ(QSet<QGraphicsItem*>(dragged.begin(), dragged.end()), (QSet<QGraphicsItem*> {a, b}));
    EXPECT_EQ(controller.followers().value(&bottom), QList<QGraphicsItem*> {c});
    EXPECT_TRUE(bottom.layoutFrozen);
    EXPECT_FALSE(c->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_DOUBLE_EQ(c->opacity(), 0.5);

    moveTo(QPoint(40, 10));
    EXPECT_TRUE(bottom.contains(c));

    release(QPoint(40, 10));
    EXPECT_FALSE(bottom.layoutFrozen);
    EXPECT_TRUE(c->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_DOUBLE_EQ(c->opacity(), 1.0);
    ASSERT_EQ(finished.count(), 1);
    const auto items = finished.at(0).at(0).value<QList<QGraphicsItem*>>();
    EXPECT_EQ(QSet<QGraphicsItem*>(items.begin(), items.end()), (QSet<QGraphicsItem*> {a, b}));
    EXPECT_EQ(top.count(), 2);
    EXPECT_EQ(bottom.count(), 1);
}

TEST_F(MoveController, UnselectedItemJoinsTheSelection)
{
    b->setFlag(QGraphicsItem::ItemIsSelectable, false);
    c->setSelected(true);
    const QList<QGraphicsItem*> moving = controller.itemsToMove(b);
    EXPECT_EQ(moving, (QList<QGraphicsItem*> {c, b}));

    StickyMoveController outside;
    EXPECT_EQ(outside.itemsToMove(b), QList<QGraphicsItem*> {b});
}

TEST_F(MoveController, PlaceholderComesWithTheFirstAreaThatNeedsOne)
{
    top.needsPlaceholder = false;
    controller.startDrag(b);
    ASSERT_TRUE(controller.dragInProgress());
    EXPECT_EQ(controller.placeholder(), nullptr);
    controller.dragProcess(QPointF(110, 5)); // still over top
    EXPECT_EQ(controller.placeholder(), nullptr);
    controller.dragProcess(QPointF(90, 100)); // over bottom
    ASSERT_NE(controller.placeholder(), nullptr);
    EXPECT_TRUE(bottom.isPlaceholder(controller.placeholder()));
    controller.dragProcess(QPointF(110, 5)); // back: the placeholder goes again
    EXPECT_EQ(controller.placeholder(), nullptr);
    EXPECT_EQ(bottom.count(), 1);
    controller.finishDrag();
    EXPECT_TRUE(top.contains(b));
}

TEST_F(MoveController, HoldingAreaKeepsTheDrag)
{
    top.holds = true;
    controller.startDrag(b);
    controller.dragProcess(QPointF(90, 100)); // bottom would be nearer
    EXPECT_EQ(controller.target().area, &top);
    top.holds = false;
    controller.dragProcess(QPointF(90, 100));
    EXPECT_EQ(controller.target().area, &bottom);
    controller.finishDrag();
    EXPECT_TRUE(bottom.contains(b));
}

TEST_F(MoveController, EqualDistancesGoToTheAreaConnectedFirst)
{
    StickyFreeLine first;
    StickyFreeLine second;
    first.setOrigin(QPointF(0, 300));
    second.setOrigin(QPointF(0, 300));
    DrivenController mover;
    scene.addItem(&mover);
    mover.connectStickyArea(&top);
    mover.connectStickyArea(&first);
    mover.connectStickyArea(&second);
    mover.connectStickyArea(&first); // already connected
    EXPECT_EQ(mover.connectedAreas().size(), 3);
    mover.startDrag(b);
    mover.dragProcess(QPointF(200, 290));
    EXPECT_EQ(mover.target().area, &first);
    mover.finishDrag();
    EXPECT_TRUE(first.contains(b));
    EXPECT_FALSE(second.contains(b));
    scene.removeItem(&mover);
}

TEST_F(MoveController, AbortDropsAtTheTargetWithoutFinishedSignal)
{
    showView();
    QSignalSpy finished(&controller, &StickyMoveController::dragFinished);
    press(QPoint(110, 10));
    moveTo(QPoint(110, 20)); // starts the drag
    moveTo(QPoint(110, 110)); // drives it over bottom
    ASSERT_TRUE(controller.dragInProgress());
    controller.abortDrag();
    EXPECT_FALSE(controller.dragInProgress());
    EXPECT_TRUE(bottom.contains(b));
    EXPECT_EQ(controller.placeholder(), nullptr);
    EXPECT_DOUBLE_EQ(b->opacity(), 1.0);
    EXPECT_EQ(finished.count(), 0);
    controller.abortDrag(); // no drag: nothing
}

TEST_F(MoveController, ItemsMarkedNotDraggableNeverStart)
{
    showView();
    a->setData(1, true);
    QSignalSpy started(&controller, &StickyMoveController::dragStarted);
    press(QPoint(10, 10));
    moveTo(QPoint(40, 10));
    EXPECT_EQ(started.count(), 0);
    release(QPoint(40, 10));
}

TEST(StickyMoveControllerHelpers, HighlightPlaceholderAndZValue)
{
    QGraphicsScene scene;
    StickyMoveController controller;
    auto* item = box(scene, 10, 10);
    controller.toggleItems({item}, true);
    EXPECT_DOUBLE_EQ(item->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(item->zValue(), 60.0);
    controller.toggleItems({item}, false);
    EXPECT_DOUBLE_EQ(item->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(item->zValue(), 0.0);

    auto* wide = box(scene, 100, 30);
    auto* tall = box(scene, 50, 40);
    std::unique_ptr<QGraphicsItem> placeholder(controller.createPlaceholder(nullptr, {wide, tall}));
    auto* rect = dynamic_cast<QGraphicsRectItem*>(placeholder.get());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->rect(), QRectF(0, 0, 149, 40));
    EXPECT_EQ(rect->brush().style(), Qt::BDiagPattern);
    EXPECT_EQ(rect->brush().color(), QColor(Qt::black));

    StickyMagneticLine tape;
    for (int i = 0; i < 3; ++i)
        tape.insertItem({&tape, QPointF(), 0, -1}, box(scene, 10, 10), i == 0);
    EXPECT_EQ(controller.placeholderZValue({&tape, QPointF(), 0, 0}), 4);
    EXPECT_EQ(StickyMoveController::itemsRect({wide, tall}), QRectF(0, 0, 100, 40));
    EXPECT_FALSE(controller.isVisible());
    EXPECT_TRUE(controller.flags() & QGraphicsItem::ItemHasNoContents);
    EXPECT_TRUE(controller.boundingRect().isNull());
}

} // namespace
