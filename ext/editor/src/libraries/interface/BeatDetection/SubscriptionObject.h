#pragma once

#include "PubSub/Identity.h"

namespace BeatDetection {

// The routing identity of one beat detection: its request and its notifications are routed to the
// address of this object, so a requester hears only about the detection it started.
class SubscriptionObject : public PubSub::Identity
{
public:
    ~SubscriptionObject() override;
};

} // namespace BeatDetection
