#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipItemKinds.h"
#include "Timeline/ClipMoveController.h"
#include "Timeline/ResizeDecoration.h"
#include "Timeline/TimelineRuler.h"
#include "Timeline/TapeItem.h"
#include "Timeline/TrackHeaderItem.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "Timeline/VolumeEnvelopeDecoration.h"

#include "AppEvents/Messages.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Ruler/ExcludeClipsBeats.h"
#include "Ruler/Object.h"
#include "Selection/Set.h"
#include "State/Controller.h"
#include "Timeline/RulerProvider.h"

#include "StickyLinksSynchronizer.h"

#include <QGraphicsRectItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <set>

namespace {

using namespace TimelineSceneTest;

class EventTrap : public PubSub::Subscriber<AppEvents::AppEventNotification>
{
public:
    EventTrap()
        : PubSub::Agent("EventTrap")
    {
        subscribe(AppEvents::globalObject());
    }
    void notify(AppEvents::AppEventNotification const& notification) override { events.push_back(notification.event); }
    std::vector<int> events;
};

class BeatTrap : public PubSub::Subscriber<Ruler::ExcludeClipsBeats>
{
public:
    explicit BeatTrap(Ruler::Object const* ruler)
        : PubSub::Agent("BeatTrap")
    {
        subscribe(ruler);
    }
    void notify(Ruler::ExcludeClipsBeats const& request) override { requests.push_back(request.clips); }
    std::vector<std::set<Timeline::Clip const*>> requests;
};

// Counts the changes the owner broadcasts after it started listening.
class ChangeCounter : public Timeline::View
{
public:
    explicit ChangeCounter(Timeline::Object const* timeline)
        : PubSub::Agent("ChangeCounter")
        , m_timeline(timeline)
    {
        timelineObserve(timeline);
        m_counting = true;
    }
    ~ChangeCounter() override { timelineForget(m_timeline); }
    int changes = 0;

protected:
    void timelineChanged(
        Timeline::Object const* live, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(live, before, after);
        if (m_counting)
            ++changes;
    }

private:
    Timeline::Object const* m_timeline;
    bool m_counting = false;
};

// Counts the changes of a selection set.
class SelectionWrites : public Selection::View<Timeline::Clip>
{
public:
    explicit SelectionWrites(Selection::Set<Timeline::Clip> const* set)
        : PubSub::Agent("SelectionWrites")
        , m_set(set)
    {
        selectionObserve(set);
        m_counting = true;
    }
    ~SelectionWrites() override { selectionForget(m_set); }
    int writes = 0;

protected:
    using Selection::View<Timeline::Clip>::selectionChanged;
    void selectionChanged(Selection::Set<Timeline::Clip> const*) override { writes += m_counting ? 1 : 0; }

private:
    Selection::Set<Timeline::Clip> const* m_set;
    bool m_counting = false;
};

class SyncFixture : public SceneFixture
{
protected:
    SyncFixture()
    {
        widget.show();
        settle();
    }

    TimelineScene* scene() const { return widget.scene(); }

    std::set<Timeline::Clip const*> modelSelection() const
    {
        return timeline->selection ? timeline->selection->items : std::set<Timeline::Clip const*> {};
    }

    qint64 markerPosition() const
    {
        return timeline->composition && timeline->composition->marker ? timeline->composition->marker->position : -1;
    }

    void removeClips(std::vector<Clip const*> const& clips)
    {
        client.propose(timeline, [&](Timeline::Object& edited) {
            for (Clip const* clip : clips) {
                edited.clips.erase(clip);
                edited.links.erase(clip);
            }
        });
    }
};

TEST_F(SyncFixture, ClipsOfTheThreeShownTypesGetAnItemAtTheirTiming)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    Clip* other = makeClip();
    other->type = Clip::ClipType(7);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)}, {title, timing(Titles, 1000, 2000)},
            {music, timing(Music, 500, 3000)}, {other, timing(OverlayVideo, 0, 1000)}},
        {{sound, linkTo(video)}});
    for (Clip const* clip : std::initializer_list<Clip const*> {video, sound, title, music}) {
        ASSERT_NE(item(clip), nullptr);
        ClipTiming const& model = timeline->clips.at(clip);
        EXPECT_DOUBLE_EQ(item(clip)->scenePos().x(), double(model.timestamp));
        EXPECT_EQ(item(clip)->timing().duration, model.duration);
    }
    EXPECT_EQ(item(other), nullptr);
    EXPECT_EQ(scene()->clipItems().size(), 4);
    for (TrackType track : {MainVideo, OverlayVideo, VideoAudio, LinkedAudio, Titles, Music})
        EXPECT_NE(scene()->trackInfo(track).tape, nullptr) << int(track);
    EXPECT_EQ(scene()->duration(), 4000);
}

