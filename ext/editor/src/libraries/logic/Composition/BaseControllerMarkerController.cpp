#include "Composition/BaseControllerMarkerController.h"

#include "Composition/Object.h"

#include <algorithm>

namespace Composition {

BaseController::MarkerController::MarkerController(std::string const& agentName)
    : PubSub::Agent(agentName)
{
    MarkerView::ownerAdder().subscribeAll(MarkerView::objectTypeName());
}

BaseController::MarkerController::~MarkerController()
{
    if (MarkerView::ownerAdder().isSubscribed(MarkerView::objectTypeName()))
        MarkerView::ownerAdder().unsubscribeAll(MarkerView::objectTypeName());
}

long long BaseController::MarkerController::clamp(long long position, Composition::Range const& range)
{
    return std::max(std::min(position, range.to), range.from);
}

long long BaseController::MarkerController::clamped(
    long long position, Composition::Object const* composition, Composition::Range const* linked)
{
    if (composition && composition->range)
        position = clamp(position, *composition->range);
    if (linked)
        position = clamp(position, *linked);
    return position;
}

void BaseController::MarkerController::addRequested(Composition::Marker* marker)
{
    MarkerView::addRequested(marker);
    Links::addSource(marker);
}

void BaseController::MarkerController::changeRequested(Composition::Marker* stored, Composition::Marker* requested)
{
    if (requested->parent) {
        auto linked = rangeOfMarker.find(stored);
        requested->position
            = clamped(requested->position, requested->parent, linked == rangeOfMarker.end() ? nullptr : linked->second);
    }
    MarkerView::changeRequested(stored, requested);
}

void BaseController::MarkerController::removeRequested(Composition::Marker* marker)
{
    Links::removeSource(marker);
    MarkerView::removeRequested(marker);
}

void BaseController::MarkerController::connectionAdded(
    Composition::Marker const* marker, Composition::Range const* range)
{
    markerOfRange[range] = marker;
    rangeOfMarker[marker] = range;
    rangeObserve(range);
}

void BaseController::MarkerController::connectionRemoved(
    Composition::Marker const* marker, Composition::Range const* range)
{
    rangeForget(range);
    markerOfRange.erase(range);
    rangeOfMarker.erase(marker);
}

void BaseController::MarkerController::rangeChanged(Composition::Range const* range)
{
    auto found = markerOfRange.find(range);
    if (found == markerOfRange.end())
        return;
    Composition::Marker const* marker = found->second;
    if (!markerIsOwned(marker))
        return;
    long long const position = clamped(marker->position, marker->parent, range);
    if (position == marker->position)
        return;
    auto chain = MarkerView::change(marker);
    chain->position = position;
    chain->user = true;
}

} // namespace Composition
