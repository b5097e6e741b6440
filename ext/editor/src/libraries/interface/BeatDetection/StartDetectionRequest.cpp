#include "BeatDetection/StartDetectionRequest.h"

namespace BeatDetection {

// The bus routes by the subscription object; the messages never change it.
StartDetectionRequest::StartDetectionRequest(SubscriptionObject const* subscription, Media::Audio const* audio)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
    , audio(audio)
{ }

StartDetectionRequest::~StartDetectionRequest() = default;

} // namespace BeatDetection
