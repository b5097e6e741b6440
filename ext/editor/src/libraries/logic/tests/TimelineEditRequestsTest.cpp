#include "TimelineControllerTestSupport.h"

#include "Overlay/Preset.h"
#include "Timeline/AddRequests.h"
#include "Timeline/OverlayAddRequest.h"
#include "Timeline/SplitRequest.h"
#include "Transition/Object.h"

using namespace TimelineTest;

namespace {

// Sends the routed requests the way the timeline views do.
class Requester : public PubSub::Publisher<Timeline::OverlayAddRequest, Timeline::TransitionAddRequest,
                      Timeline::SplitRequest>
{
public:
    Requester()
        : PubSub::Agent("TimelineTest::Requester")
    { }
};

class ProbeTransition : public Transition::Object
{
public:
    explicit ProbeTransition(Flag deleted)
        : m_deleted(std::move(deleted))
    { }
    ~ProbeTransition() override { *m_deleted = true; }

private:
    Flag m_deleted;
};

class TimelineEditRequests : public ControllerFixture
{
protected:
    // The clip the last request added, if it added one.
    Clip const* newest(std::set<Clip const*> const& before) const
    {
        for (auto const& entry : timeline->clips) {
            if (!before.count(entry.first))
                return entry.first;
        }
        return nullptr;
    }
    std::set<Clip const*> clipSet() const
    {
        std::set<Clip const*> clips;
        for (auto const& entry : timeline->clips)
            clips.insert(entry.first);
        return clips;
    }

    Requester requester;
};

TEST_F(TimelineEditRequests, OverlayBecomesAClipOfItsTypeLength)
{
    struct Case
    {
        char const* name;
        bool withMainTrack;
        int presetType;
        TrackType asked;
        long long position;
        TrackType track;
        long long timestamp;
        long long duration;
        bool linked;
    };
    Case const cases[] = {
        {"title on an empty main track", false, 1, Titles, 2500, MainVideo, 0, 6000, false},
        {"sticker linked under its start", true, 3, Titles, 2500, Titles, 2500, 3000, true},
        {"callout", true, 2, Titles, 100, Titles, 100, 3000, true},
        {"any other preset", true, 7, Titles, 100, Titles, 100, 10, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
        Clip* main = nullptr;
        if (c.withMainTrack) {
            main = makeClip();
            Clip* second = makeClip();
            put({{main, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)}});
        }
        auto before = clipSet();
        auto* preset = new Overlay::Preset;
        preset->type = c.presetType;
        requester.publish(Timeline::OverlayAddRequest(timeline, preset, c.position, c.asked));
        Clip const* clip = newest(before);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->type, Clip::OverlayClip);
        EXPECT_EQ(clip->overlay, preset);
        ASSERT_NE(clip->name, nullptr);
        EXPECT_TRUE(clip->name->isEmpty());
        EXPECT_EQ(at(clip).track, c.track);
        EXPECT_EQ(at(clip).timestamp, c.timestamp);
        EXPECT_EQ(at(clip).duration, c.duration);
        EXPECT_EQ(timeline->links.count(clip), c.linked ? 1u : 0u);
        if (c.linked) {
            EXPECT_EQ(timeline->links.at(clip).master, main);
        }
        EXPECT_NE(controller.clipEngine(clip), nullptr);
    }

    auto before = clipSet();
    requester.publish(Timeline::OverlayAddRequest(timeline, nullptr, 0, Titles));
    EXPECT_EQ(clipSet(), before) << "no preset, no clip";
}

// Whoever adds an overlay opens the selection for editing right after: the new clip must be all of it.
TEST_F(TimelineEditRequests, AddedOverlayIsTheWholeSelection)
{
    Clip* main = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    put({{main, timing(MainVideo, 0, 4000)}, {music, timing(Music, 0, 2000)}});
    struct Case
    {
        char const* name;
        bool select; // else the selection the last case left stays
        std::set<Clip const*> selected;
    };
    Case const cases[] = {
        {"nothing selected before", true, {}},
        {"two other clips selected before", true, {main, music}},
        {"the title added just before selected", false, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.select)
            client.select(timeline, c.selected);
        auto before = clipSet();
        auto* preset = new Overlay::Preset;
        preset->type = 1;
        requester.publish(Timeline::OverlayAddRequest(timeline, preset, 1000, Titles));
        Clip const* clip = newest(before);
        ASSERT_NE(clip, nullptr);
        ASSERT_NE(timeline->selection, nullptr);
        EXPECT_EQ(timeline->selection->items, std::set<Clip const*> {clip});
    }
}

