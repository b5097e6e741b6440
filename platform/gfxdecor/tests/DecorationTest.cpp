#include "TestStyle.h"

#include <testsupport/Wait.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/PointTool.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>
#include <gfxdecor/SizeTool.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// An item whose content is smaller than its bounds, as the editing scene's items are: the frame follows
// the content.
class Box : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit Box(QSizeF size = QSizeF(100, 50))
        : m_size(size)
    { }
    Q_INVOKABLE QRectF contentRect() const { return QRectF(QPointF(), m_size); }
    QRectF boundingRect() const override { return contentRect().adjusted(-5, -5, 5, 5); }
    void paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*) override { }

protected:
    QSizeF m_size;
};

// A box whose width is set, not scaled, as a text box's.
class TextBox : public Box
{
    Q_OBJECT
    Q_PROPERTY(qreal textWidth READ textWidth WRITE setTextWidth)
public:
    qreal textWidth() const { return m_size.width(); }
    void setTextWidth(qreal width)
    {
        prepareGeometryChange();
        m_size.setWidth(width);
    }
};

QSet<Qt::WindowFrameSection> const corners {
    Qt::TopLeftSection, Qt::BottomRightSection, Qt::TopRightSection, Qt::BottomLeftSection};
QSet<Qt::WindowFrameSection> const edges {Qt::TopSection, Qt::BottomSection, Qt::LeftSection, Qt::RightSection};

QRectF sceneContent(QGraphicsItem* item)
{
    return item->mapToScene(static_cast<Box*>(item)->contentRect()).boundingRect();
}

void expectNear(QRectF const& actual, QRectF const& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance) << "left";
    EXPECT_NEAR(actual.top(), expected.top(), tolerance) << "top";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

// A scene shown in a view at a zoom, with a decoration on it and the mouse driven through the viewport.
struct Stage
{
    explicit Stage(double zoom = 1.0)
    {
        view.setFixedSize(700, 700);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setFrameShape(QFrame::NoFrame);
        view.scale(zoom, zoom);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        scene.addItem(decoration);
        decoration->setStylingObject(&style);
    }

    Box* addBox(Box* box = new Box)
    {
        box->setPos(60, 60);
        scene.addItem(box);
        return box;
    }