TEST_F(SyncFixture, DependentTracksNeedAVideoOnTheMainTrack)
{
    // Clips of items alone, never on the timeline: nobody else deletes them.
    std::unique_ptr<Clip> const videoClip(makeClip());
    std::unique_ptr<Clip> const titleClip(makeClip(Clip::OverlayClip));
    std::unique_ptr<Clip> const audioClip(makeClip(Clip::AudioClip));
    TimelineScene::VideoClipItem video(scene()->linksSynchronizer(), videoClip.get());
    TimelineScene::TitleClipItem title(scene()->linksSynchronizer(), titleClip.get());
    TimelineScene::AudioClipItem audio(scene()->linksSynchronizer(), audioClip.get());
    struct Row
    {
        TrackType track;
        QGraphicsItem* item;
        bool acceptedWithoutMain;
    };
    Row const rows[] = {{OverlayVideo, &video, false}, {VideoAudio, &audio, false}, {LinkedAudio, &audio, false},
        {Titles, &title, false}, {Music, &audio, true}, {MainVideo, &title, true}};
    for (Row const& row : rows)
        EXPECT_EQ(scene()->trackInfo(row.track).tape->isAcceptable({row.item}), row.acceptedWithoutMain)
            << int(row.track);
    put({{makeClip(), timing(MainVideo, 0, 4000)}});
    // The native audio tape takes a clip only into the slot of a video under it.
    for (Row const& row : rows) {
        if (row.track != VideoAudio) {
            EXPECT_TRUE(scene()->trackInfo(row.track).tape->isAcceptable({row.item})) << int(row.track);
        }
    }
    EXPECT_FALSE(scene()->trackInfo(Music).tape->isAcceptable({&video})) << "music takes audio only";
}

TEST_F(SyncFixture, HeadersShowByTheirTracksContentAndDragsHoldByTheirBands)
{
    auto const shown = [this](TrackType track) { return scene()->trackInfo(track).header->isVisible(); };
    struct Row
    {
        TrackType track;
        bool emptyTimeline;
        bool withMainClip;
    };
    Row const rows[] = {{MainVideo, true, true}, {Music, true, true}, {VideoAudio, false, false},
        {OverlayVideo, false, true}, {Titles, false, true}, {LinkedAudio, false, false}};
    for (Row const& row : rows)
        EXPECT_EQ(shown(row.track), row.emptyTimeline) << int(row.track);
    put({{makeClip(), timing(MainVideo, 0, 4000)}});
    for (Row const& row : rows)
        EXPECT_EQ(shown(row.track), row.withMainClip) << int(row.track);

    auto const holds = [this](TrackType track, double top, double height) {
        return scene()->trackInfo(track).tape->isMovingHolded(QRectF(0, top, 100, height));
    };
    QRectF const main = scene()->trackInfo(MainVideo).header->sceneBoundingRect();
    QRectF const music = scene()->trackInfo(Music).header->sceneBoundingRect();
    EXPECT_TRUE(holds(MainVideo, main.top() - 19, 40)) << "less than half its height above";
    EXPECT_FALSE(holds(MainVideo, main.top() - 21, 40));
    EXPECT_TRUE(holds(Music, music.top(), 40)) << "flush with the header, as its clips lie";
    EXPECT_FALSE(holds(Music, music.top() - 1, 40));
    EXPECT_TRUE(holds(Titles, -1, 40));
    EXPECT_FALSE(holds(Titles, 0, 40));
    EXPECT_FALSE(holds(VideoAudio, main.bottom() + 1, 40)) << "native audio never holds";
}

