#pragma once

#include "Timeline/ClipTiming.h"
#include "TrackTypes/TrackType.h"

#include <map>
#include <vector>

namespace Timeline {

class Object;
class Clip;

// The placement rules that complete a proposed edit of a timeline before it is stored: timing limits,
// back-to-back packing of the main track, links between slave and master clips, start limits of the other
// tracks and track levels. Every operation works on the edited copy; a clip's `timeline` field still names
// the stored state, which the rules read to see where the clip was.
class PlacementRules
{
public:
    virtual ~PlacementRules();

    // Completes `edited` against the stored `current`: drops links of missing clips, runs the rules for the
    // changed, inserted and removed clips and clears the hidden and muted flags of emptied tracks.
    void processClipsChanges(Timeline::Object const* current, Timeline::Object* edited);

    void updateTiming(Timeline::Object* timeline, Timeline::Clip const* clip);
    static void updateDuration(Timeline::Object* edited, Timeline::Object const* current, Timeline::Clip const* clip);
    void handleClipMoved(Timeline::Object* timeline, Timeline::Clip const* clip);
    void handleClipInserted(Timeline::Object* timeline, Timeline::Clip const* clip);
    void handleClipRemoved(Timeline::Object* timeline, Timeline::Clip const* clip);
    void updateLayout(Timeline::Object* timeline, TrackTypes::TrackType track);
    static void updateMaster(Timeline::Object* timeline, Timeline::Clip const* clip);
    void alignSlaves(Timeline::Object* timeline, Timeline::Clip const* master);

    // The clip's track in its stored timeline; none when the clip is new there.
    static TrackTypes::TrackType storedTrack(Timeline::Clip const* clip);
    static bool sameTiming(Timeline::ClipTiming const& a, Timeline::ClipTiming const& b);

protected:
    // Picture-in-picture effects of a clip that moves onto or off the overlay track; the owner of the clips
    // does it, the rules only say when.
    virtual void updateEffects(Timeline::Clip const* clip, Timeline::ClipTiming const& newTiming);

private:
    // Main-track clips that changed but stayed on the track, placed together in one packing.
    void placeMainTrackClips(Timeline::Object* timeline, std::vector<Timeline::Clip const*> const& moved);
    void packMainTrack(Timeline::Object* timeline, std::vector<Timeline::Clip const*> const& order);
    static void updateMaster(
        Timeline::Object* timeline, Timeline::Clip const* clip, std::multimap<long long, Clip const*> const& mainTrack);
    void alignSlaves(Timeline::Object* timeline, Timeline::Clip const* master,
        std::multimap<Timeline::Clip const*, Timeline::Clip const*> const& slaves, int depth);
};

} // namespace Timeline
