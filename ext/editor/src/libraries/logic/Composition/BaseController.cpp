#include "Composition/BaseController.h"

#include "Composition/BaseControllerHolders.h"
#include "Composition/BaseControllerMarkerController.h"
#include "Composition/Object.h"

namespace Composition {

BaseController::BaseController()
    : PubSub::Agent("Composition::BaseController")
{
    m_markerController = std::make_unique<MarkerController>(agentName());
    CompositionView::ownerAdder().subscribeAll(CompositionView::objectTypeName());
}

BaseController::~BaseController()
{
    if (CompositionView::ownerAdder().isSubscribed(CompositionView::objectTypeName()))
        CompositionView::ownerAdder().unsubscribeAll(CompositionView::objectTypeName());
    // Compositions still held now may already be gone: nothing below may reach them.
    m_markerParents.clear();
    m_rangeParents.clear();
    m_videoParents.clear();
    m_audioParents.clear();
    m_markerController.reset();
    markerHolders.clear();
    rangeHolders.clear();
    audioHolders.clear();
    videoHolders.clear();
}

void BaseController::addRequested(Composition::Object* composition)
{
    if (!composition->audio) {
        auto holder = std::make_shared<Holder<Media::Audio>>(agentName());
        audioHolders[composition] = holder;
        composition->audio = holder->object();
    }
    if (!composition->video) {
        auto holder = std::make_shared<Holder<Media::Video>>(agentName());
        videoHolders[composition] = holder;
        composition->video = holder->object();
    }
    // A main range of the requester's is replaced: the engine relies on owning it.
    auto range = std::make_shared<Holder<Composition::Range>>(agentName());
    rangeHolders[composition] = range;
    composition->range = range->object();

    auto marker = std::make_shared<MarkerHolder>(agentName());
    markerHolders[composition] = marker;
    marker->useComposition(composition);
    composition->marker = marker->marker();

    composition->audios.insert(composition->audio);
    composition->videos.insert(composition->video);
    composition->ranges.insert(composition->range);
    composition->markers.insert(composition->marker);

    CompositionView::addRequested(composition);

    // Observed by now through the composition; the holder applies it.
    auto chain = RangeView::change(composition->range);
    chain->parent = composition;
}

void BaseController::removeRequested(Composition::Object* composition)
{
    CompositionView::removeRequested(composition);
    markerHolders.erase(composition);
    rangeHolders.erase(composition);
    videoHolders.erase(composition);
    audioHolders.erase(composition);
}

} // namespace Composition
