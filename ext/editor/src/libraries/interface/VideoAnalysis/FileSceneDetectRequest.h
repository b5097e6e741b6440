#pragma once

#include "Message/Types.h"
#include "VideoAnalysis/SubscriptionObject.h"

namespace Types {
class String;
}

namespace VideoAnalysis {

// Asks the video-analysis controller to measure the frame differences of a video file for the routed
// subscription object. The path is valid only while the request is delivered.
class FileSceneDetectRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    FileSceneDetectRequest(SubscriptionObject const* subscription, Types::String const* path);
    ~FileSceneDetectRequest() override;

    Types::String const* path;
};

// Stops the analysis of the routed subscription object.
class CancelRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    explicit CancelRequest(SubscriptionObject const* subscription);
    ~CancelRequest() override;
};

} // namespace VideoAnalysis
