#include "Timeline/PlacementRules.h"

#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/Util/Levels.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace Timeline {

namespace {

constexpr long long MIN = Clip::MIN_DURATION;

// Companion audio takes the whole timing of its master and stays on its own track.
void mirror(ClipTiming& slave, ClipTiming const& master)
{
    slave = master;
    slave.track = TrackTypes::VideoAudio;
}

std::vector<Clip const*> slavesOf(Object const* timeline, Clip const* master)
{
    std::vector<Clip const*> slaves;
    for (auto const& [slave, link] : timeline->links) {
        if (link.master == master)
            slaves.push_back(slave);
    }
    return slaves;
}

// Slaves by master, so that aligning a whole track does not scan every link per clip.
using SlaveIndex = std::multimap<Clip const*, Clip const*>;

SlaveIndex slaveIndex(Object const* timeline)
{
    SlaveIndex index;
    for (auto const& [slave, link] : timeline->links)
        index.emplace(link.master, slave);
    return index;
}

std::vector<Clip const*> byTrack(std::vector<Clip const*> clips, Object const* timeline)
{
    std::stable_sort(clips.begin(), clips.end(),
        [timeline](Clip const* a, Clip const* b) { return timeline->clips.at(a).track < timeline->clips.at(b).track; });
    return clips;
}

} // namespace

PlacementRules::~PlacementRules() = default;

void PlacementRules::updateEffects(Clip const*, ClipTiming const&)
{ }

TrackTypes::TrackType PlacementRules::storedTrack(Clip const* clip)
{
    if (!clip->timeline)
        return TrackTypes::NoTrack;
    auto const found = clip->timeline->clips.find(clip);
    return found != clip->timeline->clips.end() ? found->second.track : TrackTypes::NoTrack;
}

bool PlacementRules::sameTiming(ClipTiming const& a, ClipTiming const& b)
{
    return a.track == b.track && a.trackLevel == b.trackLevel && a.timestamp == b.timestamp
        && a.sourceDuration == b.sourceDuration && a.sourcePosition == b.sourcePosition && a.duration == b.duration
        && a.transitionHalf == b.transitionHalf && a.fadeInDuration == b.fadeInDuration
        && a.fadeOutDuration == b.fadeOutDuration && a.reversed == b.reversed;
}

void PlacementRules::processClipsChanges(Object const* current, Object* edited)
{
    for (auto it = edited->links.begin(); it != edited->links.end();) {
        if (edited->clips.count(it->first) == 0)
            it = edited->links.erase(it);
        else
            ++it;
    }

    std::vector<Clip const*> changed;
    std::vector<Clip const*> inserted;
    for (auto const& [clip, timing] : edited->clips) {
        auto const stored = current->clips.find(clip);
        if (stored == current->clips.end())
            inserted.push_back(clip);
        else if (!sameTiming(stored->second, timing))
            changed.push_back(clip);
    }
    changed = byTrack(std::move(changed), edited);
    inserted = byTrack(std::move(inserted), edited);

    for (Clip const* clip : changed)
        updateDuration(edited, current, clip);
    // Clips that stay on the main track are packed once together: one by one, each would repack the track.
    std::set<Clip const*> stayMain;
    for (Clip const* clip : changed) {
        if (edited->clips.at(clip).track == TrackTypes::MainVideo && storedTrack(clip) == TrackTypes::MainVideo)
            stayMain.insert(clip);
    }
    bool mainPlaced = false;
    for (Clip const* clip : changed) {
        if (!stayMain.count(clip)) {
            handleClipMoved(edited, clip);
            continue;
        }
        if (mainPlaced)
            continue;
        mainPlaced = true;
        std::vector<Clip const*> moved;
        for (Clip const* other : changed) {
            if (stayMain.count(other) && edited->clips.count(other))
                moved.push_back(other);
        }
        placeMainTrackClips(edited, moved);
    }
    for (Clip const* clip : inserted) {
        // An earlier rule may have taken it out with its master.
        if (edited->clips.count(clip))
            handleClipInserted(edited, clip);
    }

    std::vector<Clip const*> removed;
    for (auto const& [clip, timing] : current->clips) {
        if (edited->clips.count(clip) == 0)
            removed.push_back(clip);
    }
    std::stable_sort(removed.begin(), removed.end(),
        [current](Clip const* a, Clip const* b) { return current->clips.at(a).track < current->clips.at(b).track; });
    // Main-track clips go first and the track is packed once after all of them.
    bool mainRemoved = false;
    for (Clip const* clip : removed) {
        if (storedTrack(clip) != TrackTypes::MainVideo) {
            if (mainRemoved) {
                updateLayout(edited, TrackTypes::MainVideo);
                mainRemoved = false;
            }
            handleClipRemoved(edited, clip);
            continue;
        }
        for (Clip const* gone : edited->clipHeap(clip)) {
            edited->links.erase(gone);
            edited->clips.erase(gone);
        }
        mainRemoved = true;
    }
    if (mainRemoved)
        updateLayout(edited, TrackTypes::MainVideo);

    std::set<TrackTypes::TrackType> flagged(edited->hiddenTracks);
    flagged.insert(edited->mutedTracks.begin(), edited->mutedTracks.end());
    for (TrackTypes::TrackType track : flagged) {
        bool const empty = std::none_of(edited->clips.begin(), edited->clips.end(),
            [track](auto const& entry) { return entry.second.track == track; });
        if (empty) {
            edited->hiddenTracks.erase(track);
            edited->mutedTracks.erase(track);
        }
    }
}

