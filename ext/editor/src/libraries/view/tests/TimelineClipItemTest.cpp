#include "TimelineSceneTestSupport.h"

#include "Timeline/ResizeDecoration.h"

#include <cmath>

namespace {

using namespace TimelineSceneTest;

TEST_F(SceneFixture, EveryShownClipGetsAnItemAtItsTiming)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* title = makeClip(Clip::OverlayClip);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)},
            {title, timing(Titles, 1000, 2000)}},
        {{sound, linkTo(video)}});
    for (Clip const* clip : {static_cast<Clip const*>(video), static_cast<Clip const*>(sound),
             static_cast<Clip const*>(title)}) {
        ASSERT_NE(item(clip), nullptr);
        EXPECT_EQ(item(clip)->timing().timestamp, timeline->clips.at(clip).timestamp);
        EXPECT_EQ(item(clip)->timing().duration, timeline->clips.at(clip).duration);
    }
    EXPECT_DOUBLE_EQ(item(title)->pos().x(), 1000.0);
    EXPECT_LT(item(video)->scenePos().y(), item(sound)->scenePos().y()) << "the video tape lies above its sound";
}

// A point is on a clip's item as far as its timing reaches, however its length changed before.
TEST_F(SceneFixture, AClipIsHitWithinItsCurrentLengthOnly)
{
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 4000)}});
    TimelineScene::ClipItem* clipItem = item(video);
    ASSERT_NE(clipItem, nullptr);
    double const y = clipItem->sceneBoundingRect().center().y();
    auto const hit
        = [&](double x) { return widget.scene()->items(QPointF(x, y), Qt::IntersectsItemShape).contains(clipItem); };
    struct Row
    {
        long long duration;
        double inside;
        double outside;
    };
    // Shorter, longer, the same again, and a millisecond either way.
    for (Row const& row : {Row {2000, 1900, 2100}, Row {6000, 5900, 6100}, Row {6000, 5999, 6001},
             Row {3000, 2999, 3001}, Row {3001, 3000.5, 3001.5}}) {
        clipItem->setTiming(timing(MainVideo, 0, row.duration));
        EXPECT_TRUE(hit(row.inside)) << row.duration;
        EXPECT_FALSE(hit(row.outside)) << row.duration;
        EXPECT_EQ(clipItem->shape().boundingRect(), clipItem->boundingRect()) << row.duration;
    }
}

TEST_F(SceneFixture, DraggedItemReadsTruncatedTime)
{
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 4000)}});
    TimelineScene::ClipItem* clipItem = item(video);
    ASSERT_NE(clipItem, nullptr);
    clipItem->setTiming(timing(MainVideo, 5000, 2000));
    EXPECT_DOUBLE_EQ(clipItem->pos().x(), 5000.0);
    EXPECT_DOUBLE_EQ(clipItem->boundingRect().width() > 0 ? 1.0 : 0.0, 1.0);
    clipItem->setPos(7300.9, clipItem->pos().y());
    EXPECT_EQ(clipItem->timing().timestamp, 7300);
    EXPECT_EQ(clipItem->timing().duration, 2000);
}

TEST_F(SceneFixture, TrimsKeepToTheSourceAndTheMinimum)
{
    Clip* previous = makeClip(Clip::VideoClip, 10000);
    Clip* video = makeClip(Clip::VideoClip, 10000);
    Clip* title = makeClip(Clip::OverlayClip, 10000);
    put({{previous, timing(MainVideo, 0, 2000, 10000)}, {video, timing(MainVideo, 2000, 5000, 10000, 2000)},
        {title, timing(Titles, 2000, 5000, 10000, 2000)}});
    using Border = TimelineScene::ClipItem::ResizeBorder;
    long long const m = Clip::MIN_DURATION;
    struct Row
    {
        Clip const* clip;
        Border border;
        qint64 time;
        long long timestamp;
        long long duration;
        long long sourcePosition;
        char const* what;
    };
    Row const rows[] = {
        {video, Border::RightBorder, 2000 + 9000, 2000, 8000, 2000, "right trim stops at the end of the source"},
        {video, Border::RightBorder, 2000 + 5, 2000, m, 2000, "right trim keeps the minimum"},
        {video, Border::LeftBorder, -5000, 0, 7000, 0, "left trim stops at the source's origin"},
        {video, Border::LeftBorder, 3000, 3000, 4000, 3000, "left trim moves the source position along"},
        {video, Border::LeftBorder, 2000 + 5000, 2000 + 5000 - m, m, 5000 - m + 2000, "left trim keeps the minimum"},
        {title, Border::RightBorder, 2000 + 90000, 2000, 90000, 2000, "an unlimited source has no end"},
        {title, Border::LeftBorder, -9000, -9000, 16000, 2000 - 11000, "an unlimited source has no origin"},
    };
    for (Row const& row : rows) {
        TimelineScene::ClipItem* clipItem = item(row.clip);
        ASSERT_NE(clipItem, nullptr);
        TimelineScene::ClipItem::ResizeContext start;
        start.timing = clipItem->timing();
        auto const proposed = clipItem->prepareResize(start, row.border, row.time);
        EXPECT_EQ(proposed.timing.timestamp, row.timestamp) << row.what;
        EXPECT_EQ(proposed.timing.duration, row.duration) << row.what;
        EXPECT_EQ(proposed.timing.sourcePosition, row.sourcePosition) << row.what;
    }
}

