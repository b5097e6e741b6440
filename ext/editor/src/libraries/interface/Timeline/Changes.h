#pragma once

#include "Timeline/ClipTiming.h"
#include "Timeline/Details/ChangeAllocator.h"
#include "Timeline/EditRequest.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "TrackTypes/TrackType.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Timeline {

class Clip;

// What one change of a timeline did to it: each clip and link it added, changed or removed, with its state before
// and after (none: not in the timeline), and the track flags before, when they changed. Ordered by address, as the
// timeline's own maps. A change that came as a whole new state (a setter chain's copy) also carries the whole
// previous state, which alone tells of the other fields.
class Changes
{
public:
    struct ClipChange
    {
        std::optional<ClipTiming> before;
        std::optional<ClipTiming> after;
    };
    struct LinkChange
    {
        std::optional<Link> before;
        std::optional<Link> after;
    };

    // What leads from one state of a timeline to another, with `before` as the previous state.
    static Changes between(Object const& before, Object const& after);
    // Puts proposed clips and links into the timeline; the change set holds the values they replace, with no
    // after-states yet. `timings`, when given, gets the timing each proposed clip has in the timeline now, in the
    // order of the proposal (null: taken out).
    static Changes applyTo(
        Object& timeline, ProposedChanges const& proposal, std::vector<ClipTiming*>* timings = nullptr);

    bool empty() const;
    // Clips the change brought in and took out, ascending by address.
    std::vector<Clip const*> added() const;
    std::vector<Clip const*> removed() const;
    // Whether any clip or link changed, or only the other fields.
    bool touchesClipsOrLinks() const { return !clips.empty() || !links.empty(); }
    // The timeline as it was: `after` with this change undone.
    Object before(Object const& after) const;
    // Puts the states from before the change back into the timeline.
    void undo(Object& timeline) const;

    Details::ChangeMap<Clip const*, ClipChange> clips;
    Details::ChangeMap<Clip const*, LinkChange> links;
    std::optional<std::set<TrackTypes::TrackType>> hiddenTracksBefore;
    std::optional<std::set<TrackTypes::TrackType>> mutedTracksBefore;
    // Not owned; lives while the change is delivered.
    Object const* previous = nullptr;
    // The change takes the timeline back to a state it held before (undo, redo), not an edit of its own.
    bool restored = false;
};

} // namespace Timeline
