#include "Timeline/ClipStabilizeRequest.h"

#include "Timeline/Clip.h"

namespace Timeline {

ClipStabilizeRequest::ClipStabilizeRequest(Clip const* clip, bool stabilize)
    : ::Message::Types::Request<Clip>(const_cast<Clip*>(clip))
    , clip(clip)
    , stabilize(stabilize)
{ }

ClipStabilizeRequest::~ClipStabilizeRequest() = default;

} // namespace Timeline
