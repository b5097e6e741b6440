#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipItemKinds.h"
#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipMoveController.h"
#include "Timeline/ResizeDecoration.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Selection/Set.h"
#include "Transition/Object.h"

#include <QGraphicsPixmapItem>
#include "Timeline/TrackHeaderItem.h"
#include "StickyArea.h"

#include <set>
#include <vector>

namespace {

using namespace TimelineSceneTest;

// The scene in the proportions of the shipped look, so that levels, clips and handles have their sizes.
class DragFixture : public SceneFixture
{
protected:
    DragFixture()
    {
        TimelineGraphicsView* view = widget.view();
        view->setAudioClipHeight(44);
        view->setVideoClipHeight(60);
        view->setTitleClipHeight(32);
        view->setMultiTrackLevelHeight(46);
        view->setPipTrackLevelHeight(40);
        QPixmap handle(8, 40);
        handle.fill(Qt::white);
        view->setLeftResizeHandle(handle);
        view->setRightResizeHandle(handle);
        view->setLeftResizeHandlePip(handle);
        view->setRightResizeHandlePip(handle);
        widget.show();
        settle();
    }

    TimelineScene* scene() const { return widget.scene(); }

    qint64 markerPosition() const
    {
        return timeline->composition && timeline->composition->marker ? timeline->composition->marker->position : -1;
    }

    std::set<Timeline::Clip const*> modelSelection() const
    {
        return timeline->selection ? timeline->selection->items : std::set<Timeline::Clip const*> {};
    }

    QPoint centreOf(QGraphicsItem const* shown) const
    {
        return widget.view()->mapFromScene(shown->sceneBoundingRect().center());
    }

    void click(QPoint const& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton, modifiers);
        settle();
    }
};

TEST_F(DragFixture, LevelDragsChangeOnlyTheStartAndTheMarkerEndsAtTheLeftmost)
{
    Clip* video = makeClip();
    Clip* first = makeClip(Clip::AudioClip);
    Clip* second = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 20000)}, {first, timing(Music, 1000, 2000)}, {second, timing(Music, 4000, 1000)}});
    scene()->clearSelection();
    item(first)->setSelected(true);
    item(second)->setSelected(true);
    ClipTiming const before = timeline->clips.at(first);
    // Grabbed by the right one of the two, dragged 80 px (4 s) to the right, perfectly level.
    drag(viewPointOf(4500, item(second)), viewPointOf(8500, item(second)));
    for (Clip const* clip : {first, second}) {
        EXPECT_EQ(timeline->clips.at(clip).track, Music);
        EXPECT_EQ(timeline->clips.at(clip).trackLevel, 0);
    }
    EXPECT_EQ(timeline->clips.at(first).timestamp, 5000);
    EXPECT_EQ(timeline->clips.at(second).timestamp, 8000);
    EXPECT_EQ(timeline->clips.at(first).duration, before.duration);
    EXPECT_EQ(markerPosition(), 5000) << "the leftmost dropped clip";
}

TEST_F(DragFixture, AnOverlayDraggedUpOneLevelChangesOnlyItsLevel)
{
    Clip* video = makeClip();
    Clip* low = makeClip();
    Clip* overlay = makeClip();
    // Levels in use stay packed: level 1 needs another overlay on level 0.
    put({{video, timing(MainVideo, 0, 20000)}, {low, timing(OverlayVideo, 1000, 2000)},
        {overlay, timing(OverlayVideo, 5000, 2000)}});
    scene()->clearSelection();
    ClipTiming const before = timeline->clips.at(overlay);
    double const y = item(overlay)->scenePos().y();
    QPoint const from = viewPointOf(6000, item(overlay));
    drag(from, from - QPoint(0, widget.view()->pipTrackLevelHeight()));
    ClipTiming const after = timeline->clips.at(overlay);
    EXPECT_EQ(after.trackLevel, 1);
    EXPECT_EQ(after.track, OverlayVideo);
    EXPECT_EQ(after.timestamp, before.timestamp);
    EXPECT_EQ(after.duration, before.duration);
    EXPECT_EQ(timeline->clips.at(low).trackLevel, 0);
    EXPECT_DOUBLE_EQ(item(overlay)->scenePos().y(), y - widget.view()->pipTrackLevelHeight()) << "drawn one level up";
}

TEST_F(DragFixture, DraggingTheRightHandleTrimsOnlyTheDuration)
{
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 4000)}});
    ASSERT_EQ(scene()->editedItem(), item(video));
    QGraphicsItem* handle = scene()->resizeDecoration()->rightHandle();
    ASSERT_TRUE(handle->isVisible());
    QPoint const from = centreOf(handle);
    // 50 ms per pixel: 20 px are a second.
    drag(from, from + QPoint(20, 0));
    ClipTiming const after = timeline->clips.at(video);
    EXPECT_EQ(after.duration, 5000);
    EXPECT_EQ(after.timestamp, 0);
    EXPECT_EQ(after.sourcePosition, 0);
    EXPECT_EQ(item(video)->timing().duration, 5000);
}

