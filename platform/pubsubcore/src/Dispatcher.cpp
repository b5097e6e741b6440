#include "pubsubcore/Dispatcher.h"

#include "pubsubcore/Message.h"
#include "pubsubcore/SubscriberBase.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace PubSub {

using Details::Message;
using Details::SubscriberBase;

namespace {

// One handler of one enlisted subscriber. The serial tells a live subscriber from a later one
// built at the same address.
struct Entry
{
    SubscriberBase* subscriber;
    std::uint64_t serial;
    std::function<void(Message const&)> const* handler;
};

// The receivers of one message type for one key. An object is mostly heard by its owner and a view or two: up to
// two are kept in place, which saves the index an allocation per object and message type.
class Bucket
{
public:
    Entry const* begin() const { return m_more.empty() ? m_few : m_more.data(); }
    Entry const* end() const { return begin() + size(); }
    std::size_t size() const { return m_more.empty() ? m_count : m_more.size(); }
    bool empty() const { return size() == 0; }

    void push_back(Entry const& entry)
    {
        if (!m_more.empty()) {
            m_more.push_back(entry);
        } else if (m_count < std::size(m_few)) {
            m_few[m_count++] = entry;
        } else {
            m_more.reserve(2 * std::size(m_few));
            m_more.assign(std::begin(m_few), std::end(m_few));
            m_more.push_back(entry);
            m_count = 0;
        }
    }

    template <class Predicate> void removeIf(Predicate const& predicate)
    {
        if (!m_more.empty()) {
            m_more.erase(std::remove_if(m_more.begin(), m_more.end(), predicate), m_more.end());
            return;
        }
        m_count = std::size_t(std::remove_if(m_few, m_few + m_count, predicate) - m_few);
    }

private:
    Entry m_few[2] {};
    std::size_t m_count = 0; // of m_few, while m_more is empty
    std::vector<Entry> m_more; // all of them, once there were more than m_few holds
};

// Receivers of one message type, by routing object and by object type name.
struct Route
{
    std::unordered_map<Object const*, Bucket> byObject;
    std::unordered_map<std::string_view, Bucket> byType;
};

template <class Map, class Key> void removeEntry(Map& map, Key const& key, SubscriberBase const* subscriber)
{
    auto it = map.find(key);
    if (it == map.end())
        return;
    Bucket& bucket = it->second;
    bucket.removeIf([subscriber](Entry const& entry) { return entry.subscriber == subscriber; });
    if (bucket.empty())
        map.erase(it);
}

} // namespace

class Dispatcher::Impl
{
public:
    // Type names are kept for the life of the process so that index keys can be views of them;
    // there are only as many as there are message and object types.
    std::string_view intern(std::string_view name)
    {
        auto it = names.find(name);
        if (it == names.end())
            it = names.emplace(storage.emplace_back(name)).first;
        return *it;
    }

    Route* findRoute(std::string_view messageType)
    {
        auto it = routes.find(messageType);
        return it == routes.end() ? nullptr : &it->second;
    }

    // By an interned name (a handler's key), whose view may key the index itself. Found before it is inserted:
    // a find looks through a handful of routes without hashing the name.
    Route& route(std::string_view messageType)
    {
        auto it = routes.find(messageType);
        return it != routes.end() ? it->second : routes[messageType];
    }

    std::uint64_t serialOf(SubscriberBase const* subscriber) const
    {
        auto it = enlisted.find(subscriber);
        return it == enlisted.end() ? 0 : it->second;
    }

    void index(SubscriberBase* subscriber, std::uint64_t serial, std::string_view messageType,
        std::function<void(Message const&)> const* handler, Object const* object)
    {
        route(messageType).byObject[object].push_back({subscriber, serial, handler});
    }

    void indexType(SubscriberBase* subscriber, std::uint64_t serial, std::string_view messageType,
        std::function<void(Message const&)> const* handler, std::string const& objectType)
    {
        route(messageType).byType[intern(objectType)].push_back({subscriber, serial, handler});
    }

    // A snapshot per nesting level, reused from one delivery to the next; a deque keeps the
    // outer levels in place while inner ones are added.
    std::vector<Entry>& snapshot()
    {
        if (depth >= snapshots.size())
            snapshots.emplace_back();
        std::vector<Entry>& list = snapshots[depth];
        list.clear();
        return list;
    }

    std::deque<std::string> storage;
    std::unordered_set<std::string_view> names;
    std::unordered_map<std::string_view, Route> routes;
    std::unordered_map<SubscriberBase const*, std::uint64_t> enlisted;
    std::uint64_t lastSerial = 0;
    // Counts the changes of who receives what: a delivery whose index did not change meanwhile needs no check
    // per receiver.
    std::uint64_t generation = 0;
    std::deque<std::vector<Entry>> snapshots;
    std::size_t depth = 0;
};

Dispatcher& Dispatcher::instance()
{
    // Never destroyed: subscribers with static storage may delist after the end of main.
    static Dispatcher* const dispatcher = new Dispatcher;
    return *dispatcher;
}

Dispatcher::Dispatcher()
    : d(std::make_unique<Impl>())
{ }

Dispatcher::~Dispatcher() = default;

void Dispatcher::enlist(SubscriberBase* subscriber)
{
    ++d->generation;
    if (!subscriber || d->enlisted.count(subscriber))
        return;
    const std::uint64_t serial = ++d->lastSerial;
    d->enlisted.emplace(subscriber, serial);
    subscriber->m_serial = serial;
    for (auto const& [messageType, handler] : subscriber->m_handlers) {
        for (Object const* object : subscriber->m_objects)
            d->index(subscriber, serial, messageType, &handler, object);
        for (std::string const& objectType : subscriber->m_objectTypes)
            d->indexType(subscriber, serial, messageType, &handler, objectType);
    }
}