TEST_F(SyncFixture, FirstClipsAreSelectedMarkedAndZoomedOnce)
{
    struct Row
    {
        long long leadDuration;
        int scale;
    };
    for (Row const row : {Row {60000, 17}, Row {60001, 16}, Row {600000, 10}}) {
        SCOPED_TRACE(row.leadDuration);
        widget.setTimeline(nullptr);
        timeline = client.addTimeline();
        widget.setTimeline(timeline);
        widget.setScale(5);
        EventTrap events;
        Clip* lead = makeClip(Clip::VideoClip, 1000000);
        Clip* music = makeClip(Clip::AudioClip);
        put({{music, timing(Music, 2000, 3000)}, {lead, timing(MainVideo, 0, row.leadDuration, 1000000)}});
        EXPECT_EQ(modelSelection(), (std::set<Timeline::Clip const*> {lead, music}));
        EXPECT_EQ(markerPosition(), 0);
        EXPECT_EQ(widget.scale(), row.scale);
        EXPECT_EQ(events.events, std::vector<int> {AppEvents::TimelineClipsAdded});

        widget.setScale(3);
        Clip* later = makeClip(Clip::AudioClip);
        put({{later, timing(Music, 9000, 1000)}});
        EXPECT_EQ(modelSelection(), std::set<Timeline::Clip const*> {later}) << "only the new clip";
        EXPECT_EQ(markerPosition(), 9000);
        EXPECT_EQ(widget.scale(), 3) << "later additions never zoom";
        EXPECT_EQ(events.events.size(), 1u);
    }
}

// Undo puts back what a Delete took: the clips come back where they were, and the play head stays where the user
// left it, as after any other undo.
TEST_F(SyncFixture, UndoingADeleteLeavesThePlayHeadWhereItWas)
{
    State::Controller state(false);
    state.timelineObserve(timeline);
    Clip* first = makeClip();
    Clip* second = makeClip();
    Clip* third = makeClip();
    put({{first, timing(MainVideo, 0, 3000)}, {second, timing(MainVideo, 3000, 3000)},
        {third, timing(MainVideo, 6000, 3000)}});
    struct Case
    {
        char const* name;
        int deleted; // its place on the main track
    };
    for (Case const& c : {Case {"the first clip", 0}, Case {"a clip in the middle", 1}, Case {"the last clip", 2}}) {
        SCOPED_TRACE(c.name);
        settle();
        scene()->markerUserChange(4500);
        ASSERT_EQ(markerPosition(), 4500);
        // Undo brings a deleted clip back as a new one: the clips are found by place.
        auto const main = timeline->trackTiming(MainVideo);
        ASSERT_EQ(main.size(), 3u);
        removeClips({std::next(main.begin(), c.deleted)->second});
        settle();
        qint64 const before = markerPosition();
        state.undo(timeline);
        settle();
        EXPECT_EQ(timeline->clips.size(), 3u);
        EXPECT_EQ(markerPosition(), before);
    }
}

TEST_F(SyncFixture, ModelSelectionIsMirroredAndShrunkToShownClips)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {music, timing(Music, 0, 3000)}});
    ASSERT_NE(timeline->selection, nullptr);
    Clip hidden;
    using SelectionView = Message::View<Selection::Set<Timeline::Clip>>;
    {
        SelectionView::SetterChain chain(static_cast<SelectionView*>(&client), timeline->selection);
        chain->items = {music, &hidden};
    }
    EXPECT_TRUE(item(music)->isSelected());
    EXPECT_FALSE(item(video)->isSelected());
    settle();
    EXPECT_EQ(modelSelection(), std::set<Timeline::Clip const*> {music}) << "written back once, without the stranger";

    item(video)->setSelected(true);
    EXPECT_EQ(modelSelection(), (std::set<Timeline::Clip const*> {video, music})) << "the scene's selection goes back";
}

