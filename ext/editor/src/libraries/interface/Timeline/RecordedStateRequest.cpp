#include "Timeline/RecordedStateRequest.h"

#include "Timeline/Object.h"

namespace Timeline {

RecordedStateRequest::RecordedStateRequest(Timeline::Object const* timeline, Timeline::Object const* state)
    : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
    , state(state)
{ }

RecordedStateRequest::~RecordedStateRequest() = default;

} // namespace Timeline
