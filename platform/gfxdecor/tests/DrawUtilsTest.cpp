#include "TestStyle.h"

#include <gfxdecor/DrawUtils.h>
#include <gfxdecor/GroupDecoration.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace {

QColor const background(128, 128, 128);

QImage canvas()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(background);
    return image;
}

// The rectangle (20, 20)-(100, 100) in device pixels, drawn through a painter scaled by `scale`.
QImage framed(StylingObject const* style, double scale)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.scale(scale, scale);
    DrawUtils::paintFrame(&painter, QRectF(20 / scale, 20 / scale, 80 / scale, 80 / scale), style, false);
    return image;
}

TEST(PaintFrame, DrawsTheFrameOverItsBaseWithTheFrameBrushInside)
{
    TestStyle style;
    style.frameBrush = QBrush(Qt::green);
    struct Case
    {
        char const* name;
        double scale;
    };
    // A scaled painter (a frame item scaled to its size) still draws lines of the style's pixel widths.
    for (Case const& c : {Case {"unscaled", 1.0}, Case {"scaled up", 8.0}, Case {"scaled down", 0.25}}) {
        SCOPED_TRACE(c.name);
        QImage const image = framed(&style, c.scale);
        EXPECT_EQ(image.pixelColor(20, 60), QColor(Qt::red)) << "the frame line";
        EXPECT_EQ(image.pixelColor(18, 60), QColor(Qt::blue)) << "the wider base shows beside it";
        EXPECT_EQ(image.pixelColor(22, 60), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(14, 60), background) << "nothing beyond the base's width";
        EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::green)) << "the frame brush inside";
        EXPECT_EQ(image.pixelColor(60, 100), QColor(Qt::red)) << "all four sides";
    }
}

TEST(PaintFrame, WithoutStylingObjectDrawsAVisibleDefaultFrame)
{
    QImage const image = framed(nullptr, 1.0);
    EXPECT_NE(image.pixelColor(20, 60), background);
    EXPECT_EQ(image.pixelColor(60, 60), background) << "no fill by default";
}

TEST(PaintPath, StrokesTheGuidePenOnly)
{
    TestStyle style;
    style.frameBrush = QBrush(Qt::green);
    QImage image = canvas();
    {
        QPainter painter(&image);
        painter.scale(4, 4);
        QPainterPath path;
        path.addRect(QRectF(5, 5, 20, 20));
        DrawUtils::paintPath(&painter, path, &style, false);
    }
    EXPECT_EQ(image.pixelColor(20, 60), QColor(Qt::magenta));
    EXPECT_EQ(image.pixelColor(23, 60), background) << "a thin line although the painter is scaled";
    EXPECT_EQ(image.pixelColor(60, 60), background) << "no fill";
}

TEST(GroupDecoration, DrawsItsFrameOnlyWhileBoundsAreVisible)
{
    TestStyle style;
    QGraphicsScene scene(0, 0, 120, 120);
    auto* item = new QGraphicsRectItem(0, 0, 80, 80);
    item->setPen(Qt::NoPen);
    item->setPos(20, 20);
    scene.addItem(item);
    auto* decoration = new GroupDecoration;
    scene.addItem(decoration);
    decoration->setStylingObject(&style);
    decoration->setItems({item});

    auto render = [&] {
        QImage image = canvas();
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 120, 120), QRectF(0, 0, 120, 120));
        return image;
    };
    EXPECT_EQ(render().pixelColor(20, 60), QColor(Qt::red));
    decoration->setBoundsVisible(false);
    EXPECT_EQ(render().pixelColor(20, 60), background);
}

} // namespace
