#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace PubSub {

class Object;

namespace Details {
class Message;
class SubscriberBase;
} // namespace Details

// The process-wide bus. Delivery is synchronous on the publishing thread and re-entrant; handlers
// may publish, subscribe and create or destroy subscribers while a message is being delivered.
// GUI thread only: nothing here is locked.
class Dispatcher
{
public:
    static Dispatcher& instance();

    Dispatcher(Dispatcher const&) = delete;
    Dispatcher& operator=(Dispatcher const&) = delete;

    // Makes a subscriber eligible for delivery; enlisting twice is harmless.
    void enlist(Details::SubscriberBase* subscriber);
    // Makes it ineligible, also for a delivery that is under way; delisting twice is harmless.
    void delist(Details::SubscriberBase* subscriber);
    bool isEnlisted(Details::SubscriberBase const* subscriber) const;
    std::size_t enlistedCount() const;

    // Calls every enlisted handler registered for the message's exact dynamic type whose subscriber
    // is subscribed to the message's routing object or to its object type. Exceptions from
    // handlers reach the caller.
    void dispatch(Details::Message const& message);

private:
    friend class Details::SubscriberBase;
    using Handler = std::function<void(Details::Message const&)>;

    Dispatcher();
    ~Dispatcher();

    // The bus's copy of a type name, kept for the life of the process.
    std::string_view intern(std::string_view name);
    // Keep the delivery index in step with the registration records.
    void handlerAdded(Details::SubscriberBase* subscriber, std::string_view messageType, Handler const* handler);
    void objectSubscribed(Details::SubscriberBase* subscriber, Object const* object);
    void objectUnsubscribed(Details::SubscriberBase* subscriber, Object const* object);
    void typeSubscribed(Details::SubscriberBase* subscriber, std::string const& objectType);
    void typeUnsubscribed(Details::SubscriberBase* subscriber, std::string const& objectType);

    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace PubSub