TEST_F(SyncFixture, ClipsRemovedWhileTheSelectionIsMirroredLeaveNoItemBehind)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    Clip* other = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {music, timing(Music, 0, 3000)}, {other, timing(Music, 5000, 1000)}});
    TimelineScene::ClipItem* ghost = item(music);
    // A listener of the scene's selection removes the clip while the scene mirrors the model's selection.
    bool removed = false;
    // The listener goes with the test's locals, before the fixture's teardown changes the selection again.
    QObject listener;
    QObject::connect(scene(), &QGraphicsScene::selectionChanged, &listener, [&] {
        if (!removed && item(music) && item(music)->isSelected()) {
            removed = true;
            removeClips({music});
        }
    });
    using SelectionView = Message::View<Selection::Set<Timeline::Clip>>;
    {
        SelectionView::SetterChain chain(static_cast<SelectionView*>(&client), timeline->selection);
        chain->items = {music, other};
    }
    ASSERT_TRUE(removed);
    EXPECT_EQ(item(music), nullptr);
    EXPECT_FALSE(ghost->isVisible()) << "hidden at once";
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(scene()->items().contains(ghost)) << "deleted a turn later";
    EXPECT_EQ(scene()->clipItems().size(), 2);
    EXPECT_EQ(modelSelection(), std::set<Timeline::Clip const*> {other});
}

TEST_F(SyncFixture, RemovingTheEditedClipDropsHandlesNowAndTheItemNextTurn)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)}, {music, timing(Music, 0, 2000)}},
        {{sound, linkTo(video)}});
    scene()->clearSelection();
    item(video)->setSelected(true);
    item(sound)->setSelected(true);
    EXPECT_EQ(scene()->editedItem(), item(video)) << "the video with its own sound";
    EXPECT_EQ(scene()->resizeDecoration()->clipItem(), item(video));
    EXPECT_EQ(scene()->volumeDecoration()->target(), item(sound));
    EXPECT_EQ(scene()->cropDecoration()->target(), item(video));

    scene()->clearSelection();
    item(sound)->setSelected(true);
    EXPECT_EQ(scene()->editedItem(), item(sound));
    EXPECT_EQ(scene()->resizeDecoration()->clipItem(), nullptr) << "native audio alone has no handles";

    scene()->clearSelection();
    item(music)->setSelected(true);
    TimelineScene::ClipItem* edited = item(music);
    ASSERT_EQ(scene()->editedItem(), edited);
    removeClips({music});
    EXPECT_EQ(scene()->editedItem(), nullptr);
    EXPECT_EQ(scene()->resizeDecoration()->clipItem(), nullptr);
    EXPECT_EQ(scene()->volumeDecoration()->target(), nullptr);
    EXPECT_TRUE(scene()->items().contains(edited)) << "still there in this turn";
    settle();
    EXPECT_FALSE(scene()->items().contains(edited));
}

TEST_F(SyncFixture, ExportDropsAHiddenMainClipWithEverythingLinkedToIt)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)}, {title, timing(Titles, 500, 1000)},
            {music, timing(Music, 0, 2000)}},
        {{sound, linkTo(video)}, {title, linkTo(video, 500)}});
    ChangeCounter counter(timeline);
    item(video)->hide();
    scene()->exportToModel();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(timeline->clips.count(video), 0u);
    EXPECT_EQ(timeline->clips.count(sound), 0u);
    EXPECT_EQ(timeline->clips.count(title), 0u);
    EXPECT_EQ(timeline->clips.count(music), 1u);
}

