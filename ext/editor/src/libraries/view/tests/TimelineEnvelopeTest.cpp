#include "TimelineSceneTestSupport.h"

#include "Timeline/EnvelopeDecoration.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "Timeline/VolumeEnvelopeDecoration.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Transformation/Object.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QToolTip>

namespace {

using namespace TimelineSceneTest;

class EnvelopeFixture : public SceneFixture
{
protected:
    EnvelopeFixture()
    {
        widget.view()->setAudioClipHeight(50);
        widget.view()->setVideoClipHeight(60);
        widget.show();
        settle();
    }

    using Volume = TimelineScene::VolumeEnvelopeDecoration;
    using VolumeKey = Animation::VolumeEnvelope::Key;

    // The scene point of a gain at a time of the music clip.
    QPointF at(Volume* volume, double step, double value) const
    {
        return volume->mapScenePointFromKeyValue(VolumeKey(step, value));
    }
};

TEST_F(EnvelopeFixture, FlatVolumeLineDraggedDownWritesTwoKeys)
{
    Clip* music = makeClip(Clip::AudioClip, 10000);
    put({{music, timing(Music, 0, 10000, 10000)}});
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(item(music));
    Volume* volume = scene->volumeDecoration();
    ASSERT_EQ(volume->target(), item(music));
    ASSERT_NE(volume->envelopeLine(), nullptr);

    QPointF const press = at(volume, 0.5, 1.0);
    QPointF const down = at(volume, 0.5, 0.756);
    volume->editStart(volume->envelopeLine(), press);
    volume->editProcess(press, down);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("75%"));
    EXPECT_EQ(timeline->clips.count(music), 1u);
    EXPECT_EQ(music->volumeEnvelope, nullptr) << "nothing is written while dragging";
    volume->editFinish(down);
    settle();
    ASSERT_NE(music->volumeEnvelope, nullptr);
    auto const& keys = music->volumeEnvelope->keyValues;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_DOUBLE_EQ(keys.front().step, 0.0);
    EXPECT_DOUBLE_EQ(keys.back().step, 1.0);
    for (auto const& key : keys)
        EXPECT_NEAR(key.value, 0.756, 1e-6);
}

TEST_F(EnvelopeFixture, AbortedPointDragLeavesTheModel)
{
    Clip* music = makeClip(Clip::AudioClip, 10000);
    auto* envelope = new Animation::VolumeEnvelope;
    envelope->keyValues = {VolumeKey(0.0, 1.0), VolumeKey(0.5, 0.5), VolumeKey(1.0, 1.0)};
    music->volumeEnvelope = envelope;
    put({{music, timing(Music, 0, 10000, 10000)}});
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(item(music));
    Volume* volume = scene->volumeDecoration();
    ASSERT_EQ(volume->handles().size(), 3u);
    QGraphicsItem* middle = volume->handles()[1].data();
    QPointF const press = at(volume, 0.5, 0.5);
    volume->editStart(middle, press);
    volume->editProcess(press, at(volume, 0.7, 0.2));
    ASSERT_TRUE(volume->editInProgress());
    volume->abortEdit();
    settle();
    ASSERT_NE(music->volumeEnvelope, nullptr);
    EXPECT_DOUBLE_EQ(music->volumeEnvelope->keyValues[1].step, 0.5);
    EXPECT_DOUBLE_EQ(music->volumeEnvelope->keyValues[1].value, 0.5);
    EXPECT_FALSE(volume->editInProgress());

    // Sideways a point stops short of its neighbour by the minimal gap.
    volume->editStart(volume->handles()[1].data(), press);
    volume->editProcess(press, at(volume, 1.2, 0.5));
    volume->editFinish(at(volume, 1.2, 0.5));
    settle();
    double const gap = volume->clipMinimalGap();
    EXPECT_GT(gap, 0.0);
    EXPECT_NEAR(music->volumeEnvelope->keyValues[1].step, 1.0 - gap, 1e-9);
}

