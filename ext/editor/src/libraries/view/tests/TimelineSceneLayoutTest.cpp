#include "TimelineSceneTestSupport.h"

#include "Timeline/TrackHeaderItem.h"

#include <QGraphicsProxyWidget>
#include <QScrollBar>
#include <QToolButton>

#include <set>

namespace {

using namespace TimelineSceneTest;
using Action = TimelineScene::MenuAction;

class LayoutFixture : public SceneFixture
{
protected:
    LayoutFixture()
    {
        widget.show();
        settle();
    }

    QToolButton* button(TimelineScene::TrackHeaderItem* header, char const* name) const
    {
        return header->proxy()->widget()->findChild<QToolButton*>(QString::fromLatin1(name));
    }

    std::set<int> actionsOf(TimelineScene::TrackHeaderItem* header) const
    {
        std::set<int> keys;
        for (Action action : header->availableActions())
            keys.insert(int(action));
        return keys;
    }
};

TEST_F(LayoutFixture, HeadersOfferTheirTracksButtonsAndActions)
{
    Clip* video = makeClip();
    Clip* sound = makeClip(Clip::AudioClip);
    Clip* overlay = makeClip();
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)},
            {overlay, timing(OverlayVideo, 0, 2000)}, {title, timing(Titles, 0, 2000)},
            {music, timing(Music, 0, 3000)}},
        {{sound, linkTo(video)}});
    TimelineScene* scene = widget.scene();
    struct Row
    {
        TrackType track;
        int height;
        bool hideShown;
        bool muteShown;
        bool muteEnabled;
        std::set<int> actions;
        char const* what;
    };
    Row const rows[] = {
        {MainVideo, 128, true, true, true, {Action::ActionHideTrack, Action::ActionMuteTrack}, "video with its own sound"},
        {OverlayVideo, 102, true, true, false, {Action::ActionHideTrack}, "video without sound: no mute"},
        {Titles, 50, true, false, true, {Action::ActionHideTrack}, "titles hide only"},
        {Music, 60, false, true, true, {Action::ActionMuteTrack}, "free audio mutes only"},
        {LinkedAudio, 60, false, true, false, {}, "an empty track offers nothing"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        TimelineScene::TrackHeaderItem* header = scene->trackInfo(row.track).header;
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(TimelineScene::TrackHeaderItem::heightOf(row.track), row.height);
        EXPECT_EQ(!button(header, "hide")->isHidden(), row.hideShown);
        EXPECT_EQ(!button(header, "mute")->isHidden(), row.muteShown);
        EXPECT_EQ(button(header, "mute")->isEnabled(), row.muteEnabled);
        EXPECT_EQ(actionsOf(header), row.actions);
    }

    scene->muteTrack(Music, true);
    scene->hideTrack(Titles, true);
    settle();
    TimelineScene::TrackHeaderItem* musicHeader = scene->trackInfo(Music).header;
    EXPECT_TRUE(button(musicHeader, "mute")->isChecked()) << "the model's state comes back to the button";
    EXPECT_EQ(button(musicHeader, "mute")->toolTip(), QStringLiteral("Unmute track"));
    EXPECT_EQ(actionsOf(musicHeader), std::set<int> {Action::ActionUnmuteTrack});
    EXPECT_EQ(actionsOf(scene->trackInfo(Titles).header), std::set<int> {Action::ActionShowTrack});
    EXPECT_TRUE(item(music)->isMuted());
}

TEST_F(LayoutFixture, TapesStackInTheirFixedOrder)
{
    Clip* video = makeClip();
    Clip* overlay = makeClip();
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* music = makeClip(Clip::AudioClip);
    put({{music, timing(Music, 0, 3000)}, {title, timing(Titles, 0, 2000)}, {overlay, timing(OverlayVideo, 0, 2000)},
        {video, timing(MainVideo, 0, 4000)}});
    TimelineScene* scene = widget.scene();
    std::vector<double> tops;
    for (TrackType track : {Titles, OverlayVideo, MainVideo, Music}) {
        TimelineScene::TrackHeaderItem* header = scene->trackInfo(track).header;
        ASSERT_NE(header, nullptr) << int(track);
        tops.push_back(header->scenePos().y());
    }
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << "titles, overlay, video, music from the top";
}

TEST_F(LayoutFixture, ZoomKeepsTheVerticalScrollAndDragsOnlyWidenTheScene)
{
    std::vector<std::pair<Clip const*, ClipTiming>> clips;
    for (int level = 0; level < 6; ++level)
        clips.push_back({makeClip(Clip::AudioClip), timing(Music, 0, 60000, 100000, 0, level)});
    Clip* video = makeClip();
    clips.push_back({video, timing(MainVideo, 0, 60000)});
    put(clips);
    widget.resize(600, 200);
    settle();
    QScrollBar* vertical = widget.view()->verticalScrollBar();
    ASSERT_GT(vertical->maximum(), 0) << "the tracks need a vertical scroll";
    vertical->setValue(vertical->maximum() / 2);
    int const kept = vertical->value();
    widget.zoomOut();
    widget.zoomOut();
    settle();
    EXPECT_EQ(vertical->value(), kept);

    double const width = widget.scene()->sceneRect().width();
    widget.scene()->onEditStarted();
    item(video)->setTiming(timing(MainVideo, 0, 20000));
    widget.scene()->rescale();
    EXPECT_GE(widget.scene()->sceneRect().width(), width) << "the scene does not shrink under an edit";
    widget.scene()->onEditFinished(0, false);
}

} // namespace

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Timeline/TimelineRuler.h"

namespace {

class RulerFixture : public SceneFixture
{
protected:
    RulerFixture()
    {
        widget.show();
        settle();
    }
};

TEST_F(RulerFixture, DraggedPositionPinsAtTheRightMarginAndScrolls)
{
    put({{makeClip(), timing(MainVideo, 0, 600000)}});
    // The first clip zoomed the view to fit; the ruler is measured at the default step.
    widget.setScale(widget.defaultScale());
    settle();
    ASSERT_NE(timeline->composition, nullptr);
    ASSERT_NE(timeline->composition->marker, nullptr);
    TimelineRuler* ruler = widget.ruler();
    QScrollBar* bar = ruler->scrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0);
    int const before = bar->value();
    ruler->changePosition(ruler->width() - 2);
    settle();
    EXPECT_EQ(bar->value(), before + ruler->autoscrollSpeed());
    EXPECT_EQ(ruler->pixelOf(ruler->position()), ruler->width() - ruler->autoscrollMargin());
    EXPECT_EQ(timeline->composition->marker->position, ruler->position());
    ruler->changePosition(-50);
    settle();
    EXPECT_GE(ruler->position(), 0) << "the position stays in the composition's range";
}

} // namespace
