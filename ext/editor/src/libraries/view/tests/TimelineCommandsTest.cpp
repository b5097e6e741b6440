#include "TimelineBusRecorder.h"
#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/TrackHeaderItem.h"
#include "Timeline/TransformationEnvelopeDecoration.h"

#include "Animation/Item.h"
#include "Animation/KeyValue.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Media/File.h"
#include "Selection/Set.h"
#include "Transformation/Object.h"
#include "Transition/Object.h"

#include <QAction>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

using namespace TimelineSceneTest;

class CommandFixture : protected WithMedia, public SceneFixture
{
protected:
    CommandFixture()
    {
        widget.show();
        settle();
    }
    ~CommandFixture() override
    {
        // A file that reached the timeline was added to the media stand-in, which deletes it.
        for (std::unique_ptr<Media::File>& file : openedFiles()) {
            if (file && media.holds(file.get()))
                static_cast<void>(file.release());
        }
    }

    TimelineScene* scene() const { return widget.scene(); }

    std::set<Clip const*> modelSelection() const
    {
        return timeline->selection ? timeline->selection->items : std::set<Clip const*> {};
    }

    void selectInModel(std::set<Clip const*> const& clips)
    {
        scene()->clearSelection();
        for (Clip const* clip : clips)
            item(clip)->setSelected(true);
        settle();
        ASSERT_EQ(modelSelection(), clips);
    }

    // The files of openedVideo that never reached a timeline. They outlive every view that may still know them.
    static std::vector<std::unique_ptr<Media::File>>& openedFiles()
    {
        static std::vector<std::unique_ptr<Media::File>> files;
        return files;
    }

    // A video clip whose file has been opened and described.
    Clip* openedVideo()
    {
        static std::vector<std::unique_ptr<Composition::Object>> compositions;
        std::vector<std::unique_ptr<Media::File>>& files = openedFiles();
        Clip* clip = makeClip();
        compositions.push_back(std::make_unique<Composition::Object>());
        files.push_back(std::make_unique<Media::File>());
        files.back()->composition = compositions.back().get();
        clip->file = files.back().get();
        return clip;
    }

    // The texts of a menu's actions, "|" for a separator and "[title]" for a submenu.
    static QStringList texts(QMenu const& menu)
    {
        QStringList list;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                list << "|";
            else if (action->menu())
                list << "[" + action->menu()->title() + "]";
            else
                list << action->text();
        }
        return list;
    }

    QStringList menuFor(TimelineScene::ContextMenuContext const& context)
    {
        QMenu menu;
        scene()->fillContextMenu(&menu, context);
        return texts(menu);
    }

    TimelineScene::ContextMenuContext contextOn(QGraphicsItem* on) const
    {
        return TimelineScene::ContextMenuContext(on->sceneBoundingRect().center(), on);
    }

    // A right click on the viewport point, as the view delivers it to the scene.
    void rightClick(QPointF const& scenePoint)
    {
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScenePos(scenePoint);
        event.setScreenPos(widget.view()->viewport()->mapToGlobal(widget.view()->mapFromScene(scenePoint)));
        event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
        QApplication::sendEvent(scene(), &event);
    }

    BusRecorder bus;
};

TEST_F(CommandFixture, HidingOrMutingChangesTheTrackSetOnlyWhenItDiffers)
{
    put({{makeClip(), timing(MainVideo, 0, 4000)}, {makeClip(Clip::AudioClip), timing(Music, 0, 4000)}});
    struct Step
    {
        bool hide;
        TrackType track;
        bool on;
        int changes;
        std::vector<std::string> clicks;
    } const steps[] = {
        {true, MainVideo, true, 1, {"TRACK_HIDE_CLICK"}},
        {true, MainVideo, true, 0, {}},
        {true, MainVideo, false, 1, {"TRACK_HIDE_CLICK"}},
        {true, MainVideo, false, 0, {}},
        {false, Music, true, 1, {"TRACK_MUTE_CLICK"}},
        {false, Music, true, 0, {}},
        {false, Music, false, 1, {"TRACK_MUTE_CLICK"}},
    };
    for (Step const& step : steps) {
        bus.clear();
        if (step.hide)
            scene()->hideTrack(step.track, step.on);
        else
            scene()->muteTrack(step.track, step.on);
        settle();
        EXPECT_EQ(bus.got.timelineChanges, step.changes);
        EXPECT_EQ(bus.got.clicks, step.clicks);
        auto const& set = step.hide ? timeline->hiddenTracks : timeline->mutedTracks;
        EXPECT_EQ(set.count(step.track) != 0, step.on);
    }
}

