#pragma once

#include "pubsubcore/Agent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace PubSub {

class Object;
class Dispatcher;

namespace Details {

class Message;

// Registration record of one subscriber: its handlers by message type name, the routing objects
// and the object type names it is subscribed to. The dispatcher delivers by these.
class SubscriberBase : public virtual Agent
{
public:
    using Handler = std::function<void(Message const&)>;

    SubscriberBase();
    SubscriberBase(SubscriberBase const&) = delete;
    SubscriberBase& operator=(SubscriberBase const&) = delete;
    // Delists; as the virtual base it runs after every part derived from it.
    virtual ~SubscriberBase();

    // Handles messages whose run-time type name is exactly `messageType`. The name is kept by the bus, so the
    // caller's text need not outlive the call.
    void registerMe(std::string_view messageType, Handler handler);
    bool handles(std::string_view messageType) const;

    void subscribe(Object const* object);
    void unsubscribe(Object const* object);
    bool isSubscribed(Object const* object) const;

    // Subscribes to every object of a type, given by the run-time type name of the object type.
    void subscribeAll(std::string const& objectType);
    void unsubscribeAll(std::string const& objectType);
    bool isSubscribed(std::string_view objectType) const;

private:
    friend class PubSub::Dispatcher;

    // Keyed by the bus's own copy of each name: a subscriber copies no name of its own.
    std::map<std::string_view, Handler> m_handlers;
    std::set<Object const*> m_objects;
    std::set<std::string, std::less<>> m_objectTypes;
    // The dispatcher's serial of this subscriber while it is enlisted, 0 otherwise: a change of its own records
    // needs no look-up of it.
    std::uint64_t m_serial = 0;
};

} // namespace Details
} // namespace PubSub
