#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Overlay/Preset.h"
#include "Selection/Set.h"
#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using ClipSet = Selection::Set<Timeline::Clip>;

class TimelineTrace : public Timeline::View
{
public:
    using Timeline::View::addOverlayClip;
    std::vector<Composition::Object const*> compositions;
    int clipsAdded = 0;
    int clipsRemoved = 0;
    int selectionsAdded = 0;
    int selectionsRemoved = 0;

    Timeline::Object const* parentOf(Timeline::Clip const* clip) const
    {
        auto it = m_clipParents.find(clip);
        return it == m_clipParents.end() ? nullptr : it->second;
    }

protected:
    void compositionChanged(Timeline::Object const*, Composition::Object const* previous) override
    {
        compositions.push_back(previous);
    }
    void clipAdded(Timeline::Clip const*) override { ++clipsAdded; }
    void clipRemoved(Timeline::Clip const*) override { ++clipsRemoved; }
    void selectionAdded(ClipSet const*) override { ++selectionsAdded; }
    void selectionRemoved(ClipSet const*) override { ++selectionsRemoved; }
};

class TimelineOwner : public Message::View<Timeline::Object>
{
};

// Receives the requests routed to one timeline.
class RequestTrap : public PubSub::Subscriber<Timeline::OverlayAddRequest, Timeline::SplitRequest>
{
public:
    explicit RequestTrap(Timeline::Object const* timeline)
        : PubSub::Agent("RequestTrap")
    {
        subscribe(timeline);
    }
    void notify(Timeline::OverlayAddRequest const& request) override
    {
        overlays.push_back({request.preset, request.position, request.track});
    }
    void notify(Timeline::SplitRequest const& request) override { splits.push_back(request.positions); }

    struct OverlayCall
    {
        ::Overlay::Preset const* preset;
        long long position;
        TrackTypes::TrackType track;
    };
    std::vector<OverlayCall> overlays;
    std::vector<std::map<Timeline::Clip const*, long long>> splits;
};

class TimelineView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (Timeline::Clip& clip : clips) {
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::Titles;
            timeline.clips[&clip] = timing;
        }
        timeline.selection = &selections[0];
        owner.doAdd(&timeline, true);
    }

    Timeline::Clip clips[3];
    ClipSet selections[2];
    Timeline::Object timeline;
    TimelineOwner owner;
    TimelineTrace view;
};

TEST_F(TimelineView, ObservingATimelineObservesItsClipsAndSelectionUntilForgotten)
{
    view.timelineObserve(&timeline);
    for (Timeline::Clip const& clip : clips) {
        EXPECT_TRUE(view.clipIsObserved(&clip));
        EXPECT_EQ(view.parentOf(&clip), &timeline);
    }
    EXPECT_TRUE(view.selectionIsObserved(&selections[0]));
    EXPECT_EQ(view.clipsAdded, 3);
    EXPECT_EQ(view.selectionsAdded, 1);

    view.timelineForget(&timeline);
    for (Timeline::Clip const& clip : clips) {
        EXPECT_FALSE(view.clipIsObserved(&clip));
        EXPECT_EQ(view.parentOf(&clip), nullptr);
    }
    EXPECT_FALSE(view.selectionIsObserved(&selections[0]));
    EXPECT_EQ(view.clipsRemoved, 3);
    EXPECT_EQ(view.selectionsRemoved, 1);
}

TEST_F(TimelineView, OwnedClipIsNotForgottenWithItsTimeline)
{
    Timeline::Clip owned;
    view.Timeline::Details::ClipViewBase::doAdd(&owned, true);
    {
        owner.change(&timeline)->clips[&owned] = Timeline::ClipTiming();
    }
    view.timelineObserve(&timeline);
    EXPECT_EQ(view.parentOf(&owned), &timeline);
    view.timelineForget(&timeline);
    EXPECT_TRUE(view.clipIsOwned(&owned));
    EXPECT_EQ(view.parentOf(&owned), nullptr);
    view.Timeline::Details::ClipViewBase::doRemove(&owned);
}

TEST_F(TimelineView, ChangesFollowClipsSelectionAndComposition)
{
    view.timelineObserve(&timeline);
    view.clipsAdded = view.clipsRemoved = view.selectionsAdded = view.selectionsRemoved = 0;

    // Same clip pointer with a new timing, same selection pointer: nothing to follow.
    {
        owner.change(&timeline)->clips[&clips[0]].track = TrackTypes::MainVideo;
    }
    EXPECT_EQ(view.clipsAdded + view.clipsRemoved + view.selectionsAdded + view.selectionsRemoved, 0);

    {
        auto chain = owner.change(&timeline);
        chain->clips.erase(&clips[1]);
        chain->selection = &selections[1];
    }
    EXPECT_FALSE(view.clipIsObserved(&clips[1]));
    EXPECT_EQ(view.clipsRemoved, 1);
    EXPECT_FALSE(view.selectionIsObserved(&selections[0]));
    EXPECT_TRUE(view.selectionIsObserved(&selections[1]));
    EXPECT_TRUE(view.compositions.empty());

    Composition::Object first, second;
    {
        owner.change(&timeline)->composition = &first;
    }
    {
        owner.change(&timeline)->composition = &second;
    }
    EXPECT_EQ(view.compositions, (std::vector<Composition::Object const*> {nullptr, &first}));
}

