#include "effects/Register.h"
#include "imports/Register.h"
#include "overlays/Register.h"
#include "transitions/Register.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "Transition/Object.h"
#include "Types/Image.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using EditorCollection::CollectionID;

// What the catalogue pages and the audio-effects panel do before the catalogues register: create the
// collections of one item type.
template <class T> class Browsers : public EditorCollection::View<T>
{
public:
    explicit Browsers(std::vector<std::string> const& ids)
    {
        for (std::string const& id : ids) {
            auto* container = new EditorCollection::Container<T>;
            container->collectionId = id;
            this->doAdd(container, false);
            m_opened[id] = container;
        }
    }
    // The controller then deletes the containers with their items and previews.
    ~Browsers() override
    {
        for (auto const& [id, container] : m_opened)
            this->doRemove(container);
    }

    EditorCollection::Container<T> const& operator[](std::string const& id) const { return *m_opened.at(id); }

private:
    std::map<std::string, EditorCollection::Container<T>*> m_opened;
};

// The collection ids of the categories messages, in the order all catalogues sent them.
class CategoriesOrder : public PubSub::Subscriber<EditorCollection::RegisterCategoriesRequest<Transition::Object>,
                            EditorCollection::RegisterCategoriesRequest<Effect::Object>,
                            EditorCollection::RegisterCategoriesRequest<Overlay::Preset>,
                            EditorCollection::RegisterCategoriesRequest<Import::Object>>
{
public:
    CategoriesOrder()
        : PubSub::Agent("CatalogueCategoriesOrder")
    {
        for (char const* type : types())
            subscribeAll(type);
    }
    ~CategoriesOrder() override
    {
        for (char const* type : types())
            unsubscribeAll(type);
    }
    void notify(EditorCollection::RegisterCategoriesRequest<Transition::Object> const& m) override { add(m); }
    void notify(EditorCollection::RegisterCategoriesRequest<Effect::Object> const& m) override { add(m); }
    void notify(EditorCollection::RegisterCategoriesRequest<Overlay::Preset> const& m) override { add(m); }
    void notify(EditorCollection::RegisterCategoriesRequest<Import::Object> const& m) override { add(m); }

    std::vector<std::string> ids;

private:
    static std::vector<char const*> types()
    {
        return {typeid(Transition::Object).name(), typeid(Effect::Object).name(), typeid(Overlay::Preset).name(),
            typeid(Import::Object).name()};
    }
    template <class Message> void add(Message const& message) { ids.push_back(message.collectionId); }
};

class ImportProbe : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    ImportProbe()
        : PubSub::Agent("ImportProbe")
    { }
    // A later item whose medium is missing and has no address, as a user bundle could bring one.
    Import::Object const* add(std::string const& location)
    {
        auto* item = new Import::Object;
        item->tag = "Probe";
        item->location = location;
        publish(EditorCollection::RegisterItemRequest<Import::Object>(
            CollectionID::IMPORTS, item, new Types::Image, {"user_files"}, 6));
        return item;
    }
};

