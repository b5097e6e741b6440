#include "gfxbase/Transform.h"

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

} // namespace