TEST_F(CommandFixture, SelectingAllOrOneTrackReplacesTheModelSelection)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* linked = makeClip(Clip::AudioClip);
    Clip* other = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)},
            {linked, timing(LinkedAudio, 500, 1000)}, {other, timing(LinkedAudio, 2000, 1000)}},
        {{sound, linkTo(video)}, {linked, linkTo(video, 500)}, {other, linkTo(video, 2000)}});
    scene()->selectAll();
    settle();
    EXPECT_EQ(modelSelection(), (std::set<Clip const*> {video, sound, linked, other}));
    scene()->selectTrack(LinkedAudio);
    settle();
    EXPECT_EQ(modelSelection(), (std::set<Clip const*> {linked, other})) << "the linked audio clips only";
}

TEST_F(CommandFixture, SwitchingOffThreeSelectedClipsSendsOneChangeEach)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    Clip* c = makeClip(Clip::AudioClip);
    put({{a, timing(MainVideo, 0, 1000)}, {b, timing(MainVideo, 1000, 1000)}, {c, timing(Music, 0, 1000)}});
    selectInModel({a, b, c});
    bus.clear();
    scene()->enableClips(false);
    settle();
    EXPECT_EQ(bus.got.clipChanges.size(), 3u);
    EXPECT_EQ(bus.got.timelineChanges, 0);
    for (Clip const* clip : {a, b, c})
        EXPECT_FALSE(clip->enabled);
}

TEST_F(CommandFixture, DeleteRemovesTheSelectedTransitionOrElseTheSelectedClips)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    first->transition = new Transition::Object;
    put({{first, timing(MainVideo, 0, 4000, 100000, 0, 0, 500)}, {second, timing(MainVideo, 4000, 4000)}});
    TimelineScene::TransitionItem* marker = nullptr;
    for (QGraphicsItem* any : scene()->items()) {
        if (auto* found = dynamic_cast<TimelineScene::TransitionItem*>(any))
            marker = found;
    }
    ASSERT_NE(marker, nullptr);
    scene()->clearSelection();
    marker->setSelected(true);
    settle();
    bus.clear();
    scene()->remove();
    settle();
    EXPECT_EQ(bus.got.clipChanges, std::vector<Clip const*> {first});
    EXPECT_EQ(bus.got.timelineChanges, 1);
    EXPECT_EQ(timeline->clips.size(), 2u) << "the clips stay";
    EXPECT_EQ(first->transition, nullptr);
    EXPECT_EQ(timeline->clips.at(first).transitionHalf, 0);

    selectInModel({second});
    scene()->remove();
    settle();
    EXPECT_EQ(timeline->clips.count(second), 0u);
    EXPECT_EQ(timeline->clips.count(first), 1u);

    scene()->clearSelection();
    settle();
    bus.clear();
    scene()->remove();
    EXPECT_EQ(bus.got.timelineChanges, 0) << "nothing selected, nothing sent";
}

TEST_F(CommandFixture, ClipboardGoesToTheStateOwnerAndPastesAtTheMarkerOrZero)
{
    ASSERT_EQ(timeline->composition, nullptr);
    scene()->copy();
    scene()->cut();
    scene()->paste();
    EXPECT_EQ(bus.got.clipboard, (std::vector<std::pair<int, long long>> {{0, 0}, {1, 0}, {2, 0}}));

    put({{makeClip(), timing(MainVideo, 0, 8000)}});
    ASSERT_NE(timeline->composition, nullptr);
    scene()->markerUserChange(2500);
    settle();
    bus.clear();
    scene()->paste();
    EXPECT_EQ(bus.got.clipboard, (std::vector<std::pair<int, long long>> {{2, 2500}}));
}

