#pragma once

#include "PubSub/Object.h"

namespace VideoAnalysis {

// The routing identity of one scene analysis: its requests and its notifications are routed to the address of
// this object, so a requester hears only about the analysis it started.
class SubscriptionObject : public virtual PubSub::Object
{
public:
    SubscriptionObject();
    SubscriptionObject(SubscriptionObject const&) = delete;
    SubscriptionObject& operator=(SubscriptionObject const&) = delete;
    ~SubscriptionObject() override;
};

} // namespace VideoAnalysis
