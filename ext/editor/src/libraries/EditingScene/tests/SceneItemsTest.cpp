#include "CenterAlignmentItem.h"
#include "FrameItem.h"
#include "PixmapItem.h"
#include "SceneTestSupport.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using SceneTest::near;
using SceneTest::render;

namespace {

QPixmap solid(QSize const& size, QColor const& colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// A view at scale 1 whose scene coordinates are its viewport's pixels.
class SceneView
{
public:
    SceneView()
        : view(&scene)
    {
        scene.setSceneRect(0, 0, 300, 200);
        view.setFrameStyle(0);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(300, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QPoint at(QPointF const& scenePos) const { return view.mapFromScene(scenePos); }

    void wheel(QPointF const& scenePos, int delta, Qt::KeyboardModifiers modifiers)
    {
        QPoint const pos = at(scenePos);
        QWheelEvent event(QPointF(pos), QPointF(view.viewport()->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    QGraphicsScene scene;
    QGraphicsView view;
};

TEST(MovableItem, ShiftWheelScalesAMovableItemAboutItsMiddle)
{
    struct Case
    {
        char const* what;
        bool movable;
        Qt::KeyboardModifiers modifiers;
        int delta;
        double factor;
    };
    Case const cases[] = {
        {"a step up", true, Qt::ShiftModifier, 120, 1.012},
        {"a step down", true, Qt::ShiftModifier, -120, 0.988},
        {"without Shift", true, Qt::NoModifier, 120, 1.0},
        {"not movable", false, Qt::ShiftModifier, 120, 1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SceneView view;
        auto* frame = new FrameItem;
        frame->setRect(QRectF(0, 0, 100, 50));
        frame->setPos(50, 40);
        frame->setFlag(QGraphicsItem::ItemIsMovable, c.movable);
        view.scene.addItem(frame);
        QSignalSpy geometry(frame, &MovableItem::geometryChanged);
        QSignalSpy moved(frame, &MovableItem::itemMoved);

        view.wheel(QPointF(100, 65), c.delta, c.modifiers);

        QRectF const expected(100 - 50 * c.factor, 65 - 25 * c.factor, 100 * c.factor, 50 * c.factor);
        QRectF const bounds = frame->sceneBoundingRect();
        EXPECT_NEAR(bounds.x(), expected.x(), 1e-9);
        EXPECT_NEAR(bounds.y(), expected.y(), 1e-9);
        EXPECT_NEAR(bounds.width(), expected.width(), 1e-9);
        EXPECT_NEAR(bounds.height(), expected.height(), 1e-9);
        EXPECT_EQ(geometry.count(), c.factor != 1.0 ? 1 : 0);
        EXPECT_EQ(moved.count(), 0);
    }
}

TEST(MovableItem, ReportsAMoveOnlyWhenTheLeftButtonDraggedAMovableItem)
{
    struct Case
    {
        char const* what;
        bool movable;
        Qt::MouseButton button;
        QPoint drag;
        int moves;
    };
    Case const cases[] = {
        {"left drag", true, Qt::LeftButton, QPoint(30, 10), 1},
        {"left click", true, Qt::LeftButton, QPoint(0, 0), 0},
        {"right drag", true, Qt::RightButton, QPoint(30, 10), 0},
        {"not movable", false, Qt::LeftButton, QPoint(30, 10), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SceneView view;
        auto* frame = new FrameItem;
        frame->setRect(QRectF(0, 0, 100, 50));
        frame->setPos(50, 40);
        frame->setFlag(QGraphicsItem::ItemIsMovable, c.movable);
        view.scene.addItem(frame);
        QSignalSpy moved(frame, &MovableItem::itemMoved);

        QPoint const start = view.at(QPointF(100, 65));
        SceneTest::drag(view.view.viewport(), c.button, start, start + c.drag);

        EXPECT_EQ(moved.count(), c.moves);
        EXPECT_EQ(frame->pos(), c.moves ? QPointF(50, 40) + c.drag : QPointF(50, 40));
    }
}

TEST(FrameItem, KeepsItsRectangleAtTheOriginAndScalesToASize)
{
    FrameItem frame;
    frame.setRect(QRectF(30, 40, 200, 100));
    EXPECT_EQ(frame.rect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(frame.boundingRect(), QRectF(0, 0, 200, 100));
    EXPECT_EQ(frame.contentRect(), QRectF(0, 0, 200, 100));

    frame.setPos(10, 20);
    frame.setSize(QSizeF(100, 25));
    EXPECT_EQ(frame.sceneBoundingRect(), QRectF(10, 20, 100, 25));
    EXPECT_EQ(frame.rect(), QRectF(0, 0, 200, 100)) << "the size is the transformation's";
}

TEST(FrameItem, DrawsItsFrameAndGuidesOnlyWithAStylingObject)
{
    auto const styling = SceneTest::probeStyling();
    QColor const framePen = styling->framePen;
    QColor const guidePen = styling->handlePen;
    struct Case
    {
        char const* what;
        bool styled, grid, highlight;
        QColor edge;
        bool guides;
    };
    Case const cases[] = {
        {"no styling", false, true, false, Qt::white, false},
        {"frame", true, false, false, framePen, false},
        {"highlighted frame", true, false, true, styling->framePenHighlighted, false},
        {"frame and guides", true, true, false, framePen, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QGraphicsScene scene;
        auto* frame = new FrameItem;
        scene.addItem(frame);
        frame->setRect(QRectF(0, 0, 90, 60));
        frame->setPos(20, 20);
        if (c.styled)
            frame->setStylingObject(styling.get());
        frame->setGridVisible(c.grid);
        frame->setHighlight(c.highlight);
        EXPECT_EQ(frame->highlight(), c.highlight);

        QImage const image = render(scene, QRectF(0, 0, 130, 100));
        EXPECT_TRUE(near(image.pixelColor(20, 50), c.edge)) << image.pixelColor(20, 50).name().toStdString();
        EXPECT_TRUE(near(image.pixelColor(65, 20), c.edge));
        EXPECT_TRUE(near(image.pixelColor(35, 50), Qt::white)) << "the frame is not filled";
        // Guides at x 50 and 80, y 40 and 60; the row between them has none but where it crosses them.
        int guideRow = 0, guideColumn = 0, elsewhere = 0;
        for (int i = 25; i < 105; ++i) {
            guideRow += near(image.pixelColor(i, 40), guidePen);
            guideColumn += i < 75 && near(image.pixelColor(50, i), guidePen);
            elsewhere += std::abs(i - 50) > 3 && std::abs(i - 80) > 3 && near(image.pixelColor(i, 50), guidePen);
        }
        EXPECT_EQ(guideRow > 10, c.guides) << "one third down";
        EXPECT_EQ(guideColumn > 10, c.guides) << "one third across";
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST(PixmapItem, MeasuresItsPictureInItemUnits)
{
    QPixmap sharp = solid(QSize(81, 41), Qt::red);
    sharp.setDevicePixelRatio(2);
    struct Case
    {
        char const* what;
        QPixmap pixmap;
        bool selectable;
        QRectF content, bounds;
    };
    Case const cases[] = {
        {"selectable", solid(QSize(40, 20), Qt::red), true, QRectF(0, 0, 40, 20), QRectF(-0.5, -0.5, 41, 21)},
        {"not selectable", solid(QSize(40, 20), Qt::red), false, QRectF(0, 0, 40, 20), QRectF(0, 0, 40, 20)},
        {"device pixel ratio 2", sharp, true, QRectF(0, 0, 41, 21), QRectF(-0.5, -0.5, 42, 22)},
        {"no picture", QPixmap(), true, QRectF(), QRectF()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        PixmapItem item(c.pixmap);
        item.setFlag(QGraphicsItem::ItemIsSelectable, c.selectable);
        EXPECT_EQ(item.contentRect(), c.content);
        EXPECT_EQ(item.boundingRect(), c.bounds);
    }
    PixmapItem item(solid(QSize(10, 10), Qt::red));
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIsSelectable);
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIsFocusable);
    EXPECT_EQ(item.pixmapOpacity(), 100);
    EXPECT_TRUE(item.boundsVisible());
    item.setPixmap(solid(QSize(30, 12), Qt::blue));
    EXPECT_EQ(item.contentRect(), QRectF(0, 0, 30, 12));
}

TEST(PixmapItem, HalfOpaquePictureKeepsItsFrameAndShadingAtFullStrength)
{
    auto const styling = SceneTest::probeStyling();
    QGraphicsScene scene;
    auto* picture = new PixmapItem(solid(QSize(100, 60), Qt::blue));
    scene.addItem(picture);
    picture->setPos(10, 10);
    picture->setStylingObject(styling.get());
    picture->setPixmapOpacity(50);
    // Shades the right half of the picture.
    auto* shade = new FrameItem;
    scene.addItem(shade);
    shade->setRect(QRectF(0, 0, 60, 60));
    shade->setPos(60, 10);
    picture->setShading(shade, PixmapItem::ShadeInside);

    QImage const image = render(scene, QRectF(0, 0, 120, 80));
    EXPECT_TRUE(near(image.pixelColor(30, 40), QColor(128, 128, 255), 2)) << "half the white shows through";
    EXPECT_TRUE(near(image.pixelColor(9, 40), styling->framePen)) << image.pixelColor(9, 40).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(85, 40), styling->shading)) << image.pixelColor(85, 40).name().toStdString();
}

TEST(PixmapItem, ShadesUnderOrAroundTheShadingItem)
{
    auto const styling = SceneTest::probeStyling();
    QColor const shaded = styling->shading;
    struct Case
    {
        char const* what;
        PixmapItem::ShadingMode mode;
        QColor under, around;
    };
    Case const cases[] = {
        {"inside", PixmapItem::ShadeInside, shaded, Qt::red},
        {"outside", PixmapItem::ShadeOutside, Qt::red, shaded},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QGraphicsScene scene;
        auto* picture = new PixmapItem(solid(QSize(100, 100), Qt::red));
        scene.addItem(picture);
        picture->setPos(10, 10);
        picture->setStylingObject(styling.get());
        picture->setBoundsVisible(false);
        // Over the middle, reaching past the picture's right edge; turned a little.
        auto* frame = new FrameItem;
        scene.addItem(frame);
        frame->setRect(QRectF(0, 0, 80, 40));
        frame->setPos(50, 40);
        frame->setRotation(5);
        picture->setShading(frame, c.mode);
        EXPECT_EQ(picture->shadingItem(), frame);
        EXPECT_EQ(picture->shadingMode(), c.mode);

        QImage const image = render(scene, QRectF(0, 0, 150, 130));
        EXPECT_TRUE(near(image.pixelColor(70, 60), c.under));
        EXPECT_TRUE(near(image.pixelColor(100, 65), c.under));
        EXPECT_TRUE(near(image.pixelColor(30, 30), c.around));
        EXPECT_TRUE(near(image.pixelColor(60, 100), c.around));
        EXPECT_TRUE(near(image.pixelColor(120, 65), Qt::white)) << "nothing is shaded beyond the picture";
        EXPECT_TRUE(near(image.pixelColor(5, 5), Qt::white));

        // A shading item that goes stops the shading, and the picture stays drawable.
        delete frame;
        EXPECT_EQ(picture->shadingItem(), nullptr);
        QImage const after = render(scene, QRectF(0, 0, 150, 130));
        EXPECT_TRUE(near(after.pixelColor(70, 60), Qt::red));
        EXPECT_TRUE(near(after.pixelColor(30, 30), Qt::red));
    }
}

TEST(SceneItems, PaintOnAZoomedViewAsTheirStylingSays)
{
    auto const styling = SceneTest::probeStyling();
    QColor const frame = styling->framePen, guide = styling->handlePen, shade = styling->shading;
    QColor const halfBlue(128, 128, 255);
    struct Probe
    {
        QPointF at; // on the scene
        QColor colour;
    };
    struct Case
    {
        char const* what;
        std::function<void(QGraphicsScene&)> build;
        std::vector<Probe> probes;
        bool guides; // thirds of the 90 x 60 frame at (20, 20)
    };
    auto framed = [&](bool styled) {
        return [&styling, styled](QGraphicsScene& scene) {
            auto* item = new FrameItem;
            scene.addItem(item);
            item->setRect(QRectF(0, 0, 90, 60));
            item->setPos(20, 20);
            if (styled)
                item->setStylingObject(styling.get());
            item->setGridVisible(true);
        };
    };
    // A red picture with a frame over its right part.
    auto shaded = [&](PixmapItem::ShadingMode mode) {
        return [&styling, mode](QGraphicsScene& scene) {
            auto* picture = new PixmapItem(solid(QSize(100, 60), Qt::red));
            scene.addItem(picture);
            picture->setPos(10, 10);
            picture->setStylingObject(styling.get());
            picture->setBoundsVisible(false);
            auto* over = new FrameItem;
            scene.addItem(over);
            over->setRect(QRectF(0, 0, 60, 40));
            over->setPos(70, 20);
            picture->setShading(over, mode);
        };
    };
    Case const cases[] = {
        {"frame without styling", framed(false), {{{20, 50}, Qt::white}, {{50, 40}, Qt::white}}, false},
        {"frame with thirds", framed(true), {{{20, 50}, frame}, {{65, 80}, frame}, {{35, 50}, Qt::white}}, true},
        {"half opaque picture",
            [&styling](QGraphicsScene& scene) {
                auto* picture = new PixmapItem(solid(QSize(50, 30), Qt::blue));
                scene.addItem(picture);
                picture->setPos(10, 10);
                picture->setStylingObject(styling.get());
                picture->setPixmapOpacity(50);
            },
            // The frame lies on the bounds, half a unit outside the picture.
            {{{30, 25}, halfBlue}, {{9.5, 25}, frame}, {{35, 40.5}, frame}}, false},
        {"shading under the frame", shaded(PixmapItem::ShadeInside),
            {{{90, 40}, shade}, {{30, 40}, Qt::red}, {{90, 65}, Qt::red}, {{120, 40}, Qt::white}}, false},
        {"shading around the frame", shaded(PixmapItem::ShadeOutside),
            {{{90, 40}, Qt::red}, {{30, 40}, shade}, {{90, 65}, shade}, {{120, 40}, Qt::white}}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        SceneView view;
        view.view.setBackgroundBrush(Qt::white);
        view.view.scale(2, 2);
        QImage const empty = view.view.grab().toImage();
        c.build(view.scene);
        QImage const image = view.view.grab().toImage();
        ASSERT_EQ(image.size(), QSize(300, 200));
        for (Probe const& probe : c.probes) {
            QPoint const pixel = view.at(probe.at);
            EXPECT_TRUE(near(image.pixelColor(pixel), probe.colour))
                << probe.at.x() << ", " << probe.at.y() << ": " << image.pixelColor(pixel).name().toStdString();
        }
        if (std::string(c.what) == "frame without styling") {
            EXPECT_EQ(image, empty) << "draws nothing at all";
        }
        // Guides at x 50 and 80, y 40 and 60 of the scene, dashed: counted along one of each, and
        // along the row between them, where only the crossings may have any.
        int row = 0, column = 0, elsewhere = 0;
        for (double t = 25; t < 105; t += 0.5) {
            row += near(image.pixelColor(view.at({t, 40})), guide);
            column += t < 75 && near(image.pixelColor(view.at({50, t})), guide);
            elsewhere
                += std::abs(t - 50) > 3 && std::abs(t - 80) > 3 && near(image.pixelColor(view.at({t, 50})), guide);
        }
        EXPECT_EQ(row > 40, c.guides) << row;
        EXPECT_EQ(column > 20, c.guides) << column;
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST(CenterAlignmentItem, KeepsItsChildCentredOnItsOrigin)
{
    auto* child = new QGraphicsRectItem(0, 0, 100, 40);
    child->setPen(Qt::NoPen);
    CenterAlignmentItem centring(child);
    EXPECT_EQ(child->parentItem(), &centring);
    EXPECT_EQ(child->pos(), QPointF(-50, -20));
    EXPECT_EQ(centring.boundingRect(), QRectF(-50, -20, 100, 40));
    EXPECT_TRUE(centring.flags() & QGraphicsItem::ItemHasNoContents);

    // Offset rectangles are not taken into account; a changed size takes another align.
    child->setRect(10, 10, 60, 20);
    EXPECT_EQ(child->pos(), QPointF(-50, -20));
    centring.align();
    EXPECT_EQ(child->pos(), QPointF(-30, -10));
    EXPECT_EQ(centring.boundingRect(), QRectF(-30, -10, 60, 20));
}

} // namespace
