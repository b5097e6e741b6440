#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/ItemFetcher.h"
#include "Overlay/Preset.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Transition/Object.h"
#include "Types/Image.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMap>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using EditorCollection::CollectionID;
using Overlays = EditorCollection::Container<Overlay::Preset>;
using Trace = std::vector<std::string>;

int g_deletedItems = 0;
int g_deletedPreviews = 0;

class CountedPreset : public Overlay::Preset
{
public:
    ~CountedPreset() override { ++g_deletedItems; }
};

class CountedImage : public Types::Image
{
public:
    ~CountedImage() override { ++g_deletedPreviews; }
};

// A catalogue browser: creates its container and records the difference hooks.
template <class T> class Browser : public EditorCollection::View<T>
{
public:
    using Container = EditorCollection::Container<T>;
    Trace trace;

    // Closes what it opened, so that the controller deletes the containers and their items.
    ~Browser() override
    {
        for (Container* container : m_opened) {
            if (this->knows(container))
                this->doRemove(container);
        }
    }

    Container* open(std::string const& id)
    {
        auto* container = new Container;
        container->collectionId = id;
        this->doAdd(container, false);
        m_opened.push_back(container);
        return container;
    }

protected:
    void itemsChanged(Container const*) override { trace.push_back("itemsChanged"); }
    void itemsAdded(std::deque<T const*> const& items) override
    {
        trace.push_back("itemsAdded " + std::to_string(items.size()));
    }
    void itemsRemoved(std::deque<T const*> const& items) override
    {
        trace.push_back("itemsRemoved " + std::to_string(items.size()));
    }
    void categoriesChanged() override { trace.push_back("categoriesChanged"); }
    void itemsStatusChanged() override { trace.push_back("itemsStatusChanged"); }
    void itemCategoriesChanged() override { trace.push_back("itemCategoriesChanged"); }
    void collectionChanged(Container const*) override { trace.push_back("collectionChanged(o)"); }

private:
    std::vector<Container*> m_opened;
};

class Registrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Overlay::Preset>,
                      EditorCollection::RegisterCategoriesRequest<Overlay::Preset>,
                      EditorCollection::RegisterCategoryDescriptionRequest<Overlay::Preset>,
                      EditorCollection::RegisterItemRequest<Transition::Object>>
{
public:
    Registrar()
        : PubSub::Agent("Registrar")
    { }
    void item(std::string const& id, Overlay::Preset const* item, Types::Image const* preview,
        std::set<std::string> const& categories, int status = EditorCollection::Draggable)
    {
        publish(EditorCollection::RegisterItemRequest<Overlay::Preset>(id, item, preview, categories, status));
    }
    void categories(std::string const& id, std::deque<std::string> const& categories, std::string const& fallback)
    {
        publish(EditorCollection::RegisterCategoriesRequest<Overlay::Preset>(id, categories, fallback));
    }
};

class Collection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_deletedItems = g_deletedPreviews = 0;
        titles = browser.open(CollectionID::TITLES);
        callouts = browser.open(CollectionID::CALLOUTS);
        stickers = browser.open(CollectionID::STICKERS);
        browser.trace.clear();
    }

    EditorCollection::Controller<Overlay::Preset> controller;
    Browser<Overlay::Preset> browser;
    Registrar registrar;
    Overlays* titles = nullptr;
    Overlays* callouts = nullptr;
    Overlays* stickers = nullptr;
};

TEST_F(Collection, BrowserContainersAreOwnedByTheControllerAndDuplicatesRefused)
{
    EXPECT_TRUE(browser.collectionIsObserved(titles));
    EXPECT_FALSE(browser.collectionIsOwned(titles));
    Browser<Overlay::Preset> other;
    auto* duplicate = new Overlays;
    duplicate->collectionId = CollectionID::TITLES;
    other.doAdd(duplicate, false);
    EXPECT_FALSE(other.collectionIsObserved(duplicate));
    delete duplicate;
}

