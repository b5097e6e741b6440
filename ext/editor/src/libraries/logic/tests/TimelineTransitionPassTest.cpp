#include "TimelineTestSupport.h"

#include "Timeline/AudioCrossfade.h"
#include "Timeline/TransitionPass.h"
#include "Transition/Object.h"

using namespace TimelineTest;
using Timeline::BuildContext;
using Timeline::RangeDesc;

namespace {

// A at 0 for 5000 ms of 5200 ms of material with a 500 ms half, then B at 5000 with 300 ms of material before
// its start and plenty after.
class TimelineTransitionPass : public ::testing::Test
{
protected:
    Clip a;
    Clip b;
    Transition::Object transition;
    BuildContext context;
    Timeline::TransitionPass pass;

    void SetUp() override
    {
        a.type = b.type = Clip::VideoClip;
        a.transition = &transition;
        context.clips[&a] = timing(MainVideo, 0, 5000, 5200, 0, 0, 500);
        context.clips[&b] = timing(MainVideo, 5000, 4000, 20000, 300, 1);
        context.transitions[&a] = &b;
    }

    std::vector<Timeline::TransitionPass::TransitionRange> run()
    {
        return pass.run(context, [](Clip const*) { return 16; });
    }

    ClipTiming const& of(Clip const& clip) { return context.clips.at(&clip); }
};

TEST_F(TimelineTransitionPass, SmartTrimReachesAcrossAndFreezesTheRest)
{
    transition.strategy = Transition::Smart;
    auto const ranges = run();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, (RangeDesc {4500, 5500, 16, 0}));
    EXPECT_EQ(ranges[0].second, &transition);
    EXPECT_EQ(of(b).timestamp, 4700);
    EXPECT_EQ(of(b).sourcePosition, 0);
    EXPECT_EQ(of(b).duration, 4300);
    EXPECT_EQ(context.headFreezes.at(&b), 200);
    EXPECT_EQ(of(a).duration, 5200);
    EXPECT_EQ(context.tailFreezes.at(&a), 300);
    EXPECT_TRUE(context.pieces.empty());
}

TEST_F(TimelineTransitionPass, FreezeHoldsBothHalves)
{
    transition.strategy = Transition::Freeze;
    auto const ranges = run();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, (RangeDesc {4500, 5500, 16, 0}));
    EXPECT_EQ(of(b).timestamp, 5000);
    EXPECT_EQ(of(a).duration, 5000);
    EXPECT_EQ(context.headFreezes.at(&b), 500);
    EXPECT_EQ(context.tailFreezes.at(&a), 500);
}

TEST_F(TimelineTransitionPass, StretchPlaysHalvesAtHalfSpeed)
{
    transition.strategy = Transition::Stretch;
    auto const ranges = run();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, (RangeDesc {4500, 5500, 16, 0}));
    ASSERT_EQ(context.pieces.at(&b).size(), 1u);
    ClipTiming const& pb = *context.pieces.at(&b).begin();
    EXPECT_EQ(pb.timestamp, 4500);
    EXPECT_EQ(pb.duration, 1000);
    EXPECT_EQ(pb.sourcePosition, 600);
    EXPECT_EQ(of(b).timestamp, 5500);
    EXPECT_EQ(of(b).sourcePosition, 800);
    EXPECT_EQ(of(b).duration, 3500);
    ASSERT_EQ(context.pieces.at(&a).size(), 1u);
    ClipTiming const& pa = *context.pieces.at(&a).begin();
    EXPECT_EQ(pa.timestamp, 4500);
    EXPECT_EQ(pa.duration, 1000);
    EXPECT_EQ(pa.sourcePosition, 9000);
    EXPECT_EQ(pa.sourceDuration, 10400);
    EXPECT_EQ(of(a).duration, 4500);
    EXPECT_TRUE(context.headFreezes.empty());
    EXPECT_TRUE(context.tailFreezes.empty());
}

TEST_F(TimelineTransitionPass, OtherStrategyMakesOnlyTheRange)
{
    transition.strategy = static_cast<Transition::OverlapStrategy>(3);
    auto const ranges = run();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, (RangeDesc {4500, 5500, 16, 0}));
    EXPECT_EQ(of(a).duration, 5000);
    EXPECT_EQ(of(b).timestamp, 5000);
    EXPECT_TRUE(context.pieces.empty() && context.headFreezes.empty() && context.tailFreezes.empty());
    EXPECT_TRUE(context.empties.empty());
}

TEST_F(TimelineTransitionPass, UnlimitedClipsReachTheWholeHalf)
{
    for (auto strategy : {Transition::Smart, Transition::Freeze, Transition::Stretch}) {
        SetUp();
        context.headFreezes.clear();
        context.tailFreezes.clear();
        context.pieces.clear();
        a.unlimitedDuration = b.unlimitedDuration = true;
        transition.strategy = strategy;
        run();
        EXPECT_EQ(of(a).duration, 5500);
        EXPECT_EQ(of(b).timestamp, 4500);
        EXPECT_TRUE(context.headFreezes.empty() && context.tailFreezes.empty());
    }
}

TEST_F(TimelineTransitionPass, LastClipGetsAnEmptyAboveIt)
{
    context.transitions[&a] = nullptr;
    context.clips.erase(&b);
    transition.strategy = Transition::Freeze;
    run();
    ASSERT_EQ(context.empties.size(), 1u);
    EXPECT_EQ(context.empties[0].first, (RangeDesc {4500, 5500, 16, 1}));
    EXPECT_EQ(context.empties[0].second, Clip::VideoClip);
    EXPECT_EQ(context.tailFreezes.at(&a), 500);
}

TEST_F(TimelineTransitionPass, AudioWithoutTransitionCrossfades)
{
    Clip audio;
    audio.type = Clip::AudioClip;
    context.clips[&audio] = timing(VideoAudio, 0, 5000, 5200, 0, 0, 500);
    context.transitions.clear();
    context.transitions[&audio] = nullptr;
    auto const ranges = run();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].second->id, Transition::AudioCrossfade::ID);
    EXPECT_EQ(ranges[0].second->strategy, Transition::Smart);
    EXPECT_EQ(pass.crossfade(&audio), ranges[0].second);
    EXPECT_EQ(context.empties.at(0).second, Clip::AudioClip);

    Object timeline;
    pass.flushUnused(&timeline);
    EXPECT_EQ(pass.crossfade(&audio), nullptr);
}

TEST_F(TimelineTransitionPass, CompanionOfOverlayPlaysOnItsOwnLevel)
{
    Clip overlay;
    Clip audio;
    Object timeline;
    timeline.clips[&overlay] = timing(OverlayVideo, 0, 100);
    timeline.clips[&audio] = timing(VideoAudio, 0, 100);
    timeline.links[&audio].master = &overlay;
    EXPECT_EQ(Timeline::compositionLevel(&timeline, &audio), 64);
    timeline.clips[&overlay].track = MainVideo;
    EXPECT_EQ(Timeline::compositionLevel(&timeline, &audio), 48);
    timeline.links.clear();
    EXPECT_EQ(Timeline::compositionLevel(&timeline, &audio), 48);
}

} // namespace
