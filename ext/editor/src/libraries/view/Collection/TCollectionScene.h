#pragma once

#include "CollectionItemBase.h"
#include "CollectionSceneBase.h"
#include "CollectionSceneDrag.h"
#include "Dialog.h"
#include "EditorCollection/ContextMenuFetcher.h"
#include "EditorCollection/Messages.h"
#include "EditorCollection/View.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "Preview/View.h"
#include "PubSub/Subscriber.h"
#include "Translation/Translator.h"
#include "Types/Image.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>
#include <string>
#include <vector>

namespace EditorCollection {

// The tile of one model object; its name, description and favourite identity come from the object.
template <class T, class Describer> class CollectionItem : public CollectionItemBase, public Describer
{
public:
    CollectionItem(CollectionStyle const* style, T const* object)
        : CollectionItemBase(style)
        , m_object(object)
    { }

    T const* object() const { return m_object; }
    void setObject(T const* object) { m_object = object; }

    void setNameTag(std::string const&) override { }
    void setDescriptionTag(std::string const&) override { }
    QString name() const override
    {
        return m_object ? QString(Translator::translate(Describer::tagOf(*m_object))) : QString();
    }
    QString description() const override
    {
        return m_object ? QString(Translator::translate(Describer::descriptionOf(*m_object))) : QString();
    }
    std::string tag() const override { return m_object ? Describer::tagOf(*m_object) : std::string(); }

protected:
    // The menu is filled by whoever knows the timeline, and shown only when it got something.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override
    {
        QMenu menu;
        ContextMenuFetcher<T> const fetcher(m_object, (status() & Draggable) ? Draggable : Downloading, &menu);
        if (!menu.isEmpty())
            menu.exec(event->screenPos());
        CollectionItemBase::contextMenuEvent(event);
    }

private:
    T const* m_object;
};

// The collection scene of one item type: it asks for its container at construction, mirrors the
// container's items as tiles, previews an item on a click, removes a user item after asking, answers
// locate requests and drags its tiles as archives of their objects.
template <class T, class Describer>
class TCollectionScene : public View<T>,
                         public CollectionSceneBase,
                         public Describer,
                         public Preview::View<T>,
                         public PubSub::Subscriber<LocateItemRequest<T>>
{
public:
    using Item = T;
    using Tile = CollectionItem<T, Describer>;
    using ContainerType = Container<T>;
    using ContainerView = ContainerViewBase<ContainerType>;
    using PreviewType = Preview::Object<T>;
    using PreviewView = Preview::View<T>;

    TCollectionScene(QGraphicsView* view, CollectionStyle const* style, std::string const& collectionId)
        : View<T>()
        , CollectionSceneBase(view, QString::fromUtf8(collectionId.c_str(), int(collectionId.size())), style, view)
    {
        // Not owned here: the commit asks the type's controller to take it, and then observes it.
        auto chain = ContainerView::change(nullptr);
        chain->collectionId = collectionId;
    }

    // On the collection's container made before the scene (none when no controller took it), which stays when
    // the scene goes. Its holder hands the scene the locate requests for its items: a scene made in the
    // delivery of one would not hear it.
    TCollectionScene(
        QGraphicsView* view, CollectionStyle const* style, std::string const& collectionId, ContainerType const* held)
        : View<T>()
        , CollectionSceneBase(view, QString::fromUtf8(collectionId.c_str(), int(collectionId.size())), style, view)
        , m_heldContainer(true)
    {
        if (held)
            ContainerView::observe(held);
    }

    ~TCollectionScene() override
    {
        // The preview must not keep pointing at an item that goes with the container.
        PreviewType const* preview = previewObject();
        if (preview && preview->target && isOwnObject(preview->target))
            setPreviewTarget(nullptr);
        ContainerType const* c = container();
        if (c && !m_heldContainer)
            ContainerView::doRemove(c);
    }

    // The container this scene mirrors, null until a controller took it.
    ContainerType const* container() const
    {
        auto const& known = ContainerView::knownObjects();
        return known.empty() ? nullptr : known.begin()->first;
    }
    // The preview object bound to this scene, if any.
    PreviewType const* previewObject() const
    {
        auto const& known = PreviewView::knownObjects();
        return known.empty() ? nullptr : known.begin()->first;
    }
    Tile* tileOf(T const* object) const
    {
        const_cast<TCollectionScene*>(this)->makeHeldTiles();
        return m_objectItems.value(object, nullptr);
    }
    QMap<T const*, Tile*> const& objectItems() const
    {
        const_cast<TCollectionScene*>(this)->makeHeldTiles();
        return m_objectItems;
    }

    std::deque<std::string> categories() const override
    {
        ContainerType const* c = container();
        return c ? c->categories : std::deque<std::string>();
    }
    std::set<std::string> newCategories() const override
    {
        ContainerType const* c = container();
        return c ? c->newCategories : std::set<std::string>();
    }
    std::string defaultCategory() const override
    {
        ContainerType const* c = container();
        return c ? c->defaultCategory : std::string();
    }
    void updateDescription() override
    {
        QString text;
        ContainerType const* c = container();
        if (c && !categoryFilter().empty()) {
            auto it = c->category2desc.find(categoryFilter());
            if (it != c->category2desc.end())
                text = Translator::translate(it->second);
        }
        emit descriptionUpdated(text);
    }

    void notify(LocateItemRequest<T> const& request) override
    {
        T const* object = request.object;
        ContainerType const* c = container();
        if (!c || !object || c->item2categories.count(object) == 0)
            return;
        std::set<std::string> const& itemCategories = c->item2categories.at(object);
        QString category;
        if (!itemCategories.empty()) {
            std::string const& first = *itemCategories.begin();
            category = QString::fromUtf8(first.c_str(), int(first.size()));
        }
        emit categoryRequested(category);
        emit itemHighlightRequested(tileOf(object));
    }

    // The drag format of this scene's items.
    virtual QString mimeType() const = 0;

    // Runs one drag of the tile; returns when it has ended.
    virtual void startItemDrag(Tile* tile)
    {
        if (!tile || !tile->object() || !(statusOf(tile->object()) & 0x04))
            return;
        Drag::run(view(), tile, [this, object = tile->object()](QMimeData* data) { fillMimeData(data, object); });
    }

    // The object's archive under mimeType(), without its images and blobs.
    virtual void fillMimeData(QMimeData* data, T const* object) { Drag::fill(data, mimeType(), object); }

protected:
    using Registration = ItemRegistration<T>;
    using View<T>::changedBy;
    void changedBy(ContainerType const* container, Registration const& changes) override
    {
        m_registration = &changes;
        struct Done
        {
            Registration const*& registration;
            ~Done() { registration = nullptr; }
        } done {m_registration};
        View<T>::changedBy(container, changes);
    }
    // After one item was filed only its tile is filtered; the sort its addition schedules filters them all.
    void collectionChanged() override
    {
        if (!m_registration) {
            applyFilter();
            return;
        }
        if (Tile* tile = m_objectItems.value(m_registration->item, nullptr))
            filterItem(tile);
    }

    // Until a view shows the scene or someone asks for its tiles, the items wait without: a catalogue page
    // nobody opened costs no tiles, and the start of the program no passes over them.
    bool makeHeldTiles() override
    {
        if (m_tilesMade)
            return false;
        m_tilesMade = true;
        std::vector<T const*> const held = std::move(m_held);
        m_held.clear();
        for (T const* object : held) {
            addObjectItem(object, previewOf(object));
            filterItem(m_objectItems.value(object));
        }
        return !held.empty();
    }

    void itemsAdded(std::deque<T const*> const& added) override
    {
        if (!m_tilesMade && view() && view()->isVisible())
            makeHeldTiles();
        for (T const* object : added) {
            if (m_tilesMade)
                addObjectItem(object, previewOf(object));
            else
                m_held.push_back(object);
            if (!m_heldContainer)
                PubSub::Details::SubscriberBase::subscribe(object);
        }
    }

    void itemsRemoved(std::deque<T const*> const& removed) override
    {
        PreviewType const* preview = previewObject();
        for (T const* object : removed) {
            m_held.erase(std::remove(m_held.begin(), m_held.end(), object), m_held.end());
            // Still alive here: the controller deletes removed items only after telling its observers.
            if (preview && preview->target == object)
                setPreviewTarget(nullptr);
            if (!m_heldContainer)
                PubSub::Details::SubscriberBase::unsubscribe(object);
            removeObjectItem(object);
        }
    }

    void categoriesChanged() override { emit categoriesUpdated(); }

    void itemsStatusChanged() override
    {
        for (auto it = m_objectItems.begin(); it != m_objectItems.end(); ++it)
            updateStatus(it.value(), it.key());
    }

    void itemStatusChanged(T const* object) override
    {
        if (Tile* tile = m_objectItems.value(object, nullptr))
            updateStatus(tile, object);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        CollectionSceneBase::mouseMoveEvent(event);
        if (!(event->buttons() & Qt::LeftButton))
            return;
        QPointF const down = event->buttonDownScenePos(Qt::LeftButton);
        if ((event->scenePos() - down).manhattanLength() <= QApplication::startDragDistance())
            return;
        QGraphicsItem* under = itemAt(down, view() ? view()->transform() : QTransform());
        if (Tile* tile = dynamic_cast<Tile*>(under))
            startItemDrag(tile);
    }

    void addObjectItem(T const* object, Types::Image const* image)
    {
        auto* tile = new Tile(style(), object);
        if (image)
            tile->setPreview(QPixmap(*image));
        // Writes the tooltips too.
        tile->setStatus(statusOf(object));
        m_objectItems.insert(object, tile);
        QObject::connect(
            tile, &CollectionItemBase::removeRequested, tile, [this, object] { removeRequested(object); },
            Qt::DirectConnection);
        QObject::connect(
            tile, &CollectionItemBase::clicked, tile, [this, object] { clicked(object); }, Qt::DirectConnection);
        ContainerType const* c = container();
        std::set<std::string> categories;
        if (c) {
            auto it = c->item2categories.find(object);
            if (it != c->item2categories.end())
                categories = it->second;
        }
        addCollectionItem(tile, categories);
    }

    void removeObjectItem(T const* object)
    {
        Tile* tile = m_objectItems.value(object, nullptr);
        if (!tile)
            return;
        tile->setObject(nullptr);
        m_objectItems.remove(object);
        removeCollectionItem(tile);
    }

private:
    Types::Image const* previewOf(T const* object) const
    {
        ContainerType const* c = container();
        if (!c)
            return nullptr;
        auto it = c->item2preview.find(object);
        return it == c->item2preview.end() ? nullptr : it->second;
    }

    void updateStatus(Tile* tile, T const* object)
    {
        int const status = statusOf(object);
        if (tile->status() != status)
            tile->setStatus(status);
    }

    int statusOf(T const* object) const
    {
        ContainerType const* c = container();
        if (!c)
            return 0;
        auto it = c->item2status.find(object);
        return it == c->item2status.end() ? 0 : it->second;
    }

    bool isOwnObject(T const* object) const
    {
        ContainerType const* c = container();
        return c && c->item2status.count(object) != 0;
    }

    void setPreviewTarget(T const* target)
    {
        PreviewType const* preview = previewObject();
        if (!preview)
            return;
        auto chain = PreviewView::change(preview);
        chain->target = target;
    }

    void clicked(T const* object)
    {
        if (!(statusOf(object) & 0x02) || !previewObject())
            return;
        setPreviewTarget(object);
    }

    void removeRequested(T const* object)
    {
        char const* context = "EditorCollection::TCollectionScene";
        if (!Dialog::alertAction(QCoreApplication::translate(context, "Remove preset"),
                QCoreApplication::translate(context, "Do You want to delete this preset permanently?"),
                QCoreApplication::translate(context, "Delete"), QString()))
            return;
        {
            PersistentItemHelper<T> saver;
            saver.publish(RemovePersistentItemRequest<T>(object));
        }
        // Cleared first: the item is deleted as soon as the container lets it go.
        PreviewType const* preview = previewObject();
        if (preview && preview->target == object)
            setPreviewTarget(nullptr);
        ContainerType const* c = container();
        if (!c)
            return;
        auto chain = ContainerView::change(c);
        chain->removeItem(object);
    }

    QMap<T const*, Tile*> m_objectItems;
    // The registration being told, while it is.
    Registration const* m_registration = nullptr;
    // Items whose tiles wait, in the order they came, until the tiles are made.
    std::vector<T const*> m_held;
    bool m_tilesMade = false;
    // The container is another's, made before the scene.
    bool m_heldContainer = false;
};

// The scene follows one preview object, the last one handed in; none leaves it without.
template <class Scene> void followPreview(Scene* scene, Preview::Object<typename Scene::Item> const* preview)
{
    if (!scene)
        return;
    if (auto const* earlier = scene->previewObject())
        scene->previewForget(earlier);
    if (preview)
        scene->previewObserve(preview);
}

} // namespace EditorCollection
