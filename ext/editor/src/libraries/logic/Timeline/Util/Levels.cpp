#include "Timeline/Util/Levels.h"

#include "Timeline/Object.h"
#include "Timeline/Util/ClipLayoutInfo.h"

namespace Timeline::Util {

std::vector<std::pair<Timeline::Clip const*, int>> levelsAfterPlacing(
    Timeline::Object const& timeline, Timeline::Clip const* clip)
{
    std::vector<std::pair<Timeline::Clip const*, int>> result;
    auto const placed = timeline.clips.find(clip);
    if (placed == timeline.clips.end())
        return result;
    TrackTypes::TrackType const track = placed->second.track;
    // The main track is one row and companion audio follows its master.
    if (track == TrackTypes::NoTrack || track == TrackTypes::MainVideo || track == TrackTypes::VideoAudio)
        return result;

    ClipLeveler::Levels levels;
    for (auto const& [each, timing] : timeline.clips) {
        if (timing.track == track) {
            levels[timing.trackLevel].insert(
                ClipLayoutInfo {double(timing.timestamp), double(timing.timestamp + timing.duration), each});
        }
    }
    ClipTiming const& timing = placed->second;
    ClipLeveler::activate(
        levels, ClipLayoutInfo {double(timing.timestamp), double(timing.timestamp + timing.duration), clip}, false);

    for (auto const& [level, items] : levels) {
        for (ClipLayoutInfo const& info : items)
            result.emplace_back(info.clip, level);
    }
    return result;
}

void updateLevels(Timeline::Object* timeline, Timeline::Clip const* clip)
{
    for (auto const& [each, level] : levelsAfterPlacing(*timeline, clip))
        timeline->clips.at(each).trackLevel = level;
}

} // namespace Timeline::Util
