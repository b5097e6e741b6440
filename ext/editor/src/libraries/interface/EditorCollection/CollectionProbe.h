#pragma once

#include "EditorCollection/GlobalItem.h"
#include "EditorCollection/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <string>

namespace EditorCollection {

// Asks, during its construction, whether the collection of that id exists. A catalogue asks before it
// registers: a registration that finds no collection is lost, and with it the record and picture it
// hands over, which nobody would free.
template <class T>
class CollectionProbe : public PubSub::Subscriber<GetCollectionNotification<T>>,
                        public PubSub::Publisher<GetCollectionRequest<T>>
{
public:
    CollectionProbe(std::string const& agentName, std::string const& collectionId)
        : PubSub::Agent(agentName)
    {
        T const* routing = globalItem<T>();
        this->subscribe(routing);
        this->publish(GetCollectionRequest<T>(routing, collectionId));
        this->unsubscribe(routing);
    }
    void notify(GetCollectionNotification<T> const& notification) override
    {
        found = found || notification.container;
    }

    bool found = false;
};

} // namespace EditorCollection