TEST_F(TimelineEditRequests, TransitionHalfFitsTheNeighbours)
{
    struct Case
    {
        char const* name;
        long long previousHalf; // of the clip before; -1: the clip is the first
        long long duration;
        long long nextDuration; // -1: the clip is the last
        bool nextUnlimited;
        long long wished;
        long long half; // 0: refused
    };
    Case const cases[] = {
        {"room between both neighbours", 200, 1500, 4000, false, 1000, 650},
        {"last clip", -1, 3000, -1, false, 2000, 1500},
        {"last clip, small wish", -1, 3000, -1, false, 400, 400},
        {"a picture after it does not limit", -1, 3000, 1200, true, 1000, 1000},
        {"a video after it limits", -1, 3000, 1200, false, 1000, 600},
        {"a short next clip limits", -1, 3000, 300, false, 1000, 150},
        {"a lone 15 ms clip is refused", -1, 15, -1, false, 1000, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
        std::vector<std::pair<Clip const*, ClipTiming>> clips;
        long long pos = 0;
        if (c.previousHalf >= 0) {
            clips.emplace_back(makeClip(), timing(MainVideo, pos, 3000, 100000, 0, 0, c.previousHalf));
            pos += 3000;
        }
        Clip* clip = makeClip();
        clips.emplace_back(clip, timing(MainVideo, pos, c.duration));
        pos += c.duration;
        if (c.nextDuration >= 0)
            clips.emplace_back(makeClip(Clip::VideoClip, c.nextUnlimited ? 0 : 100000), timing(MainVideo, pos, c.nextDuration));
        if (c.nextUnlimited)
            const_cast<Clip*>(clips.back().first)->unlimitedDuration = true;
        put(clips);

        auto deleted = flag();
        auto* transition = new ProbeTransition(deleted);
        requester.publish(Timeline::TransitionAddRequest(timeline, clip, transition, c.wished));
        EXPECT_EQ(at(clip).transitionHalf, c.half);
        if (c.half == 0) {
            EXPECT_TRUE(*deleted);
            EXPECT_EQ(clip->transition, nullptr);
        } else {
            EXPECT_FALSE(*deleted);
            EXPECT_EQ(clip->transition, transition);
        }
        EXPECT_EQ(checkInvariants(*timeline), "");
    }
}

TEST_F(TimelineEditRequests, ReplacingATransitionKeepsItsHalf)
{
    Clip* clip = makeClip();
    Clip* next = makeClip();
    put({{clip, timing(MainVideo, 0, 4000)}, {next, timing(MainVideo, 4000, 4000)}});
    auto firstGone = flag(), secondGone = flag();
    requester.publish(Timeline::TransitionAddRequest(timeline, clip, new ProbeTransition(firstGone), 700));
    ASSERT_EQ(at(clip).transitionHalf, 700);
    auto* second = new ProbeTransition(secondGone);
    requester.publish(Timeline::TransitionAddRequest(timeline, clip, second, 1500));
    EXPECT_EQ(at(clip).transitionHalf, 700);
    EXPECT_EQ(clip->transition, second);
    EXPECT_TRUE(*firstGone);

    auto overlayGone = flag();
    Clip* title = makeClip(Clip::OverlayClip);
    put({{title, timing(Titles, 100, 1000)}});
    requester.publish(Timeline::TransitionAddRequest(timeline, title, new ProbeTransition(overlayGone), 500));
    EXPECT_TRUE(*overlayGone) << "only main-track clips take transitions";
    EXPECT_EQ(at(title).transitionHalf, 0);
}

TEST_F(TimelineEditRequests, SplitMakesTwoPartsAndMovesSlaves)
{
    Clip* video = makeClip();
    Clip* audio = makeClip(Clip::AudioClip);
    Clip* lateTitle = makeClip(Clip::OverlayClip);
    Clip* earlyTitle = makeClip(Clip::OverlayClip);
    Clip* selectedBefore = makeClip(Clip::AudioClip);
    ClipTiming t = timing(MainVideo, 0, 4000, 100000, 3000, 0, 600);
    t.fadeInDuration = 300;
    t.fadeOutDuration = 400;
    put({{video, t}, {audio, timing(VideoAudio, 0, 4000)}, {lateTitle, timing(Titles, 2000, 1000)},
            {earlyTitle, timing(Titles, 1000, 400)}, {selectedBefore, timing(Music, 0, 1000)}},
        {{audio, linkTo(video)}, {lateTitle, linkTo(video, 2000)}, {earlyTitle, linkTo(video, 1000)}});
    client.select(timeline, {selectedBefore});
    ASSERT_EQ(at(lateTitle).trackLevel, 0);

    auto before = clipSet();
    requester.publish(Timeline::SplitRequest(timeline, {{video, 1500}}));
    std::set<Clip const*> added;
    for (Clip const* clip : clipSet()) {
        if (!before.count(clip))
            added.insert(clip);
    }
    ASSERT_EQ(added.size(), 2u) << "the video and its companion audio";
    Clip const* videoPart = nullptr;
    Clip const* audioPart = nullptr;
    for (Clip const* clip : added)
        (at(clip).track == MainVideo ? videoPart : audioPart) = clip;
    ASSERT_TRUE(videoPart && audioPart);

    EXPECT_EQ(at(video).duration, 1500);
    EXPECT_EQ(at(video).transitionHalf, 0);
    EXPECT_EQ(at(video).fadeOutDuration, 0);
    EXPECT_EQ(at(video).fadeInDuration, 300);
    EXPECT_EQ(at(videoPart).timestamp, 1500);
    EXPECT_EQ(at(videoPart).duration, 2500);
    EXPECT_EQ(at(videoPart).sourcePosition, 4500);
    EXPECT_EQ(at(videoPart).fadeInDuration, 0);
    EXPECT_EQ(at(videoPart).fadeOutDuration, 400);
    EXPECT_EQ(at(videoPart).transitionHalf, 600);

    EXPECT_EQ(timeline->links.at(audioPart).master, videoPart);
    EXPECT_EQ(timeline->links.at(audioPart).offset, 0);
    EXPECT_EQ(at(audioPart).timestamp, 1500);
    EXPECT_EQ(timeline->links.at(lateTitle).master, videoPart);
    EXPECT_EQ(timeline->links.at(lateTitle).offset, 500);
    EXPECT_EQ(at(lateTitle).timestamp, 2000);
    EXPECT_EQ(timeline->links.at(earlyTitle).master, video);
    EXPECT_EQ(at(earlyTitle).duration, 400) << "a title is not split unless asked";

    EXPECT_EQ(timeline->selection->items,
        (std::set<Clip const*> {video, videoPart, audio, audioPart, selectedBefore}));
    ASSERT_TRUE(video->name && videoPart->name);
    EXPECT_NE(video->name, videoPart->name) << "each part holds its own name text";
    EXPECT_EQ(*video->name, *videoPart->name);
    EXPECT_EQ(checkInvariants(*timeline), "");

    before = clipSet();
    requester.publish(Timeline::SplitRequest(timeline, {{video, 5}}));
    requester.publish(Timeline::SplitRequest(timeline, {{video, 1495}}));
    EXPECT_EQ(clipSet(), before) << "a split that leaves a part under 10 ms is refused";
    EXPECT_EQ(at(video).duration, 1500);
}

TEST_F(TimelineEditRequests, SplitSelectsItsPartsAndDropsSelectedClipsTheTimelineDoesNotHold)
{
    // Music clips beside the clips split; the selection names a few or all of them, and a clip of no timeline.
    std::vector<Clip*> music;
    std::vector<std::pair<Clip const*, ClipTiming>> clips;
    for (int i = 0; i < 100; ++i) {
        music.push_back(makeClip(Clip::AudioClip));
        clips.emplace_back(music.back(), timing(Music, i * 1000, 1000));
    }
    Clip* videos[] = {makeClip(), makeClip()};
    clips.emplace_back(videos[0], timing(MainVideo, 0, 4000));
    clips.emplace_back(videos[1], timing(MainVideo, 4000, 4000));
    put(clips);
    Clip stranger;
    struct
    {
        std::size_t selected;
        Clip const* split;
    } const cases[] = {{1, videos[0]}, {music.size(), videos[1]}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.selected);
        std::set<Clip const*> some(music.begin(), music.begin() + std::ptrdiff_t(c.selected));
        std::set<Clip const*> picked = some;
        picked.insert(&stranger);
        client.select(timeline, picked);
        ASSERT_TRUE(timeline->selection->items.count(&stranger));

        auto const before = clipSet();
        requester.publish(Timeline::SplitRequest(timeline, {{c.split, 1000}}));
        Clip const* part = newest(before);
        ASSERT_TRUE(part);
        std::set<Clip const*> expected = some;
        expected.insert(c.split);
        expected.insert(part);
        EXPECT_EQ(timeline->selection->items, expected);
    }
}

TEST_F(TimelineEditRequests, SplittingOnlyTheCompanionAudioKeepsTheTimelineConsistent)
{
    Clip* video = makeClip();
    Clip* audio = makeClip(Clip::AudioClip);
    put({{video, timing(MainVideo, 0, 4000)}, {audio, timing(VideoAudio, 0, 4000)}}, {{audio, linkTo(video)}});
    auto before = clipSet();
    requester.publish(Timeline::SplitRequest(timeline, {{audio, 1500}}));
    EXPECT_EQ(at(video).duration, 4000) << "the video is not split";
    for (Clip const* clip : clipSet()) {
        if (!before.count(clip)) {
            ASSERT_EQ(timeline->links.count(clip), 1u) << "the unlinked part hangs on the clip under it";
            EXPECT_EQ(timeline->links.at(clip).master, video);
        }
    }
    EXPECT_EQ(checkInvariants(*timeline), "");
}

} // namespace