// An owner that tells what it changed: among thousands of moved clips, only those brought in or taken out are
// followed.
TEST_F(TimelineView, AppliedChangeFollowsOnlyTheClipsItBroughtOrTookOut)
{
    view.timelineObserve(&timeline);
    view.clipsAdded = view.clipsRemoved = 0;
    Timeline::Clip added;
    Timeline::Object const before = timeline;
    timeline.clips[&clips[0]].timestamp += 500;
    timeline.clips[&clips[2]].duration += 500;
    timeline.clips.erase(&clips[1]);
    timeline.clips[&added] = Timeline::ClipTiming();
    Timeline::Changes changes = Timeline::Changes::between(before, timeline);
    // Delivered without the previous state, as a controller's own change is.
    changes.previous = nullptr;
    owner.doApplied(&timeline, &before, changes);

    EXPECT_EQ(view.clipsAdded, 1);
    EXPECT_EQ(view.clipsRemoved, 1);
    EXPECT_TRUE(view.clipIsObserved(&added));
    EXPECT_EQ(view.parentOf(&added), &timeline);
    EXPECT_FALSE(view.clipIsObserved(&clips[1]));
    EXPECT_EQ(view.parentOf(&clips[1]), nullptr);
    for (Timeline::Clip const* moved : {&clips[0], &clips[2]}) {
        EXPECT_TRUE(view.clipIsObserved(moved));
        EXPECT_EQ(view.parentOf(moved), &timeline);
    }
    view.timelineForget(&timeline);
    timeline.clips.erase(&added);
}

TEST_F(TimelineView, OverlayGoesToTheMainTrackWhenEmptyAndAtTheMarker)
{
    Overlay::Preset preset;
    RequestTrap trap(&timeline);
    view.timelineObserve(&timeline);
    view.addOverlayClip(&timeline, &preset);

    Composition::Marker marker;
    marker.position = 1234;
    Composition::Object composition;
    composition.marker = &marker;
    {
        auto chain = owner.change(&timeline);
        chain->clips[&clips[0]].track = TrackTypes::MainVideo;
        chain->composition = &composition;
    }
    view.addOverlayClip(&timeline, &preset);

    ASSERT_EQ(trap.overlays.size(), 2u);
    EXPECT_EQ(trap.overlays[0].preset, &preset);
    EXPECT_EQ(trap.overlays[0].position, 0);
    EXPECT_EQ(trap.overlays[0].track, TrackTypes::MainVideo);
    EXPECT_EQ(trap.overlays[1].position, 1234);
    EXPECT_EQ(trap.overlays[1].track, TrackTypes::Titles);
}

TEST_F(TimelineView, SplitCarriesACopyOfThePositions)
{
    RequestTrap trap(&timeline);
    std::map<Timeline::Clip const*, long long> positions {{&clips[0], 500}, {&clips[2], 700}};
    view.splitClips(&timeline, positions);
    ASSERT_EQ(trap.splits.size(), 1u);
    EXPECT_EQ(trap.splits[0], positions);
}

TEST_F(TimelineView, ChangeWithoutKnownTimelineAddsADefaultOne)
{
    Message::View<Timeline::Object> ownerOfAll;
    ownerOfAll.ownerAdder().subscribeAll(Message::View<Timeline::Object>::objectTypeName());
    {
        auto chain = view.timelineChange(nullptr);
        EXPECT_EQ(chain->width, 1920);
        EXPECT_EQ(chain->height, 1080);
        EXPECT_EQ(chain->frameRateN, 30000);
        EXPECT_EQ(chain->frameRateD, 1001);
        EXPECT_EQ(chain->sampleRate, 44100);
    }
    ASSERT_EQ(ownerOfAll.knownObjects().size(), 1u);
    view.timelineForget(ownerOfAll.knownObjects().begin()->first);
    ownerOfAll.ownerAdder().unsubscribeAll(Message::View<Timeline::Object>::objectTypeName());
}

} // namespace

namespace {

TEST_F(TimelineView, ChangeWithoutArgumentEditsTheLowestAddressTimeline)
{
    Timeline::Object second;
    owner.doAdd(&second, true);
    view.timelineObserve(&timeline);
    view.timelineObserve(&second);
    Timeline::Object* lower = std::min(&timeline, &second);
    {
        auto chain = view.timelineChange(nullptr);
        EXPECT_EQ(chain.source(), lower);
        chain->width = 640;
    }
    EXPECT_EQ(lower->width, 640);
    view.timelineForget(&second);
    owner.doRemove(&second);
}

} // namespace
