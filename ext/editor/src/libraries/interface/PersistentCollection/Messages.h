#pragma once

#include "Message/Types.h"
#include "PersistentCollection/PersistentItem.h"

#include <deque>
#include <string>

namespace EditorCollection {

// Load and store travel with a persistent item as routing object; removal with the catalogue item.

template <class T> class LoadPersistentItemRequest : public ::Message::Types::Request<PersistentItem<T>>
{
public:
    LoadPersistentItemRequest(PersistentItem<T> const* query, std::string path)
        : ::Message::Types::Request<PersistentItem<T>>(const_cast<PersistentItem<T>*>(query))
        , path(std::move(path))
    { }

    std::string path; // UTF-8
};

template <class T> class LoadPersistentItemNotification : public ::Message::Types::Notification<PersistentItem<T>>
{
public:
    LoadPersistentItemNotification(PersistentItem<T>* query, std::deque<PersistentItem<T>> items)
        : ::Message::Types::Notification<PersistentItem<T>>(query)
        , items(std::move(items))
    { }

    std::deque<PersistentItem<T>> items;
};

template <class T> class StorePersistentItemRequest : public ::Message::Types::Request<PersistentItem<T>>
{
public:
    StorePersistentItemRequest(PersistentItem<T> const* item, std::string path)
        : ::Message::Types::Request<PersistentItem<T>>(const_cast<PersistentItem<T>*>(item))
        , path(std::move(path))
    { }

    std::string path; // UTF-8
};

template <class T> class StorePersistentItemNotification : public ::Message::Types::Notification<PersistentItem<T>>
{
public:
    StorePersistentItemNotification(PersistentItem<T>* item, bool success)
        : ::Message::Types::Notification<PersistentItem<T>>(item)
        , success(success)
    { }

    bool success;
};

template <class T> class RemovePersistentItemRequest : public ::Message::Types::Request<T>
{
public:
    explicit RemovePersistentItemRequest(T const* item)
        : ::Message::Types::Request<T>(const_cast<T*>(item))
    { }
};

} // namespace EditorCollection