TEST_F(DragFixture, ADragSnapsToAnAnchorWithinTheAnchorArea)
{
    widget.view()->setMouseAnchorArea(10);
    struct Row
    {
        int pixelsLeft;
        long long start;
    };
    // The video ends at 10000; 10 px are 500 ms.
    for (Row const row : {Row {190, 10000}, Row {189, 10550}, Row {210, 10000}, Row {211, 9450}}) {
        SCOPED_TRACE(row.pixelsLeft);
        Clip* video = makeClip();
        Clip* music = makeClip(Clip::AudioClip);
        put({{video, timing(MainVideo, 0, 10000)}, {music, timing(Music, 20000, 2000)}});
        scene()->clearSelection();
        QPoint const from = viewPointOf(21000, item(music));
        drag(from, from - QPoint(row.pixelsLeft, 0));
        EXPECT_EQ(timeline->clips.at(music).timestamp, row.start);
        client.propose(timeline, [&](Timeline::Object& edited) { edited.clips.clear(); });
        settle();
    }
}

TEST_F(DragFixture, AClickSeeksOnlyWithinTheComposition)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 20000)}, {music, timing(Music, 18000, 6000)}});
    // The composition ends before the music does, as when its owner has not caught up yet.
    struct RangeEditor : Composition::RangeView
    {
        RangeEditor()
            : PubSub::Agent("RangeEditor")
        { }
    } ranges;
    ranges.rangeObserve(timeline->composition->range);
    {
        using RangeView = Message::View<Composition::Range>;
        RangeView::SetterChain chain(static_cast<RangeView*>(&ranges), timeline->composition->range);
        chain->to = 20000;
    }
    ranges.rangeForget(timeline->composition->range);
    scene()->markerUserChange(1000);
    ASSERT_EQ(timeline->composition->range->to, 20000);
    click(viewPointOf(22000, item(music)));
    EXPECT_EQ(markerPosition(), 1000) << "past the end";
    click(viewPointOf(19000, item(music)));
    EXPECT_EQ(markerPosition(), 19000);
}

TEST_F(DragFixture, RightClicksNeitherSelectNorDragClips)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 20000)}, {music, timing(Music, 1000, 2000)}});
    scene()->clearSelection();
    settle();
    QPoint const from = viewPointOf(2000, item(music));
    mouse(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    mouse(QEvent::MouseMove, from + QPoint(40, 0), Qt::RightButton);
    EXPECT_FALSE(scene()->moveController()->dragInProgress());
    mouse(QEvent::MouseButtonRelease, from + QPoint(40, 0), Qt::NoButton, Qt::RightButton);
    settle();
    EXPECT_FALSE(item(music)->isSelected());
    EXPECT_TRUE(modelSelection().empty());
    EXPECT_EQ(timeline->clips.at(music).timestamp, 1000);
}

TEST_F(DragFixture, ATransitionIsSelectedOnlyAloneAndItsClipStandsForItAmongOthers)
{
    Clip* first = makeClip();
    first->transition = new Transition::Object;
    Clip* second = makeClip();
    put({{first, timing(MainVideo, 0, 4000, 100000, 0, 0, 500)}, {second, timing(MainVideo, 3000, 4000)}});
    scene()->clearSelection();
    settle();
    auto* video = dynamic_cast<TimelineScene::VideoClipItem*>(item(first));
    ASSERT_NE(video, nullptr);
    ASSERT_NE(video->transitionItem(), nullptr);
    std::vector<Timeline::Clip const*> selected;
    QObject::connect(scene(), &TimelineScene::transitionSelected, [&](Timeline::Clip const* clip) { selected.push_back(clip); });
    click(centreOf(video->transitionItem()));
    EXPECT_TRUE(video->transitionItem()->isSelected());
    EXPECT_EQ(selected, std::vector<Timeline::Clip const*> {first});
    EXPECT_TRUE(modelSelection().empty()) << "a transition is no clip";

    item(second)->setSelected(true);
    EXPECT_FALSE(video->transitionItem()->isSelected());
    EXPECT_TRUE(item(first)->isSelected()) << "its clip stands for it";
    EXPECT_EQ(selected, (std::vector<Timeline::Clip const*> {first, nullptr}));
    EXPECT_EQ(modelSelection(), (std::set<Timeline::Clip const*> {first, second}));
}

} // namespace
