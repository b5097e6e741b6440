#pragma once

#include "PersistentCollection/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QString>

#include <deque>
#include <map>

namespace EditorCollection {

// Synchronous load and store of persistent items over the bus; one question at a time. Removal is
// published through the publisher part.
template <class T>
class PersistentItemHelper
    : public PubSub::Publisher<StorePersistentItemRequest<T>, LoadPersistentItemRequest<T>,
          RemovePersistentItemRequest<T>>,
      public PubSub::Subscriber<StorePersistentItemNotification<T>, LoadPersistentItemNotification<T>>
{
public:
    PersistentItemHelper()
        : PubSub::Agent("PersistentItemSaver")
    { }
    ~PersistentItemHelper() override = default;

    // Every item of the bundle folders at or below `path`.
    std::deque<PersistentItem<T>> load(QString const& path)
    {
        PersistentItem<T> const query;
        this->subscribe(&query);
        this->publish(LoadPersistentItemRequest<T>(&query, path.toUtf8().toStdString()));
        this->unsubscribe(&query);
        return m_loaded;
    }

    bool store(PersistentItem<T> const* item, QString const& path)
    {
        this->subscribe(item);
        this->publish(StorePersistentItemRequest<T>(item, path.toUtf8().toStdString()));
        this->unsubscribe(item);
        auto it = m_storeResults.find(item);
        bool const result = it != m_storeResults.end() && it->second;
        if (it != m_storeResults.end())
            m_storeResults.erase(it);
        return result;
    }

    void notify(StorePersistentItemNotification<T> const& notification) override
    {
        m_storeResults[notification.object] = notification.success;
    }

    void notify(LoadPersistentItemNotification<T> const& notification) override { m_loaded = notification.items; }

private:
    std::map<PersistentItem<T> const*, bool> m_storeResults;
    std::deque<PersistentItem<T>> m_loaded;
};

} // namespace EditorCollection
