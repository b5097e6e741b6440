#pragma once

#include "Composition/View.h"
#include "Timeline/BuildContext.h"
#include "Timeline/Controller.h"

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
    // Whether a change leaves every range but its own clips' as the last rebuild made them: no transition and no
    // generated range in the composition, no track switched on or off.
    bool touchesOnlyItsClips(Timeline::Changes const& changes) const;
    // A clip that makes ranges besides its own from the main track: a transition, black under an overlay.
    static bool makesGeneratedRanges(Timeline::Clip const* clip, ClipTiming const& timing);
    // The clips whose ranges such a change can move: its own, and companion audio whose master changed track or
    // whose link changed.
    std::vector<Timeline::Clip const*> clipsToUpdate(
        Timeline::Object const* timeline, Timeline::Changes const& changes) const;
    // The composition's ranges and length after a change that touches only its clips.
    Composition::Object const* updateClips(Timeline::Object const* timeline, Timeline::Changes const& changes);
    // The composition's length after a change that touches only its clips, from the length before it.
    long long lengthAfter(Timeline::Object const* timeline, Timeline::Changes const& changes);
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
    // No main-track clip made generated ranges in the last whole rebuild, and none has been asked for since.
    bool m_plainMainTrack = false;
};

} // namespace Timeline
