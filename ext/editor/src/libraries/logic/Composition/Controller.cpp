#include "Composition/Controller.h"

#include "Composition/AudioStreamProvider.h"
#include "Composition/BaseControllerMarkerController.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/VideoStreamProvider.h"

#include <Util/Scheduler.h>

namespace Composition {

Controller::Controller()
    : PubSub::Agent("Composition::Controller")
    , m_scheduler(
          std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::updateDirtyCompositions, deferMs))
{
    m_videoProvider = std::make_unique<VideoStreamProvider>(agentName());
    m_audioProvider = std::make_unique<AudioStreamProvider>(agentName());
}

Controller::~Controller()
{
    m_videoProvider.reset();
    m_audioProvider.reset();
    m_scheduler.reset();
}

template <class Child>
Composition::Object const* Controller::parentOf(
    std::map<Child const*, Composition::Object const*> const& parents, Child const* child)
{
    auto found = parents.find(child);
    return found == parents.end() ? nullptr : found->second;
}

void Controller::compositionAdded(Composition::Object const*)
{ }

void Controller::compositionRemoved(Composition::Object const* composition)
{
    dirtyCompositions.erase(composition);
}

void Controller::videoAdded(Media::Video const* video)
{
    Composition::Object const* composition = parentOf(m_videoParents, video);
    if (!composition)
        return;
    m_videoProvider->outputs[video] = composition;
    m_videoProvider->syncProvidedStreams(composition);
}

void Controller::videoChanged(Media::Video const* video)
{
    // Also heard while the settings object is still being added or already leaving.
    if (!m_videoProvider->outputs.count(video))
        return;
    m_videoProvider->syncProvidedStreams(parentOf(m_videoParents, video));
}

void Controller::videoRemoved(Media::Video const* video)
{
    m_videoProvider->stopProvidingStreams(video, parentOf(m_videoParents, video));
}

void Controller::audioAdded(Media::Audio const* audio)
{
    Composition::Object const* composition = parentOf(m_audioParents, audio);
    if (!composition)
        return;
    m_audioProvider->outputs[audio] = composition;
    m_audioProvider->syncProvidedStreams(composition);
}

void Controller::audioChanged(Media::Audio const* audio)
{
    if (!m_audioProvider->outputs.count(audio))
        return;
    m_audioProvider->syncProvidedStreams(parentOf(m_audioParents, audio));
}

void Controller::audioRemoved(Media::Audio const* audio)
{
    m_audioProvider->stopProvidingStreams(audio, parentOf(m_audioParents, audio));
}

void Controller::rangeAdded(Composition::Range const* range)
{
    markAsDirty(parentOf(m_rangeParents, range));
}

void Controller::rangeRemoved(Composition::Range const* range)
{
    markAsDirty(parentOf(m_rangeParents, range));
}

void Controller::rangeChanged(Composition::Range const* range)
{
    Composition::Object const* composition = parentOf(m_rangeParents, range);
    markAsDirty(composition);
    // The play position stays inside the main range.
    if (!composition || composition->range != range || !composition->marker)
        return;
    Composition::Marker const* marker = composition->marker;
    long long const position = MarkerController::clamp(marker->position, *range);
    if (position == marker->position || !MarkerView::markerIsObserved(marker))
        return;
    auto chain = MarkerView::change(marker);
    chain->position = position;
    chain->user = true;
}

void Controller::markAsDirty(Composition::Object const* composition)
{
    if (!composition)
        return;
    dirtyCompositions.insert(composition);
    m_scheduler->schedule();
}

void Controller::updateDirtyCompositions()
{
    auto const dirty = dirtyCompositions;
    for (Composition::Object const* composition : dirty) {
        m_videoProvider->syncProvidedStreams(composition);
        m_audioProvider->syncProvidedStreams(composition);
    }
    dirtyCompositions.clear();
}

} // namespace Composition
