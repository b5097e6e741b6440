#pragma once

#include "Collection/TCollectionScene.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

namespace EditorCollection {

// The collection of a catalogue page whose scene is made when the page is first shown. The container is made
// with the page, so that the registrations right after the start are filed in it; the preview the scene is to
// follow waits here; a locate request for one of its items, which the scene must answer in the same delivery,
// makes the scene first (through `make`) and is handed on to it.
template <class Scene>
class CollectionHolder : public View<typename Scene::Item>,
                         public Preview::View<typename Scene::Item>,
                         public PubSub::Subscriber<LocateItemRequest<typename Scene::Item>>
{
public:
    using T = typename Scene::Item;

    CollectionHolder(std::string const& collectionId, std::function<void()> make)
        : PubSub::Agent("CollectionHolder")
        , m_make(std::move(make))
    {
        // Not owned here: the commit asks the type's controller to take it, and then observes it.
        auto chain = ContainerViewBase<Container<T>>::change(nullptr);
        chain->collectionId = collectionId;
        this->subscribeAll(typeid(T).name());
    }

    ~CollectionHolder() override
    {
        this->unsubscribeAll(typeid(T).name());
        Container<T> const* held = container();
        // The preview must not keep pointing at an item that goes with the container.
        if (m_preview && Preview::View<T>::knows(m_preview) && held && m_preview->target
            && held->item2status.count(m_preview->target)) {
            auto chain = Preview::View<T>::change(m_preview);
            chain->target = nullptr;
        }
        if (held)
            ContainerViewBase<Container<T>>::doRemove(held);
    }

    // Null until a controller took it.
    Container<T> const* container() const
    {
        auto const& known = ContainerViewBase<Container<T>>::knownObjects();
        return known.empty() ? nullptr : known.begin()->first;
    }

    Scene* scene() const { return m_scene; }
    // The scene made on the container; it follows the preview handed in so far.
    void setScene(Scene* scene)
    {
        m_scene = scene;
        followPreview(m_scene, m_preview);
    }

    void follow(Preview::Object<T> const* preview)
    {
        if (m_preview && m_preview != preview)
            Preview::View<T>::forget(m_preview);
        m_preview = preview;
        if (preview)
            Preview::View<T>::observe(preview);
        followPreview(m_scene, preview);
    }
    Preview::Object<T> const* preview() const { return m_preview; }

    void notify(LocateItemRequest<T> const& request) override
    {
        Container<T> const* held = container();
        if (!held || !request.object || held->item2categories.count(request.object) == 0)
            return;
        if (!m_scene)
            m_make();
        if (m_scene)
            m_scene->notify(request);
    }

private:
    std::function<void()> m_make;
    Scene* m_scene = nullptr;
    Preview::Object<T> const* m_preview = nullptr;
};

} // namespace EditorCollection