// Every shown clip's item where the model puts it, and the scene's links the model's.
void expectInStep(TimelineScene const* scene, Timeline::Object const* timeline)
{
    int shown = 0;
    for (auto const& [clip, model] : timeline->clips) {
        TimelineScene::ClipItem const* item = scene->itemOf(clip);
        if (!item)
            continue;
        ++shown;
        ClipTiming const drawn = item->timing();
        EXPECT_EQ(drawn.timestamp, model.timestamp);
        EXPECT_EQ(drawn.duration, model.duration);
        EXPECT_EQ(scene->tapeTrack(scene->linksSynchronizer()->findArea(item)), model.track);
    }
    EXPECT_EQ(scene->clipItems().size(), shown);
    StickyLinksSynchronizer::LinkMap const links = scene->linksSynchronizer()->linkMap();
    int linked = 0;
    for (auto const& [slave, link] : timeline->links) {
        TimelineScene::ClipItem const* item = scene->itemOf(slave);
        if (!item || !scene->itemOf(link.master))
            continue;
        ++linked;
        ASSERT_TRUE(links.contains(const_cast<TimelineScene::ClipItem*>(item)));
        StickyLinksSynchronizer::LinkDescription const drawn = links.value(const_cast<TimelineScene::ClipItem*>(item));
        EXPECT_EQ(drawn.master, scene->itemOf(link.master));
        EXPECT_EQ(qint64(drawn.offset.x()), link.offset);
        QSharedPointer<QGraphicsItem> const indicator
            = scene->linksSynchronizer()->slaveIndicator(const_cast<TimelineScene::ClipItem*>(item));
        ASSERT_TRUE(indicator);
        EXPECT_DOUBLE_EQ(indicator->scenePos().x(), item->sceneBoundingRect().left())
            << "the indicator is where its clip is";
    }
    EXPECT_EQ(links.size(), linked);
}

TEST_F(SyncFixture, ModelEditsKeepTheItemsAndLinksTheyTouchInStep)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{first, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)},
            {sound, timing(VideoAudio, 4000, 4000)}, {title, timing(Titles, 4500, 1000)},
            {music, timing(Music, 0, 3000)}},
        {{sound, linkTo(second)}, {title, linkTo(second, 500)}});
    expectInStep(scene(), timeline);
    struct Step
    {
        char const* what;
        std::function<void(Timeline::Object&)> edit;
    };
    Clip* added = makeClip(Clip::AudioClip);
    Step const steps[] = {
        {"a longer first video pushes the second with its sound and title",
            [&](Timeline::Object& t) { t.clips[first].duration = 6000; }},
        {"the title's link moves along its video",
            [&](Timeline::Object& t) {
                t.links[title].offset = 1500;
                t.clips[title].timestamp = t.clips[second].timestamp + 1500;
            }},
        {"the title goes over to the first video",
            [&](Timeline::Object& t) {
                t.links[title] = linkTo(first, 500);
                t.clips[title].timestamp = 500;
            }},
        {"the title comes loose", [&](Timeline::Object& t) { t.links.erase(title); }},
        {"music moves and a new clip comes",
            [&](Timeline::Object& t) {
                t.clips[music].timestamp = 9000;
                t.clips[added] = timing(Music, 20000, 1000);
            }},
        {"the second video leaves with its sound",
            [&](Timeline::Object& t) {
                t.clips.erase(second);
                t.clips.erase(sound);
                t.links.erase(sound);
            }},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        client.propose(timeline, step.edit);
        settle();
        expectInStep(scene(), timeline);
    }
}

TEST_F(SyncFixture, AnchorsSnapWithinTheAnchorAreaAndTheMainTrackWinsTies)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    Clip* other = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 10000)}, {music, timing(Music, 1000, 2000)}, {other, timing(Music, 20000, 500)}});
    scene()->updateMouseAnchors(19);
    auto const& anchors = scene()->mouseAnchors();
    EXPECT_EQ(anchors.at(Music), (std::vector<qint64> {1000, 3000, 20000, 20500}));
    EXPECT_EQ(anchors.at(MainVideo), (std::vector<qint64> {0, 10000}));
    struct Row
    {
        qint64 time;
        qint64 anchor;
    };
    scene()->updateMouseAnchors(19, [video](Timeline::Clip const* clip) { return clip == video; });
    for (Row const row : {Row {2000, 1000}, Row {2001, 3000}, Row {1000, 1000}, Row {50000, 20500}})
        EXPECT_EQ(scene()->findNearestAnchor(Music, row.time), row.anchor) << row.time;
    scene()->updateMouseAnchors(19);
    EXPECT_EQ(scene()->findNearestAnchor(Music, 6500), 10000) << "main 3500 away against music 3500: main wins";
    EXPECT_EQ(scene()->findNearestAnchor(Music, 3000), 0) << "an anchor at the time counts as none";

    // 50 ms per pixel, an area of 10 pixels.
    widget.setScale(17);
    widget.view()->setMouseAnchorArea(10);
    EXPECT_EQ(scene()->anchoredPosition(QPointF(9500, 7), Music), QPointF(10000, 7));
    EXPECT_EQ(scene()->anchoredPosition(QPointF(9499, 7), Music), QPointF(9499, 7));
    EXPECT_EQ(scene()->anchoredPosition(QPointF(9499, 7), TrackTypes::NoTrack), QPointF(9499, 7));
    widget.view()->setMouseAnchorArea(0);
    EXPECT_EQ(scene()->anchoredPosition(QPointF(9999, 7), Music), QPointF(9999, 7)) << "no area snaps only on a hit";
}

