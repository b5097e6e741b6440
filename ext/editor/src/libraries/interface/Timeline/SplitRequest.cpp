#include "Timeline/SplitRequest.h"

#include "Timeline/Object.h"

namespace Timeline {

SplitRequest::SplitRequest(
    Timeline::Object const* timeline, std::map<Timeline::Clip const*, long long> const& positions)
    : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
    , positions(positions)
{ }

SplitRequest::~SplitRequest() = default;

} // namespace Timeline
