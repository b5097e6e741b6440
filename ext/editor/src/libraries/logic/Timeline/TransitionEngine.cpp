#include "Timeline/TransitionEngine.h"

#include "Composition/Range.h"
#include "Timeline/Object.h"
#include "Timeline/SourceProvider.h"

#include <set>
#include <vector>

namespace Timeline {

Controller::TransitionEngine::TransitionEngine(Controller& controller, SourceProvider& provider)
    : PubSub::Agent("TimelineController::TransitionEngine")
    , m_controller(controller)
    , m_provider(provider)
{ }

Controller::TransitionEngine::~TransitionEngine()
{
    std::vector<Composition::Range const*> ranges;
    for (auto const& entry : m_rangeToTransition)
        ranges.push_back(entry.first);
    for (Composition::Range const* range : ranges)
        releaseRange(range);
    m_passes.clear();
}

Composition::Range const* Controller::TransitionEngine::acquireTransitionRange(
    Composition::Object const* composition, RangeDesc const& desc, Transition::Object const* transition)
{
    Key const key(composition, transition);
    auto const found = m_transitionToRange.find(key);
    if (found != m_transitionToRange.end()) {
        m_provider.updateRangeTiming(found->second, desc);
        return found->second;
    }
    Composition::Range const* const range = m_provider.acquireRange(composition, desc);
    m_rangeToTransition[range] = key;
    m_transitionToRange[key] = range;
    addConnection(range, transition);
    return range;
}

void Controller::TransitionEngine::flushUnused(Timeline::Object const* timeline, Composition::Object const* composition)
{
    std::set<Transition::Object const*> used;
    for (auto const& entry : timeline->clips) {
        if (entry.first->transition)
            used.insert(entry.first->transition);
    }
    std::vector<Composition::Range const*> unused;
    for (auto const& [key, range] : m_transitionToRange) {
        if (key.first == composition && !used.count(key.second))
            unused.push_back(range);
    }
    for (Composition::Range const* range : unused)
        releaseRange(range);
    m_passes[composition].flushUnused(timeline);
}

bool Controller::TransitionEngine::keepsAnything(Composition::Object const* composition) const
{
    auto const pass = m_passes.find(composition);
    if (pass != m_passes.end() && pass->second.hasCrossfades())
        return true;
    auto const first = m_transitionToRange.lower_bound(Key(composition, nullptr));
    return first != m_transitionToRange.end() && first->first.first == composition;
}

void Controller::TransitionEngine::releaseRange(Composition::Range const* range)
{
    auto const found = m_rangeToTransition.find(range);
    if (found != m_rangeToTransition.end()) {
        Key const key = found->second;
        removeConnection(range, key.second);
        removeSource(range);
        m_rangeToTransition.erase(found);
        m_transitionToRange.erase(key);
    }
    m_provider.releaseGeneratedRange(range);
}

void Controller::TransitionEngine::forget(Composition::Object const* composition)
{
    std::vector<Composition::Range const*> ranges;
    for (auto const& [range, key] : m_rangeToTransition) {
        if (key.first == composition)
            ranges.push_back(range);
    }
    for (Composition::Range const* range : ranges)
        releaseRange(range);
    m_passes.erase(composition);
}

Transition::Object const* Controller::TransitionEngine::transitionOf(Composition::Range const* range) const
{
    auto const found = m_rangeToTransition.find(range);
    return found == m_rangeToTransition.end() ? nullptr : found->second.second;
}

Composition::Range const* Controller::TransitionEngine::rangeOf(
    Composition::Object const* composition, Transition::Object const* transition) const
{
    auto const found = m_transitionToRange.find(Key(composition, transition));
    return found == m_transitionToRange.end() ? nullptr : found->second;
}

} // namespace Timeline
