#include "Timeline/OverlayAddRequest.h"

#include "Timeline/Object.h"

namespace Timeline {

// The bus routes by the timeline; the request never changes it.
OverlayAddRequest::OverlayAddRequest(
    Timeline::Object const* timeline, Overlay::Preset const* preset, long long position, TrackTypes::TrackType track)
    : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
    , preset(preset)
    , position(position)
    , track(track)
{ }

OverlayAddRequest::~OverlayAddRequest() = default;

} // namespace Timeline
