#pragma once

#include "BeatDetection/SubscriptionObject.h"
#include "Message/Types.h"

namespace Media {
class Audio;
}

namespace BeatDetection {

// Asks the beat-detection handler to analyse an audio stream for the routed subscription object. Pointers are
// valid only while the request is delivered.
class StartDetectionRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    StartDetectionRequest(SubscriptionObject const* subscription, Media::Audio const* audio);
    ~StartDetectionRequest() override;

    Media::Audio const* audio;
};

} // namespace BeatDetection
