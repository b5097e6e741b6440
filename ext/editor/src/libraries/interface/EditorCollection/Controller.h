#pragma once

#include "EditorCollection/Messages.h"
#include "EditorCollection/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/Image.h"

#include <glog/logging.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace EditorCollection {

// Owns every container of one item type, one per collection id, applies the registrations of the
// catalogue registrars and answers collection queries. Items and previews leaving a stored
// container are deleted once the change has been announced.
template <class T>
class Controller : public virtual View<T>,
                   public virtual PubSub::Subscriber<RegisterItemRequest<T>, RegisterCategoriesRequest<T>,
                       GetCollectionRequest<T>, RegisterCategoryDescriptionRequest<T>, RegisterNewCategoryRequest<T>,
                       RegisterItemsRequest<T>>,
                   public virtual PubSub::Publisher<GetCollectionNotification<T>>
{
public:
    Controller()
        : PubSub::Agent("CollectionController")
    {
        this->ownerAdder().subscribeAll(Message::View<Container<T>>::objectTypeName());
        this->subscribeAll(typeid(T).name());
    }

    ~Controller() override
    {
        this->unsubscribeAll(typeid(T).name());
        // The collections adopted through setter chains go with this view; the items filed in them are
        // this controller's, so they go too.
        Container<T> const empty;
        for (auto const& entry : m_collections) {
            if (this->holdsAdopted(entry.second))
                cleanupRemovedItems(entry.second, &empty);
        }
        m_collections.clear();
    }

    void notify(RegisterItemRequest<T> const& request) override
    {
        applyRegistration(request.collectionId, [&request](Container<T>& edited) {
            edited.addItem(request.object, request.preview, request.categories);
            edited.item2status[request.object] = request.status;
        });
    }

    void notify(RegisterItemsRequest<T> const& request) override
    {
        if (request.items.empty())
            return;
        applyRegistration(request.collectionId, [&request](Container<T>& edited) {
            for (auto const& entry : request.items) {
                edited.addItem(entry.item, entry.preview, entry.categories);
                edited.item2status[entry.item] = entry.status;
            }
        });
    }

    void notify(RegisterCategoriesRequest<T> const& request) override
    {
        applyRegistration(request.collectionId, [&request](Container<T>& edited) {
            edited.addCategories(request.categories);
            edited.defaultCategory = request.defaultCategory;
        });
    }

    void notify(GetCollectionRequest<T> const& request) override
    {
        auto it = m_collections.find(request.collectionId);
        if (it == m_collections.end())
            return;
        this->PubSub::Publisher<GetCollectionNotification<T>>::publish(
            GetCollectionNotification<T>(request.object, it->second));
    }

    void notify(RegisterCategoryDescriptionRequest<T> const& request) override
    {
        applyRegistration(request.collectionId,
            [&request](Container<T>& edited) { edited.category2desc[request.category] = request.description; });
    }

    void notify(RegisterNewCategoryRequest<T> const& request) override
    {
        applyRegistration(
            request.collectionId, [&request](Container<T>& edited) { edited.newCategories.insert(request.category); });
    }

protected:
    void addRequested(Container<T>* container) override
    {
        if (container->collectionId.empty() || m_collections.count(container->collectionId))
            return;
        View<T>::addRequested(container);
        m_collections[container->collectionId] = container;
    }

    void changeRequested(Container<T>* stored, Container<T>* edited) override
    {
        Container<T> const before(*stored);
        View<T>::changeRequested(stored, edited);
        cleanupRemovedItems(&before, stored);
    }

    void removeRequested(Container<T>* container) override
    {
        m_collections.erase(container->collectionId);
        // A container that came from a setter chain is the view's to delete.
        bool const adopted = this->holdsAdopted(container);
        View<T>::removeRequested(container);
        Container<T> const empty;
        cleanupRemovedItems(container, &empty);
        if (!adopted)
            delete container;
    }

private:
    template <class Apply> void applyRegistration(std::string const& collectionId, Apply apply)
    {
        Container<T> const* container = nullptr;
        auto it = m_collections.find(collectionId);
        if (it != m_collections.end()) {
            container = it->second;
        } else {
            auto const& known = Message::View<Container<T>>::knownObjects();
            // Nothing to register in: the registration is lost.
            if (known.empty())
                return;
            // Guessing among several catalogues would file the item in the wrong one.
            if (known.size() > 1) {
                LOG(WARNING) << "Registration for unknown collection \"" << collectionId << "\" ignored";
                return;
            }
            container = known.begin()->first;
        }
        auto chain = this->change(container);
        apply(*chain);
    }

    // Items listed before and not after, each once in address order: its preview, then the item.
    static void cleanupRemovedItems(Container<T> const* before, Container<T> const* after)
    {
        std::set<T const*> const gone = [&] {
            std::set<T const*> result(before->items.begin(), before->items.end());
            for (T const* item : after->items)
                result.erase(item);
            return result;
        }();
        for (T const* item : gone) {
            auto preview = before->item2preview.find(item);
            if (preview != before->item2preview.end())
                delete preview->second;
            delete item;
        }
    }

    std::map<std::string, Container<T>*> m_collections;
};

} // namespace EditorCollection
