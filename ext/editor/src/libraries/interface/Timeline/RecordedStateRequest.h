#pragma once

#include "Message/Types.h"

namespace Timeline {

class Object;

// Asks the owner of a timeline to take a state recorded earlier as it is: its clips with their timings, its links
// and its muted and hidden tracks. The placement rules completed that state when it was made; completed again as a
// new edit, from wherever the timeline stands now, its clips could land on other places, levels and masters.
class RecordedStateRequest : public ::Message::Types::Request<Object>
{
public:
    RecordedStateRequest(Timeline::Object const* timeline, Timeline::Object const* state);
    ~RecordedStateRequest() override;

    Timeline::Object const* state;
    // Set by the owner that carried the request out; an owner that does not know it leaves it unset.
    mutable bool carriedOut = false;
};

} // namespace Timeline