void PlacementRules::updateTiming(Object* timeline, Clip const* clip)
{
    ClipTiming& timing = timeline->clips.at(clip);
    if (!clip->unlimitedDuration) {
        timing.sourcePosition = std::max(0LL, std::min(timing.sourcePosition, timing.sourceDuration - MIN));
        timing.duration = std::max(MIN, std::min(timing.duration, timing.sourceDuration - timing.sourcePosition));
    }
    if (timing.track != TrackTypes::MainVideo && timing.track != TrackTypes::VideoAudio)
        timing.transitionHalf = 0;
}

void PlacementRules::updateDuration(Object* edited, Object const* current, Clip const* clip)
{
    long long const oldDuration = current->clips.at(clip).sourceDuration;
    long long const newDuration = edited->clips.at(clip).sourceDuration;
    if (oldDuration == 0 || newDuration == oldDuration)
        return;
    double const ratio = double(newDuration) / double(oldDuration);
    for (auto& [slave, link] : edited->links) {
        if (link.master != clip)
            continue;
        auto const stored = current->links.find(slave);
        if (stored != current->links.end() && stored->second.offset == link.offset)
            link.offset = static_cast<long long>(double(link.offset) * ratio + 0.5);
    }
}

void PlacementRules::handleClipMoved(Object* timeline, Clip const* clip)
{
    if (timeline->clips.count(clip) == 0)
        return;
    updateTiming(timeline, clip);
    TrackTypes::TrackType const newTrack = timeline->clips.at(clip).track;
    TrackTypes::TrackType const oldTrack = storedTrack(clip);
    if (newTrack != oldTrack) {
        updateLayout(timeline, oldTrack);
        updateLayout(timeline, newTrack);
        updateMaster(timeline, clip);
        updateEffects(clip, timeline->clips.at(clip));
    }
    handleClipInserted(timeline, clip);

    if (newTrack != TrackTypes::MainVideo && newTrack != TrackTypes::OverlayVideo)
        return;
    for (Clip const* slave : slavesOf(timeline, clip)) {
        // A slave may already be gone with another slave's heap.
        auto const found = timeline->clips.find(slave);
        if (found == timeline->clips.end())
            continue;
        ClipTiming const& master = timeline->clips.at(clip);
        if (found->second.track == TrackTypes::VideoAudio) {
            mirror(found->second, master);
            continue;
        }
        long long const offset = timeline->links.at(slave).offset;
        if (offset < 0 || offset >= master.duration) {
            // With its own slaves, or their links would name a clip that is gone.
            for (Clip const* gone : timeline->clipHeap(slave)) {
                timeline->links.erase(gone);
                timeline->clips.erase(gone);
            }
        }
    }
}