TEST_F(SyncFixture, TheRulerBeatsReachOnlyTracksThatTookPart)
{
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 10000)}});
    Ruler::Object const* ruler = widget.rulerProvider()->ruler();
    {
        Message::View<Ruler::Object>::SetterChain chain(
            static_cast<Message::View<Ruler::Object>*>(widget.rulerProvider()), ruler);
        chain->beats = {{2500, true}, {7500, false}};
    }
    auto const& anchors = scene()->mouseAnchors();
    EXPECT_EQ(anchors.at(MainVideo), (std::vector<qint64> {0, 2500, 7500, 10000}));
    EXPECT_EQ(anchors.count(Music), 0u);
    scene()->updateMouseAnchors(4, [](Timeline::Clip const* clip) { return clip->type != Clip::VideoClip; });
    EXPECT_EQ(anchors.at(MainVideo), std::vector<qint64> {10000});
}

// Rows come out in time order without repeats whatever order the clips were made in, overlapping clips and beats
// that fall on a clip's end among them.
TEST_F(SyncFixture, AnchorRowsAreInTimeOrderWithoutRepeats)
{
    Clip* late = makeClip(Clip::AudioClip);
    Clip* early = makeClip(Clip::AudioClip);
    Clip* overlapping = makeClip(Clip::AudioClip);
    Clip* video = makeClip();
    put({{late, timing(Music, 20000, 500)}, {early, timing(Music, 1000, 2000)},
        {overlapping, timing(Music, 1500, 3000)}, {video, timing(MainVideo, 0, 10000)}});
    Ruler::Object const* ruler = widget.rulerProvider()->ruler();
    {
        Message::View<Ruler::Object>::SetterChain chain(
            static_cast<Message::View<Ruler::Object>*>(widget.rulerProvider()), ruler);
        chain->beats = {{2500, true}, {3000, false}, {12000, false}};
    }
    scene()->updateMouseAnchors(19);
    auto const& anchors = scene()->mouseAnchors();
    EXPECT_EQ(anchors.at(Music), (std::vector<qint64> {1000, 1500, 2500, 3000, 4500, 12000, 20000, 20500}));
    EXPECT_EQ(anchors.at(MainVideo), (std::vector<qint64> {0, 2500, 3000, 10000, 12000}));
    scene()->updateMouseAnchors(2);
    EXPECT_EQ(anchors.at(Music), (std::vector<qint64> {3000, 4500, 20500})) << "ends only, without beats";
}

TEST_F(SyncFixture, MarkerClampsForcesScrollsAndHighlightsBothEnds)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    put({{first, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)}});
    scene()->markerUserChange(-5);
    EXPECT_EQ(markerPosition(), 0);
    scene()->markerUserChange(4000);
    EXPECT_EQ(markerPosition(), 4000);
    EXPECT_EQ(item(first)->highlight() & 1, 1) << "ends at the marker";
    EXPECT_EQ(item(second)->highlight() & 1, 1) << "starts at the marker";
    scene()->markerUserChange(5000);
    EXPECT_EQ(item(first)->highlight() & 1, 0);
}

