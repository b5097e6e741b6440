#include "TimelineCpstTestSupport.h"

#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/RangeView.h"
#include "Connection/View.h"
#include "Timeline/AudioCrossfade.h"
#include "Timeline/Edit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace TimelineTest;
using Timeline::RangeDesc;

namespace {

using Descs = std::vector<RangeDesc>;

// A at 0 for 5000 ms of 5200 ms of material with a 500 ms half, then B at 5000 with 300 ms of material
// before its start and plenty after: the transition range is [4500, 5500) whatever the strategy.
struct StrategyCase
{
    char const* name;
    int strategy;
    Descs ranges; // all but the main range
    Descs stills; // generated ranges whose video source repeats its first frame
};

void PrintTo(StrategyCase const& c, std::ostream* out)
{
    *out << c.name;
}

using TimelineCpst = CpstFixture;

class TimelineCpstStrategies : public CpstFixture, public ::testing::WithParamInterface<StrategyCase>
{
};

TEST_P(TimelineCpstStrategies, TheABFixtureGivesTheExactRanges)
{
    StrategyCase const& c = GetParam();
    Clip* a = makeClip(Clip::VideoClip, 5200);
    Clip* b = makeClip(Clip::VideoClip, 20000);
    a->transition = makeTransition(c.strategy);
    put({{a, timing(MainVideo, 0, 5000, 5200, 0, 0, 500)}, {b, timing(MainVideo, 5000, 4000, 20000, 300, 1)}});
    ASSERT_EQ(at(a).transitionHalf, 500);

    EXPECT_EQ(descriptors(), c.ranges);
    EXPECT_EQ(composition()->range->to, 9000);
    // A half-speed piece may share the transition's placement; the engine knows which range is which.
    Composition::Range const* transition = transitions().rangeOf(composition(), a->transition);
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(composition()->ranges.count(transition));
    EXPECT_EQ((RangeDesc {transition->from, transition->to, transition->level, transition->zValue}),
        (RangeDesc {4500, 5500, 16, 0}));
    EXPECT_EQ(transitions().transitionOf(transition), a->transition);
    EXPECT_EQ(transitions().connection(transition), std::set<Transition::Object const*> {a->transition});
    for (RangeDesc const& still : c.stills) {
        Composition::Range const* range = rangeAt(still.from, still.to, still.level, still.zValue);
        ASSERT_NE(range, nullptr) << still.from;
        ASSERT_NE(provider().videoSourceOf(range), nullptr);
        EXPECT_TRUE(provider().videoSourceOf(range)->repeatFirstFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(AllStrategies, TimelineCpstStrategies,
    ::testing::Values(
        StrategyCase {"smart", 0,
            {{0, 5200, 16, 0}, {4500, 4700, 16, 1}, {4500, 5500, 16, 0}, {4700, 9000, 16, 1}, {5200, 5500, 16, 0}},
            {{4500, 4700, 16, 1}, {5200, 5500, 16, 0}}},
        StrategyCase {"freeze", 1,
            {{0, 5000, 16, 0}, {4500, 5000, 16, 1}, {4500, 5500, 16, 0}, {5000, 5500, 16, 0}, {5000, 9000, 16, 1}},
            {{4500, 5000, 16, 1}, {5000, 5500, 16, 0}}},
        StrategyCase {"stretch", 2,
            {{0, 4500, 16, 0}, {4500, 5500, 16, 0}, {4500, 5500, 16, 0}, {4500, 5500, 16, 1}, {5500, 9000, 16, 1}}, {}},
        StrategyCase {"other", 3, {{0, 5000, 16, 0}, {4500, 5500, 16, 0}, {5000, 9000, 16, 1}}, {}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(TimelineCpst, EmptyTimelinePublishesNoComposition)
{
    ASSERT_NE(engine(), nullptr);
    ASSERT_NE(composition()->range, nullptr);
    EXPECT_EQ(engine()->update(nullptr), nullptr);
    EXPECT_EQ(composition()->range->from, 0);
    EXPECT_EQ(composition()->range->to, 0);
    EXPECT_EQ(composition()->ranges, std::set<Composition::Range const*> {composition()->range});
    settle();
    EXPECT_EQ(timeline->composition, nullptr);
}

TEST_F(TimelineCpst, UnchangedRebuildPublishesNothing)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    Clip* music = makeClip(Clip::AudioClip);
    Clip* c = makeClip();
    c->transition = makeTransition(3);
    put({{a, timing(MainVideo, 0, 3000)}, {b, timing(MainVideo, 3000, 2000)}, {music, timing(Music, 500, 4000)},
        {c, timing(MainVideo, 5000, 2000, 100000, 0, 2, 400)}});
    settle();
    ASSERT_EQ(timeline->composition, composition());

    BusCounter counter;
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_EQ(engine()->update(nullptr), composition());
    settle();
    EXPECT_EQ(counter.total(), 0) << counter.ranges << " " << counter.compositions << " " << counter.links;

    // A move alone retimes the range and leaves the source and the links alone.
    put({{music, timing(Music, 700, 4000)}});
    EXPECT_EQ(counter.ranges, 1);
    EXPECT_EQ(counter.links, 0);
    EXPECT_EQ(counter.compositions, 0);
}

// Broken, switched-off and hidden clips still count for the length, with their transition half.
struct LengthCase
{
    char const* name;
    std::function<void(Clip&)> clip;
    std::set<TrackType> hidden;
};

TEST_F(TimelineCpst, MainRangeEndsAfterEveryClipAndItsHalf)
{
    LengthCase const cases[] = {
        {"switched off", [](Clip& c) { c.enabled = false; }, {}},
        {"broken", [](Clip& c) { c.broken = true; }, {}},
        {"hidden track", [](Clip&) {}, {MainVideo}},
    };
    for (LengthCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Object const* line = client.addTimeline();
        Clip* first = makeClip();
        Clip* last = makeClip();
        last->transition = makeTransition(0);
        c.clip(*last);
        put({{first, timing(MainVideo, 0, 3000)}, {last, timing(MainVideo, 3000, 6000, 100000, 0, 1, 500)}}, {}, line);
        if (!c.hidden.empty())
            client.propose(line, [&](Object& edited) { edited.hiddenTracks = c.hidden; });
        ASSERT_EQ(at(last, line).transitionHalf, 500);
        EXPECT_EQ(composition(line)->range->to, 9500);
        // The clip leaves the composition, but its range stays with the provider.
        ASSERT_NE(provider().clipRange(last), nullptr);
        EXPECT_FALSE(composition(line)->ranges.count(provider().clipRange(last)));
        client.removeTimeline(line);
    }
}

TEST_F(TimelineCpst, MainRangeFollowsEditsThatLengthenOrShortenTheTimeline)
{
    Clip* a = makeClip(Clip::AudioClip);
    Clip* b = makeClip(Clip::AudioClip);
    Clip* c = makeClip(Clip::AudioClip);
    struct Step
    {
        char const* name;
        std::function<void(Object&)> edit;
        long long length;
    } const steps[] = {
        {"two clips",
            [&](Object& t) {
                t.clips[a] = timing(Music, 0, 3000);
                t.clips[b] = timing(Music, 1000, 4000);
            },
            5000},
        {"one grows past the end", [&](Object& t) { t.clips[a] = timing(Music, 0, 7000); }, 7000},
        {"the last one shrinks", [&](Object& t) { t.clips[a] = timing(Music, 0, 2000); }, 5000},
        {"the last one goes", [&](Object& t) { t.clips.erase(b); }, 2000},
        {"one moves later", [&](Object& t) { t.clips[a] = timing(Music, 4000, 2000); }, 6000},
        {"another ends there too", [&](Object& t) { t.clips[c] = timing(Music, 3000, 3000); }, 6000},
        {"one of the two shrinks", [&](Object& t) { t.clips[a] = timing(Music, 4000, 1000); }, 6000},
        {"an earlier one changes", [&](Object& t) { t.clips[a] = timing(Music, 0, 1000); }, 6000},
        {"the rest goes", [&](Object& t) { t.clips.erase(c); }, 1000},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        client.propose(timeline, step.edit);
        ASSERT_NE(composition()->range, nullptr);
        EXPECT_EQ(composition()->range->to, step.length);
        engine()->update(nullptr);
        EXPECT_EQ(composition()->range->to, step.length) << "built from nothing";
    }
}

TEST_F(TimelineCpst, TimelineNamesItsCompositionOnlyAfterTheDeferredCall)
{
    Clip* a = makeClip();
    put({{a, timing(MainVideo, 0, 3000)}});
    EXPECT_EQ(composition()->range->to, 3000);
    EXPECT_EQ(timeline->composition, nullptr);
    settle();
    EXPECT_EQ(timeline->composition, composition());
    EXPECT_EQ(provider().clipRange(a)->parent, composition());

    client.propose(timeline, [&](Object& edited) { edited.clips.clear(); });
    EXPECT_EQ(composition()->range->to, 0);
    EXPECT_EQ(timeline->composition, composition());
    settle();
    EXPECT_EQ(timeline->composition, nullptr);
}

TEST_F(TimelineCpst, LevelsOfCompanionAudioAndBlackUnderOverlays)
{
    Clip* main = makeClip();
    Clip* mainSound = makeClip(Clip::AudioClip);
    Clip* pip = makeClip();
    Clip* pipSound = makeClip(Clip::AudioClip);
    Clip* title = makeClip(Clip::OverlayClip, 3000);
    put({{main, timing(MainVideo, 0, 2000)}, {title, timing(MainVideo, 2000, 3000, 3000)},
            {mainSound, timing(VideoAudio, 0, 2000)}, {pip, timing(OverlayVideo, 500, 1000)},
            {pipSound, timing(VideoAudio, 500, 1000)}},
        {{mainSound, linkTo(main)}, {pipSound, linkTo(pip)}});

    EXPECT_EQ(provider().clipRange(mainSound)->level, 48);
    EXPECT_EQ(provider().clipRange(pipSound)->level, 64);
    EXPECT_EQ(provider().clipRange(pip)->level, 32);
    int const z = at(title).trackLevel;
    // The title's own range and the black one under it share the placement.
    Composition::Range const* black = nullptr;
    int same = 0;
    for (Composition::Range const* range : composition()->ranges) {
        if (range->from == 2000 && range->to == 5000 && range->level == 16 && range->zValue == z) {
            ++same;
            if (range != provider().clipRange(title))
                black = range;
        }
    }
    EXPECT_EQ(same, 2);
    ASSERT_NE(black, nullptr);
    ASSERT_NE(provider().videoSourceOf(black), nullptr);
    EXPECT_EQ(provider().videoSourceOf(black)->from, 0);
    EXPECT_EQ(provider().videoSourceOf(black)->to, 3000);
    EXPECT_EQ(provider().videoSourceOf(black)->volume, 100);
}

TEST_F(TimelineCpst, LastClipTransitionRunsIntoBlackAndCompanionsCrossfade)
{
    Clip* a = makeClip(Clip::VideoClip, 5200);
    Clip* b = makeClip(Clip::VideoClip, 20000);
    Clip* aSound = makeClip(Clip::AudioClip, 5200);
    Clip* bSound = makeClip(Clip::AudioClip, 20000);
    a->transition = makeTransition(0);
    b->transition = makeTransition(1);
    put({{a, timing(MainVideo, 0, 5000, 5200, 0, 0, 500)}, {b, timing(MainVideo, 5000, 4000, 20000, 300, 1, 400)},
            {aSound, timing(VideoAudio, 0, 5000, 5200, 0, 0, 500)},
            {bSound, timing(VideoAudio, 5000, 4000, 20000, 300, 1, 400)}},
        {{aSound, linkTo(a)}, {bSound, linkTo(b)}});

    // The sound of A crosses into the sound of B with a crossfade of its own.
    Composition::Range const* fade = rangeAt(4500, 5500, 48, 0);
    ASSERT_NE(fade, nullptr);
    Transition::Object const* crossfade = transitions().transitionOf(fade);
    ASSERT_NE(crossfade, nullptr);
    EXPECT_EQ(crossfade->id, Transition::AudioCrossfade::ID);
    EXPECT_EQ(crossfade->strategy, Transition::Smart);
    // B freezes into its end, with black above it; its sound gets nothing, as the strategy freezes.
    EXPECT_NE(rangeAt(8600, 9400, 16, 1), nullptr);
    EXPECT_NE(rangeAt(8600, 9400, 16, 2), nullptr);
    EXPECT_EQ(rangeAt(8600, 9400, 48, 1), nullptr);
    EXPECT_EQ(composition()->range->to, 9400);
}

TEST_F(TimelineCpst, TailFreezePlaysBackwardsFromTheLastVisibleFrame)
{
    Media::File file;
    Media::File::Track::Video track;
    Composition::Object fileComposition;
    Composition::Range fileRange;
    fileComposition.range = &fileRange;
    file.composition = &fileComposition;
    file.videoTracks.push_back(&track);
    file.isOpened = true;

    Clip* a = makeClip(Clip::VideoClip, 6000);
    a->file = &file;
    a->transition = makeTransition(1);
    ClipTiming t = timing(MainVideo, 0, 3000, 6000, 1000, 0, 500);
    t.fadeOutDuration = 200;
    put({{a, t}});

    Composition::Range const* freeze = rangeAt(3000, 3500, 16, 0);
    ASSERT_NE(freeze, nullptr);
    auto const* source = provider().videoSourceOf(freeze);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->source, &track);
    EXPECT_EQ(source->from, 2000);
    EXPECT_EQ(source->to, 5000);
    EXPECT_TRUE(source->reversed);
    EXPECT_TRUE(source->repeatFirstFrame);
    EXPECT_EQ(source->fadeIn, 200);
    EXPECT_EQ(source->fadeOut, 0);
    // The clip's own source is untouched.
    EXPECT_EQ(provider().videoSourceOf(a)->from, 1000);
    EXPECT_FALSE(provider().videoSourceOf(a)->reversed);
    client.propose(timeline, [](Object& edited) { edited.clips.clear(); });
}

TEST_F(TimelineCpst, RemovedTransitionGivesItsRangeBack)
{
    Clip* a = makeClip();
    Clip* b = makeClip();
    a->transition = makeTransition(3);
    put({{a, timing(MainVideo, 0, 3000, 100000, 0, 0, 500)}, {b, timing(MainVideo, 3000, 3000)}});
    Composition::Range const* range = transitions().rangeOf(composition(), a->transition);
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(provider().pool().isUsed(range));

    {
        auto edit = controller.clipChange(a);
        edit->transition = nullptr;
    }
    engine()->update(nullptr);
    EXPECT_FALSE(composition()->ranges.count(range));
    EXPECT_TRUE(provider().pool().isFree(range));
    EXPECT_TRUE(transitions().connection(range).empty());
}

TEST_F(TimelineCpst, RebuildingOneTimelineLeavesAnothersRangesAlone)
{
    Object const* other = client.addTimeline();
    Clip* a = makeClip();
    Clip* b = makeClip();
    Clip* c = makeClip();
    Clip* d = makeClip();
    a->transition = makeTransition(1);
    c->transition = makeTransition(1);
    put({{a, timing(MainVideo, 0, 3000, 100000, 0, 0, 500)}, {b, timing(MainVideo, 3000, 3000)}});
    put({{c, timing(MainVideo, 0, 4000, 100000, 0, 0, 500)}, {d, timing(MainVideo, 4000, 3000)}}, {}, other);
    Descs const before = descriptors(other);
    std::set<Composition::Range const*> const kept = composition(other)->ranges;

    engine()->update(nullptr);
    engine()->update(nullptr);
    Composition::Range const* transition = transitions().rangeOf(composition(other), c->transition);
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(provider().pool().isUsed(transition));
    EXPECT_EQ(transitions().connection(transition), std::set<Transition::Object const*> {c->transition});
    for (Composition::Range const* range : kept) {
        if (range != composition(other)->range && range != provider().clipRange(c)
            && range != provider().clipRange(d)) {
            EXPECT_TRUE(provider().pool().isUsed(range));
        }
    }
    EXPECT_EQ(descriptors(other), before);
    client.removeTimeline(other);
}

} // namespace

TEST_F(TimelineCpst, CrossfadeOfSoundRelinkedToAnotherMasterKeepsItsRange)
{
    Clip* a = makeClip(Clip::VideoClip, 5200);
    Clip* b = makeClip();
    Clip* c = makeClip(Clip::VideoClip, 5200);
    Clip* d = makeClip();
    Clip* aSound = makeClip(Clip::AudioClip, 5200);
    Clip* bSound = makeClip(Clip::AudioClip);
    Clip* dSound = makeClip(Clip::AudioClip);
    a->transition = makeTransition(0);
    c->transition = makeTransition(0);
    put({{a, timing(MainVideo, 0, 5000, 5200, 0, 0, 500)}, {b, timing(MainVideo, 5000, 4000)},
            {c, timing(MainVideo, 9000, 5000, 5200, 0, 0, 500)}, {d, timing(MainVideo, 14000, 4000)},
            {aSound, timing(VideoAudio, 0, 5000, 5200, 0, 0, 500)}, {bSound, timing(VideoAudio, 5000, 4000)},
            {dSound, timing(VideoAudio, 14000, 4000)}},
        {{aSound, linkTo(a)}, {bSound, linkTo(b)}, {dSound, linkTo(d)}});
    Composition::Range const* fade = rangeAt(4500, 5500, 48, 0);
    ASSERT_NE(fade, nullptr);
    Transition::Object const* crossfade = transitions().transitionOf(fade);
    ASSERT_NE(crossfade, nullptr);

    // The sound goes over to C: A's unit lets go of its crossfade, C's takes it for the cut into D's sound.
    put({{aSound, timing(VideoAudio, 9000, 5000, 5200, 0, 0, 500)}}, {{aSound, linkTo(c)}});
    Composition::Range const* moved = rangeAt(13500, 14500, 48, at(aSound).trackLevel);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(transitions().transitionOf(moved), crossfade);
    EXPECT_EQ(rangeAt(4500, 5500, 48, 0), nullptr);
    // The followed composition holds no range the pool has back. A rebuild from nothing may take other free ranges
    // of the pool for the same parts (the pool's free ones come in no fixed order), so it is compared by what it
    // plays and by how many ranges it takes.
    for (Composition::Range const* range : composition()->ranges)
        EXPECT_TRUE(range == composition()->range || !provider().pool().isFree(range));
    Descs const followed = descriptors();
    std::size_t const used = provider().pool().usedCount();
    engine()->update(nullptr);
    EXPECT_EQ(descriptors(), followed);
    EXPECT_EQ(provider().pool().usedCount(), used);
}

namespace {

// Observes ranges and writes down what each change told it, hook by hook.
class RangeLog : public Composition::RangeView
{
public:
    RangeLog()
        : PubSub::Agent("TimelineTest::RangeLog")
    { }

    struct Heard
    {
        long long from = -1; // before the change
        long long to = -1; // after it
        int hooks = 0;
    };
    std::map<Composition::Range const*, Heard> heard;
    int plainHooks = 0;

protected:
    using RangeView::rangeChanged;
    void rangeChanged(
        Composition::Range const* range, Composition::Range const* before, Composition::Range const* after) override
    {
        Heard& entry = heard[range];
        entry.from = before->from;
        entry.to = after->from;
        ++entry.hooks;
    }
    void rangeChanged(Composition::Range const* range, Composition::Range const* before) override
    {
        EXPECT_EQ(before->from, heard[range].from);
        ++heard[range].hooks;
    }
    void rangeChanged(Composition::Range const* range) override { ++heard[range].hooks; }
    void rangeChanged() override { ++plainHooks; }
};

class MarkerLinks : public Connection::View<Composition::Marker, Composition::Range>
{
public:
    MarkerLinks()
        : PubSub::Agent("TimelineTest::MarkerLinks")
    { }
};

class PositionMover : public Composition::MarkerView
{
public:
    PositionMover()
        : PubSub::Agent("TimelineTest::PositionMover")
    { }
};

// Observes ranges, and on hearing the change of `trigger` runs `reaction`, which may observe or forget ranges.
class ReactingRangeLog : public Composition::RangeView
{
public:
    ReactingRangeLog()
        : PubSub::Agent("TimelineTest::ReactingRangeLog")
    { }

    using RangeView::rangeForget;
    using RangeView::rangeObserve;
    Composition::Range const* trigger = nullptr;
    std::function<void()> reaction;
    // The ranges whose change was heard, in the order heard, with their start before it.
    std::vector<std::pair<Composition::Range const*, long long>> heard;

protected:
    using RangeView::rangeChanged;
    // Heard for a change alone: observing and forgetting go through the other hooks.
    void rangeChanged(Composition::Range const* range, Composition::Range const* before) override
    {
        heard.emplace_back(range, before->from);
        if (range == trigger && reaction)
            reaction();
    }
};

} // namespace

// A trim of the first main-track clip moves every later one: each range's observers hear its own change, with the
// state before and after it, and a marker linked to a moved range stays inside it.
TEST_F(TimelineCpst, RippledRangesAreHeardByTheirObserversOneByOne)
{
    std::vector<Clip*> const clips = sixInARow();
    RangeLog log;
    for (Clip const* clip : clips)
        log.rangeObserve(provider().clipRange(clip));
    Composition::Marker const* const marker = composition()->marker;
    ASSERT_NE(marker, nullptr);
    Composition::Range const* const linked = provider().clipRange(clips[3]);
    MarkerLinks markerLinks;
    markerLinks.addConnection(marker, linked);
    PositionMover mover;
    mover.markerObserve(marker);
    mover.change(marker)->position = 7800;
    ASSERT_EQ(marker->position, 7800);

    struct Case
    {
        char const* name;
        long long trim; // of the first clip's duration
        long long position;
    } const cases[] = {
        {"shorter: the linked range ends before the marker", -500, 7500},
        {"longer: the marker is inside again", 1000, 7500},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long long> froms;
        for (Clip const* clip : clips)
            froms.push_back(provider().clipRange(clip)->from);
        log.heard.clear();
        log.plainHooks = 0;
        BusCounter counter;
        client.propose(timeline, [&](Object& edited) { edited.clips[clips[0]].duration += c.trim; });
        for (std::size_t i = 0; i < clips.size(); ++i) {
            Composition::Range const* const range = provider().clipRange(clips[i]);
            long long const shift = i == 0 ? 0 : c.trim;
            EXPECT_EQ(range->from, froms[i] + shift) << i;
            RangeLog::Heard const& heard = log.heard[range];
            EXPECT_EQ(heard.from, froms[i]) << i;
            EXPECT_EQ(heard.to, froms[i] + shift) << i;
            EXPECT_EQ(heard.hooks, 3) << i;
        }
        EXPECT_EQ(log.plainHooks, int(clips.size()));
        // The clips' own ranges and the main range, each once.
        EXPECT_EQ(counter.ranges, int(clips.size()) + 1);
        EXPECT_EQ(marker->position, c.position);
        Descs const kept = descriptors();
        engine()->update(nullptr);
        EXPECT_EQ(descriptors(), kept) << "built from nothing";
    }
    markerLinks.removeConnection(marker, linked);
}

// The moved ranges are told in one message; a hook that makes its view observe or forget ranges meanwhile is heeded
// for the rest of it: a range forgotten before its turn is not heard, one observed before its turn is, each once.
TEST_F(TimelineCpst, RangesObservedOrForgottenByAHookOfARippleAreHeardAsTheyAreThen)
{
    std::vector<Clip*> const clips = sixInARow();
    // In the order they are told.
    std::vector<Composition::Range const*> ranges;
    for (Clip const* clip : clips)
        ranges.push_back(provider().clipRange(clip));
    std::sort(ranges.begin(), ranges.end(), std::less<Composition::Range const*>());

    struct Case
    {
        char const* name;
        std::vector<int> forgotten; // by the hook of the first range
        std::vector<int> observed; // by it, of those not observed before
        std::vector<int> heard;
    } const cases[] = {
        {"forgets itself", {0}, {}, {0, 1, 2, 3, 5}},
        {"forgets a later one", {2}, {}, {0, 1, 3, 5}},
        {"observes a later one", {}, {4}, {0, 1, 2, 3, 4, 5}},
        {"forgets one and observes another", {2}, {4}, {0, 1, 3, 4, 5}},
        {"forgets itself and the next, observes another", {0, 1}, {4}, {0, 2, 3, 4, 5}},
    };
    long long trim = 500;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ReactingRangeLog log;
        for (int i : {0, 1, 2, 3, 5})
            log.rangeObserve(ranges[std::size_t(i)]);
        log.trigger = ranges[0];
        log.reaction = [&] {
            for (int i : c.forgotten)
                log.rangeForget(ranges[std::size_t(i)]);
            for (int i : c.observed)
                log.rangeObserve(ranges[std::size_t(i)]);
        };
        std::vector<long long> froms;
        for (Composition::Range const* range : ranges)
            froms.push_back(range->from);
        client.propose(timeline, [&](Object& edited) { edited.clips[clips[0]].duration += trim; });
        trim = -trim;
        std::vector<std::pair<Composition::Range const*, long long>> expected;
        for (int i : c.heard)
            expected.emplace_back(ranges[std::size_t(i)], froms[std::size_t(i)]);
        EXPECT_EQ(log.heard, expected);
    }
}

namespace {

// A project of every kind of clip a ripple moves: main-track clips with companion audio, some ending in a
// transition of any strategy, a title standing on the main track, titles, overlay video with its own sound and
// linked audio tied to main-track clips, and free music the ripple leaves where it is.
class TimelineCpstRipple : public CpstFixture
{
protected:
    void build(std::mt19937& random, bool transitions)
    {
        auto const pick = [&random](long long from, long long to) {
            return std::uniform_int_distribution<long long>(from, to)(random);
        };
        std::vector<std::pair<Clip const*, ClipTiming>> placed;
        std::map<Clip const*, Timeline::Link> links;
        auto const add = [&](Clip* clip, ClipTiming const& t, Clip const* master) {
            clips.push_back(clip);
            placed.emplace_back(clip, t);
            if (master)
                links[clip] = linkTo(master, t.timestamp - placedAt(placed, master).timestamp);
        };
        long long at = 0;
        for (int i = 0; i < 40; ++i) {
            long long const length = pick(1500, 4000);
            bool const title = i == 17;
            Clip* clip = makeClip(title ? Clip::OverlayClip : Clip::VideoClip);
            long long half = 0;
            if (transitions && !title && pick(0, 3) == 0) {
                clip->transition = makeTransition(int(pick(0, 3)));
                half = pick(0, 1) ? pick(100, 500) : 0;
            }
            clip->enabled = i != 25;
            add(clip, timing(MainVideo, at, length, 100000, pick(0, 2000), i, half), nullptr);
            main.push_back(clip);
            switch (i % 5) {
            case 0:
                add(makeClip(Clip::AudioClip), timing(VideoAudio, at, length, 100000), clip);
                break;
            case 1:
                add(makeClip(Clip::OverlayClip), timing(Titles, at + 300, 1000), clip);
                break;
            case 2: {
                Clip* overlay = makeClip(Clip::VideoClip);
                add(overlay, timing(OverlayVideo, at + 200, 1200), clip);
                add(makeClip(Clip::AudioClip), timing(VideoAudio, at + 200, 1200), overlay);
                break;
            }
            case 3:
                add(makeClip(Clip::AudioClip), timing(LinkedAudio, at + 100, 900), clip);
                break;
            default:
                add(makeClip(Clip::AudioClip), timing(Music, at, 2500), nullptr);
                break;
            }
            at += length;
        }
        put(placed, links);
        settle();
    }

    static ClipTiming const& placedAt(std::vector<std::pair<Clip const*, ClipTiming>> const& placed, Clip const* clip)
    {
        return std::find_if(placed.begin(), placed.end(), [clip](auto const& entry) {
            return entry.first == clip;
        })->second;
    }

    // A trim of one main-track clip by `delta` that shifts every clip after it but the music, in one edit request
    // with the changed clips alone, as the scene sends it when a trim ends.
    void ripple(Clip const* trimmed, long long delta)
    {
        long long const end = at(trimmed).timestamp + at(trimmed).duration;
        Timeline::Edit edit = client.timelineEdit(timeline);
        ClipTiming length = *edit.timing(trimmed);
        length.duration += delta;
        edit.setTiming(trimmed, length);
        for (Clip const* other : clips) {
            ClipTiming const& t = at(other);
            if (other == trimmed || t.track == Music || t.timestamp < end)
                continue;
            ClipTiming shifted = t;
            shifted.timestamp += delta;
            edit.setTiming(other, shifted);
        }
    }

    template <class Source> static std::string sourceOf(Source const& source)
    {
        std::ostringstream out;
        out << source.from << "," << source.to << (source.repeatFirstFrame ? " still" : "")
            << (source.reversed ? " back" : "") << " fades " << source.fadeIn << "/" << source.fadeOut;
        return out.str();
    }

    // The composition field by field: each clip's own range in the order the clips were made, then every other
    // range with what it plays, sorted, and the main range.
    std::string described() const
    {
        std::ostringstream out;
        auto const print = [&out](Composition::Range const* range) {
            out << range->from << "-" << range->to << "@" << range->level << "/" << range->zValue
                << (range->enabled ? "" : " off");
        };
        std::set<Composition::Range const*> own;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            Composition::Range const* range = provider().clipRange(clips[i]);
            out << i << ":";
            if (range && composition()->ranges.count(range)) {
                own.insert(range);
                print(range);
            } else {
                out << "none";
            }
            out << "; ";
        }
        std::vector<std::string> others;
        for (Composition::Range const* range : composition()->ranges) {
            if (own.count(range) || range == composition()->range)
                continue;
            std::ostringstream line;
            line << range->from << "-" << range->to << "@" << range->level << "/" << range->zValue
                 << (range->enabled ? "" : " off");
            if (auto const* video = provider().videoSourceOf(range))
                line << " video " << sourceOf(*video);
            else if (auto const* audio = provider().audioSourceOf(range))
                line << " audio " << sourceOf(*audio);
            else if (Transition::Object const* transition = transitions().transitionOf(range))
                line << " transition " << int(transition->strategy);
            others.push_back(line.str());
        }
        std::sort(others.begin(), others.end());
        for (std::string const& line : others)
            out << line << "; ";
        out << "main " << (composition()->range ? composition()->range->to : -1);
        return out.str();
    }

    std::vector<Clip const*> clips;
    std::vector<Clip const*> main;
};

// Ripples followed from the last state come out as the composition built from nothing, range by range, whether the
// units around them play only their clips or transitions, black under a title, freezes and disabled clips.
TEST_F(TimelineCpstRipple, FollowedRipplesComeOutAsBuiltFromNothing)
{
    struct Case
    {
        char const* name;
        unsigned seed;
        bool transitions;
        bool mutedMusic;
    } const cases[] = {
        {"plain clips", 1u, false, false},
        {"with transitions", 2u, true, false},
        {"with transitions again", 3u, true, false},
        {"a track switched off", 4u, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(c.seed);
        build(random, c.transitions);
        if (c.mutedMusic)
            client.propose(timeline, [](Object& edited) { edited.mutedTracks.insert(Music); });
        settle();
        for (int step = 0; step < 60; ++step) {
            Clip const* trimmed
                = main[std::size_t(std::uniform_int_distribution<int>(0, int(main.size()) - 1)(random))];
            long long delta = std::uniform_int_distribution<long long>(-400, 400)(random);
            if (delta == 0 || at(trimmed).duration + delta < 200)
                delta = 300;
            ripple(trimmed, delta);
            std::string const followed = described();
            engine()->update(nullptr);
            ASSERT_EQ(described(), followed) << "step " << step;
        }
        // The next case starts from an empty timeline.
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
            edited.mutedTracks.clear();
        });
        settle();
        clips.clear();
        main.clear();
    }
}

} // namespace
