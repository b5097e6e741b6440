#include "BeatDetection/DetectRequest.h"

namespace BeatDetection {

// The bus routes by the subscription object; the messages never change it.
DetectRequest::DetectRequest(SubscriptionObject const* subscription, Media::Audio const* audio)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
    , audio(audio)
{ }

DetectRequest::~DetectRequest() = default;

} // namespace BeatDetection
