#pragma once

#include "Timeline/ClipTiming.h"
#include "TrackTypes/TrackType.h"

#include <map>
#include <memory>
#include <vector>

namespace Timeline {

class Object;
class Clip;
class Changes;

// The placement rules that complete a proposed edit of a timeline before it is stored: timing limits,
// back-to-back packing of the main track, links between slave and master clips, start limits of the other
// tracks and track levels. Every operation works on the edited state; a clip's `timeline` field still names
// the stored state, which the rules read to see where the clip was, unless the edit is completed in place.
class PlacementRules
{
public:
    PlacementRules();
    virtual ~PlacementRules();

    // Completes `edited` against the stored `current`: drops links of missing clips, runs the rules for the
    // changed, inserted and removed clips and clears the hidden and muted flags of emptied tracks.
    void processClipsChanges(Timeline::Object const* current, Timeline::Object* edited);
    // The same on the stored timeline itself, which already holds the proposed changes: `changes` holds what the
    // proposal changed with the values from before it, and takes in what the rules change. When it returns,
    // `changes` is the whole change, its after-states filled and entries that came back to their value dropped.
    // `removed`, when given, gets the clips the whole change took out, ascending, as `changes.removed()` lists them.
    // `placed`, when given, holds the timing in the timeline of each clip of `changes` in its order (null: none), as
    // `Changes::applyTo` leaves them; it is taken.
    void completeInPlace(Timeline::Object* timeline, Timeline::Changes& changes,
        std::vector<Timeline::Clip const*>* removed = nullptr, std::vector<Timeline::ClipTiming*>* placed = nullptr);

    void updateTiming(Timeline::Object* timeline, Timeline::Clip const* clip);
    void updateDuration(Timeline::Object* edited, Timeline::Object const* current, Timeline::Clip const* clip);
    void handleClipMoved(Timeline::Object* timeline, Timeline::Clip const* clip);
    void handleClipInserted(Timeline::Object* timeline, Timeline::Clip const* clip);
    void handleClipRemoved(Timeline::Object* timeline, Timeline::Clip const* clip);
    void updateLayout(Timeline::Object* timeline, TrackTypes::TrackType track);
    void updateMaster(Timeline::Object* timeline, Timeline::Clip const* clip);
    void alignSlaves(Timeline::Object* timeline, Timeline::Clip const* master);

    // The clip's track in its stored timeline (as the edit being completed found it); none when the clip is new.
    TrackTypes::TrackType storedTrack(Timeline::Clip const* clip) const;
    static bool sameTiming(Timeline::ClipTiming const& a, Timeline::ClipTiming const& b);

    // Says that the timeline changed otherwise than through `completeInPlace`, or went: what the rules keep of it
    // between passes no longer holds.
    void forgetIndex(Timeline::Object const* timeline);

    class Pass;
    // Keeps one pass of the rules open over an edited timeline while it lives, so that each operation called on that
    // timeline meanwhile builds on what the ones before found instead of starting over. Clips and links the caller
    // puts into the timeline meanwhile are told to it.
    class Session
    {
    public:
        Session(PlacementRules& rules, Timeline::Object* timeline);
        ~Session();
        Session(Session const&) = delete;
        Session& operator=(Session const&) = delete;

        void added(Timeline::Clip const* clip);
        void linked(Timeline::Clip const* slave, Timeline::Clip const* master);

    private:
        PlacementRules& m_rules;
        Pass* m_previous;
        std::unique_ptr<Pass> m_pass;
    };

protected:
    // Picture-in-picture effects of a clip that moves onto or off the overlay track; the owner of the clips
    // does it, the rules only say when.
    virtual void updateEffects(Timeline::Clip const* clip, Timeline::ClipTiming const& newTiming);

private:
    class Scope;
    struct Placed;
    using Order = std::vector<Placed>;
    struct SlaveIndex;
    struct SlaveCursor;
    struct TrackIndex;
    // A clip the edit changed, with where its timing is in the edited state and what it was before. The timing stays
    // where it is while the pass takes out no clip.
    struct Changed
    {
        Timeline::Clip const* clip;
        Timeline::ClipTiming* timing;
        Timeline::ClipTiming const* before;
    };

    // `followed`, when given, holds the timeline's timing of each clip of the change in its order (null: none).
    void complete(Pass& pass, Timeline::Object* timeline, Timeline::Changes& changes,
        std::vector<Timeline::ClipTiming*> const* followed, std::vector<Timeline::Clip const*>* removed);
    void run(std::vector<Changed> changed, std::vector<Timeline::Clip const*> inserted);
    void moved(Timeline::Clip const* clip);
    // The same with the clip's timing in the timeline and its track before the edit at hand.
    void moved(Timeline::Clip const* clip, Timeline::ClipTiming& timing, TrackTypes::TrackType oldTrack);
    void inserted(Timeline::Clip const* clip);
    // `limited`: the timing limits were applied to the timing as it is.
    void inserted(Timeline::Clip const* clip, Timeline::ClipTiming& timing, bool limited = false);
    void removed(Timeline::Clip const* clip);
    void layout(TrackTypes::TrackType track);
    void timingLimits(Timeline::Clip const* clip);
    void timingLimits(Timeline::Clip const* clip, Timeline::ClipTiming& timing);
    void scaleLinks(Timeline::Clip const* clip);
    // Main-track clips that changed but stayed on the track, placed together in one packing.
    // `erasures` is the pass's count of them when the clips' timings were found.
    void placeMainTrackClips(std::vector<Changed> const& moved, unsigned erasures);
    void packMainTrack(Order const& order);
    // Companion audio written or linked since the track was last laid out, when nothing else can have moved it.
    void layoutWrittenCompanions();
    // `known`, when given, is the clip's timing in the timeline.
    void master(Timeline::Clip const* clip, Order const& mainTrack, ClipTiming const* known = nullptr);
    // `masterTiming`, when given, is the master's timing in the timeline; `cursor`, when given, where the slaves of
    // the master aligned before it began.
    void align(Timeline::Clip const* master, SlaveIndex const& slaves, int depth,
        Timeline::ClipTiming const* masterTiming = nullptr, SlaveCursor* cursor = nullptr);
    // Every overlay clip's slaves put where their links say.
    void alignOverlaySlaves();
    void eraseHeap(Timeline::Clip const* clip);
    // Companion audio with its master in the timeline takes the master's timing; false for any other clip.
    bool mirrorsItsMaster(Timeline::Clip const* clip, Timeline::ClipTiming& timing);
    // `placed` is the clip's timing in the timeline.
    void levels(Timeline::Clip const* clip, Timeline::ClipTiming const& placed);
    // Levels again the tracks whose clips the pass moved onto each other without placing them.
    void settleShiftedLevels();
    void clearEmptiedTrackFlags();

    Pass* m_pass = nullptr;
    std::unique_ptr<TrackIndex> m_kept;
};

} // namespace Timeline