TEST_F(CommandFixture, FreezingNeedsExactlyOneMovingVideoClip)
{
    Clip* a = openedVideo();
    Clip* b = openedVideo();
    Clip* still = openedVideo();
    still->unlimitedDuration = true;
    Clip* title = makeClip(Clip::OverlayClip);
    put({{a, timing(MainVideo, 0, 4000)}, {b, timing(MainVideo, 4000, 4000)}, {still, timing(MainVideo, 8000, 4000)},
        {title, timing(Titles, 0, 2000)}});
    scene()->markerUserChange(1500);
    settle();
    struct Row
    {
        std::set<Clip const*> selected;
        Clip const* frozen;
    } const rows[] = {
        {{a}, a},
        {{a, title}, a},
        {{still}, nullptr},
        {{a, b}, nullptr},
        {{title}, nullptr},
    };
    for (Row const& row : rows) {
        selectInModel(row.selected);
        bus.clear();
        scene()->freeze();
        if (row.frozen)
            EXPECT_EQ(bus.got.freezes, (std::vector<std::pair<Clip const*, long long>> {{row.frozen, 1500}}));
        else
            EXPECT_TRUE(bus.got.freezes.empty());
    }
}

TEST_F(CommandFixture, AddedFilesAreOneRequestEachThenFocus)
{
    QSignalSpy focus(&widget, &TimelineWidget::focusRequested);
    widget.addFiles({"/media/a.mp4", "/media/b.mp4"});
    ASSERT_EQ(bus.got.files.size(), 2u);
    EXPECT_EQ(bus.got.files[0].path, "/media/a.mp4");
    EXPECT_EQ(bus.got.files[1].path, "/media/b.mp4");
    for (auto const& file : bus.got.files) {
        EXPECT_EQ(file.position, -1);
        EXPECT_EQ(file.track, NoTrack);
    }
    EXPECT_EQ(focus.count(), 1);
}

TEST_F(CommandFixture, KeysOnTheWidgetSelectAndDelete)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    put({{a, timing(MainVideo, 0, 2000)}, {b, timing(MainVideo, 2000, 2000)}});
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    widget.setFocus();
    scene()->clearSelection();
    settle();
    QTest::keySequence(&widget, QKeySequence::SelectAll);
    settle();
    EXPECT_EQ(modelSelection(), (std::set<Clip const*> {a, b}));

    for (QKeySequence const& keys :
        {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::CTRL + Qt::Key_Backspace)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        Clip* doomed = makeClip(Clip::AudioClip);
        put({{doomed, timing(Music, 0, 1000)}});
        selectInModel({doomed});
        widget.setFocus();
        QTest::keySequence(&widget, keys);
        settle();
        EXPECT_EQ(timeline->clips.count(doomed), 0u);
    }
}

TEST_F(CommandFixture, ArrowsStepFromTheClickedClip)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    Clip* c = makeClip();
    put({{a, timing(MainVideo, 0, 2000)}, {b, timing(MainVideo, 2000, 2000)}, {c, timing(MainVideo, 4000, 2000)}});
    scene()->clearSelection();
    settle();
    EXPECT_EQ(scene()->stepAnchor(), nullptr) << "cleared with the selection";

    scene()->makeStep(StepMaker::Right);
    settle();
    EXPECT_EQ(modelSelection(), std::set<Clip const*> {a}) << "without an anchor the top-left visible clip";

    QPoint const onB = viewPointOf(3000, item(b));
    mouse(QEvent::MouseButtonPress, onB, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onB, Qt::NoButton);
    settle();
    ASSERT_EQ(scene()->stepAnchor(), b);
    widget.view()->setFocus();
    QTest::keyClick(widget.view(), Qt::Key_Right);
    settle();
    EXPECT_EQ(modelSelection(), std::set<Clip const*> {c});
    EXPECT_EQ(timeline->composition->marker->position, 4000);
    QTest::keyClick(widget.view(), Qt::Key_Left);
    QTest::keyClick(widget.view(), Qt::Key_Left);
    settle();
    EXPECT_EQ(modelSelection(), std::set<Clip const*> {a});
    EXPECT_EQ(timeline->composition->marker->position, 0);
}