TEST_F(Collection, RegistrationsFillTheirContainerOnly)
{
    Overlay::Preset* a = new Overlay::Preset;
    auto* firstPreview = new Types::Image;
    auto* secondPreview = new Types::Image;
    registrar.categories(CollectionID::TITLES, {"a", "b"}, "a");
    registrar.categories(CollectionID::TITLES, {"b", "c", "x", "x"}, "c");
    registrar.item(CollectionID::TITLES, a, firstPreview, {"a"});
    registrar.item(CollectionID::TITLES, a, secondPreview, {"b"}, EditorCollection::NewBadge);

    EXPECT_EQ(titles->categories, (std::deque<std::string> {"a", "b", "c", "x", "x"}));
    EXPECT_EQ(titles->defaultCategory, "c");
    EXPECT_EQ(titles->items, (std::deque<Overlay::Preset const*> {a, a}));
    EXPECT_EQ(titles->item2preview.at(a), secondPreview);
    EXPECT_EQ(titles->item2categories.at(a), (std::set<std::string> {"b"}));
    EXPECT_EQ(titles->item2status.at(a), EditorCollection::NewBadge);
    EXPECT_TRUE(callouts->items.empty());
    EXPECT_TRUE(stickers->items.empty());
    EXPECT_TRUE(callouts->categories.empty());
    delete firstPreview; // replaced by the second registration, so nobody else will
}

TEST_F(Collection, UnknownCollectionIdIsIgnoredAmongSeveralContainers)
{
    auto* item = new Overlay::Preset;
    registrar.item("NoSuchCollection", item, nullptr, {});
    EXPECT_TRUE(titles->items.empty());
    EXPECT_TRUE(callouts->items.empty());
    EXPECT_TRUE(stickers->items.empty());
    EXPECT_TRUE(browser.trace.empty());
    delete item;
}

TEST_F(Collection, UnknownCollectionIdGoesToTheOnlyContainer)
{
    EditorCollection::Controller<Transition::Object> transitionController;
    Browser<Transition::Object> transitionBrowser;
    auto* transitions = transitionBrowser.open(CollectionID::TRANSITIONS);
    auto* item = new Transition::Object;
    registrar.publish(EditorCollection::RegisterItemRequest<Transition::Object>("Elsewhere", item, nullptr, {}, 0));
    EXPECT_EQ(transitions->items, (std::deque<Transition::Object const*> {item}));
}

TEST_F(Collection, DifferenceHooksNameWhatChanged)
{
    auto* a = new Overlay::Preset;
    auto* b = new Overlay::Preset;
    registrar.item(CollectionID::TITLES, a, nullptr, {"x"});
    EXPECT_EQ(browser.trace,
        (Trace {
            "itemsChanged", "itemsAdded 1", "itemsStatusChanged", "itemCategoriesChanged", "collectionChanged(o)"}));
    registrar.item(CollectionID::TITLES, b, nullptr, {"x"});

    struct Case
    {
        char const* name;
        void (*edit)(Overlays&);
        Trace expected;
    } const cases[] = {
        {"move", [](Overlays& c) { std::swap(c.items[0], c.items[1]); }, {"itemsChanged", "collectionChanged(o)"}},
        {"description", [](Overlays& c) { c.category2desc["x"] = "Things"; }, {"collectionChanged(o)"}},
        {"categories", [](Overlays& c) { c.addCategories({"y"}); }, {"categoriesChanged", "collectionChanged(o)"}},
    };
    for (Case const& c : cases) {
        browser.trace.clear();
        {
            c.edit(*browser.change(titles));
        }
        EXPECT_EQ(browser.trace, c.expected) << c.name;
    }
}

// What a view that is no catalogue browser sees of each change: the previous state and the new one.
class Historian : public EditorCollection::ContainerViewBase<Overlays>
{
public:
    struct State
    {
        std::deque<Overlay::Preset const*> items;
        std::map<Overlay::Preset const*, Types::Image const*> previews;
        std::map<Overlay::Preset const*, std::set<std::string>> categories;
        std::map<Overlay::Preset const*, int> statuses;
        bool operator==(State const& other) const
        {
            return items == other.items && previews == other.previews && categories == other.categories
                && statuses == other.statuses;
        }
    };
    static State of(Overlays const& container)
    {
        return {container.items, container.item2preview, container.item2categories, container.item2status};
    }
    std::vector<std::pair<State, State>> changes;

protected:
    void collectionChanged(Overlays const* object, Overlays const* before) override
    {
        changes.emplace_back(of(*before), of(*object));
    }
};

