#pragma once

#include "PubSub/Object.h"

namespace PubSub {

// A routing identity of its own, for one job a requester starts: never copied, so what is routed to its
// address reaches only the requester that holds it.
class Identity : public virtual Object
{
public:
    Identity() = default;
    Identity(Identity const&) = delete;
    Identity& operator=(Identity const&) = delete;
    ~Identity() override;
};

} // namespace PubSub
