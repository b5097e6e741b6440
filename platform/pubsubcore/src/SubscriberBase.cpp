#include "pubsubcore/SubscriberBase.h"

#include "pubsubcore/Dispatcher.h"

namespace PubSub::Details {

SubscriberBase::SubscriberBase() = default;

SubscriberBase::~SubscriberBase()
{
    Dispatcher::instance().delist(this);
}

void SubscriberBase::registerMe(std::string_view messageType, Handler handler)
{
    Dispatcher& dispatcher = Dispatcher::instance();
    auto const [it, inserted] = m_handlers.insert_or_assign(dispatcher.intern(messageType), std::move(handler));
    if (inserted)
        dispatcher.handlerAdded(this, it->first, &it->second);
}

bool SubscriberBase::handles(std::string_view messageType) const
{
    return m_handlers.find(messageType) != m_handlers.end();
}

void SubscriberBase::subscribe(Object const* object)
{
    // A null object routes nothing: null-object messages only reach subscribers of the whole type.
    if (!object)
        return;
    if (m_objects.insert(object).second)
        Dispatcher::instance().objectSubscribed(this, object);
}

void SubscriberBase::unsubscribe(Object const* object)
{
    if (m_objects.erase(object))
        Dispatcher::instance().objectUnsubscribed(this, object);
}

bool SubscriberBase::isSubscribed(Object const* object) const
{
    return object && m_objects.count(object) != 0;
}

void SubscriberBase::subscribeAll(std::string const& objectType)
{
    auto const [it, inserted] = m_objectTypes.insert(objectType);
    if (inserted)
        Dispatcher::instance().typeSubscribed(this, *it);
}

void SubscriberBase::unsubscribeAll(std::string const& objectType)
{
    auto it = m_objectTypes.find(objectType);
    if (it == m_objectTypes.end())
        return;
    Dispatcher::instance().typeUnsubscribed(this, *it);
    m_objectTypes.erase(it);
}

bool SubscriberBase::isSubscribed(std::string_view objectType) const
{
    return m_objectTypes.find(objectType) != m_objectTypes.end();
}

} // namespace PubSub::Details