void Dispatcher::delist(SubscriberBase* subscriber)
{
    ++d->generation;
    auto it = d->enlisted.find(subscriber);
    if (it == d->enlisted.end())
        return;
    d->enlisted.erase(it);
    subscriber->m_serial = 0;
    for (auto const& [messageType, handler] : subscriber->m_handlers) {
        Route* route = d->findRoute(messageType);
        if (!route)
            continue;
        for (Object const* object : subscriber->m_objects)
            removeEntry(route->byObject, object, subscriber);
        for (std::string const& objectType : subscriber->m_objectTypes)
            removeEntry(route->byType, std::string_view(objectType), subscriber);
    }
}

bool Dispatcher::isEnlisted(SubscriberBase const* subscriber) const
{
    return d->enlisted.count(subscriber) != 0;
}

std::size_t Dispatcher::enlistedCount() const
{
    return d->enlisted.size();
}

std::string_view Dispatcher::intern(std::string_view name)
{
    return d->intern(name);
}

void Dispatcher::handlerAdded(SubscriberBase* subscriber, std::string_view messageType, Handler const* handler)
{
    ++d->generation;
    const std::uint64_t serial = subscriber->m_serial;
    if (!serial)
        return;
    for (Object const* object : subscriber->m_objects)
        d->index(subscriber, serial, messageType, handler, object);
    for (std::string const& objectType : subscriber->m_objectTypes)
        d->indexType(subscriber, serial, messageType, handler, objectType);
}

void Dispatcher::objectSubscribed(SubscriberBase* subscriber, Object const* object)
{
    ++d->generation;
    const std::uint64_t serial = subscriber->m_serial;
    if (!serial)
        return;
    for (auto const& [messageType, handler] : subscriber->m_handlers)
        d->index(subscriber, serial, messageType, &handler, object);
}

void Dispatcher::objectUnsubscribed(SubscriberBase* subscriber, Object const* object)
{
    ++d->generation;
    if (!subscriber->m_serial)
        return;
    for (auto const& entry : subscriber->m_handlers) {
        if (Route* route = d->findRoute(entry.first))
            removeEntry(route->byObject, object, subscriber);
    }
}

void Dispatcher::typeSubscribed(SubscriberBase* subscriber, std::string const& objectType)
{
    ++d->generation;
    const std::uint64_t serial = subscriber->m_serial;
    if (!serial)
        return;
    for (auto const& [messageType, handler] : subscriber->m_handlers)
        d->indexType(subscriber, serial, messageType, &handler, objectType);
}

void Dispatcher::typeUnsubscribed(SubscriberBase* subscriber, std::string const& objectType)
{
    ++d->generation;
    if (!subscriber->m_serial)
        return;
    for (auto const& entry : subscriber->m_handlers) {
        if (Route* route = d->findRoute(entry.first))
            removeEntry(route->byType, std::string_view(objectType), subscriber);
    }
}

void Dispatcher::dispatch(Message const& message)
{
    // The key is the exact dynamic type: a handler of a base message type receives nothing.
    Route* route = d->findRoute(typeid(message).name());
    if (!route)
        return;

    Object const* object = message.routingObject();
    char const* objectType = message.objectType();

    Bucket const* byObject = nullptr;
    if (object) {
        auto it = route->byObject.find(object);
        if (it != route->byObject.end())
            byObject = &it->second;
    }
    Bucket const* byType = nullptr;
    if (objectType) {
        auto it = route->byType.find(objectType);
        if (it != route->byType.end())
            byType = &it->second;
    }
    if (!byObject && !byType)
        return;

    // Handlers may change the index, so deliver from a copy and check each receiver again just
    // before calling it.
    std::vector<Entry>& receivers = d->snapshot();
    if (byObject)
        receivers.insert(receivers.end(), byObject->begin(), byObject->end());
    if (byType) {
        // A subscriber of both the object and its type receives the message once.
        const std::size_t objectReceivers = receivers.size();
        if (objectReceivers * byType->size() <= 4096) {
            for (Entry const& entry : *byType) {
                auto const end = receivers.begin() + objectReceivers;
                if (std::none_of(receivers.begin(), end,
                        [&entry](Entry const& other) { return other.subscriber == entry.subscriber; }))
                    receivers.push_back(entry);
            }
        } else {
            std::unordered_set<SubscriberBase const*> seen;
            for (std::size_t i = 0; i < objectReceivers; ++i)
                seen.insert(receivers[i].subscriber);
            for (Entry const& entry : *byType) {
                if (!seen.count(entry.subscriber))
                    receivers.push_back(entry);
            }
        }
    }

    struct Level
    {
        std::size_t& depth;
        explicit Level(std::size_t& d)
            : depth(d)
        {
            ++depth;
        }
        ~Level() { --depth; }
    } level(d->depth);

    std::uint64_t const generation = d->generation;
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Entry const entry = receivers[i];
        if (d->generation != generation) {
            // Destroyed, delisted or replaced by a newer subscriber at the same address meanwhile.
            if (d->serialOf(entry.subscriber) != entry.serial)
                continue;
            SubscriberBase const* subscriber = entry.subscriber;
            if (!subscriber->isSubscribed(object) && !(objectType && subscriber->isSubscribed(objectType)))
                continue;
        }
        // A copy, so that a handler may destroy its own subscriber.
        Handler const handler = *entry.handler;
        handler(message);
    }
}

} // namespace PubSub