TEST_F(CommandFixture, ControlTFromAnotherWindowAddsAKeyFrameAtTheMarker)
{
    Clip* clip = makeClip();
    using Key = Animation::TransformationEnvelope::Key;
    auto* envelope = new Animation::TransformationEnvelope;
    envelope->keyValues = {Key(0.0, Transformation::Object()), Key(1.0, Transformation::Object())};
    clip->moveEnvelope = envelope;
    put({{clip, timing(MainVideo, 0, 10000, 10000)}});
    selectInModel({clip});
    ASSERT_EQ(scene()->moveDecoration()->target(), item(clip));
    scene()->markerUserChange(5000);
    settle();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_T, Qt::ControlModifier);
    settle();
    ASSERT_NE(clip->moveEnvelope, nullptr);
    ASSERT_EQ(clip->moveEnvelope->keyValues.size(), 3u);
    EXPECT_NEAR(clip->moveEnvelope->keyValues[1].step, 0.5, 1e-3);
}

// --- context menu ------------------------------------------------------------------------------

TEST_F(CommandFixture, ABrokenClipGetsTheReducedMenu)
{
    Clip* healthy = openedVideo();
    Clip* broken = openedVideo();
    broken->broken = true;
    for (Clip* clip : {healthy, broken}) {
        auto* envelope = new Animation::TransformationEnvelope;
        envelope->keyValues = {Animation::TransformationEnvelope::Key(0.0, Transformation::Object())};
        clip->moveEnvelope = envelope;
    }
    put({{healthy, timing(MainVideo, 0, 4000)}, {broken, timing(MainVideo, 4000, 4000)}});
    scene()->toolMenu()->addAction("Tool of the test");

    selectInModel({healthy});
    EXPECT_EQ(menuFor(contextOn(item(healthy))),
        (QStringList {"Play / Pause", "Hide", "[Edit Item]", "|", "[Animation]", "Split", "Freeze Frame", "|", "Copy",
            "Cut", "Paste", "Delete", "|", "Show file", "File information"}));
    selectInModel({broken});
    EXPECT_EQ(menuFor(contextOn(item(broken))),
        (QStringList {"Play / Pause", "Hide", "|", "Split", "|", "Copy", "Cut", "Paste", "Delete", "|", "Show file",
            "File information"}));

    Clip* music = makeClip(Clip::AudioClip);
    music->broken = true;
    music->enabled = false;
    put({{music, timing(Music, 0, 3000)}});
    selectInModel({music});
    EXPECT_EQ(menuFor(contextOn(item(music))),
        (QStringList {"Play / Pause", "Unmute", "|", "Split", "|", "Copy", "Cut", "Paste", "Delete"}));
}

TEST_F(CommandFixture, EditIsOfferedForOneTitleOnly)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* first = makeClip(Clip::OverlayClip);
    Clip* second = makeClip(Clip::OverlayClip);
    put({{video, timing(MainVideo, 0, 6000)}, {sound, timing(VideoAudio, 0, 6000)}, {first, timing(Titles, 0, 2000)},
            {second, timing(Titles, 3000, 2000)}},
        {{sound, linkTo(video)}});
    QAction* edit = scene()->menuAction(TimelineScene::ActionEditClip);
    struct Row
    {
        std::set<Clip const*> selected;
        bool enabled;
    } const rows[] = {
        {{first}, true},
        {{first, second}, false},
        {{video, sound}, true},
    };
    for (Row const& row : rows) {
        selectInModel(row.selected);
        EXPECT_TRUE(menuFor(contextOn(item(first))).contains("Edit"));
        EXPECT_EQ(edit->isEnabled(), row.enabled) << row.selected.size();
    }
    EXPECT_FALSE(menuFor(contextOn(item(video))).contains("Edit")) << "main-track clips are edited elsewhere";
}

