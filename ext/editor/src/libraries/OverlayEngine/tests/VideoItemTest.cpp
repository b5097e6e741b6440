#include "VideoItem/VideoItem.h"

#include <gfxdecor/StylingObject.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QPixmap solid(QSize const& size, QColor const& colour, qreal ratio = 1)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Every pen a wide magenta line, no fill: a frame shows as magenta where nothing else is.
class ProbeStyling : public StylingObject
{
public:
    QBrush brush(StylingObject::Style, bool) const override { return Qt::NoBrush; }
    QPen pen(StylingObject::Style, bool) const override
    {
        QPen pen(QColor(255, 0, 255), 3);
        pen.setCosmetic(true);
        return pen;
    }
    int handleSize() const override { return 8; }
};

TEST(VideoItem, MeasuresItsFrameInItemUnitsAndTheSceneSizeWithoutOne)
{
    struct Case
    {
        char const* what;
        QPixmap pixmap;
        bool selectable;
        QRectF bounds;
    };
    Case const cases[] = {
        {"no frame yet", QPixmap(), true, QRectF(0, 0, 1280, 720)},
        {"640 x 360", solid(QSize(640, 360), Qt::red), true, QRectF(-0.5, -0.5, 641, 361)},
        {"device pixel ratio 2, halves go up", solid(QSize(641, 361), Qt::red, 2), true, QRectF(-0.5, -0.5, 322, 182)},
        {"not selectable", solid(QSize(640, 360), Qt::red), false, QRectF(0, 0, 640, 360)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        VideoItem item(QSizeF(1280, 720));
        item.setFlag(QGraphicsItem::ItemIsSelectable, c.selectable);
        if (!c.pixmap.isNull())
            item.setPixmap(c.pixmap);
        EXPECT_EQ(item.boundingRect(), c.bounds);
        EXPECT_EQ(item.sceneSize(), QSizeF(1280, 720));
    }
    VideoItem item(QSizeF(1, 1));
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(item.flags() & QGraphicsItem::ItemIsFocusable);
    EXPECT_TRUE(item.acceptHoverEvents());
}

TEST(VideoItem, SetSizeScalesTheBoundsToTheWantedSize)
{
    VideoItem item(QSizeF(1280, 720));
    item.setPixmap(solid(QSize(640, 360), Qt::red));
    item.setSize(QSizeF(1282, 722));
    EXPECT_EQ(item.mapRectToParent(item.boundingRect()).size(), QSizeF(1282, 722));

    VideoItem empty(QSizeF(0, 0));
    empty.setSize(QSizeF(100, 100));
    EXPECT_TRUE(empty.transform().isIdentity()) << "an empty item has no factor to scale by";
}

TEST(VideoItem, DrawsAHoverFrameOnlyWithAStylingObject)
{
    ProbeStyling styling;
    struct Case
    {
        char const* what;
        bool styled;
        QStyle::State state;
        bool frame;
    };
    Case const cases[] = {
        {"hovered without styling", false, QStyle::State_MouseOver, false},
        {"hovered with styling", true, QStyle::State_MouseOver, true},
        {"hovered and selected", true, QStyle::State_MouseOver | QStyle::State_Selected, false},
        {"not hovered", true, QStyle::State_None, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        VideoItem item(QSizeF(1280, 720));
        item.setPixmap(solid(QSize(60, 40), Qt::blue));
        if (c.styled)
            item.setStylingObject(&styling);
        QImage image(100, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(20, 20);
        QStyleOptionGraphicsItem option;
        option.state = c.state;
        item.paint(&painter, &option, nullptr);
        painter.end();

        EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::blue)) << "the frame's picture";
        // The frame runs along the bounds, half a pixel outside the picture.
        QColor const edge = image.pixelColor(18, 40);
        EXPECT_EQ(edge == QColor(255, 0, 255), c.frame) << edge.name().toStdString();
        if (!c.frame) {
            EXPECT_EQ(edge, QColor(Qt::white));
        }
    }
}

TEST(VideoItem, ReportsAMoveOnlyWhenTheLeftButtonDraggedAMovableItem)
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
        QGraphicsScene scene(0, 0, 300, 200);
        QGraphicsView view(&scene);
        view.setFrameStyle(0);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

        auto* item = new VideoItem(QSizeF(300, 200));
        item->setPixmap(solid(QSize(100, 50), Qt::red));
        item->setPos(50, 40);
        item->setFlag(QGraphicsItem::ItemIsMovable, c.movable);
        scene.addItem(item);
        QSignalSpy moved(item, &VideoItem::itemMoved);

        QWidget* viewport = view.viewport();
        QPoint const from = view.mapFromScene(QPointF(100, 65));
        QPoint const to = from + c.drag;
        QTest::mousePress(viewport, c.button, Qt::NoModifier, from);
        // QTest's own moves carry no buttons.
        for (QPoint const& pos : {from + (to - from) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), Qt::NoButton,
                c.button, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, c.button, Qt::NoModifier, to);

        EXPECT_EQ(moved.count(), c.moves);
        EXPECT_EQ(item->pos(), c.moves ? QPointF(50, 40) + c.drag : QPointF(50, 40));
    }
}

} // namespace
