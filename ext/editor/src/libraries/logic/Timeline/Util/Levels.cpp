#include "Timeline/Util/Levels.h"

#include "Timeline/Object.h"
#include "Timeline/Util/ClipLayoutInfo.h"

namespace Timeline::Util {

void updateLevels(Timeline::Object* timeline, Timeline::Clip const* clip)
{
    auto const placed = timeline->clips.find(clip);
    if (placed == timeline->clips.end())
        return;
    TrackTypes::TrackType const track = placed->second.track;
    // The main track is one row and companion audio follows its master.
    if (track == TrackTypes::NoTrack || track == TrackTypes::MainVideo || track == TrackTypes::VideoAudio)
        return;

    ClipLeveler::Levels levels;
    for (auto const& [each, timing] : timeline->clips) {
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
            timeline->clips.at(info.clip).trackLevel = level;
    }
}

} // namespace Timeline::Util
