#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipMoveController.h"
#include "Timeline/ResizeDecoration.h"

#include "StickyLinksSynchronizer.h"
#include "StickyListArea.h"

#include <map>
#include <random>
#include <vector>

namespace {

using namespace TimelineSceneTest;

class FollowFixture : public SceneFixture
{
protected:
    FollowFixture()
    {
        widget.show();
        settle();
    }

    // What an item shows that does not hang on the order in which the scene met the edits: levels do, where
    // overlapping clips meet in the middle of a change.
    struct Shown
    {
        double x = 0;
        QRectF rect;
        TrackType track = NoTrack;
        bool visible = false;
        qint64 leftShift = 0;
        QString toolTip;
        Clip const* master = nullptr;
    };

    static Shown shownIn(TimelineScene const* scene, Clip const* clip)
    {
        Shown shown;
        TimelineScene::ClipItem* item = scene->itemOf(clip);
        if (!item)
            return shown;
        shown.x = item->x();
        shown.rect = item->boundingRect();
        shown.track = scene->tapeTrack(scene->linksSynchronizer()->findArea(item));
        shown.visible = item->isVisible();
        shown.leftShift = item->leftShift();
        shown.toolTip = item->toolTip();
        auto* master = dynamic_cast<TimelineScene::ClipItem*>(scene->linksSynchronizer()->masterOf(item));
        shown.master = master ? master->clip() : nullptr;
        return shown;
    }

    void showLike(TimelineWidget& other)
    {
        other.resize(widget.size());
        other.view()->setSceneBackground(QColor(1, 2, 3));
        other.view()->setAudioPreviewBarWidth(2);
        other.setTimeline(timeline);
        other.setScale(widget.scale());
        other.show();
        settle();
    }

    // Every clip's item where the model has the clip: at its start, as long as it lasts.
    void expectShowsTheModel(TimelineScene const* scene) const
    {
        ASSERT_EQ(scene->clipItems().size(), int(timeline->clips.size()));
        for (auto const& [clip, timing] : timeline->clips) {
            SCOPED_TRACE(testing::Message() << "track " << int(timing.track) << " at " << timing.timestamp);
            TimelineScene::ClipItem* item = scene->itemOf(clip);
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->x(), double(timing.timestamp));
            ASSERT_EQ(item->timing().duration, timing.duration);
        }
    }

    // What the items show must be what a scene built afresh on the timeline shows.
    void expectShowsWhatAFreshSceneShows()
    {
        TimelineWidget fresh;
        showLike(fresh);
        ASSERT_EQ(fresh.scene()->clipItems().size(), widget.scene()->clipItems().size());
        for (auto const& entry : timeline->clips) {
            Shown const mine = shownIn(widget.scene(), entry.first);
            Shown const theirs = shownIn(fresh.scene(), entry.first);
            ASSERT_EQ(mine.x, theirs.x);
            ASSERT_EQ(mine.rect, theirs.rect);
            ASSERT_EQ(mine.track, theirs.track);
            ASSERT_EQ(mine.visible, theirs.visible);
            ASSERT_EQ(mine.leftShift, theirs.leftShift);
            ASSERT_EQ(mine.toolTip.toStdString(), theirs.toolTip.toStdString());
            ASSERT_EQ(mine.master, theirs.master);
        }
        fresh.setTimeline(nullptr);
    }

    // A video of that length at the end of the main track, with its own sound when asked, as an added file
    // comes; the controller places it.
    Clip* addVideoAtEnd(long long duration, bool sound)
    {
        Clip* video = makeClip(Clip::VideoClip, duration);
        Clip* audio = sound ? makeClip(Clip::AudioClip, duration) : nullptr;
        client.propose(timeline, [&](Timeline::Object& edited) {
            long long const end = edited.trackDuration(edited.trackTiming(MainVideo));
            edited.clips[video] = timing(MainVideo, end, duration, duration);
            if (audio) {
                edited.clips[audio] = timing(VideoAudio, end, duration, duration);
                edited.links[audio] = linkTo(video);
            }
        });
        settle();
        return video;
    }
};

