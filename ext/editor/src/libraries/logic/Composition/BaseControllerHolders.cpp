#include "Composition/BaseControllerHolders.h"

#include "Composition/Marker.h"

namespace Composition {

template class BaseController::Holder<Media::Audio>;
template class BaseController::Holder<Media::Video>;
template class BaseController::Holder<Composition::Range>;

BaseController::MarkerHolder::MarkerHolder(std::string const& agentName)
    : PubSub::Agent(agentName)
    , m_marker(std::make_unique<Composition::Marker>())
{
    // The marker controller takes the add request and owns the marker from then on.
    doAdd(m_marker.get(), false);
}

BaseController::MarkerHolder::~MarkerHolder()
{
    if (knows(m_marker.get()))
        doRemove(m_marker.get());
    // Nobody on the bus may still route to it.
    forget(m_marker.get());
}

void BaseController::MarkerHolder::useComposition(Composition::Object const* composition)
{
    auto chain = change(m_marker.get());
    chain->parent = composition;
}

} // namespace Composition