// Runs the event loop until `done` holds or five seconds pass.
template <class Condition> bool eventually(Condition done)
{
    QDeadlineTimer const deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class CatalogueStartUp : public Klipwerk::Test::TempDir
{
protected:
    CatalogueStartUp()
    {
        // The stock content that the build put beside the program; user folders of the test's own.
        qputenv("KLIPWERK_RESOURCES", KW_APP_FOLDER);
        qputenv("XDG_DATA_HOME", filePath("data").toUtf8());
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
        Settings::setDownloadableResourcesPath(filePath("Media Content"));
    }
    ~CatalogueStartUp() override { Vorlix::App::Application::SetSettingsManager(nullptr); }

    EditorCollection::Controller<Transition::Object> transitionController;
    EditorCollection::Controller<Effect::Object> effectController;
    EditorCollection::Controller<Overlay::Preset> overlayController;
    EditorCollection::Controller<Import::Object> importController;
    EditorCollection::PersistentItemController<Overlay::Preset> overlayBundles;
    EditorCollection::PersistentItemController<Import::Object> importBundles;
    Browsers<Transition::Object> transitions {{CollectionID::TRANSITIONS}};
    Browsers<Effect::Object> effects {{CollectionID::EFFECTS_VIDEO, CollectionID::EFFECTS_AUDIO}};
    Browsers<Overlay::Preset> overlays {{CollectionID::TITLES, CollectionID::CALLOUTS, CollectionID::STICKERS}};
    Browsers<Import::Object> imports {{CollectionID::IMPORTS}};
};

// The program's start, in main's order; then the event loop, where the import monitor finds every
// stock medium in place (nothing is fetched), and the quit, which ends the monitor.
TEST_F(CatalogueStartUp, CataloguesFillAllSevenCollectionsInOrderAndStockImportsNeedNoNetwork)
{
    CategoriesOrder order;
    Transition::Register();
    Effect::Register();
    Overlay::Register();
    Import::Register();

    EXPECT_EQ(order.ids,
        (std::vector<std::string> {
            "Transitions", "Effects", "EffectsAudio", "Title", "Callout", "Sticker", "Imports"}));
    EXPECT_FALSE(transitions[CollectionID::TRANSITIONS].items.empty());
    for (std::string const& id : {CollectionID::EFFECTS_VIDEO, CollectionID::EFFECTS_AUDIO})
        EXPECT_FALSE(effects[id].items.empty()) << id;
    for (std::string const& id : {CollectionID::TITLES, CollectionID::CALLOUTS, CollectionID::STICKERS})
        EXPECT_FALSE(overlays[id].items.empty()) << id;

    auto const& stock = imports[CollectionID::IMPORTS];
    auto const statuses = [&stock] {
        std::map<std::string, int> result;
        for (Import::Object const* item : stock.items)
            result[item->tag] = stock.item2status.at(item);
        return result;
    };
    std::map<std::string, int> const registered {{"Music_Morning", 6}, {"Music_Pulse", 6}, {"Sound_Chime", 6},
        {"Sound_Whoosh", 6}, {"Video_Fractal", 6}, {"Background_b1", 6}, {"Background_b2", 6}, {"Background_b6", 38}};
    EXPECT_EQ(statuses(), registered);
    for (Import::Object const* item : stock.items) {
        EXPECT_TRUE(QFileInfo(QString::fromStdString(item->location)).isFile()) << item->location;
        EXPECT_TRUE(stock.item2preview.at(item) && !stock.item2preview.at(item)->isNull()) << item->tag;
    }

    // Once the monitor has seen the collection, a later item that cannot be fetched shows the error.
    ImportProbe probe;
    Import::Object const* unfetchable = probe.add(filePath("Media Content/Probe.mp3").toStdString());
    EXPECT_TRUE(eventually([&] { return stock.item2status.at(unfetchable) & EditorCollection::DownloadFailed; }));
    std::map<std::string, int> withProbe = registered;
    withProbe["Probe"] = stock.item2status.at(unfetchable);
    EXPECT_EQ(statuses(), withProbe);

    // After the quit nothing watches the collection any more.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    Import::Object const* late = probe.add(filePath("Media Content/Late.mp3").toStdString());
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(stock.item2status.at(late), 6);
}

} // namespace

namespace {

// The program lists the import categories with its window and reads the stock bundles, whose items and previews the
// first picture does not show, right after that picture.
TEST_F(CatalogueStartUp, ImportCategoriesListBeforeTheStockBundlesAreRead)
{
    Import::RegisterCategories();
    auto const& stock = imports[CollectionID::IMPORTS];
    EXPECT_EQ(stock.categories,
        (std::deque<std::string> {"user_files", "sample_audio", "sample_music", "sample_video", "backgrounds"}));
    EXPECT_EQ(stock.defaultCategory, "user_files");
    EXPECT_TRUE(stock.items.empty());
    EXPECT_TRUE(stock.item2preview.empty());

    Import::RegisterItems();
    EXPECT_EQ(stock.items.size(), 8u);
    for (Import::Object const* item : stock.items) {
        EXPECT_EQ(stock.item2status.at(item) & ~EditorCollection::NewBadge, 6) << item->tag;
        EXPECT_TRUE(stock.item2preview.at(item) && !stock.item2preview.at(item)->isNull()) << item->tag;
    }
    EXPECT_EQ(stock.categories.size(), 5u) << "the items bring no category of their own";

    // The quit ends the monitor the categories came with.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

} // namespace
