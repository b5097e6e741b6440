#include "Timeline/EditRequest.h"

#include "Timeline/Object.h"

namespace Timeline {

EditRequest::EditRequest(Timeline::Object const* timeline, ProposedChanges const* proposal)
    : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
    , proposal(proposal)
{ }

EditRequest::~EditRequest() = default;

} // namespace Timeline
