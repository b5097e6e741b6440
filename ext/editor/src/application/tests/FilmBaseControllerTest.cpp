#include "gui/FilmMaker/FilmBaseController.h"

#include "Film/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;

ClipTiming timing(TrackTypes::TrackType track, long long timestamp, long long duration, long long sourcePosition = 0,
    long long sourceDuration = 20000)
{
    ClipTiming t;
    t.track = track;
    t.timestamp = timestamp;
    t.duration = duration;
    t.sourcePosition = sourcePosition;
    t.sourceDuration = sourceDuration;
    return t;
}

// Owns the film record and applies every change request as it comes.
class FilmOwner : public Film::View
{
public:
    FilmOwner()
        : PubSub::Agent("FilmOwner")
    {
        doAdd(&record, true);
    }
    ~FilmOwner() override { forget(&record); }
    Film::Object record;
};

// Owns the input timeline and its clips, as the stage before would.
class InputOwner : public Timeline::View
{
public:
    InputOwner()
        : PubSub::Agent("InputOwner")
    {
        Timeline::Details::ObjectViewBase::doAdd(&timeline, true);
    }
    ~InputOwner() override
    {
        Timeline::Details::ObjectViewBase::forget(&timeline);
        for (auto const& clip : pool)
            Timeline::Details::ClipViewBase::forget(clip.get());
    }

    Clip const* newClip(int volume = 100)
    {
        pool.push_back(std::make_unique<Clip>());
        pool.back()->type = Clip::VideoClip;
        pool.back()->volume = volume;
        Timeline::Details::ClipViewBase::doAdd(pool.back().get(), true);
        return pool.back().get();
    }
    void setClips(std::map<Clip const*, ClipTiming> const& clips)
    {
        auto edit = timelineChange(&timeline);
        edit->clips = clips;
    }
    void setVolume(Clip const* clip, int volume)
    {
        auto edit = Timeline::Details::ClipViewBase::change(clip);
        edit->volume = volume;
    }

    Timeline::Object timeline;
    std::vector<std::unique_ptr<Clip>> pool;
};

// The smallest stage: mirrors its input through the default synchronisation.
class MirrorStage : public FilmBaseController
{
public:
    MirrorStage(Timeline::Object const* input, Film::Object const* film)
        : PubSub::Agent("MirrorStage")
    {
        FilmView::observe(film);
        auto* output = new Timeline::Object();
        TimelineView::doAdd(output, true);
        m_output = output;
        TimelineView::observe(input);
        m_input = input;
    }
    ~MirrorStage() override
    {
        TimelineView::forget(m_input);
        TimelineView::doRemove(m_output);
    }

    Timeline::Object const* output() const { return m_output; }
    bool owns(Clip const* clip) const { return ClipView::ownedPointer(clip) != nullptr; }
    // Splits the only slave of `master` into two with swapped source positions, as a derived stage might.
    void split(Clip const* master, long long at)
    {
        std::vector<Clip const*> const slaves = slavesOf(master);
        ASSERT_EQ(slaves.size(), 1u);
        ClipTiming first = m_output->clips.at(slaves[0]);
        Clip const* second = addOwnedClip(new Clip(*master));
        bindClip(second, master);
        auto edit = timelineChange(m_output);
        ClipTiming tail = first;
        tail.sourcePosition = at;
        tail.duration = first.duration - at;
        first.duration = at;
        // The later part first in the map, so only the source position can order them.
        edit->clips[slaves[0]] = tail;
        edit->clips[second] = first;
    }

protected:
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        FilmBaseController::timelineChanged(timeline, before, after);
        if (timeline != m_input)
            return;
        auto edit = timelineChange(m_output);
        syncChanges(before, after, edit.edited());
        processChanges(after, edit.edited());
    }

private:
    Timeline::Object const* m_input = nullptr;
    Timeline::Object const* m_output = nullptr;
};

// Clip views that see the announcements of every clip record.
class ClipWatcher : public Timeline::Details::ClipViewBase
{
public:
    ClipWatcher()
        : PubSub::Agent("ClipWatcher")
    {
        observerAdder().subscribeAll(objectTypeName());
    }
    ~ClipWatcher() override { observerAdder().unsubscribeAll(objectTypeName()); }
    int removals = 0;

protected:
    void clipRemoved(Clip const*) override { ++removals; }
};

struct ArrangeCase
{
    std::vector<std::pair<long long, long long>> clips; // timestamp, duration
    std::vector<long long> starts; // expected, same order
};

