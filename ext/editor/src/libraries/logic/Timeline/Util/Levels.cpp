#include "Timeline/Util/Levels.h"

#include "Timeline/Object.h"
#include "Timeline/Util/ClipLayoutInfo.h"

namespace Timeline::Util {

namespace {

// `forEach` hands every clip of the track, in address order, with its timing.
template <class ForEach>
std::vector<std::pair<Timeline::Clip const*, int>> levelsOf(
    ForEach const& forEach, Timeline::Clip const* clip, ClipTiming const& timing)
{
    std::vector<std::pair<Timeline::Clip const*, int>> result;
    TrackTypes::TrackType const track = timing.track;
    // The main track is one row and companion audio follows its master.
    if (track == TrackTypes::NoTrack || track == TrackTypes::MainVideo || track == TrackTypes::VideoAudio)
        return result;

    ClipLeveler::Levels levels;
    forEach([&levels](Timeline::Clip const* each, ClipTiming const& eachTiming) {
        levels[eachTiming.trackLevel].insert(ClipLayoutInfo {
            double(eachTiming.timestamp), double(eachTiming.timestamp + eachTiming.duration), each});
    });
    ClipLeveler::activate(
        levels, ClipLayoutInfo {double(timing.timestamp), double(timing.timestamp + timing.duration), clip}, false);

    for (auto const& [level, items] : levels) {
        for (ClipLayoutInfo const& info : items)
            result.emplace_back(info.clip, level);
    }
    return result;
}

} // namespace

std::vector<std::pair<Timeline::Clip const*, int>> levelsAfterPlacing(
    Timeline::Object const& timeline, Timeline::Clip const* clip)
{
    auto const placed = timeline.clips.find(clip);
    if (placed == timeline.clips.end())
        return {};
    TrackTypes::TrackType const track = placed->second.track;
    return levelsOf(
        [&timeline, track](auto const& use) {
            for (auto const& [each, timing] : timeline.clips) {
                if (timing.track == track)
                    use(each, timing);
            }
        },
        clip, placed->second);
}

std::vector<std::pair<Timeline::Clip const*, int>> levelsAfterPlacing(
    std::vector<std::pair<Timeline::Clip const*, Timeline::ClipTiming const*>> const& track,
    Timeline::Clip const* clip, Timeline::ClipTiming const& timing)
{
    return levelsOf(
        [&track](auto const& use) {
            for (auto const& [each, eachTiming] : track)
                use(each, *eachTiming);
        },
        clip, timing);
}

void updateLevels(Timeline::Object* timeline, Timeline::Clip const* clip)
{
    for (auto const& [each, level] : levelsAfterPlacing(*timeline, clip))
        timeline->clips.at(each).trackLevel = level;
}

} // namespace Timeline::Util