// Trims, moves, level changes and resizes through the controller, with every kind of link.
class SeededEdits : public FollowFixture
{
protected:
    SeededEdits()
    {
        std::vector<std::pair<Clip const*, ClipTiming>> clips;
        std::map<Clip const*, Timeline::Link> links;
        for (int i = 0; i < 12; ++i) {
            Clip* video = makeClip();
            mains.push_back(video);
            clips.push_back({video, timing(MainVideo, i * 4000, 4000)});
            Clip* slave = nullptr;
            if (i % 3 == 0) {
                slave = makeClip(Clip::AudioClip);
                clips.push_back({slave, timing(VideoAudio, i * 4000, 4000)});
                links[slave] = linkTo(video);
            } else if (i % 3 == 1) {
                slave = makeClip(Clip::OverlayClip);
                clips.push_back({slave, timing(Titles, i * 4000 + 500, 2000)});
                links[slave] = linkTo(video, 500);
            } else {
                slave = makeClip(Clip::AudioClip);
                clips.push_back({slave, timing(LinkedAudio, i * 4000 + 1000, 2000)});
                links[slave] = linkTo(video, 1000);
            }
            others.push_back(slave);
            Clip* music = makeClip(Clip::AudioClip);
            clips.push_back({music, timing(Music, i * 5000, 3000)});
            others.push_back(music);
        }
        put(clips, links);
    }

    void edit(std::mt19937& random)
    {
        auto const pick = [&](int bound) { return int(random() % unsigned(bound)); };
        int const kind = pick(4);
        client.propose(timeline, [&](Timeline::Object& edited) {
            if (kind == 0) {
                // A trim of a main clip shifts every clip after it.
                auto const video = edited.clips.find(mains[std::size_t(pick(int(mains.size())))]);
                if (video != edited.clips.end())
                    video->second.duration = std::max<long long>(1000, video->second.duration + (pick(2) ? 500 : -500));
                return;
            }
            auto const found = edited.clips.find(others[std::size_t(pick(int(others.size())))]);
            if (found == edited.clips.end())
                return;
            ClipTiming& t = found->second;
            if (kind == 1)
                t.timestamp = std::max<long long>(0, t.timestamp + pick(7) * 500 - 1500);
            else if (kind == 2 && t.track != VideoAudio)
                t.trackLevel = pick(3);
            else
                t.duration = std::max<long long>(500, t.duration + pick(5) * 250 - 500);
        });
        settle();
    }

    TimelineScene* scene() const { return widget.scene(); }

    // Selects the clip alone and presses its right trim handle, at `from`.
    void pressRightHandle(Clip const* trimmed, QPoint& from)
    {
        scene()->clearSelection();
        item(trimmed)->setSelected(true);
        settle();
        QGraphicsItem* right = scene()->resizeDecoration()->rightHandle();
        ASSERT_TRUE(right->isVisible());
        from = widget.view()->mapFromScene(right->sceneBoundingRect().center());
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    }

