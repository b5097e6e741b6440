#include "Timeline/ChangeStabilizationRequest.h"

#include "Timeline/Object.h"

namespace Timeline {

ChangeStabilizationRequest::ChangeStabilizationRequest(Timeline::Object const* timeline, Clip const* clip,
    Types::String const* stabilizedPath, Stabilization::Object const* settings, long long duration)
    : ::Message::Types::Request<Object>(const_cast<Object*>(timeline))
    , clip(clip)
    , stabilizedPath(stabilizedPath)
    , settings(settings)
    , duration(duration)
{ }

ChangeStabilizationRequest::~ChangeStabilizationRequest() = default;

} // namespace Timeline
