#include "BeatDetection/DetectBeatsFromFileRequest.h"

namespace BeatDetection {

DetectBeatsFromFileRequest::DetectBeatsFromFileRequest(
    SubscriptionObject const* subscription, Types::String const* path)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
    , path(path)
{ }

DetectBeatsFromFileRequest::~DetectBeatsFromFileRequest() = default;

} // namespace BeatDetection
