#include "Collection/CollectionSceneController.h"

#include "CatalogueLists.h"
#include "Collection/CollectionItemPromo.h"
#include "Collection/CollectionSceneBase.h"
#include "EditorCollection/CollectionID.h"
#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"
#include "Translation/Translator.h"
#include "imports/Registrator.h"

#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ICustomizationReader.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ILookAndFeelObserver.h>
#include <libApplication/URLKeys.h>
#include <libVQtDownloadManager/DownloadManagerCURL.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QSize>
#include <QUrl>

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
        // A built-in picture, read when its tile is first drawn; in place of preview.
        QString previewFile;
        std::map<std::string, QPixmap> localizedPreviews;
        QSize size;
        std::string nameTag;
        std::string descriptionTag;
        QString url;
        std::set<std::string> categories;
        std::set<std::string> locales;
        QString collection;
        CollectionItemPromo* item = nullptr;
        std::string statisticsKey;
        // The scene that holds item, so that its going away can clear the link.
        CollectionSceneBase* owner = nullptr;
        // Feed links come from outside: only web addresses are opened.
        bool webLinkOnly = false;
    };

    static Impl* s_impl;
    static int s_referenceCount;

    Impl();
    ~Impl() override;

    void addScene(CollectionSceneBase* scene);
    void removeScene(CollectionSceneBase* scene);
    void registerBuiltIn();
    void updateItems(QString const& collection);
    CollectionItemPromo* createItem(ItemDesc const& description, CollectionSceneBase* scene);
    static void showPreview(CollectionItemPromo* tile, ItemDesc const& description);

    void OnLocaleChanged(std::string const& locale) override;
    void OnThemeChanged(std::string const& theme) override;

    void requestFeed();
    void parseFeed(int result, QUrl const& url, QString const& path);

private:
    void open(std::string const& statisticsKey, QString const& url, bool webLinkOnly);

    QMap<QString, CollectionSceneBase*> scenes;
    QList<ItemDesc> items;
    Vorlix::Util::DownloadManagerCURL* downloader;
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

// The feed is a short list of tiles; anything larger is not read.
qint64 const maximumFeedSize = qint64(1) << 20;
// Pictures are tile previews: a larger one is refused before it is decoded.
int const maximumPictureSide = 4096;

std::string currentLocale(Vorlix::App::ILookAndFeelManager const* lookAndFeel)
{
    return lookAndFeel ? lookAndFeel->GetLocale() : std::string();
}

std::string utf8(QString const& text)
{
    return text.toUtf8().toStdString();
}

std::set<std::string> stringSet(QJsonArray const& array)
{
    std::set<std::string> strings;
    for (QJsonValue const& value : array)
        strings.insert(utf8(value.toString()));
    return strings;
}

// Base64 PNG data, possibly wrapped over several lines.
QPixmap decodePicture(QString text)
{
    static QRegularExpression const whitespace(QStringLiteral("\\s"));
    text.remove(whitespace);
    QByteArray data = QByteArray::fromBase64(text.toUtf8());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QSize const size = QImageReader(&buffer, "PNG").size();
    if (!size.isValid() || size.width() > maximumPictureSide || size.height() > maximumPictureSide)
        return QPixmap();
    QPixmap picture;
    picture.loadFromData(data, "PNG", Qt::AutoColor);
    return picture;
}

bool isWebAddress(QString const& address)
{
    QUrl const url(address, QUrl::StrictMode);
    QString const scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

CollectionSceneController::Impl::Impl()
    : PubSub::Agent("CollectionSceneController")
    , downloader(new Vorlix::Util::DownloadManagerCURL(this))
    , lookAndFeel(Vorlix::App::Application::GetLookAndFeel())
{
    Vorlix::Util::DownloadManagerCURL::Limits limits = downloader->limits();
    limits.maximumSize = maximumFeedSize;
    downloader->setLimits(limits);
    QObject::connect(downloader, &Vorlix::Util::DownloadManagerCURL::downloadComplete, this, &Impl::parseFeed);
    registerBuiltIn();
    requestFeed();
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
        description.previewFile = QStringLiteral(":/Imports/%1").arg(QString::fromUtf8(row.nameTag));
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
        if (localized != description.localizedPreviews.end())
            description.item->setPreview(localized->second);
        else
            showPreview(description.item, description);
    }
}

void CollectionSceneController::Impl::showPreview(CollectionItemPromo* tile, ItemDesc const& description)
{
    if (description.previewFile.isEmpty())
        tile->setPreview(description.preview);
    else
        tile->setPreviewFile(description.previewFile);
}