TEST_F(SceneFixture, TrimAfterATransitionKeepsBothHalves)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    put({{first, timing(MainVideo, 0, 4000, 100000, 0, 0, 1000)}, {second, timing(MainVideo, 3000, 4000, 100000, 0, 0, 300)}});
    TimelineScene::ClipItem* clipItem = item(second);
    ASSERT_NE(clipItem, nullptr);
    clipItem->updateLeftShift();
    ASSERT_EQ(clipItem->leftShift(), 1000);
    TimelineScene::ClipItem::ResizeContext start;
    start.timing = clipItem->timing();
    auto const proposed = clipItem->prepareResize(start, TimelineScene::ClipItem::RightBorder, 3000);
    EXPECT_EQ(proposed.timing.duration, clipItem->timing().transitionHalf + 1010);
}

TEST_F(SceneFixture, TrimDragKeepsTheGrabOffsetAndCommitsOnlyWhenFinished)
{
    Clip* music = makeClip(Clip::AudioClip);
    put({{music, timing(Music, 2000, 4000, 100000, 5000)}});
    TimelineScene* scene = widget.scene();
    TimelineScene::ClipItem* clipItem = item(music);
    ASSERT_NE(clipItem, nullptr);
    scene->setEditedItem(clipItem);
    TimelineScene::ResizeDecoration* resize = scene->resizeDecoration();
    ASSERT_EQ(resize->clipItem(), clipItem);

    // Pressed 3 ms right of the left edge: the edge stays 3 ms left of the mouse.
    resize->resizeStart(resize->leftHandle(), 2003);
    ASSERT_TRUE(resize->resizeInProgress());
    resize->resizeProcess(1000);
    EXPECT_EQ(clipItem->timing().timestamp, 997);
    resize->abortResize();
    settle();
    EXPECT_FALSE(resize->resizeInProgress());
    EXPECT_EQ(timeline->clips.at(music).timestamp, 2000) << "an aborted trim leaves the model";
    EXPECT_EQ(timeline->clips.at(music).duration, 4000);

    resize->resizeStart(resize->rightHandle(), 6000);
    resize->resizeProcess(7000);
    resize->resizeFinish();
    settle();
    EXPECT_EQ(timeline->clips.at(music).timestamp, 2000);
    EXPECT_EQ(timeline->clips.at(music).duration, 5000) << "a finished trim is written back";
    EXPECT_EQ(item(music)->timing().duration, 5000);
}

TEST_F(SceneFixture, LinkedItemsOutsideTheTrimmedPartAreVeiled)
{
    Clip* video = makeClip();
    Clip* early = makeClip(Clip::OverlayClip);
    Clip* late = makeClip(Clip::OverlayClip);
    put({{video, timing(MainVideo, 0, 6000)}, {early, timing(Titles, 1500, 500)}, {late, timing(Titles, 2500, 500)}},
        {{early, linkTo(video, 1500)}, {late, linkTo(video, 2500)}});
    TimelineScene::ClipItem* clipItem = item(video);
    ASSERT_NE(clipItem, nullptr);
    TimelineScene::ClipItem::ResizeContext spacer;
    spacer.border = TimelineScene::ClipItem::LeftBorder;
    spacer.spacing = 2000;
    spacer.timing = clipItem->timing();
    clipItem->applyResize(spacer);
    EXPECT_DOUBLE_EQ(item(early)->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(item(late)->opacity(), 1.0);
}

} // namespace
