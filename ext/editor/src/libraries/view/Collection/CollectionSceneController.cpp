#include "Collection/CollectionSceneController.h"

#include "CatalogueLists.h"
#include "Collection/CollectionItemPromo.h"
#include "Collection/CollectionSceneBase.h"
#include "EditorCollection/CollectionID.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"
#include "imports/Registrator.h"

#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ICustomizationReader.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ILookAndFeelObserver.h>
#include <libApplication/URLKeys.h>

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSize>

#include <glog/logging.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace EditorCollection {

class CollectionSceneController::Impl : public Vorlix::App::ILookAndFeelObserver,
                                        public PubSub::Publisher<Statistics::CollectionPromoButtonClicked>,
                                        public QObject
{
public:
    struct ItemDesc
    {
        QPixmap preview;
        std::map<std::string, QPixmap> localizedPreviews;
        QSize size;
        std::string nameTag;
        std::string descriptionTag;
        QString url;
        std::set<std::string> categories;
        std::set<std::string> locales;
        QString collection;
        CollectionItemBase* item = nullptr;
        std::string statisticsKey;
        // The scene that holds item, so that its going away can clear the link.
        CollectionSceneBase* owner = nullptr;
    };

    static Impl* s_impl;
    static int s_referenceCount;

    Impl();
    ~Impl() override;

    void addScene(CollectionSceneBase* scene);
    void removeScene(CollectionSceneBase* scene);
    void registerBuiltIn();
    void updateItems(QString const& collection);
    CollectionItemBase* createItem(ItemDesc const& description, CollectionSceneBase* scene);

    void OnLocaleChanged(std::string const& locale) override;
    void OnThemeChanged(std::string const& theme) override;

private:
    void open(std::string const& statisticsKey, QString const& url);

    QMap<QString, CollectionSceneBase*> scenes;
    QList<ItemDesc> items;
    // The manager this state observes, kept to withdraw from it.
    std::shared_ptr<Vorlix::App::ILookAndFeelManager> lookAndFeel;
};

CollectionSceneController::Impl* CollectionSceneController::Impl::s_impl = nullptr;
int CollectionSceneController::Impl::s_referenceCount = 0;

namespace {

struct BuiltInTile
{
    char const* nameTag;
    char const* descriptionTag;
    std::string const& category;
    Vorlix::URLKeys link;
    char const* statisticsKey;
};

std::string currentLocale(Vorlix::App::ILookAndFeelManager const* lookAndFeel)
{
    return lookAndFeel ? lookAndFeel->GetLocale() : std::string();
}

} // namespace

CollectionSceneController::Impl::Impl()
    : PubSub::Agent("CollectionSceneController")
    , lookAndFeel(Vorlix::App::Application::GetLookAndFeel())
{
    registerBuiltIn();
    if (lookAndFeel)
        lookAndFeel->RegisterObserver(this);
}

CollectionSceneController::Impl::~Impl()
{
    if (lookAndFeel)
        lookAndFeel->UnregisterObserver(this);
}

void CollectionSceneController::Impl::addScene(CollectionSceneBase* scene)
{
    scenes.insert(scene->collectionId(), scene);
    updateItems(scene->collectionId());
}

void CollectionSceneController::Impl::removeScene(CollectionSceneBase* scene)
{
    // The scene is already half destroyed: find it by address, never ask it for its id. A later
    // scene registered under the same id stays.
    for (auto it = scenes.begin(); it != scenes.end();) {
        if (it.value() == scene)
            it = scenes.erase(it);
        else
            ++it;
    }
    // Its tiles go with it; a later scene of that collection gets new ones.
    for (ItemDesc& description : items) {
        if (description.owner == scene) {
            description.item = nullptr;
            description.owner = nullptr;
        }
    }
}

