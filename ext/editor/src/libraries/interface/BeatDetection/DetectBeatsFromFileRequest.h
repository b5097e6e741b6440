#pragma once

#include "BeatDetection/SubscriptionObject.h"
#include "Message/Types.h"

namespace Types {
class String;
}

namespace BeatDetection {

// Asks the beat-detection controller to analyse the first audio stream of a local file for the routed
// subscription object. The path is copied while the request is delivered.
class DetectBeatsFromFileRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    DetectBeatsFromFileRequest(SubscriptionObject const* subscription, Types::String const* path);
    ~DetectBeatsFromFileRequest() override;

    Types::String const* path;
};

} // namespace BeatDetection
