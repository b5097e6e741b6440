#pragma once

#include "PubSub/Identity.h"

namespace VideoAnalysis {

// The routing identity of one scene analysis: its requests and its notifications are routed to the address of
// this object, so a requester hears only about the analysis it started.
class SubscriptionObject : public PubSub::Identity
{
public:
    ~SubscriptionObject() override;
};

} // namespace VideoAnalysis
