#pragma once

#include <utility>
#include <vector>

namespace Timeline {
class Object;
class Clip;
class ClipTiming;
} // namespace Timeline

namespace Timeline::Util {

// The levels updateLevels gives the clips of the track, each clip with its new level; nothing for the tracks it
// leaves alone.
std::vector<std::pair<Timeline::Clip const*, int>> levelsAfterPlacing(
    Timeline::Object const& timeline, Timeline::Clip const* clip);
// The same from the clips of the placed clip's track, in address order, each with its timing.
std::vector<std::pair<Timeline::Clip const*, int>> levelsAfterPlacing(
    std::vector<std::pair<Timeline::Clip const*, Timeline::ClipTiming const*>> const& track,
    Timeline::Clip const* clip, Timeline::ClipTiming const& timing);

// Reassigns the track levels of the clip's track in an edited timeline so that no two clips of one level
// overlap; the clip just placed keeps its level and the levels are renumbered from 0.
void updateLevels(Timeline::Object* timeline, Timeline::Clip const* clip);

} // namespace Timeline::Util