void PlacementRules::handleClipInserted(Object* timeline, Clip const* clip)
{
    updateTiming(timeline, clip);
    ClipTiming& timing = timeline->clips.at(clip);
    TrackTypes::TrackType const track = timing.track;

    if (track == TrackTypes::VideoAudio) {
        auto link = timeline->links.find(clip);
        if (link == timeline->links.end()) {
            // Companion audio that lost its link follows the main-track clip under it.
            updateMaster(timeline, clip);
            link = timeline->links.find(clip);
        }
        if (link != timeline->links.end()) {
            auto const master = timeline->clips.find(link->second.master);
            if (master != timeline->clips.end())
                mirror(timeline->clips.at(clip), master->second);
        }
        updateLayout(timeline, TrackTypes::VideoAudio);
        return;
    }

    if (track == TrackTypes::MainVideo) {
        long long const start = timing.timestamp;
        // The inserted clip goes before a clip that starts where it does.
        for (auto& [other, otherTiming] : timeline->clips) {
            if (other != clip && otherTiming.track == TrackTypes::MainVideo && otherTiming.timestamp >= start)
                ++otherTiming.timestamp;
        }
    }
    updateLayout(timeline, track);
    if (track != TrackTypes::NoTrack && track != TrackTypes::MainVideo) {
        Util::updateLevels(timeline, clip);
        // Companion audio of overlay clips follows their new levels too.
        if (track == TrackTypes::OverlayVideo) {
            SlaveIndex const slaves = slaveIndex(timeline);
            for (auto const& [start, overlay] : timeline->trackTiming(TrackTypes::OverlayVideo))
                alignSlaves(timeline, overlay, slaves, 0);
        }
    }
}

void PlacementRules::handleClipRemoved(Object* timeline, Clip const* clip)
{
    for (Clip const* gone : timeline->clipHeap(clip)) {
        timeline->links.erase(gone);
        timeline->clips.erase(gone);
    }
    if (storedTrack(clip) == TrackTypes::MainVideo)
        updateLayout(timeline, TrackTypes::MainVideo);
}

void PlacementRules::updateLayout(Object* timeline, TrackTypes::TrackType track)
{
    switch (track) {
    case TrackTypes::MainVideo: {
        std::vector<Clip const*> order;
        for (auto const& [start, clip] : timeline->trackTiming(TrackTypes::MainVideo))
            order.push_back(clip);
        packMainTrack(timeline, order);
        break;
    }
    case TrackTypes::NoTrack:
    case TrackTypes::Music:
        for (auto& [clip, timing] : timeline->clips) {
            if (timing.track == track && timing.timestamp < 0)
                timing.timestamp = 0;
        }
        break;
    case TrackTypes::OverlayVideo:
    case TrackTypes::VideoAudio:
    case TrackTypes::LinkedAudio:
    case TrackTypes::Titles: {
        // Placing these clips never moves the main track, so its order is taken once.
        Object::TrackTiming const mainTrack = timeline->trackTiming(TrackTypes::MainVideo);
        long long const end = timeline->trackDuration(mainTrack);
        SlaveIndex slaves;
        if (track == TrackTypes::OverlayVideo)
            slaves = slaveIndex(timeline);
        for (auto const& [start, clip] : timeline->trackTiming(track)) {
            // A clip that went with its master's heap during this walk is skipped.
            auto const found = timeline->clips.find(clip);
            if (found == timeline->clips.end())
                continue;
            found->second.timestamp = std::max(0LL, std::min(found->second.timestamp, end - MIN));
            updateMaster(timeline, clip, mainTrack);
            if (track == TrackTypes::OverlayVideo)
                alignSlaves(timeline, clip, slaves, 0);
        }
        break;
    }
    }
}

void PlacementRules::packMainTrack(Object* timeline, std::vector<Clip const*> const& order)
{
    SlaveIndex const slaves = slaveIndex(timeline);
    long long pos = 0;
    long long prevHalf = 0;
    int index = 0;
    for (auto it = order.begin(); it != order.end(); ++it) {
        Clip const* clip = *it;
        ClipTiming& timing = timeline->clips.at(clip);
        timing.timestamp = pos;
        timing.trackLevel = index;
        long long room = std::max(0LL, timing.duration - prevHalf - MIN);
        auto const next = std::next(it);
        if (next != order.end())
            room = std::min(room, timeline->clips.at(*next).duration - MIN);
        if (timing.transitionHalf > room)
            timing.transitionHalf = room;
        prevHalf = timing.transitionHalf;
        pos = timing.timestamp + timing.duration;
        alignSlaves(timeline, clip, slaves, 0);
        ++index;
    }
}

