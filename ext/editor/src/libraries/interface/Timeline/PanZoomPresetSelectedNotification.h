#pragma once

#include "Message/Types.h"
#include "Types/String.h"

namespace Timeline {

class Object;

// Routed to a timeline: a pan-and-zoom preset ("zoom_in", "zoom_out", "pan") was added to one of
// its clips. Usage statistics count it.
class PanZoomPresetSelectedNotification : public ::Message::Types::Notification<Object>
{
public:
    PanZoomPresetSelectedNotification(Timeline::Object const* timeline, Types::String preset)
        : ::Message::Types::Notification<Object>(const_cast<Timeline::Object*>(timeline))
        , preset(std::move(preset))
    { }

    Types::String preset;
};

} // namespace Timeline
