#include "BeatDetection/ControlRequests.h"

namespace BeatDetection {

CancelRequest::CancelRequest(SubscriptionObject const* subscription)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
{ }

CancelRequest::~CancelRequest() = default;

PauseRequest::PauseRequest(SubscriptionObject const* subscription)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
{ }

PauseRequest::~PauseRequest() = default;

ResumeRequest::ResumeRequest(SubscriptionObject const* subscription)
    : ::Message::Types::Request<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
{ }

ResumeRequest::~ResumeRequest() = default;

} // namespace BeatDetection