void PlacementRules::placeMainTrackClips(Object* timeline, std::vector<Clip const*> const& moved)
{
    for (Clip const* clip : moved)
        updateTiming(timeline, clip);
    std::set<Clip const*> const movedSet(moved.begin(), moved.end());
    std::vector<Clip const*> order;
    for (auto const& [start, clip] : timeline->trackTiming(TrackTypes::MainVideo))
        order.push_back(clip);
    // A moved clip goes before a clip that starts where it does, as a single insert does.
    std::stable_sort(order.begin(), order.end(), [timeline, &movedSet](Clip const* a, Clip const* b) {
        long long const ta = timeline->clips.at(a).timestamp;
        long long const tb = timeline->clips.at(b).timestamp;
        if (ta != tb)
            return ta < tb;
        return movedSet.count(a) && !movedSet.count(b);
    });
    packMainTrack(timeline, order);

    SlaveIndex const slaves = slaveIndex(timeline);
    for (Clip const* clip : moved) {
        auto const range = slaves.equal_range(clip);
        for (auto it = range.first; it != range.second; ++it) {
            Clip const* slave = it->second;
            // A slave may already be gone with another slave's heap.
            auto const found = timeline->clips.find(slave);
            auto const link = timeline->links.find(slave);
            if (found == timeline->clips.end() || link == timeline->links.end() || link->second.master != clip)
                continue;
            ClipTiming const& master = timeline->clips.at(clip);
            if (found->second.track == TrackTypes::VideoAudio) {
                mirror(found->second, master);
                continue;
            }
            long long const offset = link->second.offset;
            if (offset < 0 || offset >= master.duration) {
                for (Clip const* gone : timeline->clipHeap(slave)) {
                    timeline->links.erase(gone);
                    timeline->clips.erase(gone);
                }
            }
        }
    }
}

void PlacementRules::updateMaster(Object* timeline, Clip const* clip)
{
    updateMaster(timeline, clip, timeline->trackTiming(TrackTypes::MainVideo));
}

void PlacementRules::updateMaster(Object* timeline, Clip const* clip, Object::TrackTiming const& mainTrack)
{
    ClipTiming const& timing = timeline->clips.at(clip);
    switch (timing.track) {
    case TrackTypes::NoTrack:
    case TrackTypes::MainVideo:
    case TrackTypes::Music:
        timeline->links.erase(clip);
        return;
    case TrackTypes::VideoAudio:
        if (timeline->links.count(clip))
            return;
        break;
    default:
        break;
    }

    if (mainTrack.empty()) {
        // Nothing to hang on: the clip stands alone until a main-track clip exists.
        timeline->links.erase(clip);
        return;
    }
    long long const start = timing.timestamp;
    Clip const* master = nullptr;
    auto const after = mainTrack.lower_bound(start);
    if (after == mainTrack.end())
        master = mainTrack.rbegin()->second;
    else if (after->first == start || after == mainTrack.begin())
        master = after->second;
    else
        master = std::prev(after)->second;

    Link& link = timeline->links[clip];
    link.master = master;
    link.offset = start - timeline->clips.at(master).timestamp;
}

void PlacementRules::alignSlaves(Object* timeline, Clip const* master)
{
    alignSlaves(timeline, master, slaveIndex(timeline), 0);
}

void PlacementRules::alignSlaves(
    Object* timeline, Clip const* master, std::multimap<Clip const*, Clip const*> const& slaves, int depth)
{
    // Links of a damaged project may form a cycle; a real chain is main, overlay, companion audio.
    if (depth > 8)
        return;
    ClipTiming const masterTiming = timeline->clips.at(master);
    auto const range = slaves.equal_range(master);
    for (auto it = range.first; it != range.second; ++it) {
        Clip const* slave = it->second;
        auto const found = timeline->clips.find(slave);
        auto const link = timeline->links.find(slave);
        if (found == timeline->clips.end() || link == timeline->links.end() || link->second.master != master)
            continue;
        found->second.timestamp = masterTiming.timestamp + link->second.offset;
        if (found->second.track == TrackTypes::OverlayVideo)
            alignSlaves(timeline, slave, slaves, depth + 1);
        else if (found->second.track == TrackTypes::VideoAudio)
            mirror(found->second, masterTiming);
    }
}

} // namespace Timeline