TEST_F(CommandFixture, TracksTransitionsAndGroundHaveTheirOwnMenus)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    first->transition = new Transition::Object;
    put({{first, timing(MainVideo, 0, 4000, 100000, 0, 0, 500)}, {second, timing(MainVideo, 4000, 4000)}});
    TimelineScene::TrackHeaderItem* header = scene()->trackInfo(MainVideo).header;
    EXPECT_EQ(menuFor(contextOn(header)),
        (QStringList {"Select all clips on this track", "Remove all clips from this track", "|", "Hide track"}));
    TimelineScene::TransitionItem* marker = nullptr;
    for (QGraphicsItem* any : scene()->items()) {
        if (auto* found = dynamic_cast<TimelineScene::TransitionItem*>(any))
            marker = found;
    }
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(menuFor(contextOn(marker)),
        (QStringList {
            "Transition properties", "|", "Play / Pause", "|", "Delete transition", "Delete all transitions"}));
    EXPECT_EQ(menuFor(TimelineScene::ContextMenuContext(QPointF(20000, -500), nullptr)),
        (QStringList {"Play / Pause", "Play All", "|", "Paste"}));
}

TEST_F(CommandFixture, RightClicksSelectTheClipAndRunTheMenuWithItsContext)
{
    Clip* a = openedVideo();
    Clip* b = openedVideo();
    Clip* music = makeClip(Clip::AudioClip);
    put({{a, timing(MainVideo, 0, 4000)}, {b, timing(MainVideo, 4000, 4000)}, {music, timing(Music, 0, 4000)}});
    selectInModel({a, music});
    int runs = 0;
    scene()->setMenuRunner([&](QMenu* menu, QPoint const&) {
        ++runs;
        EXPECT_EQ(scene()->context().clip, b);
        EXPECT_FALSE(texts(*menu).isEmpty());
    });
    rightClick(item(b)->sceneBoundingRect().center());
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(modelSelection(), std::set<Clip const*> {b}) << "only the clicked clip";
    EXPECT_EQ(scene()->context().clip, nullptr) << "cleared once the menu is closed";

    // A header of a track without clips opens nothing.
    rightClick(scene()->trackInfo(OverlayVideo).header->sceneBoundingRect().center());
    EXPECT_EQ(runs, 1);

    // One menu for real: its action fires from the event loop while it runs.
    scene()->setMenuRunner({});
    std::vector<Media::File const*> files;
    QObject::connect(
        scene(), &TimelineScene::fileInfoRequested, [&](Media::File const* file) { files.push_back(file); });
    QTimer::singleShot(0, [this] {
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr);
        scene()->menuAction(TimelineScene::ActionFileInfo)->trigger();
        open->close();
    });
    rightClick(item(a)->sceneBoundingRect().center());
    EXPECT_EQ(files, std::vector<Media::File const*> {a->file});

    // Outside the menu the context is empty: actions that need a clip do nothing.
    scene()->menuAction(TimelineScene::ActionFileInfo)->trigger();
    scene()->menuAction(TimelineScene::ActionRemoveBeats)->trigger();
    EXPECT_EQ(files.size(), 1u);
}

TEST_F(CommandFixture, DeleteAllTransitionsSendsAChangePerTransitionAndOneTimelineChange)
{
    Clip* lone = makeClip();
    put({{lone, timing(MainVideo, 0, 4000)}});
    bus.clear();
    scene()->menuAction(TimelineScene::ActionRemoveAllTransitions)->trigger();
    EXPECT_TRUE(bus.got.clipChanges.empty());
    EXPECT_EQ(bus.got.timelineChanges, 0) << "nothing to remove, nothing sent";

    Clip* a = makeClip();
    Clip* b = makeClip();
    a->transition = new Transition::Object;
    b->transition = new Transition::Object;
    put({{a, timing(MainVideo, 4000, 4000, 100000, 0, 0, 500)}, {b, timing(MainVideo, 8000, 4000, 100000, 0, 0, 500)}});
    ASSERT_NE(a->transition, nullptr);
    bus.clear();
    scene()->menuAction(TimelineScene::ActionRemoveAllTransitions)->trigger();
    settle();
    EXPECT_EQ(bus.got.clipChanges.size(), 2u);
    EXPECT_EQ(bus.got.timelineChanges, 1);
    EXPECT_EQ(a->transition, nullptr);
    EXPECT_EQ(b->transition, nullptr);
    EXPECT_EQ(timeline->clips.at(a).transitionHalf, 0);
    EXPECT_EQ(timeline->clips.at(b).transitionHalf, 0);
}

} // namespace
