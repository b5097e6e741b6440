#include "Timeline/Changes.h"

#include "Timeline/Util/AscendingSeek.h"

#include <utility>

namespace Timeline {

namespace {

// One walk over two maps ordered by the same keys; `same` tells whether an entry both hold is unchanged. Each
// entry is made empty at the end and its values copied straight into it: no temporary to move and destroy.
template <class Map, class Changed, class Same>
void diff(Map const& before, Map const& after, Changed& changes, Same const& same)
{
    auto b = before.begin();
    auto a = after.begin();
    while (b != before.end() || a != after.end()) {
        if (a == after.end() || (b != before.end() && b->first < a->first)) {
            changes.try_emplace(changes.end(), b->first)->second.before.emplace(b->second);
            ++b;
        } else if (b == before.end() || a->first < b->first) {
            changes.try_emplace(changes.end(), a->first)->second.after.emplace(a->second);
            ++a;
        } else {
            if (!same(b->second, a->second)) {
                auto& change = changes.try_emplace(changes.end(), a->first)->second;
                change.before.emplace(b->second);
                change.after.emplace(a->second);
            }
            ++b;
            ++a;
        }
    }
}

template <class Map, class Changed> void undoIn(Map& map, Changed const& changes)
{
    for (auto const& [key, change] : changes) {
        if (change.before)
            map.insert_or_assign(key, *change.before);
        else
            map.erase(key);
    }
}

// The proposal, the map and the change set are all in key order: the map is walked forward once, and each change
// goes at the end of the set, as a ripple proposes thousands. `placed`, when given, gets where each value now is.
template <class Map, class Proposed, class Changed>
void put(Map& map, Proposed const& proposed, Changed& changes, std::vector<typename Map::mapped_type*>* placed)
{
    if (placed) {
        placed->clear();
        placed->reserve(proposed.size());
    }
    auto at = map.begin();
    for (auto const& [key, value] : proposed) {
        auto const found = Util::seek(map, at, key);
        auto& change = changes.try_emplace(changes.end(), key)->second;
        if (found != map.end())
            change.before = found->second;
        typename Map::mapped_type* now = nullptr;
        if (!value) {
            if (found != map.end())
                at = map.erase(found);
        } else if (found != map.end()) {
            found->second = *value;
            now = &found->second;
        } else {
            at = map.emplace_hint(at, key, *value);
            now = &at->second;
        }
        if (placed)
            placed->push_back(now);
    }
}

} // namespace

Changes Changes::applyTo(Object& timeline, ProposedChanges const& proposal, std::vector<ClipTiming*>* timings)
{
    Changes changes;
    put(timeline.clips, proposal.clips, changes.clips, timings);
    put(timeline.links, proposal.links, changes.links, static_cast<std::vector<Link*>*>(nullptr));
    return changes;
}

Changes Changes::between(Object const& before, Object const& after)
{
    Changes changes;
    diff(before.clips, after.clips, changes.clips, &sameTiming);
    diff(before.links, after.links, changes.links, &sameLink);
    if (before.hiddenTracks != after.hiddenTracks)
        changes.hiddenTracksBefore = before.hiddenTracks;
    if (before.mutedTracks != after.mutedTracks)
        changes.mutedTracksBefore = before.mutedTracks;
    changes.previous = &before;
    return changes;
}

bool Changes::empty() const
{
    return clips.empty() && links.empty() && !hiddenTracksBefore && !mutedTracksBefore;
}

std::vector<Clip const*> Changes::added() const
{
    std::vector<Clip const*> result;
    for (auto const& [clip, change] : clips) {
        if (!change.before && change.after)
            result.push_back(clip);
    }
    return result;
}

std::vector<Clip const*> Changes::removed() const
{
    std::vector<Clip const*> result;
    for (auto const& [clip, change] : clips) {
        if (change.before && !change.after)
            result.push_back(clip);
    }
    return result;
}

Object Changes::before(Object const& after) const
{
    if (previous)
        return *previous;
    Object state(after);
    undo(state);
    return state;
}

void Changes::undo(Object& timeline) const
{
    undoIn(timeline.clips, clips);
    undoIn(timeline.links, links);
    if (hiddenTracksBefore)
        timeline.hiddenTracks = *hiddenTracksBefore;
    if (mutedTracksBefore)
        timeline.mutedTracks = *mutedTracksBefore;
}

} // namespace Timeline

namespace Message {

void ChangeSetOf<Timeline::Object>::withBefore(Timeline::Object const& after, Timeline::Changes const& changes,
    std::function<void(Timeline::Object const*)> const& use)
{
    if (changes.previous) {
        use(changes.previous);
        return;
    }
    Timeline::Object const before = changes.before(after);
    use(&before);
}

} // namespace Message
