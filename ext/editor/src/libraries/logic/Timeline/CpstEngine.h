#pragma once

#include "Composition/View.h"
#include "Timeline/BuildContext.h"
#include "Timeline/Controller.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Timeline {
class Changes;
}
namespace Composition {
class Object;
class Range;
class Marker;
} // namespace Composition
namespace Vorlix::Util {
template <class T> class Scheduler;
}
namespace Transition {
class Object;
}

namespace Timeline {

// Keeps the composition of one timeline up to date: a flat set of ranges for the clips, their
// transitions, half-speed pieces, freeze frames and empty stretches. Publishes only what changed.
class Controller::CpstEngine : public Composition::View
{
public:
    using BuildContext = Timeline::BuildContext;

    CpstEngine(Controller& controller, Timeline::Object* timeline);
    ~CpstEngine() override;

    // Rebuilds now from `timeline`, or from the engine's own when null; the composition when its
    // main range is not empty, else null. Given the change that calls for the rebuild, only the ranges of its
    // clips are touched when nothing else can follow from it.
    Composition::Object const* update(Timeline::Object const* timeline, Timeline::Changes const* changes = nullptr);
    void scheduledUpdate();
    void scheduleUpdate();

    long long buildComposition(Timeline::Object const* timeline, std::set<Composition::Range const*>& ranges);
    BuildContext parseTimeline(Timeline::Object const* timeline, long long& length);
    void buildTransitions(
        Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges);
    void buildClips(
        Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges);
    void buildFreeze(
        Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges);
    void buildEmpty(
        Timeline::Object const* timeline, BuildContext& context, std::set<Composition::Range const*>& ranges);
    int compositionLevel(Timeline::Object const* timeline, Timeline::Clip const* clip) const;

    Composition::Object const* composition() const { return m_composition.get(); }
    // The composition while its main range is not empty, else null.
    Composition::Object const* activeComposition() const;
    Timeline::Object const* timeline() const { return m_timeline; }

protected:
    using Composition::View::markerChanged;
    // What a generated range is for the clip it belongs to.
    enum Role : int {
        Black, // under an overlay clip on the main track
        HeadFreeze,
        TailFreeze,
        Piece0, // the half-speed pieces in the order of their start
        Piece1,
        Unpaired, // black or silence over a transition that leads to no clip
    };
    enum class Kind {
        VideoMedia,
        AudioMedia,
        EmptyVideo,
        EmptyAudio,
    };
    struct Item
    {
        Timeline::Clip const* owner;
        int role;
        Kind kind;
        Composition::Range const* range;
    };
    // Where a main-track clip comes in the pass that pairs main-track clips.
    struct MainKey
    {
        int trackLevel;
        long long timestamp;
        Timeline::Clip const* clip;
        // Inline: every step of the order's searches compares.
        bool operator<(MainKey const& other) const
        {
            if (trackLevel != other.trackLevel)
                return trackLevel < other.trackLevel;
            if (timestamp != other.timestamp)
                return timestamp < other.timestamp;
            return std::less<Timeline::Clip const*>()(clip, other.clip);
        }
    };
    // A main-track clip with its linked audio: the ranges their transitions, freezes, pieces and empties made, and
    // the transitions whose ranges they hold. The transition pass reaches no further than a clip's neighbours on
    // the main track, so a change rebuilds only the units around what it changed.
    struct Unit
    {
        // Where the clip comes in the pass, as `m_mainKeys` has it, and its entry in `m_main` once `ordered`.
        MainKey key {};
        std::set<MainKey>::const_iterator at {};
        bool ordered = false;
        Timeline::Clip const* linked = nullptr;
        std::vector<Item> items;
        Transition::Object const* held[2] = {nullptr, nullptr}; // the clip's, its linked audio's
    };

    // Whether a change can be followed from the last rebuild: it switches no track that the transition pass reads,
    // and it does not bring in or take out most of the timeline.
    bool followable(Timeline::Object const* timeline, Timeline::Changes const& changes) const;
    // The composition's ranges and length after a change, rebuilt around what it changed.
    Composition::Object const* follow(Timeline::Object const* timeline, Timeline::Changes const& changes);
    // The same for a change that keeps every clip on its track, the main track in its order and every unit around it
    // playing only its clips' own ranges; false, with nothing done, for any other.
    bool followRetimed(
        Timeline::Object const* timeline, Timeline::Changes const& changes, Composition::Object const*& result);
    // Stores what came and went and the length after a change was followed.
    Composition::Object const* publishFollowed(std::vector<Composition::Range const*>& coming,
        std::vector<Composition::Range const*>& leaving, long long length);
    // The clips whose own ranges a change can move outside the main track's units: its own, and companion audio
    // whose master changed track or whose link changed, and the clips of a track switched on or off.
    std::vector<Timeline::Clip const*> clipsToUpdate(
        Timeline::Object const* timeline, Timeline::Changes const& changes) const;
    // The composition's length after a change, from the length before it.
    long long lengthAfter(Timeline::Object const* timeline, Timeline::Changes const& changes);
    // The same from the longest of the length before and the ends of the change's clips, `shortened` when the change
    // took from a clip that ended at the length before.
    long long settleLength(Timeline::Object const* timeline, long long length, bool shortened);

    // Units: kept by the whole rebuild, followed by a change. Gives each main-track clip's first companion audio.
    std::map<Timeline::Clip const*, Timeline::Clip const*> resetUnits(Timeline::Object const* timeline);
    // The same as the public one, with the first companions given when at hand.
    BuildContext parseTimeline(Timeline::Object const* timeline, long long& length,
        std::map<Timeline::Clip const*, Timeline::Clip const*> const* companions);
    void record(Timeline::Clip const* owner, int role, Kind kind, Composition::Range const* range);
    void hold(Timeline::Clip const* from, Transition::Object const* transition);
    Unit* unitOf(Timeline::Clip const* clip);
    // Builds one unit again from its neighbours, given the clip's timing in `timeline` (null: none); the ranges that
    // come and go are added to the two lists.
    void rebuildUnit(Timeline::Object const* timeline, MainKey const& key, Unit& unit, ClipTiming const* inTimeline,
        std::vector<Composition::Range const*>& coming, std::vector<Composition::Range const*>& leaving);
    // Lets go of everything a unit holds.
    void releaseUnit(Unit& unit, std::vector<Composition::Range const*>& leaving);
    // Stores the range set (none: unchanged) and the length.
    Composition::Object const* publish(std::set<Composition::Range const*>* ranges, long long length);
    void resizeMain(long long length);
    // Calls for the deferred pass when the active composition, or the one the timeline names, is not what it was.
    Composition::Object const* announce(Composition::Object const* activeBefore);
    void markerChanged(Composition::Marker const* marker) override;

private:
    Controller& m_controller;
    Timeline::Object* m_timeline;
    std::unique_ptr<Composition::Object> m_composition;
    std::unique_ptr<Vorlix::Util::Scheduler<CpstEngine>> m_scheduler;
    // A whole rebuild has run since the engine was made, so a change can start from its ranges.
    bool m_built = false;
    // The length the last rebuild found.
    long long m_length = 0;
    // Every main-track clip, by where the pass meets it, and its unit.
    std::set<MainKey> m_main;
    std::map<Timeline::Clip const*, MainKey> m_mainKeys;
    std::map<Timeline::Clip const*, Unit> m_units;
    // Linked audio to its main-track clip.
    std::map<Timeline::Clip const*, Timeline::Clip const*> m_linkedOf;
    // Transitions that units let go of during a rebuild around a change.
    std::vector<Transition::Object const*> m_dropped;
};

} // namespace Timeline