// The highlight goes by where the user sees an item, as a gesture has it before the model hears of it: the shown
// start and length, cut to whole milliseconds.
TEST_F(SyncFixture, ThePlayHeadHighlightsAnItemWhereItIsShown)
{
    Clip* shown = makeClip(Clip::AudioClip);
    Clip* other = makeClip(Clip::AudioClip);
    put({{shown, timing(Music, 0, 4000)}, {other, timing(Music, 20000, 4000)}});
    item(shown)->setX(9000.75);
    ASSERT_EQ(timeline->clips.at(shown).timestamp, 0) << "the model has not moved it";
    struct Case
    {
        qint64 marker;
        bool under;
    };
    for (Case const& c : {Case {2000, false}, Case {8999, false}, Case {9000, true}, Case {13000, true},
             Case {13001, false}}) {
        scene()->markerUserChange(c.marker);
        ASSERT_EQ(markerPosition(), c.marker);
        EXPECT_EQ(item(shown)->highlight() & 1, c.under ? 1 : 0) << "marker at " << c.marker;
        EXPECT_EQ(item(other)->highlight() & 1, 0) << "marker at " << c.marker;
    }
}

TEST_F(SyncFixture, TheRulerFollowsThePlayHeadOfTheCompositionAChangeBrings)
{
    ASSERT_EQ(timeline->composition, nullptr);
    Clip* video = makeClip();
    put({{video, timing(MainVideo, 0, 8000)}});
    ASSERT_NE(timeline->composition, nullptr) << "the first clip brings the composition";
    scene()->markerUserChange(3000);
    ASSERT_EQ(markerPosition(), 3000);
    EXPECT_EQ(widget.ruler()->position(), 3000);
}

TEST_F(SyncFixture, AHeldScrollSliderStopsTheViewFollowingTheMarker)
{
    Clip* video = makeClip(Clip::VideoClip, 1000000);
    put({{video, timing(MainVideo, 0, 600000, 1000000)}});
    widget.setScale(17);
    settle();
    auto const playTo = [this](qint64 position) {
        using MarkerView = Message::View<Composition::Marker>;
        MarkerView::SetterChain chain(static_cast<MarkerView*>(scene()), timeline->composition->marker);
        chain->position = position;
        chain->user = false;
    };
    QScrollBar* bar = widget.view()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setSliderDown(true);
    bar->setValue(bar->maximum() / 2);
    int const held = bar->value();
    playTo(1000);
    EXPECT_EQ(bar->value(), held) << "the held slider wins";
    bar->setSliderDown(false);
    playTo(2000);
    EXPECT_EQ(bar->value(), held) << "not following until the marker is back in view";
    EXPECT_FALSE(scene()->followMarker());
    scene()->markerUserChange(2000);
    EXPECT_NE(bar->value(), held) << "an unchanged position forces a scroll";
    EXPECT_TRUE(scene()->followMarker());
}

TEST_F(SyncFixture, ZoomKeepsTheMarkerCentred)
{
    Clip* video = makeClip(Clip::VideoClip, 1000000);
    put({{video, timing(MainVideo, 0, 600000, 1000000)}});
    widget.setScale(17);
    scene()->markerUserChange(300000);
    settle();
    widget.zoomIn();
    QPoint const marker = widget.view()->mapFromScene(QPointF(300000, 0));
    EXPECT_NEAR(marker.x(), widget.view()->viewport()->width() / 2, 2);
}

