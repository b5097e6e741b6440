#include "Animation/Item.h"
#include "Overlay/EnvelopeAnimations.h"

#include <gtest/gtest.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMatrix4x4>
#include <QObject>
#include <QTimeLine>
#include <QTransform>

#include <cmath>

namespace {

Transformation::Object keyValue(double dx, double dy, int opacity)
{
    Transformation::Object value;
    value.matrix = Types::Transform::fromQTransform(QTransform::fromTranslate(dx, dy));
    value.opacity = opacity;
    return value;
}

// Moves right across the whole rectangle and fades in over the source.
Animation::TransformationEnvelope sweep()
{
    Animation::TransformationEnvelope envelope;
    envelope.keyValues.push_back({0.0, keyValue(0, 0, 0)});
    envelope.keyValues.push_back({1.0, keyValue(1, 0, 100)});
    return envelope;
}

QRectF const frame(0, 0, 1600, 900);

QTransform appliedAt(EnvelopeTransformationTransform const& transform, QTimeLine& timeline, int ms)
{
    timeline.setCurrentTime(ms);
    QMatrix4x4 matrix;
    transform.applyTo(&matrix);
    return matrix.toTransform();
}

} // namespace

TEST(OverlayEnvelopeAnimationTest, TransformFollowsTheEnvelopeOnlyInsideItsRange)
{
    QTimeLine timeline(10000);
    timeline.setFrameRange(0, 10000);
    Animation::TransformationEnvelope const envelope = sweep();
    EnvelopeTransformationTransform transform(&timeline, 1000, 5000, 500, 8000, frame, nullptr);
    transform.setEnvelope(&envelope);

    struct Case
    {
        int ms;
        double dx; // 1600 per unit of envelope position
    };
    Case const cases[] = {
        {999, 0.0}, // before the start: untouched
        {1000, 100.0}, // (0 + 500) / 8000
        {3000, 500.0}, // (2000 + 500) / 8000 = 0.3125
        {5000, 900.0}, // the end itself still applies
        {5001, 0.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.ms);
        QTransform const applied = appliedAt(transform, timeline, c.ms);
        EXPECT_NEAR(applied.dx(), c.dx, 1e-6);
        EXPECT_NEAR(applied.dy(), 0.0, 1e-6);
        EXPECT_NEAR(applied.m11(), 1.0, 1e-9);
    }
}

TEST(OverlayEnvelopeAnimationTest, TransformWithoutKeysOrSourceLengthStaysFinite)
{
    QTimeLine timeline(10000);
    timeline.setFrameRange(0, 10000);

    EnvelopeTransformationTransform keyless(&timeline, 0, 10000, 0, 10000, frame, nullptr);
    Animation::TransformationEnvelope const empty;
    keyless.setEnvelope(&empty);
    for (int ms : {0, 2500, 10000})
        EXPECT_TRUE(appliedAt(keyless, timeline, ms).isIdentity()) << ms;

    // A source of no length reads the first key wherever the time line is.
    Animation::TransformationEnvelope const envelope = sweep();
    EnvelopeTransformationTransform still(&timeline, 1000, 5000, 500, 0, frame, nullptr);
    still.setEnvelope(&envelope);
    for (int ms : {1000, 3000, 5000}) {
        QTransform const applied = appliedAt(still, timeline, ms);
        EXPECT_TRUE(std::isfinite(applied.dx()) && std::isfinite(applied.m11())) << ms;
        EXPECT_NEAR(applied.dx(), 0.0, 1e-6) << ms;
    }
}

TEST(OverlayEnvelopeAnimationTest, ItemMovesWithTheTimeLine)
{
    QTimeLine timeline(10000);
    timeline.setFrameRange(0, 10000);
    QGraphicsScene scene(frame);
    auto* item = new QGraphicsRectItem(0, 0, 100, 50);
    scene.addItem(item);
    Animation::TransformationEnvelope const envelope = sweep();
    auto* transform = new EnvelopeTransformationTransform(&timeline, 0, 10000, 0, 10000, frame, &scene);
    transform->setEnvelope(&envelope);
    item->setTransformations({transform});

    // The item caches its transformations: only the time line's signal makes it read them again.
    for (int ms : {2500, 5000, 0}) {
        timeline.setCurrentTime(ms);
        EXPECT_NEAR(item->mapToScene(0, 0).x(), 1600.0 * ms / 10000, 1e-6) << ms;
    }
}

namespace {

struct OpacityRig
{
    OpacityRig()
    {
        target.setProperty("opacity", -1.0);
        animation = new EnvelopeOpacityAnimation(&target);
    }
    double opacity() const { return target.property("opacity").toDouble(); }
    void pauseAt(int ms)
    {
        animation->start();
        animation->pause();
        animation->setCurrentTime(ms);
    }
    QObject target;
    EnvelopeOpacityAnimation* animation = nullptr;
};

} // namespace

TEST(OverlayEnvelopeAnimationTest, OpacityFollowsTheEnvelopeOnlyWhilePaused)
{
    Animation::TransformationEnvelope const envelope = sweep();
    {
        SCOPED_TRACE("paused: the time since start plus the source position over the source duration");
        OpacityRig rig;
        rig.animation->setEnvelope(&envelope);
        rig.animation->setTimings(1000, 5000, 500, 8000);
        EXPECT_EQ(rig.animation->duration(), 4000);
        rig.pauseAt(2000);
        EXPECT_NEAR(rig.opacity(), 0.3125, 0.01);
        rig.animation->setTimings(1000, 5000, 500, 2500); // applied at once
        EXPECT_NEAR(rig.opacity(), 1.0, 1e-9);
    }
    {
        SCOPED_TRACE("running");
        OpacityRig rig;
        rig.animation->setEnvelope(&envelope);
        rig.animation->setTimings(0, 4000, 0, 4000);
        rig.animation->start();
        rig.animation->setCurrentTime(2000);
        EXPECT_EQ(rig.opacity(), -1.0);
        rig.animation->stop();
        rig.animation->setCurrentTime(3000);
        EXPECT_EQ(rig.opacity(), -1.0);
    }
    {
        SCOPED_TRACE("a source of no length reads the first key");
        OpacityRig rig;
        Animation::TransformationEnvelope half = envelope;
        half.keyValues.front().value.opacity = 50;
        rig.animation->setEnvelope(&half);
        rig.animation->setTimings(0, 4000, 0, 0);
        rig.pauseAt(3000);
        EXPECT_EQ(rig.opacity(), 0.5);
    }
}
