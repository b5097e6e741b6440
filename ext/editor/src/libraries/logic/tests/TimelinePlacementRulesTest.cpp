#include "TimelineTestSupport.h"

#include "Timeline/Util/Levels.h"

using namespace TimelineTest;

namespace {

class TimelineRules : public ::testing::Test, public TimelineFixture
{
};

struct LimitCase
{
    const char* name;
    bool unlimited;
    TrackType track;
    long long sourceDuration, sourcePosition, duration, transitionHalf;
    long long wantPosition, wantDuration, wantHalf;
};

const LimitCase kLimitCases[] = {
    {"position near the source end", false, Music, 5000, 4995, 100, 0, 4990, 10, 0},
    {"duration past the source end", false, Music, 5000, 1000, 7000, 0, 1000, 4000, 0},
    {"too short", false, Music, 5000, 0, 3, 0, 0, 10, 0},
    {"source shorter than the minimum", false, Music, 4, 2, 100, 0, 0, 10, 0},
    {"negative position", false, Music, 5000, -20, 100, 0, 0, 100, 0},
    {"unlimited keeps its timing", true, Music, 5000, 4995, 9000, 0, 4995, 9000, 0},
    {"half dropped on the overlay track", false, OverlayVideo, 5000, 0, 1000, 300, 0, 1000, 0},
    {"half dropped on attached audio", false, LinkedAudio, 5000, 0, 1000, 300, 0, 1000, 0},
    {"half dropped on titles", false, Titles, 5000, 0, 1000, 300, 0, 1000, 0},
    {"half dropped on music", false, Music, 5000, 0, 1000, 300, 0, 1000, 0},
    {"half kept on companion audio", false, VideoAudio, 5000, 0, 1000, 300, 0, 1000, 300},
};

TEST_F(TimelineRules, TimingLimits)
{
    for (LimitCase const& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        Object edited;
        Clip const* clip = newClip(Clip::AudioClip, c.unlimited);
        edited.clips[clip] = timing(c.track, 0, c.duration, c.sourceDuration, c.sourcePosition, 0, c.transitionHalf);
        rules.updateTiming(&edited, clip);
        EXPECT_EQ(edited.clips.at(clip).sourcePosition, c.wantPosition);
        EXPECT_EQ(edited.clips.at(clip).duration, c.wantDuration);
        EXPECT_EQ(edited.clips.at(clip).transitionHalf, c.wantHalf);
    }
}

TEST_F(TimelineRules, MainTrackPacksBackToBack)
{
    Clip const* a = newClip();
    Clip const* b = newClip();
    Clip const* c = newClip();
    Object edited = stored;
    edited.clips[a] = timing(MainVideo, 100, 3000);
    edited.clips[b] = timing(MainVideo, 5000, 2000);
    edited.clips[c] = timing(MainVideo, 9000, 4000);
    commit(edited);
    EXPECT_EQ(at(a).timestamp, 0);
    EXPECT_EQ(at(b).timestamp, 3000);
    EXPECT_EQ(at(c).timestamp, 5000);
    EXPECT_EQ(at(a).trackLevel, 0);
    EXPECT_EQ(at(b).trackLevel, 1);
    EXPECT_EQ(at(c).trackLevel, 2);
    EXPECT_EQ(checkInvariants(stored), "");
}

TEST_F(TimelineRules, TransitionHalfLimitedByNeighbours)
{
    Clip const* a = newClip();
    Clip const* b = newClip();
    Clip const* c = newClip();
    Object edited = stored;
    edited.clips[a] = timing(MainVideo, 0, 4000, 100000, 0, 0, 1500);
    edited.clips[b] = timing(MainVideo, 4000, 2000, 100000, 0, 0, 1000);
    edited.clips[c] = timing(MainVideo, 6000, 800);
    commit(edited);
    EXPECT_EQ(at(a).transitionHalf, 1500);
    EXPECT_EQ(at(b).transitionHalf, 490);
    EXPECT_EQ(at(c).transitionHalf, 0);
}

TEST_F(TimelineRules, InsertAtStartOfMainClipGoesBefore)
{
    Clip const* a = newClip();
    Clip const* b = newClip();
    Object edited = stored;
    edited.clips[a] = timing(MainVideo, 0, 3000);
    edited.clips[b] = timing(MainVideo, 3000, 2000);
    commit(edited);

    Clip const* x = newClip();
    edited = stored;
    edited.clips[x] = timing(MainVideo, 3000, 1000);
    commit(edited);
    EXPECT_EQ(at(a).timestamp, 0);
    EXPECT_EQ(at(x).timestamp, 3000);
    EXPECT_EQ(at(b).timestamp, 4000);
    EXPECT_EQ(checkInvariants(stored), "");
}

// Main track 0-3000 (a), 3000-5000 (b), 5000-6000 (c); one of b and c moved to where the other starts goes before
// it, whichever of the two comes first otherwise.
TEST_F(TimelineRules, MainClipMovedOntoAnotherClipsStartGoesBefore)
{
    struct Case
    {
        const char* name;
        bool movesC; // else b moves
        long long wantB, wantC;
    };
    Case const cases[] = {
        {"the last clip onto the middle one", true, 4000, 3000},
        {"the middle clip onto the last one", false, 3000, 5000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TimelineFixture fixture;
        Clip const* a = fixture.newClip();
        Clip const* b = fixture.newClip();
        Clip const* last = fixture.newClip();
        Object edited = fixture.stored;
        edited.clips[a] = timing(MainVideo, 0, 3000);
        edited.clips[b] = timing(MainVideo, 3000, 2000);
        edited.clips[last] = timing(MainVideo, 5000, 1000);
        fixture.commit(edited);
        edited = fixture.stored;
        if (c.movesC)
            edited.clips[last].timestamp = 3000;
        else
            edited.clips[b].timestamp = 5000;
        fixture.commit(edited);
        EXPECT_EQ(fixture.at(a).timestamp, 0);
        EXPECT_EQ(fixture.at(b).timestamp, c.wantB);
        EXPECT_EQ(fixture.at(last).timestamp, c.wantC);
        EXPECT_EQ(checkInvariants(fixture.stored), "");
    }
}

// Main track 0-3000 (a), 3000-6000 (b); a clip of `track` proposed at `start`.
struct LinkCase
{
    const char* name;
    TrackType track;
    long long start;
    long long wantStart;
    int wantMaster; // 0 a, 1 b, -1 none
    long long wantOffset;
};

const LinkCase kLinkCases[] = {
    {"title on the first clip", Titles, 1000, 1000, 0, 1000},
    {"title at a clip start", Titles, 3000, 3000, 1, 0},
    {"title between starts goes to the earlier", Titles, 4500, 4500, 1, 1500},
    {"attached audio past the end", LinkedAudio, 9000, 5990, 1, 2990},
    {"overlay before zero", OverlayVideo, -400, 0, 0, 0},
    {"music is never linked", Music, 9000, 9000, -1, 0},
    {"music before zero", Music, -5, 0, -1, 0},
};

TEST_F(TimelineRules, LinksToTheMainTrack)
{
    for (LinkCase const& c : kLinkCases) {
        SCOPED_TRACE(c.name);
        stored = Object();
        Clip const* a = newClip();
        Clip const* b = newClip();
        Object edited;
        edited.clips[a] = timing(MainVideo, 0, 3000);
        edited.clips[b] = timing(MainVideo, 3000, 3000);
        commit(edited);

        Clip const* x = newClip(c.track == Titles ? Clip::OverlayClip : Clip::AudioClip);
        edited = stored;
        edited.clips[x] = timing(c.track, c.start, 1000);
        commit(edited);
        EXPECT_EQ(at(x).timestamp, c.wantStart);
        if (c.wantMaster < 0) {
            EXPECT_EQ(stored.links.count(x), 0u);
        } else {
            ASSERT_EQ(stored.links.count(x), 1u);
            EXPECT_EQ(stored.links.at(x).master, c.wantMaster == 0 ? a : b);
            EXPECT_EQ(stored.links.at(x).offset, c.wantOffset);
        }
        EXPECT_EQ(checkInvariants(stored), "");
    }
}

TEST_F(TimelineRules, EmptyMainTrackLeavesClipUnlinked)
{
    Clip const* x = newClip(Clip::OverlayClip);
    Object edited;
    edited.clips[x] = timing(Titles, 4000, 1000);
    commit(edited);
    EXPECT_EQ(at(x).timestamp, 0);
    EXPECT_EQ(stored.links.count(x), 0u);
}

// A main clip with a companion and a title, then one edit of the main clip.
class TimelineMasterEdits : public TimelineRules
{
protected:
    Clip const* first = nullptr;
    Clip const* main = nullptr;
    Clip const* audio = nullptr;
    Clip const* title = nullptr;

    void SetUp() override
    {
        first = newClip();
        main = newClip();
        audio = newClip(Clip::AudioClip);
        title = newClip(Clip::OverlayClip);
        Object edited;
        edited.clips[first] = timing(MainVideo, 0, 2000);
        edited.clips[main] = timing(MainVideo, 2000, 4000, 8000);
        edited.clips[audio] = timing(VideoAudio, 0, 0);
        edited.links[audio].master = main;
        edited.clips[title] = timing(Titles, 5000, 500);
        commit(edited);
        ASSERT_EQ(stored.links.at(title).master, main);
        ASSERT_EQ(stored.links.at(title).offset, 3000);
    }
};

TEST_F(TimelineMasterEdits, CompanionAudioMirrorsItsMaster)
{
    EXPECT_EQ(at(audio).timestamp, 2000);
    EXPECT_EQ(at(audio).duration, 4000);
    Object edited = stored;
    edited.links[audio].offset = 777; // ignored: companion audio has exactly its master's timing
    edited.clips[main].sourcePosition = 1000;
    commit(edited);
    ClipTiming expected = at(main);
    expected.track = VideoAudio;
    EXPECT_TRUE(Timeline::PlacementRules::sameTiming(at(audio), expected));
}

TEST_F(TimelineMasterEdits, TrimPastTitleRemovesIt)
{
    Object edited = stored;
    edited.clips[main].duration = 2500;
    commit(edited);
    EXPECT_EQ(stored.clips.count(title), 0u);
    EXPECT_EQ(stored.links.count(title), 0u);
    EXPECT_EQ(at(audio).duration, 2500);
    EXPECT_EQ(checkInvariants(stored), "");
}

TEST_F(TimelineMasterEdits, RemovingMasterRemovesSlavesAndClosesGap)
{
    Clip const* last = newClip();
    Object edited = stored;
    edited.clips[last] = timing(MainVideo, 6000, 1000);
    commit(edited);
    edited = stored;
    edited.clips.erase(main);
    commit(edited);
    EXPECT_EQ(stored.clips.count(audio), 0u);
    EXPECT_EQ(stored.clips.count(title), 0u);
    EXPECT_TRUE(stored.links.empty());
    EXPECT_EQ(at(last).timestamp, 2000);
    EXPECT_EQ(checkInvariants(stored), "");
}

TEST_F(TimelineMasterEdits, MovingMainClipCarriesSlaves)
{
    Object edited = stored;
    edited.clips[main].timestamp = 0; // before `first` now
    commit(edited);
    EXPECT_EQ(at(main).timestamp, 0);
    EXPECT_EQ(at(first).timestamp, 4000);
    EXPECT_EQ(at(title).timestamp, 3000);
    EXPECT_EQ(at(audio).timestamp, 0);
    EXPECT_EQ(checkInvariants(stored), "");
}

// Titles that their masters carry onto each other's row are put on rows of their own by the same edit; the title
// that moved least keeps its row, and a proposal that changes nothing leaves the rows as they are.
TEST_F(TimelineMasterEdits, TitlesCarriedOntoEachOtherByTheirMastersGetRowsOfTheirOwn)
{
    Clip const* other = newClip(Clip::OverlayClip);
    Object edited = stored;
    edited.clips[title].duration = 2000;
    edited.clips[other] = timing(Titles, 100, 1800);
    commit(edited);
    ASSERT_EQ(stored.links.at(other).master, first);
    ASSERT_EQ(at(title).trackLevel, at(other).trackLevel);

    edited = stored;
    edited.clips[first].timestamp = 7000; // after `main` now
    commit(edited);
    EXPECT_EQ(at(title).timestamp, 3000);
    EXPECT_EQ(at(other).timestamp, 4100);
    EXPECT_EQ(checkLevels(stored, Titles), "");
    EXPECT_EQ(at(title).trackLevel, 0);
    EXPECT_EQ(at(other).trackLevel, 1);

    edited = stored;
    commit(edited);
    EXPECT_EQ(at(title).trackLevel, 0);
    EXPECT_EQ(at(other).trackLevel, 1);
    EXPECT_EQ(checkInvariants(stored), "");
}

struct SpeedCase
{
    long long offset, newSourceDuration, wantOffset;
};

TEST_F(TimelineRules, SpeedChangeRescalesUntouchedOffsets)
{
    const SpeedCase cases[] = {{1000, 4000, 500}, {333, 4000, 167}, {1000, 16000, 2000}, {1000, 8000, 1000}};
    for (SpeedCase const& c : cases) {
        SCOPED_TRACE(c.offset);
        Clip const* master = newClip();
        Clip const* slave = newClip(Clip::OverlayClip);
        Object current;
        current.clips[master] = timing(MainVideo, 0, 6000, 8000);
        current.clips[slave] = timing(Titles, c.offset, 100);
        current.links[slave].master = master;
        current.links[slave].offset = c.offset;
        Object edited = current;
        edited.clips[master].sourceDuration = c.newSourceDuration;
        rules.updateDuration(&edited, &current, master);
        EXPECT_EQ(edited.links.at(slave).offset, c.wantOffset);

        // An offset the edit set itself is kept.
        edited = current;
        edited.clips[master].sourceDuration = c.newSourceDuration;
        edited.links[slave].offset = c.offset + 1;
        rules.updateDuration(&edited, &current, master);
        EXPECT_EQ(edited.links.at(slave).offset, c.offset + 1);
    }
}

TEST_F(TimelineRules, OverlayTrackMovesRequestEffects)
{
    Clip const* a = newClip();
    Clip const* pip = newClip();
    Object edited;
    edited.clips[a] = timing(MainVideo, 0, 5000);
    edited.clips[pip] = timing(OverlayVideo, 1000, 1000);
    commit(edited);
    rules.effectUpdates.clear();

    edited = stored;
    edited.clips[pip].track = LinkedAudio;
    commit(edited);
    ASSERT_EQ(rules.effectUpdates.size(), 1u);
    EXPECT_EQ(rules.effectUpdates[0].second, LinkedAudio);
    EXPECT_EQ(stored.links.at(pip).master, a);
}

// Found by the random sequence: an overlay clip pushed to another level left its companion audio behind.
TEST_F(TimelineRules, CompanionFollowsOverlayPushedToAnotherLevel)
{
    Clip const* main = newClip();
    Clip const* pip = newClip();
    Clip const* pipAudio = newClip(Clip::AudioClip);
    Object edited;
    edited.clips[main] = timing(MainVideo, 0, 10000);
    edited.clips[pip] = timing(OverlayVideo, 1000, 4000);
    edited.clips[pipAudio] = timing(VideoAudio, 0, 0);
    edited.links[pipAudio].master = pip;
    commit(edited);

    Clip const* placed = newClip();
    edited = stored;
    edited.clips[placed] = timing(OverlayVideo, 2000, 4000);
    commit(edited);
    EXPECT_EQ(at(placed).trackLevel, 0);
    EXPECT_EQ(at(pip).trackLevel, 1);
    EXPECT_EQ(at(pipAudio).trackLevel, 1);
    EXPECT_EQ(checkInvariants(stored), "");
}

// One main-track clip with an overlay clip over it that has companion audio.
class TimelineOverlayWithCompanion : public TimelineRules
{
protected:
    Clip const* main = newClip();
    Clip const* pip = newClip();
    Clip const* pipAudio = newClip(Clip::AudioClip);

    void place(ClipTiming const& mainTiming, ClipTiming const& pipTiming)
    {
        Object edited;
        edited.clips[main] = mainTiming;
        edited.clips[pip] = pipTiming;
        edited.clips[pipAudio] = timing(VideoAudio, 0, 0);
        edited.links[pipAudio].master = pip;
        commit(edited);
    }
};

// Found by the random sequence: an overlay clip that its master's trim left later than the track limit kept its
// place, and the next layout of the companion track clamped its companion audio alone.
TEST_F(TimelineOverlayWithCompanion, CompanionOfAnOverlayPastTheTrackLimitKeepsMirroringIt)
{
    place(timing(MainVideo, 0, 1000), timing(OverlayVideo, 990, 100));
    Object edited = stored;
    edited.clips[main].duration = 995;
    commit(edited);
    ASSERT_EQ(at(pip).timestamp, 990) << "kept by its offset, past 995 - 10";

    Clip const* loose = newClip(Clip::AudioClip);
    edited = stored;
    edited.clips[loose] = timing(VideoAudio, 0, 0);
    commit(edited);
    EXPECT_EQ(at(pipAudio).timestamp, 990);
    EXPECT_EQ(checkInvariants(stored), "");
}

TEST_F(TimelineRules, ProposalRepairs)
{
    Clip const* a = newClip();
    Clip const* gone = newClip(Clip::OverlayClip);
    Clip const* music = newClip(Clip::AudioClip);
    Object edited;
    edited.clips[a] = timing(MainVideo, 0, 5000);
    edited.clips[music] = timing(Music, 0, 5000);
    edited.links[gone].master = a; // its slave is not in the timeline
    edited.hiddenTracks = {MainVideo, Titles};
    edited.mutedTracks = {Music, LinkedAudio};
    commit(edited);
    EXPECT_TRUE(stored.links.empty());
    EXPECT_EQ(stored.hiddenTracks, std::set<TrackType>({MainVideo}));
    EXPECT_EQ(stored.mutedTracks, std::set<TrackType>({Music}));

    edited = stored;
    edited.clips.erase(music);
    commit(edited);
    EXPECT_TRUE(stored.mutedTracks.empty());
}

// Clips of one track: start, end, level before; the index of the one just placed.
struct LevelCase
{
    const char* name;
    std::vector<std::tuple<long long, long long, int>> clips;
    int placed;
    std::vector<int> want;
};

TEST_F(TimelineRules, TrackLevels)
{
    const LevelCase cases[] = {
        {"just placed B wins", {{0, 5000, 0}, {3000, 8000, 0}}, 1, {1, 0}},
        {"just placed A wins", {{0, 5000, 0}, {3000, 8000, 0}}, 0, {0, 1}},
        {"touching is no overlap", {{0, 5000, 0}, {5000, 9000, 0}}, 1, {0, 0}},
        {"gaps are renumbered", {{0, 100, 0}, {200, 300, 3}, {400, 500, 7}}, 0, {0, 1, 2}},
        {"moved clip wins in turn", {{0, 4000, 0}, {2000, 6000, 1}, {1000, 3000, 0}}, 2, {1, 2, 0}},
    };
    for (LevelCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Object edited;
        std::vector<Clip const*> clips;
        for (auto const& [start, end, level] : c.clips) {
            clips.push_back(newClip(Clip::OverlayClip));
            edited.clips[clips.back()] = timing(Titles, start, end - start, 100000, 0, level);
        }
        Timeline::Util::updateLevels(&edited, clips[c.placed]);
        for (size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(edited.clips.at(clips[i]).trackLevel, c.want[i]) << "clip " << i;
    }
}

TEST_F(TimelineRules, MainAndCompanionLevelsUntouched)
{
    for (TrackType track : {MainVideo, VideoAudio}) {
        Object edited;
        Clip const* a = newClip();
        Clip const* b = newClip();
        edited.clips[a] = timing(track, 0, 5000, 100000, 0, 4);
        edited.clips[b] = timing(track, 1000, 5000, 100000, 0, 4);
        Timeline::Util::updateLevels(&edited, b);
        EXPECT_EQ(edited.clips.at(a).trackLevel, 4);
        EXPECT_EQ(edited.clips.at(b).trackLevel, 4);
    }
}

} // namespace