TEST_F(EnvelopeFixture, CropKeyEditRequestLightsItsHandle)
{
    Clip* video = makeClip(Clip::VideoClip, 10000);
    auto* crop = new Animation::TransformationEnvelope;
    using Key = Animation::TransformationEnvelope::Key;
    Transformation::Object wide;
    Transformation::Object close;
    close.opacity = 50;
    crop->keyValues = {Key(0.0, wide), Key(0.5, close), Key(1.0, wide)};
    video->cropEnvelope = crop;
    put({{video, timing(MainVideo, 0, 10000, 10000)}});
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(item(video));
    TimelineScene::TransformationEnvelopeDecoration* decoration = scene->cropDecoration();
    ASSERT_EQ(decoration->handles().size(), 3u);
    QSignalSpy panAndZoom(scene, &TimelineScene::panAndZoomRequested);
    QSignalSpy animation(scene, &TimelineScene::animationRequested);
    decoration->editPointByIndex(1);
    settle();
    EXPECT_EQ(panAndZoom.count(), 1);
    EXPECT_EQ(animation.count(), 0);
    EXPECT_TRUE(decoration->handles()[1]->isActive()) << "the echo of the request lights the edited key";
    EXPECT_FALSE(decoration->handles()[0]->isActive());
}

TEST_F(EnvelopeFixture, SourceOfNoLengthShowsAndEditsNothing)
{
    Clip* music = makeClip(Clip::AudioClip, 0);
    put({{music, timing(Music, 0, 4000, 0)}});
    TimelineScene* scene = widget.scene();
    TimelineScene::ClipItem* clipItem = item(music);
    if (!clipItem)
        GTEST_SKIP() << "the controller keeps no clip of no source";
    scene->setEditedItem(clipItem);
    Volume* volume = scene->volumeDecoration();
    QPointF const press(2000, clipItem->sceneBoundingRect().center().y());
    volume->editStart(volume->envelopeLine(), press);
    EXPECT_FALSE(volume->editInProgress());
    for (auto const& handle : volume->handles()) {
        EXPECT_TRUE(std::isfinite(handle->scenePos().x()));
        EXPECT_TRUE(std::isfinite(handle->scenePos().y()));
    }
    QImage const image = widget.view()->viewport()->grab().toImage();
    EXPECT_FALSE(image.isNull());
}

TEST_F(EnvelopeFixture, SegmentDragNeedsAKeyOnEachSide)
{
    Clip* video = makeClip(Clip::VideoClip, 10000);
    auto* crop = new Animation::TransformationEnvelope;
    using Key = Animation::TransformationEnvelope::Key;
    Transformation::Object close;
    close.opacity = 50;
    crop->keyValues = {Key(0.2, Transformation::Object()), Key(0.6, close)};
    video->cropEnvelope = crop;
    put({{video, timing(MainVideo, 0, 10000, 10000)}});
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(item(video));
    TimelineScene::TransformationEnvelopeDecoration* decoration = scene->cropDecoration();
    ASSERT_EQ(decoration->handles().size(), 2u);
    QGraphicsItem* line = decoration->envelopeLine();
    ASSERT_NE(line, nullptr);
    double const y = decoration->handles()[0]->scenePos().y();
    struct Row
    {
        double time;
        bool drags;
        char const* what;
    };
    for (Row const& row : {Row {1000, false, "left of the first key"}, Row {4000, true, "between the keys"},
             Row {6000, false, "on the last key"}, Row {9000, false, "right of the last key"}}) {
        decoration->editStart(line, QPointF(row.time, y));
        EXPECT_EQ(decoration->editInProgress(), row.drags) << row.what;
        decoration->abortEdit();
    }
}

