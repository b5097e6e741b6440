#pragma once

#include "PubSub/Object.h"

namespace BeatDetection {

// The routing identity of one beat detection: its request and its notifications are routed to the
// address of this object, so a requester hears only about the detection it started.
class SubscriptionObject : public virtual PubSub::Object
{
public:
    SubscriptionObject();
    SubscriptionObject(SubscriptionObject const&) = delete;
    SubscriptionObject& operator=(SubscriptionObject const&) = delete;
    ~SubscriptionObject() override;
};

} // namespace BeatDetection