    // The middle of a handle's knob in viewport pixels.
    QPointF onScreen(QGraphicsItem* handle) const
    {
        return handle->deviceTransform(view.viewportTransform()).map(handle->shape().boundingRect().center());
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // A left-button drag in viewport pixels, in a few steps.
    void drag(QPoint from, QPoint to, int steps = 4)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // A drag that takes the handle a little off its middle and moves it by `sceneDelta`.
    void dragHandle(QGraphicsItem* handle, QPointF const& sceneDelta, double zoom)
    {
        QPoint const from = (onScreen(handle) + QPointF(3, -2)).toPoint();
        drag(from, from + (sceneDelta * zoom).toPoint());
    }

    QGraphicsScene scene {0, 0, 300, 300};
    QGraphicsView view {&scene};
    TestStyle style;
    GroupDecoration* decoration = new GroupDecoration;
};

TEST(ScaleTool, DragsOfItsHandlesScaleTheItemFromTheOppositeSection)
{
    struct Case
    {
        char const* name;
        QSet<Qt::WindowFrameSection> sections;
        ScaleTool::AspectMode mode;
        Qt::WindowFrameSection dragged;
        QPointF delta; // scene units
        double zoom;
        double turn; // degrees the item is turned about its middle before the drag
        QRectF expected; // the item's content in the scene afterwards
    };
    // The item's content starts at (60, 60, 100, 50).
    Case const cases[] = {
        {"a corner keeps the proportion", corners, ScaleTool::KeepAspect, Qt::BottomRightSection, {50, 10}, 1, 0,
            {60, 60, 144, 72}},
        {"the opposite corner stays at a zoom", corners, ScaleTool::KeepAspect, Qt::TopLeftSection, {-20, -40}, 2, 0,
            {28, 44, 132, 66}},
        {"a free corner", corners, ScaleTool::FreeAspect, Qt::TopRightSection, {30, -20}, 0.5, 0, {60, 40, 130, 70}},
        {"an edge moves one axis", edges, ScaleTool::FreeAspect, Qt::RightSection, {30, 40}, 1, 0, {60, 60, 130, 50}},
        {"the top edge", edges, ScaleTool::FreeAspect, Qt::TopSection, {10, -26}, 2, 0, {60, 34, 100, 76}},
        {"an edge keeping the proportion grows about the middle", edges, ScaleTool::KeepAspect, Qt::RightSection,
            {50, 0}, 1, 0, {60, 47.5, 150, 75}},
        {"an edge does not turn the item over", edges, ScaleTool::FreeAspect, Qt::LeftSection, {300, 0}, 1, 0,
            {158, 60, 2, 50}},
        {"a turned item stretches along its own side", edges, ScaleTool::FreeAspect, Qt::RightSection, {0, 30}, 1, 90,
            {85, 35, 50, 130}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.zoom);
        Box* box = stage.addBox();
        box->setTransform(
            QTransform::fromTranslate(-50, -25) * QTransform().rotate(c.turn) * QTransform::fromTranslate(50, 25));
        auto* tool = new ScaleTool(c.sections, c.mode, stage.decoration);
        stage.decoration->setItems({box});
        stage.decoration->setTools({tool});
        QSignalSpy edited(stage.decoration, &GroupDecoration::contentEdited);

        ASSERT_TRUE(tool->handle(c.dragged));
        stage.dragHandle(tool->handle(c.dragged), c.delta, c.zoom);

        expectNear(sceneContent(box), c.expected);
        EXPECT_EQ(edited.count(), 1);
        EXPECT_EQ(stage.decoration->sceneFrame().boundingRect(), sceneContent(box)) << "the frame follows";
        QPointF const handleAt = stage.onScreen(tool->handle(c.dragged));
        QPointF const cornerAt = stage.view.mapFromScene(QPointF())
            + stage.view.transform().map(box->mapToScene(ScaleTool::sectionPoint(box->contentRect(), c.dragged)));
        EXPECT_NEAR(handleAt.x(), cornerAt.x(), 1e-6) << "the handle moved with the section";
        EXPECT_NEAR(handleAt.y(), cornerAt.y(), 1e-6);
    }
}

TEST(ScaleTool, HandlesKeepTheStylesSizeOnScreenAtAnyZoom)
{
    for (double zoom : {0.25, 1.0, 3.0}) {
        SCOPED_TRACE(zoom);
        Stage stage(zoom);
        Box* box = stage.addBox(new Box(QSizeF(40, 40)));
        box->setPos(20, 20);
        auto* tool = new ScaleTool(corners, ScaleTool::KeepAspect, stage.decoration);
        stage.decoration->setItems({box});
        stage.decoration->setTools({tool});
        QGraphicsItem* handle = tool->handle(Qt::BottomRightSection);
        QPointF const middle = stage.onScreen(handle);
        // Four pixels off the middle is on a handle of ten pixels; eight is beside it.
        EXPECT_EQ(stage.view.itemAt((middle + QPointF(4, 4)).toPoint()), handle);
        EXPECT_NE(stage.view.itemAt((middle + QPointF(8, 8)).toPoint()), handle);
    }
}

TEST(RotationTool, TurnsTheItemsAboutTheirMiddle)
{
    struct Case
    {
        char const* name;
        std::function<void(Box*, QGraphicsScene&)> place;
        double before;
    };
    Case const cases[] = {
        {"a plain item", [](Box*, QGraphicsScene&) {}, 0},
        {"an item with rotation and scale of its own, in a parent",
            [](Box* box, QGraphicsScene& scene) {
                auto* parent = new QGraphicsRectItem(0, 0, 10, 10);
                parent->setPos(15, 5);
                scene.addItem(parent);
                box->setParentItem(parent);
                box->setTransformOriginPoint(10, 10);
                box->setRotation(30);
                box->setScale(1.5);
            },
            30},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        Box* box = stage.addBox();
        c.place(box, stage.scene);
        auto* tool = new RotationTool(stage.decoration);
        stage.decoration->setItems({box});
        stage.decoration->setTools({tool});
        QSignalSpy edited(stage.decoration, &GroupDecoration::contentEdited);
        QSignalSpy angles(tool, &RotationTool::angleChanged);
        QPointF const middle = box->mapToScene(box->contentRect().center());
        EXPECT_NEAR(tool->angle(), c.before, 1e-6);

        // The handle is dragged a quarter turn clockwise about the middle.
        QPointF const centre = stage.view.mapFromScene(middle);
        QPointF const start = stage.onScreen(tool->handles().first());
        QLineF arm(centre, start);
        QPoint const from = start.toPoint();
        stage.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 6; ++step) {
            QLineF turned = arm;
            turned.setAngle(arm.angle() - 15 * step);
            stage.mouse(QEvent::MouseMove, turned.p2().toPoint(), Qt::NoButton, Qt::LeftButton);
        }
        EXPECT_EQ(edited.count(), 0) << "not before the release";
        stage.mouse(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);

        double const expected = c.before + 90;
        EXPECT_NEAR(tool->angle(), expected, 1.5);
        EXPECT_EQ(edited.count(), 1);
        ASSERT_GE(angles.count(), 1);
        EXPECT_DOUBLE_EQ(angles.last().first().toDouble(), tool->angle());
        QPointF after = box->mapToScene(box->contentRect().center());
        EXPECT_NEAR(after.x(), middle.x(), 1e-6);
        EXPECT_NEAR(after.y(), middle.y(), 1e-6);

        tool->setAngle(-45);
        EXPECT_NEAR(tool->angle(), -45, 1e-9);
        QLineF const top(box->mapToScene(box->contentRect().topLeft()), box->mapToScene(box->contentRect().topRight()));
        EXPECT_NEAR(top.angle(), 45, 1e-6) << "the top edge climbs to the right (y is down)";
        after = box->mapToScene(box->contentRect().center());
        EXPECT_NEAR(after.x(), middle.x(), 1e-6);
        EXPECT_NEAR(after.y(), middle.y(), 1e-6);
        EXPECT_EQ(edited.count(), 1) << "setting the angle is no user edit";
    }
}

