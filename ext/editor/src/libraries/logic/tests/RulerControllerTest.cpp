#include "TimelineControllerTestSupport.h"

#include "BeatDetection/Object.h"
#include "Ruler/Controller.h"
#include "Ruler/ExcludeClipsBeats.h"
#include "Ruler/View.h"

using namespace TimelineTest;

namespace {

// The timeline view's side: owns a ruler and tells the controller which clips to leave out.
class RulerOwner : public Ruler::View, public PubSub::Publisher<Ruler::ExcludeClipsBeats>
{
public:
    explicit RulerOwner(Object const* timeline)
        : PubSub::Agent("RulerTest::Owner")
    {
        ruler.timeline = timeline;
        doAdd(&ruler, true);
    }
    ~RulerOwner() override { doRemove(&ruler); }

    Ruler::Object ruler;
    int changes = 0;

protected:
    using Ruler::View::rulerChanged;
    void rulerChanged(Ruler::Object const*) override { ++changes; }
};

using Marks = std::map<long long, bool>;

class RulerControllerBus : public ControllerFixture
{
protected:
    // A clip whose beats, one interval apart, all survive the interval filter.
    Clip* rhythmClip(std::map<long long, double> beats)
    {
        Clip* clip = makeClip(Clip::AudioClip, 100000);
        auto* rhythm = new BeatDetection::Object;
        rhythm->interval = 1000;
        rhythm->beats = std::move(beats);
        clip->rhythm = rhythm;
        return clip;
    }

    Ruler::Controller rulers;
};

TEST_F(RulerControllerBus, MarksFollowClipsSelectionAndExclusion)
{
    Clip* music = rhythmClip({{2000000, 5.0}, {3000000, 5.0}, {4000000, 5.0}, {6000000, 5.0}});
    Clip* other = rhythmClip({{1000000, 5.0}, {2000000, 5.0}});
    put({{music, timing(Music, 20000, 3000, 100000, 2000)}, {other, timing(Music, 21000, 2000, 100000, 1000)}});
    RulerOwner owner(timeline);
    settle();
    EXPECT_EQ(owner.ruler.beats, (Marks {{20000, false}, {21000, false}, {22000, false}}))
        << "only beats inside the visible part, at their timeline times";

    client.select(timeline, {music});
    settle();
    EXPECT_EQ(owner.ruler.beats, (Marks {{20000, true}, {21000, true}, {22000, true}}))
        << "where a selected and an unselected clip mark one time the selected mark wins";

    owner.publish(Ruler::ExcludeClipsBeats(&owner.ruler, {music}));
    settle();
    EXPECT_EQ(owner.ruler.beats, (Marks {{21000, false}, {22000, false}}));

    owner.publish(Ruler::ExcludeClipsBeats(&owner.ruler, {}));
    settle();
    EXPECT_EQ(owner.ruler.beats.size(), 3u);

    {
        auto edit = client.Timeline::Details::ClipViewBase::change(music);
        edit->rhythm = nullptr;
    }
    settle();
    EXPECT_EQ(owner.ruler.beats, (Marks {{21000, false}, {22000, false}})) << "a clip without rhythm has no marks";
    EXPECT_EQ(rulers.engines().count(music), 0u);
}

TEST_F(RulerControllerBus, MarksFollowClipsAnEditInPlaceAddsAndRemoves)
{
    Clip* music = rhythmClip({{2000000, 5.0}});
    Clip* other = rhythmClip({{1000000, 5.0}});
    put({{music, timing(Music, 20000, 3000, 100000, 2000)}});
    RulerOwner owner(timeline);
    settle();
    ASSERT_EQ(owner.ruler.beats, (Marks {{20000, false}}));

    client.timelineEdit(timeline).setTiming(other, timing(Music, 30000, 2000, 100000, 0));
    settle();
    EXPECT_EQ(rulers.engines().count(other), 1u);
    EXPECT_EQ(owner.ruler.beats, (Marks {{20000, false}, {31000, false}}));

    client.timelineEdit(timeline).removeClip(music);
    settle();
    EXPECT_EQ(rulers.engines().count(music), 0u);
    EXPECT_EQ(owner.ruler.beats, (Marks {{31000, false}}));
}

// Every ruler change redraws the ruler and makes the timeline's anchors anew: what leaves the marks as they are
// (a clip's preview or name arriving, an update that finds the same marks) sends none.
TEST_F(RulerControllerBus, ChangesThatLeaveTheMarksSendNoRulerChange)
{
    Clip* music = rhythmClip({{2000000, 5.0}});
    Clip* video = makeClip();
    put({{music, timing(Music, 20000, 3000, 100000, 2000)}, {video, timing(MainVideo, 0, 4000)}});
    RulerOwner owner(timeline);
    settle();
    ASSERT_EQ(owner.ruler.beats, (Marks {{20000, false}}));
    int const before = owner.changes;

    struct Case
    {
        char const* what;
        std::function<void()> change;
    };
    Case const cases[] = {
        {"a video found broken", [&] { client.Timeline::Details::ClipViewBase::change(video)->broken = true; }},
        {"a video's source length",
            [&] { client.Timeline::Details::ClipViewBase::change(video)->sourceDuration = 9000; }},
        {"a music clip found broken", [&] { client.Timeline::Details::ClipViewBase::change(music)->broken = true; }},
        {"an update asked for", [&] { rulers.scheduleUpdate(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        settle();
        EXPECT_EQ(owner.changes, before);
        EXPECT_EQ(owner.ruler.beats, (Marks {{20000, false}}));
    }

    client.select(timeline, {music});
    settle();
    EXPECT_EQ(owner.changes, before + 1) << "a change of the marks still comes";
    EXPECT_EQ(owner.ruler.beats, (Marks {{20000, true}}));
}

TEST_F(RulerControllerBus, RemovedTimelineDropsItsEnginesOnly)
{
    Clip* music = rhythmClip({{2000000, 5.0}});
    put({{music, timing(Music, 20000, 3000, 100000, 2000)}});
    RulerOwner owner(timeline);
    settle();
    ASSERT_EQ(owner.ruler.beats, (Marks {{20000, false}}));
    ASSERT_EQ(rulers.engines().size(), 1u);

    client.removeTimeline(timeline);
    EXPECT_TRUE(rulers.engines().empty());
    EXPECT_EQ(owner.ruler.beats, (Marks {{20000, false}})) << "the marks stay until the next update";
    owner.ruler.timeline = nullptr;
}

} // namespace
