#pragma once

#include "BeatDetection/SubscriptionObject.h"
#include "Message/Types.h"

namespace BeatDetection {

// Ends the detection under way for the routed subscription object.
class CancelRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    explicit CancelRequest(SubscriptionObject const* subscription);
    ~CancelRequest() override;
};

// Suspends the running analysis of the routed subscription object.
class PauseRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    explicit PauseRequest(SubscriptionObject const* subscription);
    ~PauseRequest() override;
};

// Continues a suspended analysis of the routed subscription object.
class ResumeRequest : public ::Message::Types::Request<SubscriptionObject>
{
public:
    explicit ResumeRequest(SubscriptionObject const* subscription);
    ~ResumeRequest() override;
};

} // namespace BeatDetection
