#pragma once

#include "EditorCollection/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <deque>
#include <map>
#include <string>
#include <typeinfo>

namespace EditorCollection {

// Reads the items of a collection from its controller. One question at a time; a filtered fetch
// appends to the result of the previous one.
template <class T>
class ItemFetcher : public PubSub::Subscriber<GetCollectionNotification<T>>,
                    public PubSub::Publisher<GetCollectionRequest<T>>
{
public:
    ItemFetcher()
        : PubSub::Agent("ItemFetcher")
    { }
    ~ItemFetcher() override = default;

    // All items of the collection when `category` is empty, else those that have it.
    std::deque<T const*> fetchItems(std::string const& collectionId, std::string const& category)
    {
        m_filter = category;
        this->subscribeAll(typeid(T).name());
        this->publish(GetCollectionRequest<T>(globalItem<T>(), collectionId));
        this->unsubscribeAll(typeid(T).name());
        return m_result;
    }
    // The status flags of a fetched item (0 when it has none).
    int statusOf(T const* item) const
    {
        auto const found = m_statuses.find(item);
        return found == m_statuses.end() ? 0 : found->second;
    }

    void notify(GetCollectionNotification<T> const& notification) override
    {
        Container<T> const* container = notification.container;
        if (!container)
            return;
        for (auto const& [item, status] : container->item2status)
            m_statuses[item] = status;
        if (m_filter.empty()) {
            m_result = container->items;
            return;
        }
        for (T const* item : container->items) {
            if (container->hasCategory(item, m_filter))
                m_result.push_back(item);
        }
    }

private:
    std::string m_filter;
    std::deque<T const*> m_result;
    std::map<T const*, int> m_statuses;
};

} // namespace EditorCollection
