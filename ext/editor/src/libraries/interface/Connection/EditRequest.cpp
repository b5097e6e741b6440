#include "Connection/EditRequest.h"

namespace Connection {

EditRequest::EditRequest(RawObject const* record, EditSteps const* steps)
    : ::Message::Types::Request<RawObject>(const_cast<RawObject*>(record))
    , steps(steps)
{ }

EditRequest::~EditRequest() = default;

} // namespace Connection