TEST_F(Collection, AViewOfTheWholeContainerSeesTheStateBeforeEachRegistration)
{
    Historian historian;
    historian.collectionObserve(titles);
    auto* a = new Overlay::Preset;
    auto* b = new Overlay::Preset;
    auto* firstPreview = new Types::Image;
    auto* secondPreview = new Types::Image;
    struct Step
    {
        Overlay::Preset const* item;
        Types::Image const* preview;
        std::set<std::string> categories;
        int status;
    } const steps[] = {
        {a, firstPreview, {"x"}, EditorCollection::Draggable},
        {b, nullptr, {}, 0},
        // Listed again: its entries are replaced and come back on the way back.
        {a, secondPreview, {"y", "z"}, EditorCollection::NewBadge},
    };
    for (Step const& step : steps) {
        Historian::State const before = Historian::of(*titles);
        historian.changes.clear();
        registrar.item(CollectionID::TITLES, step.item, step.preview, step.categories, step.status);
        ASSERT_EQ(historian.changes.size(), 1u);
        EXPECT_TRUE(historian.changes[0].first == before);
        EXPECT_TRUE(historian.changes[0].second == Historian::of(*titles));
    }
    EXPECT_EQ(titles->items, (std::deque<Overlay::Preset const*> {a, b, a}));
    historian.collectionForget(titles);
    delete firstPreview; // replaced by the third registration, so nobody else will
}

TEST_F(Collection, RemovedItemsAndContainersDeleteTheirItemsAndPreviews)
{
    auto* a = new CountedPreset;
    auto* b = new CountedPreset;
    auto* c = new CountedPreset;
    registrar.item(CollectionID::TITLES, a, new CountedImage, {});
    registrar.item(CollectionID::TITLES, b, nullptr, {});
    registrar.item(CollectionID::CALLOUTS, c, new CountedImage, {});

    browser.trace.clear();
    {
        browser.change(titles)->removeItem(a);
    }
    EXPECT_EQ(g_deletedItems, 1);
    EXPECT_EQ(g_deletedPreviews, 1);
    EXPECT_EQ(titles->items, (std::deque<Overlay::Preset const*> {b}));
    EXPECT_EQ(browser.trace.front(), "itemsChanged");

    browser.doRemove(callouts);
    EXPECT_EQ(g_deletedItems, 2);
    EXPECT_EQ(g_deletedPreviews, 2);
    EXPECT_FALSE(browser.collectionIsObserved(callouts));
}

TEST_F(Collection, ContainerRoundTripsAsEmpty)
{
    registrar.item(CollectionID::TITLES, new Overlay::Preset, nullptr, {"a"});
    registrar.categories(CollectionID::TITLES, {"a"}, "a");
    QMap<QString, QByteArray> contents;
    QByteArray bytes;
    {
        Serialize::LocalContentReceiver receiver(contents);
        std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
        *writer& static_cast<Serialize::ISerializable const*>(titles);
    }
    Serialize::ObjectStorage storage;
    Serialize::LocalContentExtractor extractor(contents);
    std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(bytes, extractor, storage));
    std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
    Serialize::ISerializable* root = nullptr;
    *reader& root;
    std::unique_ptr<Serialize::ISerializable> owned(root);
    auto* read = dynamic_cast<Overlays*>(root);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetNameInArchive(), "OverlayCollection");
    EXPECT_TRUE(read->items.empty());
    EXPECT_TRUE(read->collectionId.empty());
    EXPECT_TRUE(read->categories.empty());
}

TEST_F(Collection, FetcherReturnsAllOrAppendsFilteredItems)
{
    EditorCollection::Controller<Transition::Object> transitionController;
    Browser<Transition::Object> transitionBrowser;
    auto* transitions = transitionBrowser.open(CollectionID::TRANSITIONS);
    auto* a = new Transition::Object;
    auto* b = new Transition::Object;
    for (auto [item, category] : {std::pair {a, "x"}, {b, "y"}, {a, "x"}})
        registrar.publish(EditorCollection::RegisterItemRequest<Transition::Object>(
            CollectionID::TRANSITIONS, item, nullptr, {category}, 0));
    ASSERT_EQ(transitions->items.size(), 3u);

    using Items = std::deque<Transition::Object const*>;
    EditorCollection::ItemFetcher<Transition::Object> fetcher;
    EXPECT_EQ(fetcher.fetchItems(CollectionID::TRANSITIONS, ""), (Items {a, b, a}));
    EXPECT_EQ(fetcher.fetchItems(CollectionID::TRANSITIONS, "y"), (Items {a, b, a, b}));
    EXPECT_EQ(fetcher.fetchItems("Unknown", ""), (Items {a, b, a, b}));
    EXPECT_TRUE(EditorCollection::ItemFetcher<Transition::Object>().fetchItems("Unknown", "").empty());
}

} // namespace
