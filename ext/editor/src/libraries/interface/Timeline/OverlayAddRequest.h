#pragma once

#include "Message/Types.h"
#include "TrackTypes/TrackType.h"

namespace Overlay {
class Preset;
}

namespace Timeline {

class Object;

// Asks the timeline controller to add an overlay clip made from a preset; a request without a
// preset is ignored.
class OverlayAddRequest : public ::Message::Types::Request<Object>
{
public:
    OverlayAddRequest(Timeline::Object const* timeline, Overlay::Preset const* preset, long long position,
        TrackTypes::TrackType track);
    ~OverlayAddRequest() override;

    Overlay::Preset const* preset;
    long long position; // ms
    TrackTypes::TrackType track;
};

} // namespace Timeline
