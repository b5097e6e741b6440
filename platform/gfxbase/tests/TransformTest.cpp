#include "gfxbase/Transform.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace Vorlix::Gfx;

QTransform scaledRotated(qreal sx, qreal sy, qreal degrees, qreal dx = 0, qreal dy = 0)
{
    return QTransform::fromScale(sx, sy) * QTransform().rotate(degrees) * QTransform::fromTranslate(dx, dy);
}

TEST(GfxTransform, RotationIsReplacedAndScaleAndTranslationKept)
{
    struct Case
    {
        qreal sx, sy, degrees, to;
    };
    Case const cases[] = {{2, 1, 30, 0}, {0.5, 3, -120, 45}, {1, 1, 0, 90}, {4, 0.25, 179, -60}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.degrees);
        QTransform t = scaledRotated(c.sx, c.sy, c.degrees, 7, -3);
        EXPECT_NEAR(ExtractRotation(t), c.degrees, 1e-9);
        QPointF const scale = ExtractScale(t);
        EXPECT_NEAR(scale.x(), c.sx, 1e-9);
        EXPECT_NEAR(scale.y(), c.sy, 1e-9);

        SetRotation(t, c.to);
        QTransform const expected = scaledRotated(c.sx, c.sy, c.to, 7, -3);
        EXPECT_NEAR(t.m11(), expected.m11(), 1e-9);
        EXPECT_NEAR(t.m12(), expected.m12(), 1e-9);
        EXPECT_NEAR(t.m21(), expected.m21(), 1e-9);
        EXPECT_NEAR(t.m22(), expected.m22(), 1e-9);
        EXPECT_EQ(t.dx(), 7);
        EXPECT_EQ(t.dy(), -3);
    }
}

TEST(GfxTransform, UniformTransformActsOnTheRectangle)
{
    // The right half of the unit square stretched over all of it.
    QTransform const uniform = QTransform::fromTranslate(-0.5, 0) * QTransform::fromScale(2, 1);
    QRectF const rect(10, 20, 200, 100);
    QTransform const t = FromUniform(rect, uniform);
    EXPECT_EQ(t.map(QPointF(110, 20)), QPointF(10, 20));
    EXPECT_EQ(t.map(QPointF(210, 120)), QPointF(210, 120));
    QPointF const scale = ExtractScale(t);
    EXPECT_DOUBLE_EQ(scale.x(), 2);
    EXPECT_DOUBLE_EQ(scale.y(), 1);
    EXPECT_EQ(FromUniform(QRectF(0, 0, 0, 10), uniform), uniform);
}

::testing::AssertionResult near(QTransform const& a, QTransform const& b)
{
    qreal const x[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m13() - b.m13(), a.m21() - b.m21(), a.m22() - b.m22(),
        a.m23() - b.m23(), a.m31() - b.m31(), a.m32() - b.m32(), a.m33() - b.m33()};
    for (qreal d : x) {
        if (std::abs(d) > 1e-9)
            return ::testing::AssertionFailure() << "differs by " << d;
    }
    return ::testing::AssertionSuccess();
}

TEST(GfxTransform, ToUniformExpressesARectangleTransformInUniformCoordinates)
{
    // The rectangle's right half stretched over all of it, in its own coordinates.
    QRectF const rect(10, 20, 200, 100);
    QTransform const inRect
        = QTransform::fromTranslate(-110, -20) * QTransform::fromScale(2, 1) * QTransform::fromTranslate(10, 20);
    EXPECT_TRUE(near(ToUniform(rect, inRect), QTransform::fromTranslate(-0.5, 0) * QTransform::fromScale(2, 1)));

    struct Case
    {
        char const* what;
        QRectF rect;
        QTransform transform;
    };
    Case const cases[] = {
        {"turned and moved", QRectF(-40, 15, 160, 90), scaledRotated(0.5, 2, 30, 0.25, -0.125)},
        {"mirrored", QRectF(3, 4, 1, 720), QTransform::fromScale(-1, 1) * QTransform::fromTranslate(1, 0)},
        {"projective", QRectF(0, 0, 1280, 720), QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(near(FromUniform(c.rect, ToUniform(c.rect, c.transform)), c.transform));
        EXPECT_TRUE(near(ToUniform(c.rect, FromUniform(c.rect, c.transform)), c.transform));
    }
    for (QRectF const& empty : {QRectF(5, 5, 0, 10), QRectF(5, 5, 10, 0)})
        EXPECT_EQ(ToUniform(empty, inRect), inRect) << "nothing to measure it by";
}

} // namespace
