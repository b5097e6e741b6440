#pragma once

#include "EditorCollection/Container.h"
#include "EditorCollection/GlobalItem.h"
#include "Message/Types.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace EditorCollection {

// Registration and query messages of the catalogues. Collection-wide ones are routed to
// globalItem<T>(); an item registration to the item itself.

template <class T> class RegisterItemRequest : public ::Message::Types::Request<T>
{
public:
    RegisterItemRequest(std::string collectionId, T const* item, Types::Image const* preview,
        std::set<std::string> categories, int status)
        : ::Message::Types::Request<T>(const_cast<T*>(item))
        , collectionId(std::move(collectionId))
        , preview(preview)
        , categories(std::move(categories))
        , status(status)
    { }

    std::string collectionId;
    Types::Image const* preview;
    std::set<std::string> categories;
    int status;
};

// Many items for one collection in one change, in order, as so many item registrations would add them: a
// registrar with hundreds of items at once makes one change instead of one per item, each copying the collection.
template <class T> class RegisterItemsRequest : public ::Message::Types::Request<T>
{
public:
    struct Entry
    {
        T const* item;
        Types::Image const* preview;
        std::set<std::string> categories;
        int status;
    };

    RegisterItemsRequest(std::string collectionId, std::vector<Entry> items)
        : ::Message::Types::Request<T>(const_cast<T*>(globalItem<T>()))
        , collectionId(std::move(collectionId))
        , items(std::move(items))
    { }

    std::string collectionId;
    std::vector<Entry> items;
};

template <class T> class RegisterCategoriesRequest : public ::Message::Types::Request<T>
{
public:
    RegisterCategoriesRequest(std::string collectionId, std::deque<std::string> categories, std::string defaultCategory)
        : ::Message::Types::Request<T>(const_cast<T*>(globalItem<T>()))
        , collectionId(std::move(collectionId))
        , categories(std::move(categories))
        , defaultCategory(std::move(defaultCategory))
    { }

    std::string collectionId;
    std::deque<std::string> categories;
    std::string defaultCategory;
};

template <class T> class RegisterCategoryDescriptionRequest : public ::Message::Types::Request<T>
{
public:
    RegisterCategoryDescriptionRequest(std::string collectionId, std::string category, std::string description)
        : ::Message::Types::Request<T>(const_cast<T*>(globalItem<T>()))
        , collectionId(std::move(collectionId))
        , category(std::move(category))
        , description(std::move(description))
    { }

    std::string collectionId;
    std::string category;
    std::string description;
};

template <class T> class RegisterNewCategoryRequest : public ::Message::Types::Request<T>
{
public:
    RegisterNewCategoryRequest(T const* object, std::string collectionId, std::string category)
        : ::Message::Types::Request<T>(const_cast<T*>(object))
        , collectionId(std::move(collectionId))
        , category(std::move(category))
    { }

    std::string collectionId;
    std::string category;
};

// Asks the collection views to show the item (routed to it).
template <class T> class LocateItemRequest : public ::Message::Types::Request<T>
{
public:
    explicit LocateItemRequest(T const* item)
        : ::Message::Types::Request<T>(const_cast<T*>(item))
    { }
};

template <class T> class GetCollectionRequest : public ::Message::Types::Request<T>
{
public:
    GetCollectionRequest(T const* object, std::string collectionId)
        : ::Message::Types::Request<T>(const_cast<T*>(object))
        , collectionId(std::move(collectionId))
    { }

    std::string collectionId;
};

template <class T> class GetCollectionNotification : public ::Message::Types::Notification<T>
{
public:
    GetCollectionNotification(T* object, Container<T> const* container)
        : ::Message::Types::Notification<T>(object)
        , container(container)
    { }

    Container<T> const* container;
};

} // namespace EditorCollection
