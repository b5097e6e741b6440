#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipMoveController.h"

#include "StickyArea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

using namespace TimelineSceneTest;

class MoveFixture : public SceneFixture
{
protected:
    MoveFixture()
    {
        widget.show();
        settle();
    }
};

TEST_F(MoveFixture, PressedVideoTakesItsLinkedItemsButNotItsOwnSound)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)}, {title, timing(Titles, 500, 1000)},
            {music, timing(Music, 0, 3000)}},
        {{sound, linkTo(video)}, {title, linkTo(video, 500)}});
    // New clips come selected, and selected clips travel together.
    widget.scene()->clearSelection();
    TimelineScene::ClipMoveController* controller = widget.scene()->moveController();
    QList<QGraphicsItem*> const withVideo = controller->itemsToMove(item(video));
    EXPECT_TRUE(withVideo.contains(item(video)));
    EXPECT_TRUE(withVideo.contains(item(title)));
    EXPECT_FALSE(withVideo.contains(item(sound))) << "the video's own sound follows through its link";
    EXPECT_FALSE(withVideo.contains(item(music)));
    QList<QGraphicsItem*> const withSound = controller->itemsToMove(item(sound));
    EXPECT_EQ(withSound, QList<QGraphicsItem*> {item(sound)});
}

TEST_F(MoveFixture, ASideStepRanksBeforeALevelChange)
{
    TimelineScene::ClipMoveController* controller = widget.scene()->moveController();
    TimelineGraphicsView* view = widget.view();
    QPointF const reference = view->mapToScene(QPoint(300, 100));
    QPointF const sideways = view->mapToScene(QPoint(310, 100));
    QPointF const up = view->mapToScene(QPoint(300, 99));
    EXPECT_TRUE(controller->pointCompare(reference, sideways, up)) << "10 px sideways beats 1 px up";
    EXPECT_FALSE(controller->pointCompare(reference, up, sideways));
    QPointF const far = view->mapToScene(QPoint(315, 100));
    EXPECT_FALSE(controller->pointCompare(reference, far, up)) << "15 px sideways loses to 1 px up";
}

TEST_F(MoveFixture, DraggedVideoIsWrittenBackOnceWithItsSound)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    put({{first, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)},
            {sound, timing(VideoAudio, 0, 4000)}},
        {{sound, linkTo(first)}});
    widget.scene()->clearSelection();
    std::size_t changes = 0;
    QObject::connect(widget.scene(), &TimelineScene::editFinished, [&] { ++changes; });
    drag(viewPointOf(2000, item(first)), viewPointOf(7900, item(first)));
    EXPECT_EQ(changes, 1u);
    EXPECT_EQ(timeline->clips.at(second).timestamp, 0);
    EXPECT_EQ(timeline->clips.at(first).timestamp, 4000);
    EXPECT_EQ(timeline->clips.at(sound).timestamp, 4000) << "linked sound follows its video";
    EXPECT_EQ(item(sound)->timing().timestamp, 4000);
}

TEST_F(MoveFixture, LinkedTracksReachNoFurtherThanTheMainVideo)
{
    Clip* video = makeClip();
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {title, timing(Titles, 0, 1000)}, {music, timing(Music, 0, 1000)}});
    TimelineScene* scene = widget.scene();
    TimelineScene::ClipMoveController* controller = scene->moveController();
    StickyArea* main = scene->trackInfo(MainVideo).tape;
    double const limit = main->width() - controller->rightReachOffset() - 10;
    QPointF const far(100000, 0);
    EXPECT_DOUBLE_EQ(controller->searchPointCorrection(scene->trackInfo(Titles).tape, far).x(), limit);
    EXPECT_DOUBLE_EQ(controller->searchPointCorrection(scene->trackInfo(Titles).tape, QPointF(100, 0)).x(), 100);
    EXPECT_DOUBLE_EQ(controller->searchPointCorrection(scene->trackInfo(Music).tape, far).x(), far.x())
        << "free audio goes anywhere";
    EXPECT_DOUBLE_EQ(controller->searchPointCorrection(main, far).x(), far.x());
}

} // namespace