    // Drags the right trim handle of one of the first six videos by half a second to two, shorter or longer, and lets
    // it go.
    void dragRightHandle(std::mt19937& random)
    {
        QPoint from;
        ASSERT_NO_FATAL_FAILURE(pressRightHandle(mains[random() % 6], from));
        int const pixels = int(random() % 4 + 1) * 10 * (random() % 2 ? 1 : -1);
        mouse(QEvent::MouseMove, from + QPoint(pixels, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + QPoint(pixels, 0), Qt::NoButton);
        settle();
    }

    std::vector<Clip*> mains;
    std::vector<Clip*> others;
};

// Items that only moved keep their content: what does not hang on the edit history (where on the time axis, how
// long, the room before the clip, the tool tip, the link) must be what the model holds and what a scene built
// afresh on the timeline shows.
TEST_F(SeededEdits, ItemsAfterSeededEditsShowWhatAFreshSceneShows)
{
    std::mt19937 random(23);
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        edit(random);
        ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

// With transitions on the main track, the clips after them make room for the incoming half: through ripples, moves
// and resizes each item keeps the room a fresh scene gives it, and without one left, none keeps any.
TEST_F(SeededEdits, RoomForTransitionsFollowsTheEditsAsAFreshSceneShowsIt)
{
    client.propose(timeline, [&](Timeline::Object& edited) {
        for (std::size_t i = 0; i < mains.size(); i += 3)
            edited.clips[mains[i]].transitionHalf = 500;
    });
    settle();
    auto const rooms = [&] {
        int count = 0;
        for (Clip const* video : mains) {
            TimelineScene::ClipItem const* item = widget.scene()->itemOf(video);
            count += item && item->leftShift() != 0;
        }
        return count;
    };
    std::mt19937 random(31);
    for (int step = 0; step < 30; ++step) {
        SCOPED_TRACE(step);
        edit(random);
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
    ASSERT_GT(rooms(), 0);
    client.propose(timeline, [&](Timeline::Object& edited) {
        for (Clip const* video : mains)
            edited.clips[video].transitionHalf = 0;
    });
    settle();
    edit(random);
    ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    EXPECT_EQ(rooms(), 0);
}

// After every edit each tape is settled: laying every tape out again, as a scene that meets no more changes would,
// moves no item and changes no tape's height. Ripples shift the titles and linked audio along their levels; level
// changes, titles added over others and titles taken away stack them anew.
TEST_F(SeededEdits, EveryTapeIsSettledAfterEachEdit)
{
    TrackType const tracks[] = {MainVideo, VideoAudio, LinkedAudio, Music, Titles, OverlayVideo};
    auto const positions = [this] {
        std::map<Clip const*, QPointF> at;
        for (auto const& entry : timeline->clips) {
            if (TimelineScene::ClipItem* shown = scene()->itemOf(entry.first))
                at[entry.first] = shown->scenePos();
        }
        return at;
    };
    auto const heights = [&] {
        std::vector<double> height;
        for (TrackType track : tracks) {
            StickyArea* tape = scene()->trackInfo(track).tape;
            height.push_back(tape ? tape->height() : -1.0);
        }
        return height;
    };
    std::mt19937 random(37);
    int ripples = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        long long const lastStart = timeline->clips.at(mains.back()).timestamp;
        if (step % 5 == 4) {
            // A title that lands over another and takes a level of its own, or goes again.
            Clip* title = makeClip(Clip::OverlayClip);
            Clip const* video = mains[std::size_t(random() % mains.size())];
            client.propose(timeline, [&](Timeline::Object& edited) {
                ClipTiming const& master = edited.clips.at(video);
                edited.clips[title] = timing(Titles, master.timestamp + 250, 2000);
                edited.links[title] = linkTo(video, 250);
            });
            settle();
            others.push_back(title);
        } else if (step % 5 == 2 && others.size() > 30) {
            Clip const* gone = others.back();
            others.pop_back();
            client.propose(timeline, [gone](Timeline::Object& edited) {
                edited.clips.erase(gone);
                edited.links.erase(gone);
            });
            settle();
        } else {
            edit(random);
        }
        ripples += timeline->clips.at(mains.back()).timestamp != lastStart ? 1 : 0;
        std::map<Clip const*, QPointF> const followed = positions();
        std::vector<double> const followedHeights = heights();
        for (TrackType track : tracks) {
            if (StickyArea* tape = scene()->trackInfo(track).tape)
                tape->updateLayout(nullptr);
        }
        std::map<Clip const*, QPointF> const settled = positions();
        ASSERT_EQ(followed.size(), timeline->clips.size());
        for (auto const& [clip, place] : followed) {
            ASSERT_EQ(place, settled.at(clip))
                << "track " << int(timeline->clips.at(clip).track) << " at " << timeline->clips.at(clip).timestamp;
        }
        ASSERT_EQ(followedHeights, heights());
    }
    EXPECT_GT(ripples, 5) << "trims that shifted the clips after them";
}

// Videos of any length added at the end of the main track among the edits: both the scene that followed and a
// fresh one show every clip at the model's time.
TEST_F(SeededEdits, VideosAddedAtTheEndAmongEditsShowWhereTheModelPutsThem)
{
    std::mt19937 random(31);
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        if (random() % 3 == 0) {
            long long const duration = 500 * (1 + long(random() % 16));
            bool const sound = random() % 2 == 0;
            mains.push_back(addVideoAtEnd(duration, sound));
        } else {
            edit(random);
        }
        ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

// Main clips that change places, alone or with a trim before them in the same edit: the main line lists its clips in
// the model's order, and every item shows what a fresh scene shows.
TEST_F(SeededEdits, MainClipsThatChangePlacesShowInTheModelsOrder)
{
    struct Case
    {
        char const* what;
        std::size_t moved;
        std::size_t behind; // the clip the moved one lands behind
        long long trim; // of the first main clip, in the same edit
    };
    Case const cases[] = {
        {"one place on", 2, 3, 0},
        {"to the end", 0, 11, 0},
        {"back to the start", 11, 0, 0},
        {"on, with a trim before it", 4, 8, 500},
        {"back, with a trim before it", 9, 2, -500},
    };
    auto const lineOrder = [this] {
        std::vector<Clip const*> order;
        auto const* line = dynamic_cast<StickyListArea const*>(scene()->trackInfo(MainVideo).tape);
        if (!line)
            return order;
        for (QGraphicsItem* member : line->itemList()) {
            if (auto* item = dynamic_cast<TimelineScene::ClipItem*>(member))
                order.push_back(item->clip());
        }
        return order;
    };
    auto const modelOrder = [this] {
        std::vector<Clip const*> order;
        for (auto const& entry : timeline->trackTiming(MainVideo))
            order.push_back(entry.second);
        return order;
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.what);
        client.propose(timeline, [&](Timeline::Object& edited) {
            long long const behind = edited.clips.at(mains[row.behind]).timestamp;
            edited.clips[mains[row.moved]].timestamp = row.moved < row.behind ? behind + 1 : behind - 1;
            if (row.trim != 0)
                edited.clips[mains[0]].duration += row.trim;
        });
        settle();
        ASSERT_EQ(lineOrder(), modelOrder());
        ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

// Clips in the scene's stacking order under a point of the scene, as a click there finds them.
std::vector<Clip const*> clipsUnder(TimelineWidget const& widget, QPointF const& at)
{
    std::vector<Clip const*> found;
    for (QGraphicsItem* item : widget.scene()->items(at, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (auto* clipItem = dynamic_cast<TimelineScene::ClipItem*>(item))
            found.push_back(clipItem->clip());
    }
    return found;
}

// Ripples shift most items; a click anywhere must find the clips a fresh scene finds there, in its order, and a
// clip the ripples shifted is dragged from where it is shown: the scene shows the drop as a fresh scene does.
TEST_F(SeededEdits, AfterRipplesClicksFindWhatAFreshSceneFindsAndAShiftedClipDragsFromItsPlace)
{
    for (long long const duration : {3500, 3000, 4500}) {
        client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[mains[0]].duration = duration; });
        settle();
    }
    ASSERT_EQ(timeline->clips.at(mains[1]).timestamp, 4500) << "the trims ripple";
    auto const expectClicksFindWhatAFreshSceneFinds = [this] {
        TimelineWidget fresh;
        showLike(fresh);
        // Points of the shown part of the scene, a few pixels apart.
        QRect const shown = widget.view()->viewport()->rect();
        int probes = 0;
        for (int y = 2; y < shown.height(); y += 7) {
            for (int x = 3; x < shown.width(); x += 11) {
                QPointF const at = widget.view()->mapToScene(QPoint(x, y));
                std::vector<Clip const*> const mine = clipsUnder(widget, at);
                probes += mine.empty() ? 0 : 1;
                ASSERT_EQ(mine, clipsUnder(fresh, at)) << "at " << at.x() << ", " << at.y();
            }
        }
        EXPECT_GT(probes, 100) << "clicks that hit clips";
        fresh.setTimeline(nullptr);
    };
    ASSERT_NO_FATAL_FAILURE(expectClicksFindWhatAFreshSceneFinds());
    // The title of the second video, shifted along with it, dragged 40 px to the right along its track.
    Clip const* title = others[2];
    ASSERT_EQ(timeline->clips.at(title).track, Titles);
    long long const before = timeline->clips.at(title).timestamp;
    ASSERT_EQ(item(title)->x(), double(before));
    QPoint const from = viewPointOf(double(before) + 300, item(title));
    ASSERT_EQ(clipsUnder(widget, widget.view()->mapToScene(from)).front(), title) << "found where it is shown";
    scene()->clearSelection();
    drag(from, from + QPoint(40, 0));
    EXPECT_GT(timeline->clips.at(title).timestamp, before) << "the drag moved the clip that was shown there";
    EXPECT_EQ(timeline->clips.at(title).track, Titles);
    ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
    ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    ASSERT_NO_FATAL_FAILURE(expectClicksFindWhatAFreshSceneFinds());
}

// Trims dragged on a main clip's right handle: while the handle is held, every slave after the clip already stands
// where its link puts it, on the master's new place; once let go, the items show what the model holds and what a
// scene built afresh shows.
TEST_F(SeededEdits, SlavesFollowADraggedTrimAndTheDroppedOneShowsWhatAFreshSceneShows)
{
    QPixmap handle(8, 40);
    handle.fill(Qt::white);
    widget.view()->setRightResizeHandle(handle);
    std::mt19937 random(31);
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        Clip const* trimmed = mains[random() % 6];
        QPoint from;
        ASSERT_NO_FATAL_FAILURE(pressRightHandle(trimmed, from));
        // 20 px are a second; shorter or longer by half a second to two.
        int const pixels = int(random() % 4 + 1) * 10 * (random() % 2 ? 1 : -1);
        mouse(QEvent::MouseMove, from + QPoint(pixels, 0), Qt::LeftButton);
        long long const end = timeline->clips.at(trimmed).timestamp + timeline->clips.at(trimmed).duration;
        for (auto const& [slave, link] : timeline->links) {
            if (timeline->clips.at(link.master).timestamp < end || timeline->clips.at(slave).track == VideoAudio)
                continue;
            SCOPED_TRACE(testing::Message() << "slave on track " << int(timeline->clips.at(slave).track));
            EXPECT_EQ(item(slave)->x(), item(link.master)->x() + double(link.offset));
        }
        mouse(QEvent::MouseButtonRelease, from + QPoint(pixels, 0), Qt::NoButton);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

// The sound each video carries, while a dragged trim's ripple shifts the video and after it lets go, and after edits
// that follow: the sound stands under its video, its bar starts at it, and it hears of its moves.
TEST_F(SeededEdits, SoundsOfVideosADraggedTrimShiftsStayUnderThemAndHearOfTheirMoves)
{
    QPixmap handle(8, 40);
    handle.fill(Qt::white);
    widget.view()->setRightResizeHandle(handle);
    StickyLinksSynchronizer* links = scene()->linksSynchronizer();
    std::vector<Clip const*> sounds;
    for (auto const& [slave, link] : timeline->links) {
        if (timeline->clips.at(slave).track == VideoAudio)
            sounds.push_back(slave);
    }
    ASSERT_GE(sounds.size(), 3u);
    auto const expectUnderTheirVideos = [&]() {
        for (Clip const* sound : sounds) {
            SCOPED_TRACE(testing::Message() << "sound at " << timeline->clips.at(sound).timestamp);
            TimelineScene::ClipItem* const master = item(timeline->links.at(sound).master);
            EXPECT_EQ(item(sound)->x(), master->x());
            QGraphicsItem* const bar = links->slaveIndicator(item(sound)).data();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->scenePos().x(), item(sound)->sceneBoundingRect().left());
        }
    };
    // Longer by two seconds, then shorter by one: the first ripples while the handle is held, the second when let go.
    for (int const pixels : {40, -20}) {
        SCOPED_TRACE(pixels);
        QPoint from;
        ASSERT_NO_FATAL_FAILURE(pressRightHandle(mains[0], from));
        mouse(QEvent::MouseMove, from + QPoint(pixels, 0), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(expectUnderTheirVideos());
        mouse(QEvent::MouseButtonRelease, from + QPoint(pixels, 0), Qt::NoButton);
        settle();
        ASSERT_NO_FATAL_FAILURE(expectUnderTheirVideos());
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
    // What moves the sounds next, a trim of the model and one more dragged by hand.
    client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[mains[1]].duration += 500; });
    settle();
    ASSERT_NO_FATAL_FAILURE(expectUnderTheirVideos());
    std::mt19937 random(41);
    ASSERT_NO_FATAL_FAILURE(dragRightHandle(random));
    ASSERT_NO_FATAL_FAILURE(expectUnderTheirVideos());
    ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
    ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
}

// After a dragged trim of a main clip, what moves the items next (edits of the model, a title dragged along its track)
// still carries every slave along: each time the items show what the model holds and what a fresh scene shows.
TEST_F(SeededEdits, WhatFollowsADraggedTrimShowsWhatAFreshSceneShows)
{
    QPixmap handle(8, 40);
    handle.fill(Qt::white);
    widget.view()->setRightResizeHandle(handle);
    std::mt19937 random(37);
    for (int step = 0; step < 9; ++step) {
        SCOPED_TRACE(step);
        ASSERT_NO_FATAL_FAILURE(dragRightHandle(random));
        if (step % 3 == 2) {
            // The title of the fifth video, dragged by 20 px either way.
            Clip const* title = others[8];
            ASSERT_EQ(timeline->clips.at(title).track, Titles);
            QPoint const at = viewPointOf(double(timeline->clips.at(title).timestamp) + 300, item(title));
            ASSERT_EQ(clipsUnder(widget, widget.view()->mapToScene(at)).front(), title);
            scene()->clearSelection();
            drag(at, at + QPoint(random() % 2 ? 20 : -20, 0));
        } else {
            edit(random);
        }
        ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

// The same with overlay videos that carry their own sound, and titles of neighbours on two levels.
class SeededEditsWithOverlays : public SeededEdits
{
protected:
    SeededEditsWithOverlays()
    {
        std::vector<std::pair<Clip const*, ClipTiming>> clips;
        std::map<Clip const*, Timeline::Link> links;
        for (long long const i : {1, 4, 7}) {
            Clip* overlay = makeClip();
            clips.push_back({overlay, timing(OverlayVideo, i * 4000 + 1000, 2000)});
            links[overlay] = linkTo(mains[std::size_t(i)], 1000);
            Clip* sound = makeClip(Clip::AudioClip);
            clips.push_back({sound, timing(VideoAudio, i * 4000 + 1000, 2000)});
            links[sound] = linkTo(overlay);
            Clip* title = makeClip(Clip::OverlayClip);
            clips.push_back({title, timing(Titles, i * 4000 + 3000, 3000)});
            links[title] = linkTo(mains[std::size_t(i)], 3000);
        }
        put(clips, links);
    }
};

// The slaves a dragged trim carries along keep following whatever moves them next, on their tracks of levels too: a
// model edit that changes their level or length, a title dragged along its track, another trim. Each time every
// slave shows its link bar where a scene built afresh shows it, as well as its place.
TEST_F(SeededEditsWithOverlays, LinkBarsOfSlavesADraggedTrimMovedFollowWhatComesNext)
{
    QPixmap handle(8, 40);
    handle.fill(Qt::white);
    widget.view()->setRightResizeHandle(handle);
    StickyLinksSynchronizer* links = scene()->linksSynchronizer();
    auto const expectLinkBarsAsAFreshSceneShows = [&] {
        TimelineWidget fresh;
        showLike(fresh);
        for (auto const& entry : timeline->links) {
            Clip const* slave = entry.first;
            SCOPED_TRACE(testing::Message() << "slave on track " << int(timeline->clips.at(slave).track) << " at "
                                            << timeline->clips.at(slave).timestamp);
            auto const mine = links->slaveIndicator(item(slave));
            auto const theirs = fresh.scene()->linksSynchronizer()->slaveIndicator(fresh.scene()->itemOf(slave));
            ASSERT_EQ(bool(mine), bool(theirs));
            if (!mine)
                continue;
            EXPECT_EQ(mine->scenePos(), theirs->scenePos());
            EXPECT_EQ(mine->boundingRect(), theirs->boundingRect());
            EXPECT_EQ(mine->isVisible(), theirs->isVisible());
            EXPECT_EQ(item(slave)->pos(), fresh.scene()->itemOf(slave)->pos());
        }
        fresh.setTimeline(nullptr);
    };
    enum class Next { ModelEdit, TitleDrag, Trim };
    struct Case
    {
        char const* name;
        Next next;
        unsigned seed;
    };
    Case const cases[]
        = {{"model edits", Next::ModelEdit, 41}, {"title drags", Next::TitleDrag, 43}, {"trims", Next::Trim, 47}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(c.seed);
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(step);
            ASSERT_NO_FATAL_FAILURE(dragRightHandle(random));
            ASSERT_NO_FATAL_FAILURE(expectLinkBarsAsAFreshSceneShows());
            if (c.next == Next::ModelEdit) {
                edit(random);
            } else if (c.next == Next::TitleDrag) {
                Clip const* title = others[8];
                QPoint const at = viewPointOf(double(timeline->clips.at(title).timestamp) + 300, item(title));
                scene()->clearSelection();
                drag(at, at + QPoint(random() % 2 ? 20 : -20, 0));
            } else {
                client.propose(timeline, [&](Timeline::Object& edited) {
                    edited.clips[mains[random() % 6]].duration += random() % 2 ? 500 : -500;
                });
                settle();
            }
            ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
            ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
            ASSERT_NO_FATAL_FAILURE(expectLinkBarsAsAFreshSceneShows());
        }
    }
}

// The edited item follows the selection as the scene's own selected items give it, through selection changes,
// edits and removals in any order.
TEST_F(SeededEdits, EditedItemFollowsTheSelectionThroughEdits)
{
    auto const expected = [this]() -> TimelineScene::ClipItem* {
        std::vector<TimelineScene::ClipItem*> selected;
        for (QGraphicsItem* item : scene()->selectedItems()) {
            if (auto* clipItem = dynamic_cast<TimelineScene::ClipItem*>(item))
                selected.push_back(clipItem);
        }
        if (selected.size() == 1)
            return selected.front();
        if (selected.size() != 2)
            return nullptr;
        TimelineScene::ClipItem* video = nullptr;
        TimelineScene::ClipItem* sound = nullptr;
        for (TimelineScene::ClipItem* item : selected) {
            TrackType const track = item->timing().track;
            if (!video && (track == OverlayVideo || track == MainVideo))
                video = item;
            else if (!sound && track == VideoAudio)
                sound = item;
        }
        return video && sound ? video : nullptr;
    };
    std::mt19937 random(29);
    auto const pick = [&](int bound) { return int(random() % unsigned(bound)); };
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        switch (pick(4)) {
        case 0:
            edit(random);
            break;
        case 1:
            scene()->clearSelection();
            break;
        case 2: {
            auto const items = scene()->clipItems().values();
            items.at(pick(items.size()))->setSelected(true);
            break;
        }
        default: {
            // A selected clip may go.
            Clip const* gone = std::next(timeline->clips.begin(), pick(int(timeline->clips.size())))->first;
            if (timeline->clips.size() > 20) {
                client.propose(timeline, [gone](Timeline::Object& edited) {
                    edited.clips.erase(gone);
                    edited.links.erase(gone);
                });
            }
        }
        }
        settle();
        ASSERT_EQ(scene()->editedItem(), expected());
    }
}

// A trim of a master links its slaves anew where they stand, and the trim ripples the clips after it: every slave
// keeps its indicator, which follows it.
TEST_F(FollowFixture, TrimsKeepTheLinkIndicatorsOfTheMastersSlaves)
{
    constexpr int kKept = 0x6b65;
    Clip* video = makeClip();
    Clip* next = makeClip();
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {next, timing(MainVideo, 4000, 4000)},
            {title, timing(Titles, 2500, 1000)}, {sound, timing(VideoAudio, 0, 4000)},
            {music, timing(LinkedAudio, 5000, 2000)}},
        {{title, linkTo(video, 2500)}, {sound, linkTo(video)}, {music, linkTo(next, 1000)}});
    StickyLinksSynchronizer* links = widget.scene()->linksSynchronizer();
    std::map<Clip const*, QGraphicsItem*> indicators;
    for (Clip const* slave : {title, sound, music}) {
        indicators[slave] = links->slaveIndicator(item(slave)).data();
        ASSERT_NE(indicators[slave], nullptr);
        // A new indicator may come at the address of a deleted one: the mark tells them apart.
        indicators[slave]->setData(kKept, true);
    }
    for (long long const duration : {3600, 3000, 4500, 4000}) {
        SCOPED_TRACE(duration);
        client.propose(timeline, [&](Timeline::Object& edited) { edited.clips[video].duration = duration; });
        settle();
        ASSERT_EQ(timeline->clips.at(next).timestamp, duration) << "the trim ripples";
        ASSERT_EQ(timeline->clips.at(title).timestamp, 2500);
        for (Clip const* slave : {title, sound, music}) {
            SCOPED_TRACE(slave == title ? "title" : slave == sound ? "sound" : "music");
            QGraphicsItem* const indicator = links->slaveIndicator(item(slave)).data();
            ASSERT_EQ(indicator, indicators[slave]);
            EXPECT_TRUE(indicator->data(kKept).toBool()) << "made anew";
            EXPECT_TRUE(indicators[slave]->isVisible());
            EXPECT_EQ(indicators[slave]->scenePos().x(), item(slave)->sceneBoundingRect().left());
        }
        ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

// Files added one at a time through the menu each go to the end of their track: every item shows where the
// model put its clip, whatever the lengths of the clips before it.
TEST_F(FollowFixture, ClipsAddedOneAtATimeShowWhereTheModelPutsThem)
{
    // Each step adds a clip at the end of its track: a video on the main track, with its own sound where
    // marked, or music from the start.
    struct Step
    {
        TrackType track;
        long long duration;
        bool sound = false;
    };
    struct Case
    {
        char const* what;
        std::vector<Step> steps;
    };
    Case const cases[] = {
        {"a new user's first session: bars, a still, music, a counter",
            {{MainVideo, 10000, true}, {MainVideo, 4000}, {Music, 6000}, {MainVideo, 10000}}},
        {"a longer clip after a shorter one", {{MainVideo, 4000}, {MainVideo, 10000}}},
        {"a clip longer than all before it", {{MainVideo, 1000}, {MainVideo, 2000, true}, {MainVideo, 9000, true}}},
        {"falling and rising lengths",
            {{MainVideo, 5000, true}, {MainVideo, 1000}, {MainVideo, 3000, true}, {MainVideo, 8000}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        client.propose(timeline, [](Timeline::Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
        settle();
        for (Step const& step : c.steps) {
            if (step.track == MainVideo) {
                addVideoAtEnd(step.duration, step.sound);
            } else {
                Clip* music = makeClip(Clip::AudioClip, step.duration);
                put({{music, timing(step.track, 0, step.duration, step.duration)}});
            }
            ASSERT_NO_FATAL_FAILURE(expectShowsTheModel(widget.scene()));
        }
        ASSERT_NO_FATAL_FAILURE(expectShowsWhatAFreshSceneShows());
    }
}

} // namespace

namespace {

using namespace TimelineSceneTest;

using SceneInsertion = FollowFixture;

// A clip put between two main clips, the later one moved along in the same edit (as a freeze frame does):
// every item stands where its clip's time is, in the order of the track.
TEST_F(SceneInsertion, AClipPutBetweenMainClipsShowsAtItsTime)
{
    Clip* first = makeClip();
    Clip* second = makeClip();
    put({{first, timing(MainVideo, 0, 2000)}, {second, timing(MainVideo, 2000, 8000)}});
    Clip* between = makeClip();
    client.propose(timeline, [&](Timeline::Object& edited) {
        edited.clips[between] = timing(MainVideo, 2000, 4000);
        edited.clips[second].timestamp = 6000;
    });
    settle();
    ASSERT_EQ(timeline->clips.at(between).timestamp, 2000);
    ASSERT_EQ(timeline->clips.at(second).timestamp, 6000);
    for (auto const& [clip, t] : timeline->clips) {
        SCOPED_TRACE(t.timestamp);
        ASSERT_NE(item(clip), nullptr);
        EXPECT_EQ(item(clip)->x(), double(t.timestamp));
        EXPECT_EQ(item(clip)->boundingRect().width(), double(t.duration));
    }
}

} // namespace

namespace {

using namespace TimelineSceneTest;

using BatchedLinks = FollowFixture;

// A project's clips and links come in one change: every item, its link and its indicator show as when the same
// clips came one at a time, the way files added one by one come.
TEST_F(BatchedLinks, LinkedClipsAddedInOneChangeShowAsAddedOneByOne)
{
    std::vector<Clip*> titles;
    for (int i = 0; i < 9; ++i) {
        Clip* video = addVideoAtEnd(2000 + 700 * (i % 4), i % 3 != 2);
        if (i % 3 == 1) {
            // A title over part of the video, and one that starts past its end and so hides.
            long long const start = timeline->clips.at(video).timestamp;
            for (long long offset : {300LL, 5000LL}) {
                Clip* title = makeClip(Clip::OverlayClip, 1000);
                client.propose(timeline, [&](Timeline::Object& edited) {
                    edited.clips[title] = timing(Titles, start + offset, 1000, 1000);
                    edited.links[title] = linkTo(video, offset);
                });
                settle();
                titles.push_back(title);
            }
        }
    }
    ASSERT_GE(timeline->links.size(), 6u);

    TimelineWidget batch;
    showLike(batch);
    StickyLinksSynchronizer* const oneByOne = widget.scene()->linksSynchronizer();
    StickyLinksSynchronizer* const together = batch.scene()->linksSynchronizer();
    for (auto const& [clip, timing] : timeline->clips) {
        SCOPED_TRACE(testing::Message() << "track " << int(timing.track) << " at " << timing.timestamp);
        TimelineScene::ClipItem* mine = widget.scene()->itemOf(clip);
        TimelineScene::ClipItem* theirs = batch.scene()->itemOf(clip);
        ASSERT_TRUE(mine && theirs);
        EXPECT_EQ(mine->scenePos(), theirs->scenePos());
        EXPECT_EQ(mine->isVisible(), theirs->isVisible());
        EXPECT_EQ(
            widget.scene()->tapeTrack(oneByOne->findArea(mine)), batch.scene()->tapeTrack(together->findArea(theirs)));
        auto* myMaster = dynamic_cast<TimelineScene::ClipItem*>(oneByOne->masterOf(mine));
        auto* theirMaster = dynamic_cast<TimelineScene::ClipItem*>(together->masterOf(theirs));
        ASSERT_EQ(myMaster ? myMaster->clip() : nullptr, theirMaster ? theirMaster->clip() : nullptr);
        QGraphicsItem* const myIndicator = oneByOne->slaveIndicator(mine).data();
        QGraphicsItem* const theirIndicator = together->slaveIndicator(theirs).data();
        ASSERT_EQ(myIndicator != nullptr, theirIndicator != nullptr);
        if (myIndicator) {
            EXPECT_EQ(myIndicator->isVisible(), theirIndicator->isVisible());
            EXPECT_EQ(myIndicator->sceneBoundingRect(), theirIndicator->sceneBoundingRect());
        }
    }
    batch.setTimeline(nullptr);
}

} // namespace
