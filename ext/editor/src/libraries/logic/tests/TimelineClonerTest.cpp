#include "StateSaveTestSupport.h"

#include "Composition/Object.h"
#include "Timeline/Cloner.h"

#include <set>

using namespace StateSaveTest;

namespace {

class TimelineCloner : public ::testing::Test
{
protected:
    // A source timeline nobody owns, with named clips on the main track.
    Timeline::Object* source(int clips)
    {
        Timeline::Object* timeline = owner.create();
        owner.remove(timeline);
        timeline->width = 640;
        timeline->height = 360;
        timeline->sampleRate = 22050;
        timeline->mutedTracks = {TrackTypes::TrackType(96)};
        Timeline::Clip const* previous = nullptr;
        for (int i = 0; i < clips; ++i) {
            Timeline::Clip* clip = owner.newClip(timeline, QStringLiteral("clip %1").arg(i));
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::TrackType(i == 0 ? 16 : 80);
            timing.timestamp = 1000 * i;
            timing.duration = 1000;
            timeline->clips[clip] = timing;
            if (previous) {
                Timeline::Link link;
                link.master = previous;
                link.offset = 1000 * i;
                timeline->links[clip] = link;
            } else {
                previous = clip;
            }
        }
        return timeline;
    }

    TimelineOwner owner;
};

std::multiset<QString> namesOf(Timeline::Object const& timeline)
{
    std::multiset<QString> names;
    for (auto const& entry : timeline.clips)
        names.insert(pathOf(entry.first->name));
    return names;
}

} // namespace

TEST_F(TimelineCloner, TheTargetGetsNewCopiesInOneChangeOfEachKind)
{
    Timeline::Object* target = owner.create();
    owner.addClips(target, 2);
    Composition::Object composition;
    owner.edit(target, [&](Timeline::Object& edited) { edited.composition = &composition; });
    Timeline::Object* from = source(3);
    int const timelineChanges = owner.timelineChanges;

    {
        Timeline::Cloner cloner(target);
        cloner.cloneFrom(from);
    }

    EXPECT_EQ(owner.timelineChanges, timelineChanges + 1);
    EXPECT_EQ(owner.videoChanges, 1);
    EXPECT_EQ(owner.audioChanges, 1);
    ASSERT_EQ(target->clips.size(), 3u);
    EXPECT_EQ(namesOf(*target), namesOf(*from));
    for (auto const& entry : target->clips) {
        EXPECT_EQ(from->clips.count(entry.first), 0u) << "a copy, not the source's clip";
        EXPECT_NE(entry.first->name, nullptr);
    }
    ASSERT_EQ(target->links.size(), 2u);
    for (auto const& link : target->links) {
        EXPECT_EQ(target->clips.count(link.first), 1u);
        EXPECT_EQ(target->clips.count(link.second.master), 1u);
    }
    EXPECT_EQ(target->width, 640);
    EXPECT_EQ(target->height, 360);
    EXPECT_EQ(target->sampleRate, 22050);
    EXPECT_EQ(target->mutedTracks, from->mutedTracks);
    EXPECT_EQ(target->composition, nullptr) << "published again by the composition builder";
}

TEST_F(TimelineCloner, AnEmptySourceEmptiesTheTargetAndANullTargetChangesNothing)
{
    Timeline::Object* target = owner.create();
    owner.addClips(target, 4);
    Timeline::Object* empty = source(0);
    Timeline::Cloner(target).cloneFrom(empty);
    EXPECT_TRUE(target->clips.empty());
    EXPECT_EQ(target->width, 640);

    int const changes = owner.timelineChanges;
    Timeline::Cloner(nullptr).cloneFrom(source(2));
    EXPECT_EQ(owner.timelineChanges, changes);
    EXPECT_EQ(owner.videoChanges + owner.audioChanges, 2);
}