TEST(PointTool, DraggingReportsPositionsInsideItsBounds)
{
    struct Case
    {
        char const* name;
        QPointF delta; // scene units
        double zoom;
        QPointF expected; // target coordinates
    };
    Case const cases[] = {
        {"inside", {20, 6}, 1, {30, 16}},
        {"held at the corner of the bounds", {200, -50}, 1, {100, 0}},
        {"at a zoom", {-4, 20}, 2, {6, 30}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.zoom);
        Box* box = stage.addBox();
        auto* tool = new PointTool(box, QRectF(0, 0, 100, 50), QPointF(10, 10), stage.decoration);
        stage.decoration->setItems({box});
        stage.decoration->setTools({tool});
        QSignalSpy moved(tool, &PointTool::positionChanged);
        QSignalSpy edited(stage.decoration, &GroupDecoration::contentEdited);

        stage.dragHandle(tool->handles().first(), c.delta, c.zoom);

        ASSERT_GE(moved.count(), 1);
        EXPECT_EQ(moved.last().first().toPointF(), c.expected);
        EXPECT_EQ(tool->position(), c.expected);
        EXPECT_EQ(edited.count(), 1);
        QPointF const handleAt = stage.onScreen(tool->handles().first());
        QPointF const pointAt
            = stage.view.mapFromScene(QPointF()) + stage.view.transform().map(box->mapToScene(c.expected));
        EXPECT_NEAR(handleAt.x(), pointAt.x(), 1e-6);
        EXPECT_NEAR(handleAt.y(), pointAt.y(), 1e-6);
        EXPECT_EQ(box->pos(), QPointF(60, 60)) << "the target itself stays";
    }
}