TEST(FilmBaseControllerTest, ArrangeTrackPacksOneTrackInStartOrder)
{
    ArrangeCase const cases[] = {
        {{{0, 4000}, {10000, 2000}}, {0, 4000}},
        {{{5000, 1000}, {0, 3000}}, {3000, 0}},
        {{{1000, 3000}, {2000, 3000}, {9000, 500}}, {0, 3000, 6000}},
        {{}, {}},
    };
    for (ArrangeCase const& c : cases) {
        Timeline::Object timeline;
        std::vector<Clip> clips(c.clips.size() + 1);
        for (std::size_t i = 0; i < c.clips.size(); ++i)
            timeline.clips[&clips[i]] = timing(TrackTypes::MainVideo, c.clips[i].first, c.clips[i].second, 700);
        timeline.clips[&clips.back()] = timing(TrackTypes::Music, 7000, 100);
        arrangeTrack(TrackTypes::MainVideo, &timeline);
        for (std::size_t i = 0; i < c.clips.size(); ++i) {
            ClipTiming const& t = timeline.clips.at(&clips[i]);
            EXPECT_EQ(t.timestamp, c.starts[i]) << "case starting " << c.clips.front().first << ", clip " << i;
            EXPECT_EQ(t.duration, c.clips[i].second);
            EXPECT_EQ(t.sourcePosition, 700);
        }
        EXPECT_EQ(timeline.clips.at(&clips.back()).timestamp, 7000);
    }
}

class FilmBaseControllerMirrorTest : public ::testing::Test
{
protected:
    FilmOwner film;
    InputOwner input;
    ClipWatcher watcher;
};

TEST_F(FilmBaseControllerMirrorTest, SlavesFollowTheirMastersInAndOut)
{
    Clip const* a = input.newClip(80);
    Clip const* b = input.newClip();
    Clip const* music = input.newClip();
    auto stage = std::make_unique<MirrorStage>(&input.timeline, &film.record);
    input.setClips({{a, timing(TrackTypes::MainVideo, 0, 4000)}, {b, timing(TrackTypes::MainVideo, 4000, 2000)},
        {music, timing(TrackTypes::Music, 500, 9000)}});

    std::vector<Clip const*> const slavesA = stage->slavesOf(a);
    ASSERT_EQ(slavesA.size(), 1u);
    ASSERT_EQ(stage->slavesOf(b).size(), 1u);
    ASSERT_EQ(stage->slavesOf(music).size(), 1u);
    Clip const* slaveA = slavesA[0];
    Clip const* slaveMusic = stage->slavesOf(music)[0];
    EXPECT_NE(slaveA, a);
    EXPECT_TRUE(stage->owns(slaveA));
    EXPECT_EQ(slaveA->volume, 80);
    EXPECT_EQ(stage->output()->clips.size(), 3u);
    // The music track is packed from 0 too.
    EXPECT_EQ(stage->output()->clips.at(slaveMusic).timestamp, 0);
    EXPECT_EQ(stage->output()->clips.at(stage->slavesOf(b)[0]).timestamp, 4000);

    // A changed master hands its properties on; the slave keeps its identity and timing.
    input.setVolume(a, 30);
    EXPECT_EQ(slaveA->volume, 30);
    EXPECT_EQ(stage->output()->clips.at(slaveA).duration, 4000);

    // A new source duration of the master reaches the slave's timing.
    ClipTiming longer = timing(TrackTypes::MainVideo, 0, 4000, 0, 30000);
    input.setClips(
        {{a, longer}, {b, timing(TrackTypes::MainVideo, 4000, 2000)}, {music, timing(TrackTypes::Music, 0, 9000)}});
    EXPECT_EQ(stage->output()->clips.at(slaveA).sourceDuration, 30000);

    // A master that leaves takes its slave out of the output and out of the bindings.
    input.setClips({{b, timing(TrackTypes::MainVideo, 0, 2000)}, {music, timing(TrackTypes::Music, 0, 9000)}});
    EXPECT_EQ(stage->output()->clips.count(slaveA), 0u);
    EXPECT_EQ(film.record.clipBindings.count(slaveA), 0u);
    EXPECT_TRUE(stage->slavesOf(a).empty());
    EXPECT_EQ(stage->output()->clips.at(stage->slavesOf(b)[0]).timestamp, 0);

    // The stage takes the clips it owns away with it, announced.
    int const before = watcher.removals;
    stage.reset();
    EXPECT_GE(watcher.removals - before, 3);
}

TEST_F(FilmBaseControllerMirrorTest, SlavesOfASplitMasterLieInSourceOrderFromItsStart)
{
    Clip const* a = input.newClip();
    Clip const* b = input.newClip();
    MirrorStage stage(&input.timeline, &film.record);
    input.setClips({{a, timing(TrackTypes::MainVideo, 0, 6000)}});
    stage.split(a, 2500);
    std::vector<Clip const*> const slaves = stage.slavesOf(a);
    ASSERT_EQ(slaves.size(), 2u);

    // b comes first, so a starts at 3000 and its parts follow by source position, not by map order.
    input.setClips({{b, timing(TrackTypes::MainVideo, 0, 3000)}, {a, timing(TrackTypes::MainVideo, 3000, 6000)}});
    std::map<long long, long long> startBySource;
    for (Clip const* slave : slaves) {
        ClipTiming const& t = stage.output()->clips.at(slave);
        startBySource[t.sourcePosition] = t.timestamp;
    }
    EXPECT_EQ(startBySource, (std::map<long long, long long> {{0, 3000}, {2500, 5500}}));
    EXPECT_EQ(stage.output()->clips.at(stage.slavesOf(b)[0]).timestamp, 0);
}

} // namespace
