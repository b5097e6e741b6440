#pragma once

#include "BeatDetection/SubscriptionObject.h"
#include "Message/Types.h"

namespace Media {
class Audio;
}

namespace BeatDetection {

// Asks the beat-detection controller to analyse the decoded stream of an audio description for the routed
// subscription object. The audio must outlive the detection.
class DetectRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    DetectRequest(SubscriptionObject const* subscription, Media::Audio const* audio);
    ~DetectRequest() override;

    Media::Audio const* audio;
};

} // namespace BeatDetection
