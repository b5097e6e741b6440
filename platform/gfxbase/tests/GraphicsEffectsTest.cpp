#include "gfxbase/GraphicsEffectClip.h"
#include "gfxbase/GraphicsEffectClipPathRotated.h"
#include "gfxbase/GraphicsEffectGradientNoise.h"
#include "gfxbase/RescaleTransform.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

using Vorlix::Gfx::RescaleTransform;

TEST(GfxRescaleTransform, MapsOneSceneSizeOntoAnother)
{
    struct Case
    {
        QSizeF from, to;
        qreal sx, sy;
    };
    Case const cases[] = {
        {{1280, 720}, {1920, 1080}, 1.5, 1.5},
        {{1280, 720}, {1280, 720}, 1, 1},
        {{1280, 720}, {640, 720}, 0.5, 1},
        // Nothing to scale from: the dimension keeps its size instead of going infinite.
        {{0, 720}, {1920, 1080}, 1, 1.5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.to.width());
        QTransform const t = RescaleTransform(c.from, c.to);
        EXPECT_TRUE(t.type() <= QTransform::TxScale);
        EXPECT_DOUBLE_EQ(t.m11(), c.sx);
        EXPECT_DOUBLE_EQ(t.m22(), c.sy);
        EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(0, 0));
    }
}

// A 100 x 100 opaque red square at (50, 50) of a 200 x 200 scene, drawn with an effect.
struct SquareScene
{
    QGraphicsScene scene {0, 0, 200, 200};
    QGraphicsRectItem* square = nullptr;

    SquareScene()
    {
        square = scene.addRect(0, 0, 100, 100, QPen(Qt::NoPen), QBrush(Qt::red));
        square->setPos(50, 50);
    }

    QImage render()
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 200, 200), QRectF(0, 0, 200, 200));
        return image;
    }

    // The fraction of the square's pixels whose alpha passes `test`.
    static double fraction(QImage const& image, QRect const& area, std::function<bool(int)> const& test)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += test(qAlpha(image.pixel(x, y))) ? 1 : 0;
        return double(count) / double(area.width() * area.height());
    }
};

TEST(GfxEffectClip, PaintsOnlyInsideItsRectangleInItemCoordinates)
{
    struct Case
    {
        QRectF clip;
        QPoint inside; // scene pixels, -1: none
        QPoint outside;
    };
    Case const cases[] = {
        {QRectF(0, 0, 50, 100), QPoint(60, 100), QPoint(140, 100)},
        {QRectF(50, 0, 50, 100), QPoint(140, 100), QPoint(60, 100)},
        {QRectF(0, 60, 100, 40), QPoint(100, 140), QPoint(100, 60)},
        // A line of no width, where a slide begins, hides the whole item.
        {QRectF(50, 0, 0, 100), QPoint(-1, -1), QPoint(100, 100)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.clip.x() * 1000 + c.clip.y());
        SquareScene s;
        auto* clip = new GraphicsEffectClip(c.clip);
        s.square->setGraphicsEffect(clip);
        QImage const image = s.render();
        if (c.inside.x() >= 0) {
            EXPECT_EQ(qAlpha(image.pixel(c.inside)), 255);
        }
        EXPECT_EQ(qAlpha(image.pixel(c.outside)), 0);
        EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
    }
}

TEST(GfxEffectClip, AnimatesThroughItsPropertyAndRepaintsWithTheNewRectangle)
{
    SquareScene s;
    auto* clip = new GraphicsEffectClip(QRectF(0, 0, 10, 100));
    s.square->setGraphicsEffect(clip);
    EXPECT_EQ(qAlpha(s.render().pixel(100, 100)), 0);
    ASSERT_TRUE(clip->setProperty("clipRect", QRectF(0, 0, 100, 100)));
    EXPECT_EQ(clip->clipRect(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(qAlpha(s.render().pixel(100, 100)), 255);
}

TEST(GfxEffectClipPathRotated, TurnsItsPathAboutThePivot)
{
    // The left half of the square, turned about the square's centre: by 180 degrees it covers the right half.
    QPainterPath path;
    path.addRect(0, 0, 50, 100);
    struct Case
    {
        double angle;
        QPoint shown;
        QPoint hidden;
    };
    Case const cases[] = {{0.0, {60, 100}, {140, 100}}, {180.0, {140, 100}, {60, 100}}, {90.0, {100, 60}, {100, 140}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.angle);
        SquareScene s;
        auto* effect = new GraphicsEffectClipPathRotated(0.0, path, QPointF(50, 50), QTransform());
        s.square->setGraphicsEffect(effect);
        ASSERT_TRUE(effect->setProperty("angle", c.angle));
        QImage const image = s.render();
        EXPECT_EQ(qAlpha(image.pixel(c.shown)), 255);
        EXPECT_EQ(qAlpha(image.pixel(c.hidden)), 0);
    }
}

TEST(GfxEffectClipPathRotated, TakesThePathFromTheReferenceItemsCoordinates)
{
    QPainterPath path;
    path.addRect(0, 0, 10, 10);
    GraphicsEffectClipPathRotated const effect(0.0, path, QPointF(), QTransform::fromTranslate(40, 20));
    EXPECT_EQ(effect.clipPath().boundingRect(), QRectF(40, 20, 10, 10));
}

TEST(GfxEffectGradientNoise, DissolvesFromTheLeftWithWholePixelsAsTheOpacityFalls)
{
    QRect const area(50, 50, 100, 100);
    for (double opacity : {1.0, 0.75, 0.5, 0.25, 0.0}) {
        SCOPED_TRACE(opacity);
        SquareScene s;
        s.square->setGraphicsEffect(new GraphicsEffectGradientNoise);
        s.square->setOpacity(opacity);
        QImage const image = s.render();
        double const shown = SquareScene::fraction(image, area, [](int a) { return a >= 250; });
        double const hidden = SquareScene::fraction(image, area, [](int a) { return a == 0; });
        // No pixel is half transparent: each one is in, at its own alpha, or out.
        EXPECT_NEAR(shown + hidden, 1.0, 1e-9);
        EXPECT_NEAR(shown, opacity, 0.1);
        if (opacity > 0.0 && opacity < 1.0) {
            double const left = SquareScene::fraction(image, QRect(50, 50, 20, 100), [](int a) { return a >= 250; });
            double const right = SquareScene::fraction(image, QRect(130, 50, 20, 100), [](int a) { return a >= 250; });
            EXPECT_GT(left, right);
        }
    }
}

TEST(GfxEffectGradientNoise, ThresholdStaysInTheUnitRangeAndRisesAcrossTheWidth)
{
    double leftSum = 0;
    double rightSum = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x : {0, 1, 98, 99}) {
            double const t = GraphicsEffectGradientNoise::threshold(x, y, 100);
            EXPECT_GE(t, 0.0);
            EXPECT_LT(t, 1.0);
        }
        leftSum += GraphicsEffectGradientNoise::threshold(0, y, 100);
        rightSum += GraphicsEffectGradientNoise::threshold(99, y, 100);
    }
    EXPECT_GT(rightSum - leftSum, 200 * 0.4);
    EXPECT_EQ(GraphicsEffectGradientNoise::threshold(7, 9, 100), GraphicsEffectGradientNoise::threshold(7, 9, 100));
}

} // namespace
