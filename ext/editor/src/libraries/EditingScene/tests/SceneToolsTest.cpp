#include "CropSceneTool.h"
#include "FrameItem.h"
#include "PipSceneTool.h"
#include "PixmapItem.h"
#include "SceneHelper.h"
#include "SceneTestSupport.h"

#include <gfxbase/Transform.h>
#include <gfxdecor/GroupDecoration.h>
#include <gfxdecor/RotationTool.h>
#include <gfxdecor/ScaleTool.h>

#include <QCoreApplication>
#include <QGraphicsView>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using Vorlix::Gfx::ExtractRotation;

namespace {

std::string text(QTransform const& t)
{
    return QString("[%1 %2 %3; %4 %5 %6; %7 %8 %9]")
        .arg(t.m11())
        .arg(t.m12())
        .arg(t.m13())
        .arg(t.m21())
        .arg(t.m22())
        .arg(t.m23())
        .arg(t.m31())
        .arg(t.m32())
        .arg(t.m33())
        .toStdString();
}

::testing::AssertionResult sameTransform(QTransform const& actual, QTransform const& expected, double tolerance = 1e-9)
{
    double const a[] = {actual.m11(), actual.m12(), actual.m13(), actual.m21(), actual.m22(), actual.m23(),
        actual.m31(), actual.m32(), actual.m33()};
    double const e[] = {expected.m11(), expected.m12(), expected.m13(), expected.m21(), expected.m22(), expected.m23(),
        expected.m31(), expected.m32(), expected.m33()};
    for (int i = 0; i < 9; ++i) {
        if (std::abs(a[i] - e[i]) > tolerance)
            return ::testing::AssertionFailure() << text(actual) << " is not " << text(expected);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameRect(QRectF const& actual, QRectF const& expected, double tolerance = 1e-9)
{
    if (std::abs(actual.x() - expected.x()) > tolerance || std::abs(actual.y() - expected.y()) > tolerance
        || std::abs(actual.width() - expected.width()) > tolerance
        || std::abs(actual.height() - expected.height()) > tolerance) {
        return ::testing::AssertionFailure()
            << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", " << actual.height() << ")";
    }
    return ::testing::AssertionSuccess();
}

QTransform unitToRect(QRectF const& rect)
{
    return QTransform::fromScale(rect.width(), rect.height()) * QTransform::fromTranslate(rect.x(), rect.y());
}

// Maps the rectangle onto the centred square (-0.5, -0.5)-(0.5, 0.5).
QTransform rectToCentred(QRectF const& rect)
{
    return unitToRect(rect).inverted() * QTransform::fromTranslate(-0.5, -0.5);
}

// The crop in the picture's centred pixels (origin in its middle), where a turn is a turn.
QTransform inPixels(QTransform const& crop, QSizeF const& picture)
{
    return QTransform::fromScale(1 / picture.width(), 1 / picture.height()) * crop
        * QTransform::fromScale(picture.width(), picture.height());
}

QTransform turnAbout(QPointF const& centre, double degrees)
{
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(degrees)
        * QTransform::fromTranslate(centre.x(), centre.y());
}

QPixmap picture(QSize const& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The player's editing scene of a 160 x 90 clip, with its styling.
struct EditingScene
{
    EditingScene()
        : styling(SceneTest::probeStyling())
        , helper(new QGraphicsScene, nullptr)
    {
        helper.scene()->setSceneRect(0, 0, 160, 90);
        helper.setStylingObject(styling.get());
    }

    QGraphicsScene* scene() { return helper.scene(); }

    // The picture and its crop frame as the crop editor makes them.
    std::pair<PixmapItem*, FrameItem*> cropItems()
    {
        auto* image = new PixmapItem(picture(QSize(160, 90)));
        auto* frame = new FrameItem;
        image->setStylingObject(styling.get());
        frame->setStylingObject(styling.get());
        frame->setRect(image->sceneBoundingRect());
        return {image, frame};
    }

    static void deleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<EditorStylingObject> styling;
    SceneHelper helper;
};

QSet<Qt::WindowFrameSection> sectionsOf(ScaleTool const* tool)
{
    QList<Qt::WindowFrameSection> const sections = tool->sections();
    return QSet<Qt::WindowFrameSection>(sections.begin(), sections.end());
}

// The scene rectangle the item's content covers.
QRectF sceneContent(MovableItem const* item)
{
    return item->sceneTransform().mapRect(item->contentRect());
}

TEST(CropSceneTool, LoadsACropAndReadsItBack)
{
    QRectF const whole(0, 0, 160, 90);
    struct Case
    {
        char const* what;
        QRectF frame; // on the scene, upright
        double angle; // of the picture
    };
    Case const cases[] = {
        {"the whole picture", whole, 0},
        {"the left half", QRectF(0, 0, 80, 90), 0},
        {"a quarter below the top right", QRectF(80, 22.5, 80, 45), 0},
        {"a turned picture", QRectF(40, 20, 80, 50), 30},
        {"turned the other way", QRectF(20, 10, 100, 60), -12.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // The zoom that takes the kept part onto the output, in centred coordinates: the picture's
        // centred square -> the picture -> turned on the scene -> the frame's centred square.
        QTransform const crop
            = rectToCentred(whole).inverted() * turnAbout(whole.center(), c.angle) * rectToCentred(c.frame);
        EditingScene scene;
        auto [image, frame] = scene.cropItems();
        CropSceneTool tool(CropSceneTool::FreeAspect);
        tool.load(&scene.helper, image, frame, crop);

        EXPECT_EQ(image->scene(), scene.scene());
        EXPECT_EQ(frame->scene(), scene.scene());
        EXPECT_TRUE(sameRect(sceneContent(frame), c.frame)) << "the frame lies over the kept part";
        EXPECT_NEAR(ExtractRotation(frame->sceneTransform()), 0, 1e-9) << "the frame stays upright";
        EXPECT_NEAR(tool.angle(), c.angle, 1e-9);
        EXPECT_TRUE(
            sameRect(QRectF(image->sceneTransform().map(whole.center()), QSizeF()), QRectF(whole.center(), QSizeF())))
            << "the picture turns about its middle";
        EXPECT_FALSE(image->flags() & QGraphicsItem::ItemIsMovable) << "the frame moves over it";
        EXPECT_TRUE(sameTransform(tool.transform(), crop));
    }
}

TEST(CropSceneTool, FollowsTheFrameAndTheAngle)
{
    EditingScene scene;
    auto [image, frame] = scene.cropItems();
    CropSceneTool tool(CropSceneTool::FreeAspect);
    tool.load(&scene.helper, image, frame, QTransform());
    QSignalSpy changed(&tool, &CropSceneTool::changed);
    EXPECT_TRUE(sameTransform(tool.transform(), QTransform()));

    // The frame over the upper half of the middle keeps x 0.25..0.75 and y 0..0.5: in centred
    // coordinates x -0.25..0.25 and y -0.5..0, zoomed by 2 onto the output.
    frame->setTransform(QTransform::fromScale(80 / frame->rect().width(), 45 / frame->rect().height()));
    frame->setPos(40, 0);
    EXPECT_TRUE(sameTransform(tool.transform(), QTransform(2, 0, 0, 2, 0, 0.5)));

    tool.setAngle(30);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(tool.angle(), 30, 1e-9);
    EXPECT_NEAR(ExtractRotation(inPixels(tool.transform(), QSizeF(160, 90))), 30, 1e-9)
        << "in the picture's pixels the zoom turns with the picture";
    // The output's middle shows the picture point that lies under the frame's middle once the
    // picture is turned.
    QPointF const under = turnAbout(QPointF(80, 45), 30).inverted().map(QPointF(80, 22.5));
    QPointF const shown = tool.transform().inverted().map(QPointF(0, 0)) + QPointF(0.5, 0.5);
    EXPECT_NEAR(shown.x(), under.x() / 160, 1e-9);
    EXPECT_NEAR(shown.y(), under.y() / 90, 1e-9);
    EXPECT_EQ(sceneContent(frame), QRectF(40, 0, 80, 45)) << "turning the picture leaves the frame";

    // A Shift + wheel step on the frame is an edit too.
    QGraphicsView view(scene.scene());
    view.resize(200, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QPoint const pos = view.mapFromScene(QPointF(80, 22.5));
    QWheelEvent wheel(QPointF(pos), QPointF(view.viewport()->mapToGlobal(pos)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_NEAR(sceneContent(frame).width(), 80 * 1.012, 1e-9);
}

TEST(CropSceneTool, AttachesTheHandlesOfItsAspectMode)
{
    using Sections = QSet<Qt::WindowFrameSection>;
    Sections const edges {Qt::TopSection, Qt::RightSection, Qt::BottomSection, Qt::LeftSection};
    Sections const corners {Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomRightSection, Qt::BottomLeftSection};
    struct Handles
    {
        Sections sections;
        ScaleTool::AspectMode mode;
    };
    struct Case
    {
        char const* what;
        CropSceneTool::AspectMode mode;
        QList<Handles> tools;
    };
    Case const cases[] = {
        {"free", CropSceneTool::FreeAspect, {{edges, ScaleTool::FreeAspect}, {corners, ScaleTool::KeepAspect}}},
        {"proportions kept", CropSceneTool::KeepAspect, {{corners, ScaleTool::KeepAspect}}},
        {"another value", CropSceneTool::AspectMode(2), {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EditingScene scene;
        auto [image, frame] = scene.cropItems();
        frame->setZValue(10);
        CropSceneTool tool(c.mode);
        tool.load(&scene.helper, image, frame, QTransform());
        GroupDecoration* decoration = tool.decoration();
        ASSERT_NE(decoration, nullptr);
        EXPECT_EQ(decoration->scene(), scene.scene());
        EXPECT_EQ(decoration->items(), QList<QGraphicsItem*> {frame});
        EXPECT_EQ(decoration->stylingObject(), scene.styling.get());
        EXPECT_EQ(decoration->zValue(), 10);
        QList<AbstractTool*> const tools = decoration->tools();
        ASSERT_EQ(tools.size(), c.tools.size());
        for (int i = 0; i < tools.size(); ++i) {
            auto* scale = qobject_cast<ScaleTool*>(tools[i]);
            ASSERT_NE(scale, nullptr) << i;
            EXPECT_EQ(sectionsOf(scale), c.tools[i].sections) << i;
            EXPECT_EQ(scale->aspectMode(), c.tools[i].mode) << i;
        }
    }
}

// A view of the editing scene at scale 1: viewport pixels are scene units.
struct SceneView
{
    explicit SceneView(QGraphicsScene* scene)
        : view(scene)
    {
        view.setFrameStyle(0);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(200, 120);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void drag(QPointF const& from, QPointF const& to)
    {
        SceneTest::drag(view.viewport(), Qt::LeftButton, view.mapFromScene(from), view.mapFromScene(to));
    }

    // Where a handle is grabbed.
    static QPointF knob(QGraphicsItem const* handle)
    {
        return handle->mapToScene(handle->shape().boundingRect().center());
    }

    QGraphicsView view;
};

TEST(CropSceneTool, ShowsATurnedCropAsATurnedPictureUnderAnUprightFrame)
{
    QRectF const whole(0, 0, 160, 90), kept(40, 20, 80, 50);
    QTransform const crop = rectToCentred(whole).inverted() * turnAbout(whole.center(), 30) * rectToCentred(kept);
    EditingScene scene;
    auto* image = new PixmapItem(QPixmap(160, 90));
    QPixmap blue(160, 90);
    blue.fill(Qt::blue);
    image->setPixmap(blue);
    image->setStylingObject(scene.styling.get());
    auto* frame = new FrameItem;
    frame->setStylingObject(scene.styling.get());
    frame->setRect(image->sceneBoundingRect());
    CropSceneTool tool(CropSceneTool::FreeAspect);
    tool.load(&scene.helper, image, frame, crop);
    // As the crop editor shows it: the picture outside the frame shaded.
    image->setShading(frame, PixmapItem::ShadeOutside);
    image->setBoundsVisible(false);
    EXPECT_NEAR(tool.angle(), 30, 1e-9);
    EXPECT_TRUE(sameTransform(tool.transform(), crop));

    SceneView view(scene.scene());
    view.view.setBackgroundBrush(Qt::white);
    QImage const shown = view.view.grab().toImage();
    QTransform const intoPicture = turnAbout(whole.center(), 30).inverted();
    int inFrame = 0, shaded = 0, uncovered = 0;
    for (int y = 2; y < 90; y += 4) {
        for (int x = 2; x < 160; x += 4) {
            QPointF const at(x + 0.5, y + 0.5);
            QPointF const inPicture = intoPicture.map(at);
            // Handles and lines lie on the edges: only points clear of them are probed.
            bool const nearFrame
                = kept.adjusted(-10, -10, 10, 10).contains(at) && !kept.adjusted(10, 10, -10, -10).contains(at);
            bool const nearEdge
                = whole.adjusted(-3, -3, 3, 3).contains(inPicture) && !whole.adjusted(3, 3, -3, -3).contains(inPicture);
            if (nearFrame || nearEdge)
                continue;
            QColor expected = Qt::white;
            if (kept.contains(at)) {
                expected = Qt::blue;
                ++inFrame;
            } else if (whole.contains(inPicture)) {
                expected = scene.styling->shading;
                ++shaded;
            } else {
                ++uncovered;
            }
            QColor const colour = shown.pixelColor(view.view.mapFromScene(at));
            EXPECT_TRUE(SceneTest::near(colour, expected)) << x << ", " << y << ": " << colour.name().toStdString();
        }
    }
    EXPECT_GT(inFrame, 20);
    EXPECT_GT(shaded, 100);
    EXPECT_GT(uncovered, 20) << "the turned picture leaves the scene's corners free";
    // The frame's top and left edges run straight along the scene's axes (probed between the handles).
    for (int t : {50, 60, 70, 90, 100, 110})
        EXPECT_TRUE(SceneTest::near(shown.pixelColor(view.view.mapFromScene(QPointF(t, 20))), scene.styling->framePen))
            << t;
    for (int t : {28, 34, 56, 62})
        EXPECT_TRUE(SceneTest::near(shown.pixelColor(view.view.mapFromScene(QPointF(40, t))), scene.styling->framePen))
            << t;
}

TEST(CropSceneTool, DraggingTheFrameOrAHandleIsOneEdit)
{
    EditingScene scene;
    auto [image, frame] = scene.cropItems();
    CropSceneTool tool(CropSceneTool::FreeAspect);
    tool.load(&scene.helper, image, frame, QTransform());
    SceneView view(scene.scene());
    QSignalSpy changed(&tool, &CropSceneTool::changed);

    // The right edge to the middle keeps the left half.
    auto* edges = qobject_cast<ScaleTool*>(tool.decoration()->tools().value(0));
    ASSERT_NE(edges, nullptr);
    QGraphicsItem* right = edges->handle(Qt::RightSection);
    ASSERT_NE(right, nullptr);
    QPointF const grabbed = SceneView::knob(right);
    EXPECT_NEAR(grabbed.x(), 160, 1.5);
    view.drag(grabbed, QPointF(80, grabbed.y()));
    EXPECT_EQ(changed.count(), 1);
    // Kept: x 0..0.5, the zoom m11 = 2, m31 = 0.5 (a pixel off the middle changes m11 by about 4 / 160).
    EXPECT_TRUE(sameTransform(tool.transform(), QTransform(2, 0, 0, 1, 0.5, 0), 6.0 / 160));

    // The frame itself, dragged by its inside, moves over the picture: x 0.125..0.625 is kept.
    view.drag(QPointF(40, 45), QPointF(60, 45));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(sameTransform(tool.transform(), QTransform(2, 0, 0, 1, 0.25, 0), 6.0 / 160));
    EXPECT_EQ(image->pos(), QPointF(0, 0)) << "the picture stays";
}

TEST(CropSceneTool, TheProportionKeepingModeScalesTheFrameEvenly)
{
    EditingScene scene;
    auto [image, frame] = scene.cropItems();
    CropSceneTool tool(CropSceneTool::KeepAspect);
    tool.load(&scene.helper, image, frame, QTransform());
    SceneView view(scene.scene());
    QSignalSpy changed(&tool, &CropSceneTool::changed);

    auto* corners = qobject_cast<ScaleTool*>(tool.decoration()->tools().value(0));
    ASSERT_NE(corners, nullptr);
    QGraphicsItem* corner = corners->handle(Qt::BottomRightSection);
    ASSERT_NE(corner, nullptr);
    // Pulled in more across than down: the frame still keeps the picture's shape.
    view.drag(SceneView::knob(corner), QPointF(100, 80));
    EXPECT_EQ(changed.count(), 1);
    QTransform const crop = tool.transform();
    EXPECT_GT(crop.m11(), 1.1) << "a smaller part is kept: the zoom grows";
    EXPECT_NEAR(crop.m22(), crop.m11(), 0.02);
    QPointF const fixed = crop.map(QPointF(-0.5, -0.5));
    EXPECT_NEAR(fixed.x(), -0.5, 0.01) << "the opposite corner stays";
    EXPECT_NEAR(fixed.y(), -0.5, 0.01);
}

TEST(PipSceneTool, LoadsAPlacementAndReadsItBack)
{
    QRectF const whole(0, 0, 160, 90);
    struct Case
    {
        char const* what;
        QTransform placement;
        std::function<MovableItem*()> item;
        QRectF covered; // where the item's content goes on the scene, when upright
    };
    auto fullPicture = [] { return new PixmapItem(picture(QSize(160, 90))); };
    auto maskFrame = [whole] {
        auto* frame = new FrameItem;
        frame->setRect(whole);
        return frame;
    };
    auto smallPicture = [] { return new PixmapItem(picture(QSize(40, 30))); };
    QTransform const half = QTransform::fromScale(0.5, 0.5);
    QTransform const centred = half * QTransform::fromTranslate(0.25, 0.25);
    // Turned by 20 degrees about its middle on the scene, at half size.
    QTransform const turned
        = unitToRect(whole) * half * turnAbout(QPointF(40, 22.5), 20) * unitToRect(whole).inverted();
    Case const cases[] = {
        {"the whole frame", QTransform(), fullPicture, whole},
        {"half size in the upper left quarter", half, fullPicture, QRectF(0, 0, 80, 45)},
        {"centred", centred, fullPicture, QRectF(40, 22.5, 80, 45)},
        {"a mask frame", centred, maskFrame, QRectF(40, 22.5, 80, 45)},
        {"a picture of another size", centred, smallPicture, QRectF(40, 22.5, 80, 45)},
        {"turned", turned, fullPicture, QRectF()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EditingScene scene;
        MovableItem* item = c.item();
        item->setPos(7, 3);
        PipSceneTool tool(PipSceneTool::Rotating);
        tool.load(&scene.helper, item, c.placement);
        EXPECT_EQ(item->scene(), scene.scene());
        EXPECT_EQ(item->transformOriginPoint(), item->contentRect().center());
        if (!c.covered.isNull()) {
            EXPECT_TRUE(sameRect(sceneContent(item), c.covered));
        }
        EXPECT_TRUE(sameTransform(tool.transform(), c.placement));
    }
}

TEST(PipSceneTool, OnlyTheRotatingModeHasARotationHandle)
{
    using Sections = QSet<Qt::WindowFrameSection>;
    Sections const edges {Qt::TopSection, Qt::RightSection, Qt::BottomSection, Qt::LeftSection};
    Sections const corners {Qt::TopLeftSection, Qt::TopRightSection, Qt::BottomRightSection, Qt::BottomLeftSection};
    struct Case
    {
        char const* what;
        PipSceneTool::Mode mode;
        bool rotation;
    };
    Case const cases[] = {
        {"rotating", PipSceneTool::Rotating, true},
        {"scaling", PipSceneTool::Scaling, false},
        {"another value", PipSceneTool::Mode(5), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EditingScene scene;
        auto* item = new PixmapItem(picture(QSize(160, 90)));
        PipSceneTool tool(c.mode);
        QSignalSpy angleChanged(&tool, &PipSceneTool::angleChanged);
        QSignalSpy changed(&tool, &PipSceneTool::changed);
        QTransform const centred = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.25, 0.25);
        tool.load(&scene.helper, item, centred);
        EXPECT_EQ(angleChanged.count(), c.rotation ? 1 : 0) << "an angle control reads the loaded angle";

        GroupDecoration* decoration = tool.decoration();
        ASSERT_NE(decoration, nullptr);
        EXPECT_EQ(decoration->scene(), scene.scene());
        EXPECT_EQ(decoration->items(), QList<QGraphicsItem*> {item});
        EXPECT_EQ(decoration->stylingObject(), scene.styling.get());
        QList<AbstractTool*> tools = decoration->tools();
        ASSERT_EQ(tools.size(), c.rotation ? 3 : 2);
        if (c.rotation) {
            EXPECT_NE(qobject_cast<RotationTool*>(tools.takeFirst()), nullptr) << "first, under the scale handles";
        }
        auto* cornerTool = qobject_cast<ScaleTool*>(tools.value(0));
        auto* edgeTool = qobject_cast<ScaleTool*>(tools.value(1));
        ASSERT_TRUE(cornerTool && edgeTool);
        EXPECT_EQ(sectionsOf(cornerTool), corners);
        EXPECT_EQ(cornerTool->aspectMode(), ScaleTool::KeepAspect);
        EXPECT_EQ(sectionsOf(edgeTool), edges);
        EXPECT_EQ(edgeTool->aspectMode(), ScaleTool::FreeAspect);

        tool.setAngle(30);
        EXPECT_NEAR(tool.angle(), c.rotation ? 30 : 0, 1e-9);
        EXPECT_NEAR(ExtractRotation(item->sceneTransform()), c.rotation ? 30 : 0, 1e-9);
        if (c.rotation) {
            EXPECT_TRUE(sameRect(
                QRectF(item->sceneTransform().map(QPointF(80, 45)), QSizeF()), QRectF(QPointF(80, 45), QSizeF())))
                << "turned about its middle";
        } else {
            EXPECT_TRUE(sameTransform(tool.transform(), centred)) << "nothing to turn";
        }
        EXPECT_EQ(changed.count(), 0) << "setting the angle is not the user's edit";
    }
}

TEST(PipSceneTool, MovingAndTurningTheItemAreEdits)
{
    EditingScene scene;
    auto* item = new PixmapItem(picture(QSize(160, 90)));
    PipSceneTool tool(PipSceneTool::Rotating);
    QTransform const centred = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.25, 0.25);
    tool.load(&scene.helper, item, centred);
    SceneView view(scene.scene());
    QSignalSpy changed(&tool, &PipSceneTool::changed);
    QSignalSpy angleChanged(&tool, &PipSceneTool::angleChanged);

    view.drag(QPointF(80, 45), QPointF(96, 54));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(sameTransform(tool.transform(), centred * QTransform::fromTranslate(0.1, 0.1), 1e-9));

    // The rotation handle above the top edge's middle, dragged a quarter turn about the item's middle.
    auto* rotation = qobject_cast<RotationTool*>(tool.decoration()->tools().value(0));
    ASSERT_NE(rotation, nullptr);
    ASSERT_FALSE(rotation->handles().isEmpty());
    QPointF const grabbed = SceneView::knob(rotation->handles().first());
    QPointF const middle(96, 54);
    double const reach = middle.y() - grabbed.y();
    ASSERT_GT(reach, 22.5);
    view.drag(grabbed, middle + QPointF(reach, 0));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_GE(angleChanged.count(), 1);
    EXPECT_NEAR(tool.angle(), 90, 1);
    EXPECT_NEAR(ExtractRotation(item->sceneTransform()), 90, 1);
    QPointF const stays = item->sceneTransform().map(item->contentRect().center());
    EXPECT_NEAR(stays.x(), middle.x(), 1e-6);
    EXPECT_NEAR(stays.y(), middle.y(), 1e-6);

    // A corner pulled outwards scales the turned item evenly: one more edit.
    auto* corners = qobject_cast<ScaleTool*>(tool.decoration()->tools().value(1));
    ASSERT_NE(corners, nullptr);
    QGraphicsItem* corner = corners->handle(Qt::BottomRightSection);
    ASSERT_NE(corner, nullptr);
    QPointF const from = SceneView::knob(corner);
    QTransform const before = tool.transform();
    view.drag(from, from + (from - middle) * 0.25);
    EXPECT_EQ(changed.count(), 3);
    QPointF const grown = Vorlix::Gfx::ExtractScale(tool.transform()), was = Vorlix::Gfx::ExtractScale(before);
    EXPECT_GT(grown.x(), was.x() * 1.05);
    EXPECT_GT(grown.y(), was.y() * 1.05);
    EXPECT_NEAR(ExtractRotation(item->sceneTransform()), 90, 1) << "still turned";
}

TEST(SceneTools, ResetAndDestructionLeaveNothingOnTheScene)
{
    struct Case
    {
        char const* what;
        // Loads the tool with new items; returns the items.
        std::function<QList<QGraphicsObject*>(EditingScene&)> load;
        std::function<void()> reset;
        std::function<QTransform()> transform;
        std::function<void()> destroy;
    };
    QPointer<CropSceneTool> crop;
    QPointer<PipSceneTool> pip;
    Case const cases[] = {
        {"crop",
            [&](EditingScene& scene) -> QList<QGraphicsObject*> {
                auto [image, frame] = scene.cropItems();
                crop->load(&scene.helper, image, frame, QTransform(2, 0, 0, 1, 0.5, 0));
                return {image, frame, crop->decoration()};
            },
            [&] { crop->reset(); }, [&] { return crop->transform(); }, [&] { delete crop; }},
        {"picture in picture",
            [&](EditingScene& scene) -> QList<QGraphicsObject*> {
                auto* item = new PixmapItem(picture(QSize(160, 90)));
                pip->load(&scene.helper, item, QTransform::fromScale(0.5, 1));
                return {item, pip->decoration()};
            },
            [&] { pip->reset(); }, [&] { return pip->transform(); }, [&] { delete pip; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        crop = new CropSceneTool(CropSceneTool::FreeAspect);
        pip = new PipSceneTool(PipSceneTool::Rotating);
        EditingScene scene;

        QList<QPointer<QGraphicsObject>> first;
        for (QGraphicsObject* item : c.load(scene))
            first << item;
        int const onScene = scene.scene()->items().size();
        ASSERT_GT(onScene, first.size()) << "the decoration's handles are on the scene too";
        // A second load replaces the first items through the helper: hidden at once, deleted later.
        QSignalSpy removed(&scene.helper, &SceneHelper::itemRemoved);
        QList<QGraphicsObject*> const second = c.load(scene);
        EXPECT_EQ(removed.count(), first.size());
        for (auto const& item : first) {
            ASSERT_FALSE(item.isNull());
            EXPECT_FALSE(item->isVisible());
            bool const reported = std::any_of(removed.begin(), removed.end(),
                [&item](QList<QVariant> const& args) { return args.value(0).value<QGraphicsItem*>() == item.data(); });
            EXPECT_TRUE(reported);
        }
        EditingScene::deleteLaterNow();
        for (auto const& item : first)
            EXPECT_TRUE(item.isNull());
        EXPECT_EQ(scene.scene()->items().size(), onScene);

        c.reset();
        EditingScene::deleteLaterNow();
        EXPECT_TRUE(scene.scene()->items().isEmpty());
        EXPECT_FALSE(scene.helper.hasItems());
        EXPECT_TRUE(sameTransform(c.transform(), QTransform()));

        // Loaded again, then destroyed.
        c.load(scene);
        EXPECT_EQ(scene.scene()->items().size(), onScene);
        c.destroy();
        EditingScene::deleteLaterNow();
        EXPECT_TRUE(scene.scene()->items().isEmpty());
        EXPECT_FALSE(scene.helper.hasItems());
        delete crop;
        delete pip;
    }
}

TEST(SceneTools, OutliveTheirScene)
{
    CropSceneTool crop(CropSceneTool::FreeAspect);
    PipSceneTool pip(PipSceneTool::Rotating);
    {
        EditingScene scene;
        auto [image, frame] = scene.cropItems();
        crop.load(&scene.helper, image, frame, QTransform());
        pip.load(&scene.helper, new PixmapItem(picture(QSize(160, 90))), QTransform());
    }
    EXPECT_EQ(crop.frameItem(), nullptr) << "the scene took its items with it";
    EXPECT_EQ(pip.item(), nullptr);
    crop.reset();
    pip.reset();
    EXPECT_TRUE(sameTransform(crop.transform(), QTransform()));
    EXPECT_EQ(pip.angle(), 0);
}

} // namespace

TEST(SceneTools, AFlatFrameReadsBackTheTransformLoadedLast)
{
    QTransform const crop(2, 0, 0, 1, 0.5, 0);
    QTransform const placement = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.25, 0.25);
    struct Case
    {
        char const* what;
        bool crop; // else picture in picture
        std::function<void(MovableItem*item, FrameItem*frame)> before, after;
    };
    auto nothing = [](MovableItem*, FrameItem*) {};
    auto noWidth = [](MovableItem*, FrameItem* frame) { frame->setRect(QRectF(0, 0, 0, 100)); };
    auto flattened = [](MovableItem*, FrameItem* frame) { frame->setTransform(QTransform::fromScale(1, 0)); };
    Case const cases[] = {
        {"crop frame loaded without width", true, noWidth, nothing},
        {"crop frame losing its width", true, nothing, noWidth},
        {"crop frame scaled flat", true, nothing, flattened},
        {"picture scaled flat under a moved frame", true, nothing,
            [](MovableItem* image, FrameItem* frame) {
                image->setTransform(QTransform::fromScale(0, 1));
                frame->moveBy(10, 0);
            }},
        {"placed frame loaded without width", false, noWidth, nothing},
        {"placed frame losing its width", false, nothing, noWidth},
        {"placed frame scaled flat", false, nothing, flattened},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EditingScene scene;
        CropSceneTool cropTool(CropSceneTool::FreeAspect);
        PipSceneTool pipTool(PipSceneTool::Scaling);
        QTransform read;
        if (c.crop) {
            auto [image, frame] = scene.cropItems();
            c.before(image, frame);
            cropTool.load(&scene.helper, image, frame, crop);
            c.after(image, frame);
            read = cropTool.transform();
            EXPECT_TRUE(sameTransform(read, crop));
        } else {
            auto* frame = new FrameItem;
            frame->setRect(QRectF(0, 0, 80, 45));
            c.before(frame, frame);
            pipTool.load(&scene.helper, frame, placement);
            c.after(frame, frame);
            read = pipTool.transform();
            EXPECT_TRUE(sameTransform(read, placement));
        }
        for (double value : {read.m11(), read.m12(), read.m21(), read.m22(), read.m31(), read.m32()})
            EXPECT_TRUE(std::isfinite(value));
    }
}

TEST(SceneTools, ATransformThatIsNotANumberLoadsAsTheIdentity)
{
    double const nan = std::nan("");
    for (QTransform const& broken : {QTransform(nan, 0, 0, 1, 0, 0), QTransform(1, 0, 0, 1, 0, HUGE_VAL)}) {
        EditingScene scene;
        auto [image, frame] = scene.cropItems();
        CropSceneTool crop(CropSceneTool::FreeAspect);
        crop.load(&scene.helper, image, frame, broken);
        EXPECT_TRUE(sameTransform(crop.transform(), QTransform()));
        EXPECT_TRUE(sameRect(sceneContent(frame), QRectF(0, 0, 160, 90))) << "over the whole picture";

        auto* item = new PixmapItem(picture(QSize(40, 30)));
        PipSceneTool pip(PipSceneTool::Rotating);
        pip.load(&scene.helper, item, broken);
        EXPECT_TRUE(sameTransform(pip.transform(), QTransform()));
        EXPECT_TRUE(sameRect(sceneContent(item), QRectF(0, 0, 160, 90))) << "over the whole frame";
    }
}