TEST_F(SyncFixture, ClickSeeksAndBandsSelectWhatTheyTouch)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{first, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)},
        {music, timing(Music, 0, 2000)}});
    scene()->markerUserChange(0);
    QPoint const onSecond = viewPointOf(5000, item(second));
    mouse(QEvent::MouseButtonPress, onSecond, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, onSecond, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(markerPosition(), 0) << "not with Shift";
    mouse(QEvent::MouseButtonPress, onSecond, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onSecond, Qt::NoButton);
    EXPECT_NEAR(double(markerPosition()), 5000.0, 50.0);

    // A band from empty ground right of the music clip back over it.
    scene()->clearSelection();
    settle();
    QGraphicsRectItem* band = nullptr;
    QPoint const ground = viewPointOf(3000, item(music));
    mouse(QEvent::MouseButtonPress, ground, Qt::LeftButton);
    for (QGraphicsItem* candidate : scene()->items()) {
        auto* rect = dynamic_cast<QGraphicsRectItem*>(candidate);
        if (rect && rect->zValue() == 100)
            band = rect;
    }
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    SelectionWrites writes(timeline->selection);
    for (double time : {1500, 1200, 1000})
        mouse(QEvent::MouseMove, viewPointOf(time, item(music)), Qt::LeftButton);
    EXPECT_EQ(writes.writes, 1) << "the band wrote the selection once";
    EXPECT_TRUE(item(music)->isSelected());
    EXPECT_FALSE(item(second)->isSelected());
    EXPECT_EQ(modelSelection(), std::set<Timeline::Clip const*> {music});
    mouse(QEvent::MouseButtonRelease, viewPointOf(1000, item(music)), Qt::NoButton);
    EXPECT_FALSE(band->isVisible());

    mouse(QEvent::MouseButtonPress, ground, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(band->isVisible()) << "a right click draws no band";
    mouse(QEvent::MouseButtonRelease, ground, Qt::NoButton, Qt::RightButton);
}

TEST_F(SyncFixture, AnEmptyTimelineDrawsNoBand)
{
    QPoint const middle = widget.view()->viewport()->rect().center();
    mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    for (QGraphicsItem* candidate : scene()->items()) {
        if (auto* rect = dynamic_cast<QGraphicsRectItem*>(candidate); rect && rect->zValue() == 100) {
            EXPECT_FALSE(rect->isVisible());
        }
    }
    mouse(QEvent::MouseButtonRelease, middle, Qt::NoButton);
}

TEST_F(SyncFixture, DraggingMusicChangesOnlyItsStartAndTellsTheRuler)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 20000)}, {music, timing(Music, 1000, 2000)}});
    BeatTrap beats(widget.rulerProvider()->ruler());
    ClipTiming const before = timeline->clips.at(music);
    drag(viewPointOf(2000, item(music)), viewPointOf(6000, item(music)));
    ClipTiming const after = timeline->clips.at(music);
    EXPECT_NEAR(double(after.timestamp), 5000.0, 100.0);
    EXPECT_EQ(after.track, before.track);
    EXPECT_EQ(after.trackLevel, before.trackLevel);
    EXPECT_EQ(after.duration, before.duration);
    EXPECT_EQ(markerPosition(), after.timestamp) << "the marker ends at the dropped clip";
    ASSERT_EQ(beats.requests.size(), 2u);
    EXPECT_EQ(beats.requests[0], std::set<Timeline::Clip const*> {music});
    EXPECT_TRUE(beats.requests[1].empty());
}

TEST_F(SyncFixture, AModelChangeMidDragAbortsIt)
{
    Clip* video = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 20000)}, {music, timing(Music, 1000, 2000)}});
    QPoint const from = viewPointOf(2000, item(music));
    QPoint const to = viewPointOf(6000, item(music));
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 5, Qt::LeftButton);
    ASSERT_TRUE(scene()->moveController()->dragInProgress());
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[video].duration = 15000; });
    EXPECT_FALSE(scene()->moveController()->dragInProgress());
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle();
    EXPECT_EQ(timeline->clips.at(music).timestamp, 1000) << "the model wins";
}

TEST_F(SyncFixture, WidgetZoomStepsFitDurationsAndTakeOneWheelStep)
{
    struct Row
    {
        qint64 duration;
        int index;
    };
    for (Row const row : {Row {60000, 16}, Row {36000000, 0}, Row {399, 27}, Row {600000, 10}}) {
        widget.scaleToFit(row.duration);
        EXPECT_EQ(widget.scale(), row.index) << row.duration;
    }
    widget.setScale(17);
    QPoint const at = widget.view()->viewport()->rect().center();
    QWheelEvent wheel(QPointF(at), QPointF(widget.view()->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 720),
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.view()->viewport(), &wheel);
    EXPECT_EQ(widget.scale(), 18) << "a big turn is still one step";
    EXPECT_DOUBLE_EQ(widget.view()->transform().m11(), 1.0 / 40.0);
}

} // namespace