// Crop keys move in time only: a point between its neighbours, a segment with both its keys, each stopping
// the minimal gap short of the next key or at the clip's start.
TEST_F(EnvelopeFixture, TransformationKeysMoveInTimeBetweenTheirNeighbours)
{
    using Key = Animation::TransformationEnvelope::Key;
    Transformation::Object close;
    close.opacity = 50;
    auto const keys = [&close] {
        auto* crop = new Animation::TransformationEnvelope;
        crop->keyValues = {Key(0.2, Transformation::Object()), Key(0.5, close), Key(0.8, Transformation::Object())};
        return crop;
    };
    Clip* video = makeClip(Clip::VideoClip, 10000);
    video->cropEnvelope = keys();
    put({{video, timing(MainVideo, 0, 10000, 10000)}});
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(item(video));
    TimelineScene::TransformationEnvelopeDecoration* decoration = scene->cropDecoration();
    ASSERT_EQ(decoration->handles().size(), 3u);
    double const gap = decoration->clipMinimalGap();
    ASSERT_GT(gap, 0.0);
    double const y = decoration->handles()[0]->scenePos().y();
    auto const x = [](double step) { return 10000 * step; };
    struct Row
    {
        char const* what;
        bool segment; // else the middle key's handle
        double press;
        double to;
        std::vector<double> steps;
    };
    std::vector<Row> const rows {
        {"a point stops short of its right neighbour", false, 0.5, 0.95, {0.2, 0.8 - gap, 0.8}},
        {"a point stops short of its left neighbour", false, 0.5, 0.05, {0.2, 0.2 + gap, 0.8}},
        {"a segment moves both its keys", true, 0.3, 0.4, {0.3, 0.6, 0.8}},
        {"a segment stops short of the next key", true, 0.3, 0.9, {0.5 - gap, 0.8 - gap, 0.8}},
        {"a segment stops at the clip's start", true, 0.3, 0.05, {0.0, 0.3, 0.8}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        decoration->setClipEnvelope(keys());
        settle();
        QGraphicsItem* grabbed
            = row.segment ? static_cast<QGraphicsItem*>(decoration->envelopeLine()) : decoration->handles()[1].data();
        decoration->editStart(grabbed, QPointF(x(row.press), y));
        ASSERT_TRUE(decoration->editInProgress());
        EXPECT_EQ(decoration->segmentDrag(), row.segment);
        decoration->editProcess(QPointF(x(row.press), y), QPointF(x(row.to), y));
        EXPECT_EQ(
            decoration->envelopeLine()->cursor().shape(), row.segment ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        EXPECT_EQ(video->cropEnvelope->keyValues[1].step, 0.5) << "nothing is written while dragging";
        decoration->editFinish(QPointF(x(row.to), y));
        settle();
        EXPECT_FALSE(decoration->editInProgress());
        EXPECT_FALSE(decoration->segmentDrag());
        EXPECT_EQ(decoration->envelopeLine()->cursor().shape(), Qt::OpenHandCursor);
        ASSERT_NE(video->cropEnvelope, nullptr);
        ASSERT_EQ(video->cropEnvelope->keyValues.size(), row.steps.size());
        for (std::size_t i = 0; i < row.steps.size(); ++i)
            EXPECT_NEAR(video->cropEnvelope->keyValues[i].step, row.steps[i], 1e-9) << i;
        for (auto const& handle : decoration->handles())
            EXPECT_EQ(handle->cursor().shape(), Qt::SizeHorCursor);
    }
}

// The volume's handles show their gain and move every way; its line moves up and down.
TEST_F(EnvelopeFixture, VolumeHandlesShowTheirGain)
{
    Clip* music = makeClip(Clip::AudioClip, 10000);
    auto* envelope = new Animation::VolumeEnvelope;
    envelope->keyValues = {VolumeKey(0.0, 1.0), VolumeKey(0.5, 0.25), VolumeKey(1.0, 0.8)};
    music->volumeEnvelope = envelope;
    put({{music, timing(Music, 0, 10000, 10000)}});
    TimelineScene* scene = widget.scene();
    scene->setEditedItem(item(music));
    Volume* volume = scene->volumeDecoration();
    ASSERT_EQ(volume->handles().size(), 3u);
    QStringList tips;
    for (std::size_t i = 0; i < 3; ++i) {
        TimelineScene::HandleItem const* handle = volume->handles()[i].data();
        VolumeKey const& key = envelope->keyValues[i];
        tips << handle->toolTip();
        EXPECT_EQ(handle->scenePos(), at(volume, key.step, key.value)) << i;
        EXPECT_EQ(handle->cursor().shape(), Qt::SizeAllCursor) << i;
        EXPECT_EQ(handle->zValue(), item(music)->zValue() + 50) << i;
    }
    EXPECT_EQ(tips, (QStringList {"100%", "25%", "80%"}));
    EXPECT_EQ(volume->envelopeLine()->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_TRUE(volume->envelopeLine()->isVisible());
    EXPECT_EQ(volume->envelopeLine()->zValue(), item(music)->zValue() + 45);
}

// The line is hit where it now runs, with its pen's width, inside its clip only, whatever it was before.
TEST(EnvelopeLine, IsHitWhereItRunsNowWithinItsClip)
{
    QGraphicsScene scene;
    auto* line = new TimelineScene::EnvelopeItem;
    scene.addItem(line);
    auto const hit
        = [&](double x, double y) { return scene.items(QPointF(x, y), Qt::IntersectsItemShape).contains(line); };
    auto const flat = [](double y) {
        QPainterPath path(QPointF(0, y));
        path.lineTo(100, y);
        return path;
    };
    struct Row
    {
        char const* what;
        double y;
        double width;
        QRectF clip;
        QPointF on;
        QPointF off;
    };
    Row const rows[] = {
        {"first", 10, 2, QRectF(0, 0, 100, 50), {50, 10}, {50, 20}},
        {"moved down", 20, 2, QRectF(0, 0, 100, 50), {50, 20}, {50, 10}},
        {"a wider pen", 20, 12, QRectF(0, 0, 100, 50), {50, 25}, {50, 30}},
        {"a narrower clip", 20, 12, QRectF(0, 0, 40, 50), {30, 20}, {60, 20}},
        {"the same again", 20, 12, QRectF(0, 0, 40, 50), {30, 20}, {60, 20}},
        {"a wider clip", 20, 12, QRectF(0, 0, 100, 50), {60, 20}, {50, 30}},
    };
    for (Row const& row : rows) {
        line->setPath(flat(row.y));
        line->setPen(QPen(Qt::black, row.width));
        line->setClipRect(row.clip);
        EXPECT_TRUE(hit(row.on.x(), row.on.y())) << row.what;
        EXPECT_FALSE(hit(row.off.x(), row.off.y())) << row.what;
    }
}

TEST(EnvelopeHandles, ReleasedHandlesPendingWhenTheSceneGoesAreDeletedOnce)
{
    Effect::Helper helper;
    Timeline::Controller controller;
    Client client;
    Timeline::Object const* timeline = client.addTimeline();
    auto widget = std::make_unique<TimelineWidget>();
    widget->setTimeline(timeline);
    auto* music = new Clip;
    music->type = Clip::AudioClip;
    music->sourceDuration = 10000;
    auto* envelope = new Animation::VolumeEnvelope;
    envelope->keyValues = {Animation::VolumeEnvelope::Key(0.0, 1.0), Animation::VolumeEnvelope::Key(0.5, 0.5),
        Animation::VolumeEnvelope::Key(1.0, 1.0)};
    music->volumeEnvelope = envelope;
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[music] = timing(Music, 0, 10000, 10000); });
    settle();
    TimelineScene* scene = widget->scene();
    scene->setEditedItem(scene->itemOf(music));
    ASSERT_EQ(scene->volumeDecoration()->handles().size(), 3u);
    scene->setEditedItem(nullptr);
    // The released handles wait for the event loop; the scene goes first.
    widget->setTimeline(nullptr);
    widget.reset();
    settle();
    SUCCEED();
}

} // namespace
