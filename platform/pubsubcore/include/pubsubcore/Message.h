#pragma once

namespace PubSub {

class Object;

namespace Details {

// Base of every message. The dispatcher routes by the message's dynamic type name, its routing
// object and its object type name.
class Message
{
public:
    Message() = default;
    Message(Message const&) = default;
    Message& operator=(Message const&) = default;
    virtual ~Message();

    virtual Object const* routingObject() const = 0;
    // Run-time type name of the object type, valid while the message lives.
    virtual char const* objectType() const = 0;
};

} // namespace Details
} // namespace PubSub
