#pragma once

#include "PubSub/Agent.h"

#include <pubsubcore/Dispatcher.h>

namespace PubSub {

namespace Details {

// Declares that its agent publishes M. Delivery is synchronous: the message may live on the
// publisher's stack.
template <class M> class SinglePublisher : public virtual Agent
{
public:
    void publish(M const& message) const { Dispatcher::instance().dispatch(message); }
};

} // namespace Details

template <class M, class... Rest> class Publisher : public Details::SinglePublisher<M>, public Publisher<Rest...>
{
public:
    using Details::SinglePublisher<M>::publish;
    using Publisher<Rest...>::publish;
};

template <class M> class Publisher<M> : public Details::SinglePublisher<M>
{
public:
    using Details::SinglePublisher<M>::publish;
};

} // namespace PubSub
