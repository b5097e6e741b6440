#pragma once

#include "PubSub/Agent.h"

#include <pubsubcore/Dispatcher.h>
#include <pubsubcore/Message.h>
#include <pubsubcore/SubscriberBase.h>

#include <typeinfo>

namespace PubSub {

namespace Details {

// Handles one message type M: registers a handler under M's run-time type name that passes the
// message on, uncopied, to notify.
template <class M> class Subscriber : public virtual SubscriberBase
{
public:
    Subscriber()
    {
        registerMe(
            typeid(M).name(), [this](Details::Message const& message) { notify(static_cast<M const&>(message)); });
    }

    virtual void notify(M const& message) = 0;
    ~Subscriber() override = default;
};

} // namespace Details

// One subscriber with a handler per listed message type; enlisted once all handlers are registered.
template <class... Messages> class Subscriber : public virtual Details::Subscriber<Messages>...
{
public:
    Subscriber() { Dispatcher::instance().enlist(this); }

    // The handling class is gone by now: a message published from here on (by a member being
    // destroyed, say) must not reach its pure notify.
    ~Subscriber() override { Dispatcher::instance().delist(this); }
};

} // namespace PubSub