TEST(SizeTool, ChangesTheWidthOfItemsThatOfferOneAndKeepsTheOppositeSide)
{
    struct Case
    {
        char const* name;
        std::function<QGraphicsItem*()> make;
        Qt::WindowFrameSection dragged;
        double delta;
        double width; // expected afterwards
        double right; // expected scene x of the item's right side (the frame's)
        int edits;
    };
    Case const cases[] = {
        {"a box's left side", [] { return new TextBox; }, Qt::LeftSection, -30, 130, 160, 1},
        {"a box's right side", [] { return new TextBox; }, Qt::RightSection, 40, 140, 200, 1},
        {"a text item",
            [] {
                auto* text = new QGraphicsTextItem("Some words");
                text->setTextWidth(100);
                return text;
            },
            Qt::RightSection, 40, 140, 200, 1},
        {"an item without a width stays", [] { return new Box; }, Qt::RightSection, 40, 100, 160, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        QGraphicsItem* item = c.make();
        item->setPos(60, 60);
        stage.scene.addItem(item);
        auto* tool = new SizeTool({Qt::LeftSection, Qt::RightSection}, ScaleTool::FreeAspect, stage.decoration);
        stage.decoration->setItems({item});
        stage.decoration->setTools({tool});
        QSignalSpy edited(stage.decoration, &GroupDecoration::contentEdited);

        stage.dragHandle(tool->handle(c.dragged), QPointF(c.delta, 17), 1);

        QRectF const frame = stage.decoration->sceneFrame().boundingRect();
        EXPECT_NEAR(frame.width(), c.width, 1e-6);
        EXPECT_NEAR(frame.right(), c.right, 1e-6);
        EXPECT_NEAR(item->sceneTransform().m11(), 1, 1e-9) << "sized, not scaled";
        EXPECT_EQ(edited.count(), c.edits);
    }
}

TEST(GroupDecoration, ReportsOneEditPerFinishedDragThatChangedSomething)
{
    Stage stage;
    Box* box = stage.addBox();
    auto* tool = new ScaleTool(edges, ScaleTool::FreeAspect, stage.decoration);
    stage.decoration->setItems({box});
    stage.decoration->setTools({tool});
    QSignalSpy edited(stage.decoration, &GroupDecoration::contentEdited);
    QGraphicsItem* right = tool->handle(Qt::RightSection);
    QPoint const from = stage.onScreen(right).toPoint();

    stage.drag(from, from, 1);
    EXPECT_EQ(edited.count(), 0) << "a click without motion";
    stage.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    stage.mouse(QEvent::MouseMove, from + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    stage.mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
    stage.mouse(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(edited.count(), 0) << "a drag back to where it started";
    EXPECT_EQ(sceneContent(box), QRectF(60, 60, 100, 50));

    stage.drag(from, from + QPoint(40, 0), 10);
    EXPECT_EQ(edited.count(), 1) << "ten moves, one edit";
    stage.drag(stage.onScreen(right).toPoint(), stage.onScreen(right).toPoint() + QPoint(-20, 0), 3);
    EXPECT_EQ(edited.count(), 2);
    EXPECT_EQ(sceneContent(box), QRectF(60, 60, 120, 50));
}

TEST(GroupDecoration, LeavesMovingToTheItemsAndFollowsThem)
{
    Stage stage;
    Box* box = stage.addBox();
    box->setFlag(QGraphicsItem::ItemIsMovable);
    auto* tool = new ScaleTool(corners, ScaleTool::KeepAspect, stage.decoration);
    stage.decoration->setItems({box});
    stage.decoration->setTools({tool});
    QSignalSpy edited(stage.decoration, &GroupDecoration::contentEdited);

    QPoint const inside = stage.view.mapFromScene(QPointF(110, 85));
    stage.drag(inside, inside + QPoint(40, 20));

    EXPECT_EQ(box->pos(), QPointF(100, 80));
    EXPECT_EQ(stage.decoration->sceneFrame().boundingRect(), QRectF(100, 80, 100, 50));
    EXPECT_EQ(stage.onScreen(tool->handle(Qt::TopLeftSection)), QPointF(stage.view.mapFromScene(QPointF(100, 80))));
    EXPECT_EQ(edited.count(), 0) << "the items report their own moves";

    // A change no signal tells of is caught up once the scene reports it.
    box->setTransform(QTransform::fromScale(2, 1));
    KW_TRY_COMPARE(stage.decoration->sceneFrame().boundingRect(), QRectF(100, 80, 200, 50));
}

TEST(GroupDecoration, ShowsToolsInTheOrderOfTheList)
{
    Stage stage;
    Box* box = stage.addBox();
    auto* rotation = new RotationTool(stage.decoration);
    auto* free = new ScaleTool({Qt::BottomRightSection}, ScaleTool::FreeAspect, stage.decoration);
    auto* keep = new ScaleTool(corners, ScaleTool::KeepAspect, stage.decoration);
    stage.decoration->setItems({box});
    stage.decoration->setTools({rotation, free, keep});
    EXPECT_EQ(stage.decoration->tools(), (QList<AbstractTool*> {rotation, free, keep}));
    EXPECT_EQ(stage.decoration->childItems(), rotation->handles() + free->handles() + keep->handles())
        << "stacked in list order";

    // Two handles on one corner: the later tool's lies on top and takes the drag.
    QGraphicsItem* corner = keep->handle(Qt::BottomRightSection);
    stage.dragHandle(corner, {50, 10}, 1);
    expectNear(sceneContent(box), {60, 60, 144, 72});

    stage.decoration->setTools({keep, free});
    EXPECT_TRUE(rotation->handles().isEmpty()) << "a tool left out shows no handle";
    EXPECT_EQ(stage.decoration->childItems(), keep->handles() + free->handles());
    stage.dragHandle(free->handle(Qt::BottomRightSection), {6, 28}, 1);
    expectNear(sceneContent(box), {60, 60, 150, 100});
}

TEST(GroupDecoration, ClearAndDeferredDeleteLeaveNoHandleInTheScene)
{
    Stage stage;
    Box* box = stage.addBox();
    QPointer<RotationTool> rotation = new RotationTool(stage.decoration);
    QPointer<ScaleTool> scale = new ScaleTool(corners, ScaleTool::KeepAspect, stage.decoration);
    stage.decoration->setItems({box});
    stage.decoration->setTools({rotation, scale});
    EXPECT_EQ(stage.scene.items().size(), 2 + 5);

    stage.decoration->clear();
    EXPECT_TRUE(stage.decoration->childItems().isEmpty());
    EXPECT_TRUE(stage.decoration->items().isEmpty());
    EXPECT_TRUE(stage.decoration->tools().isEmpty());
    QPointer<GroupDecoration> decoration = stage.decoration;
    decoration->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(decoration);
    EXPECT_EQ(stage.scene.items(), QList<QGraphicsItem*> {box});
    EXPECT_FALSE(rotation) << "the tools went with their decoration";
    EXPECT_FALSE(scale);
    EXPECT_EQ(box->pos(), QPointF(60, 60));
}

TEST(GroupDecoration, CanBeClearedFromItsOwnEditReport)
{
    // A scene tool that reloads on every edit clears and disposes of the decoration while the handle's
    // release is still being handled.
    Stage stage;
    Box* box = stage.addBox();
    auto* scale = new ScaleTool(edges, ScaleTool::FreeAspect, stage.decoration);
    stage.decoration->setItems({box});
    stage.decoration->setTools({scale});
    QPointer<GroupDecoration> decoration = stage.decoration;
    QObject::connect(decoration, &GroupDecoration::contentEdited, [decoration] {
        decoration->clear();
        decoration->deleteLater();
    });

    stage.dragHandle(scale->handle(Qt::RightSection), {20, 0}, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(decoration);
    EXPECT_EQ(stage.scene.items(), QList<QGraphicsItem*> {box});
    EXPECT_EQ(stage.scene.mouseGrabberItem(), nullptr);
    expectNear(sceneContent(box), {60, 60, 120, 50});
}

TEST(GroupDecoration, SurvivesItsItemsAndToolsGoingFirst)
{
    Stage stage;
    Box* box = stage.addBox();
    auto* other = stage.addBox(new Box(QSizeF(10, 10)));
    auto* rotation = new RotationTool(stage.decoration);
    auto* scale = new ScaleTool(corners, ScaleTool::KeepAspect, stage.decoration);
    stage.decoration->setItems({box, other});
    stage.decoration->setTools({rotation, scale});

    delete scale;
    EXPECT_EQ(stage.decoration->childItems(), rotation->handles());
    EXPECT_EQ(stage.decoration->tools(), QList<AbstractTool*> {rotation});

    delete box;
    EXPECT_EQ(stage.decoration->items(), QList<QGraphicsItem*> {other});
    delete other;
    EXPECT_TRUE(stage.decoration->items().isEmpty());
    EXPECT_FALSE(rotation->handles().first()->isVisible()) << "no handle without items";
    rotation->setAngle(30);
    EXPECT_EQ(rotation->angle(), 0);
}

} // namespace

#include "DecorationTest.moc"
