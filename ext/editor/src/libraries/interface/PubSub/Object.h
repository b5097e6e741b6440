#pragma once

namespace PubSub {

// Everything a message can be routed to. Model records inherit this virtually,
// so a record reached through several bases still has one routing identity.
class Object
{
public:
    Object() = default;
    Object(Object const&) = default;
    Object& operator=(Object const&) = default;
    virtual ~Object();
};

} // namespace PubSub