void CollectionSceneController::Impl::registerBuiltIn()
{
    static BuiltInTile const table[] = {
        {"Music_TryMore", "Desc Music_TryMore", Import::SAMPLE_MUSIC, Vorlix::AUDIOBLOCKS_URL_other_import, "DM_MUSIC"},
        {"Audio_TryMore", "Desc Audio_TryMore", Import::SAMPLE_AUDIO, Vorlix::AUDIOBLOCKS_URL_other_import,
            "DM_SOUNDS"},
        {"Video_TryMore", "Desc Video_TryMore", Import::SAMPLE_VIDEO, Vorlix::VIDEOBLOCKS_URL_other_import, "DM_VIDEO"},
        {"Bgr_TryMore", "Desc Bgr_TryMore", Import::BACKGROUNDS, Vorlix::GRAPHICSTOCK_URL_other_import,
            "DM_BACKGROUND"},
    };

    std::set<std::string> locales;
    if (lookAndFeel) {
        for (std::string const& locale : lookAndFeel->GetAvailableLocales())
            locales.insert(locale);
    }
    std::shared_ptr<Vorlix::App::ICustomizationReader const> reader;
    if (auto const customization = Vorlix::App::Application::GetCustomizationManager())
        reader = customization->GetReader();

    for (BuiltInTile const& row : table) {
        if (Configuration::disabledPresets.count(row.nameTag))
            continue;
        ItemDesc description;
        description.preview = QPixmap(QStringLiteral(":/Imports/%1").arg(QString::fromUtf8(row.nameTag)));
        description.size = QSize(144, 81);
        description.nameTag = row.nameTag;
        description.descriptionTag = row.descriptionTag;
        auto const key = Vorlix::g_UrlKeysMap.find(row.link);
        if (reader && key != Vorlix::g_UrlKeysMap.end())
            description.url = QString::fromUtf8(reader->GetString(key->second).c_str());
        description.categories = {row.category};
        description.locales = locales;
        description.collection = QString::fromStdString(CollectionID::IMPORTS);
        description.statisticsKey = row.statisticsKey;
        items.append(description);
    }
}

void CollectionSceneController::Impl::updateItems(QString const& collection)
{
    CollectionSceneBase* const scene = scenes.value(collection, nullptr);
    std::string const locale = currentLocale(lookAndFeel.get());
    if (!scene)
        return;
    for (ItemDesc& description : items) {
        if (description.collection != collection)
            continue;
        if (!description.item) {
            description.item = createItem(description, scene);
            description.owner = scene;
            scene->addPromoItem(description.item, description.categories);
        }
        description.item->setEnabled(description.locales.count(locale) > 0);
        auto const localized = description.localizedPreviews.find(locale);
        description.item->setPreview(
            localized != description.localizedPreviews.end() ? localized->second : description.preview);
    }
}

CollectionItemBase* CollectionSceneController::Impl::createItem(ItemDesc const& description, CollectionSceneBase* scene)
{
    auto* const tile = new CollectionItemPromo(scene->style());
    tile->setPreview(description.preview);
    tile->setSize(description.size);
    tile->setNameTag(description.nameTag);
    tile->setDescriptionTag(description.descriptionTag);
    tile->setStatus(ClickPreviews);
    std::string const statisticsKey = description.statisticsKey;
    QString const url = description.url;
    QObject::connect(
        tile, &CollectionItemBase::clicked, this, [this, statisticsKey, url] { open(statisticsKey, url); });
    return tile;
}

void CollectionSceneController::Impl::open(std::string const& statisticsKey, QString const& url)
{
    auto const links = Vorlix::App::Application::GetLinksManager();
    QString const address = links->CompleteUrl(url, {});
    if (address.isEmpty())
        LOG(WARNING) << "The promoted tile \"" << statisticsKey << "\" has no link: nothing is opened";
    else
        links->OpenUrl(address);
    publish(Statistics::CollectionPromoButtonClicked(statisticsKey));
}

void CollectionSceneController::Impl::OnLocaleChanged(std::string const&)
{
    // updateItems may not change scenes, but take the ids first all the same.
    for (QString const& collection : scenes.keys())
        updateItems(collection);
}

void CollectionSceneController::Impl::OnThemeChanged(std::string const&)
{ }

CollectionSceneController::CollectionSceneController(CollectionSceneBase* scene)
    : QObject(scene)
    , scene(scene)
    , impl(nullptr)
{
    if (!Impl::s_impl)
        Impl::s_impl = new Impl();
    ++Impl::s_referenceCount;
    Impl::s_impl->addScene(scene);
    impl = Impl::s_impl;
}

CollectionSceneController::~CollectionSceneController()
{
    impl->removeScene(scene);
    if (Impl::s_referenceCount-- <= 1) {
        delete Impl::s_impl;
        Impl::s_impl = nullptr;
    }
}

} // namespace EditorCollection
