#pragma once

#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Timeline {

class Object;

// Where a composition range lies: `to` is exclusive.
struct RangeDesc
{
    long long from = 0;
    long long to = 0;
    int level = 0;
    int zValue = 0;

    bool operator==(RangeDesc const& other) const
    {
        return from == other.from && to == other.to && level == other.level && zValue == other.zValue;
    }
};

struct TimestampOrder
{
    bool operator()(ClipTiming const& a, ClipTiming const& b) const { return a.timestamp < b.timestamp; }
};

// Scratch state of one composition rebuild; the passes edit these copies, never the timeline.
struct BuildContext
{
    std::map<Clip const*, ClipTiming> clips;
    std::map<Clip const*, std::set<ClipTiming, TimestampOrder>> pieces; // half-speed stretches
    std::map<Clip const*, Clip const*> transitions; // from-clip to the clip after it, or none
    std::map<Clip const*, long long> headFreezes;
    std::map<Clip const*, long long> tailFreezes;
    std::vector<std::pair<RangeDesc, Clip::ClipType>> empties; // black or silence
    // For each of `empties`, once the transition pass is done, the clip it belongs to and what it is for that clip.
    std::vector<std::pair<Clip const*, int>> emptyOwners;
};

// The composition level of a clip: its track, but companion audio of an overlay clip plays on its own level.
int compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip);
// The same for a clip whose timing is at hand.
int compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip, ClipTiming const& timing);

// Each master's first companion audio (track 48), in the order of the link map; one walk over the links.
std::map<Clip const*, Clip const*> firstCompanions(Timeline::Object const& timeline);

} // namespace Timeline