CollectionItemPromo* CollectionSceneController::Impl::createItem(ItemDesc const& description, CollectionSceneBase* scene)
{
    auto* const tile = new CollectionItemPromo(scene->style());
    showPreview(tile, description);
    tile->setSize(description.size);
    tile->setNameTag(description.nameTag);
    tile->setDescriptionTag(description.descriptionTag);
    tile->setStatus(ClickPreviews);
    std::string const statisticsKey = description.statisticsKey;
    QString const url = description.url;
    bool const webLinkOnly = description.webLinkOnly;
    QObject::connect(tile, &CollectionItemBase::clicked, this,
        [this, statisticsKey, url, webLinkOnly] { open(statisticsKey, url, webLinkOnly); });
    return tile;
}

void CollectionSceneController::Impl::open(std::string const& statisticsKey, QString const& url, bool webLinkOnly)
{
    auto const links = Vorlix::App::Application::GetLinksManager();
    QString const address = links->CompleteUrl(url, {});
    // A refused link is not a click on anything: it is not counted either.
    if (webLinkOnly && !isWebAddress(address)) {
        LOG(WARNING) << "The promoted tile \"" << statisticsKey << "\" links to \"" << utf8(address)
                     << "\", which is no web address: nothing is opened";
        return;
    }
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

void CollectionSceneController::Impl::requestFeed()
{
    auto const links = Vorlix::App::Application::GetLinksManager();
    QString const url = links ? links->GetUrl(Vorlix::COLLECTION_PROMO_FEED) : QString();
    // Without a configured feed there is nothing to fetch.
    if (url.isEmpty())
        return;
    downloader->download(QUrl(url, QUrl::TolerantMode), QString());
}

void CollectionSceneController::Impl::parseFeed(int result, QUrl const&, QString const& path)
{
    if (result != 0)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG(WARNING) << "Failed to open collection promo button feed file";
        return;
    }
    if (file.size() > maximumFeedSize) {
        LOG(WARNING) << "Collection promo button feed file is too large: " << file.size() << " bytes";
        return;
    }
    QJsonParseError error;
    QJsonDocument const document = QJsonDocument::fromJson(file.read(maximumFeedSize), &error);
    if (error.error != QJsonParseError::NoError) {
        LOG(WARNING) << "Failed to parse collection promo button feed file: " << utf8(error.errorString());
        return;
    }
    QJsonObject const root = document.object();
    if (root.value(QLatin1String("schemaVersion")).toInt(0) != 1) {
        LOG(WARNING) << "Unsupported collection promo button feed file schema";
        return;
    }

    std::set<QString> touched;
    for (QJsonValue const& entry : root.value(QLatin1String("buttons")).toArray()) {
        QJsonObject const button = entry.toObject();
        QString const id = button.value(QLatin1String("id")).toString();
        QJsonObject const names = button.value(QLatin1String("name")).toObject();
        QJsonObject const descriptions = button.value(QLatin1String("description")).toObject();
        QJsonObject const images = button.value(QLatin1String("image")).toObject();
        QJsonObject const size = button.value(QLatin1String("imageSize")).toObject();

        ItemDesc description;
        if (images.contains(QLatin1String("general")))
            description.preview = decodePicture(images.value(QLatin1String("general")).toString());
        description.size
            = QSize(size.value(QLatin1String("width")).toInt(), size.value(QLatin1String("height")).toInt());
        description.nameTag = utf8(id);
        description.descriptionTag = utf8(QStringLiteral("Desc %1").arg(id));
        description.url = button.value(QLatin1String("url")).toString();
        description.categories = stringSet(button.value(QLatin1String("categories")).toArray());
        description.locales = stringSet(button.value(QLatin1String("locales")).toArray());
        description.collection = button.value(QLatin1String("collection")).toString();
        description.statisticsKey = utf8(button.value(QLatin1String("statisticsKey")).toString());
        description.webLinkOnly = true;

        for (std::string const& locale : description.locales) {
            QString const key = QString::fromStdString(locale);
            Translator::registerTranslation(description.nameTag, names.value(key).toString(), locale);
            Translator::registerTranslation(description.descriptionTag, descriptions.value(key).toString(), locale);
            if (images.contains(key))
                description.localizedPreviews[locale] = decodePicture(images.value(key).toString());
        }
        items.append(description);
        touched.insert(description.collection);
    }
    for (QString const& collection : touched)
        updateItems(collection);
}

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
