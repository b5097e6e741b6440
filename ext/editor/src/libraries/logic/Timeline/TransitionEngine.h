#pragma once

#include "Connection/View.h"
#include "Timeline/BuildContext.h"
#include "Timeline/Controller.h"
#include "Timeline/TransitionPass.h"
#include "Transition/Object.h"

#include <map>
#include <set>

namespace Composition {
class Object;
class Range;
} // namespace Composition

namespace Timeline {

class SourceProvider;

// Keeps one composition range per transition and connects it to its transition object. Shared by all
// composition engines of the controller; each composition keeps its own transition ranges and audio
// crossfades, so rebuilding one timeline never takes those of another.
class Controller::TransitionEngine : public Connection::View<Composition::Range, Transition::Object>
{
public:
    TransitionEngine(Controller& controller, SourceProvider& provider);
    ~TransitionEngine() override;

    Composition::Range const* acquireTransitionRange(
        Composition::Object const* composition, RangeDesc const& desc, Transition::Object const* transition);
    // Releases the ranges of the composition whose transitions no clip of the timeline uses, and
    // drops the crossfades of clips that have left the timeline.
    void flushUnused(Timeline::Object const* timeline, Composition::Object const* composition);
    // Whether it keeps a range or a crossfade for the composition.
    bool keepsAnything(Composition::Object const* composition) const;
    void releaseRange(Composition::Range const* range);
    // Everything kept for a composition that goes away.
    void forget(Composition::Object const* composition);

    // The pass of one composition, with the crossfades it made.
    TransitionPass& pass(Composition::Object const* composition) { return m_passes[composition]; }

    Transition::Object const* transitionOf(Composition::Range const* range) const;
    Composition::Range const* rangeOf(
        Composition::Object const* composition, Transition::Object const* transition) const;

private:
    using Key = std::pair<Composition::Object const*, Transition::Object const*>;

    Controller& m_controller;
    SourceProvider& m_provider;
    std::map<Composition::Range const*, Key> m_rangeToTransition;
    std::map<Key, Composition::Range const*> m_transitionToRange;
    std::map<Composition::Object const*, TransitionPass> m_passes;
};

} // namespace Timeline
