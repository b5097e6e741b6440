// The promoted tiles that every collection scene gets from its scene controller: the built-in try-more
// tiles of the import page, their locales, their links and usage events, and the shared state behind
// all controllers as scenes come and go.

#include "Collection/CataloguePages.h"
#include "Collection/CategoryItemDelegate.h"
#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionItemPromo.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Container.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/View.h"
#include "Effect/Object.h"
#include "FixedCollectionStyle.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "effects/Register.h"
#include "imports/Registrator.h"
#include "overlays/Register.h"
#include "transitions/Register.h"

#include <testsupport/Wait.h>
#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/LinksManager.h>

#include <QApplication>
#include <QDesktopServices>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using EditorCollection::CollectionItemBase;
using EditorCollection::CollectionSceneBase;

struct PlainStyle : FixedCollectionStyle
{
    PlainStyle()
    {
        preview[0] = 90, lineSpacing = 2, spacing[0] = spacing[1] = 6;
        for (int& margin : margins)
            margin = 4;
        normal = Qt::black, hover = Qt::blue, pressed = Qt::red;
        favourite[0] = favourite[1] = remove[0] = remove[1] = 12;
    }
};

// A scene of any collection with nothing but what its controller adds.
class BareScene : public CollectionSceneBase
{
public:
    BareScene(QGraphicsView* view, QString const& collectionId, CollectionStyle const* style)
        : CollectionSceneBase(view, collectionId, style, nullptr)
    { }

    std::deque<std::string> categories() const override { return {}; }
    std::set<std::string> newCategories() const override { return {}; }
    std::string defaultCategory() const override { return {}; }
    void updateDescription() override { }
};

// A look and feel that offers a fixed list of locales and counts its observers.
class OfferedLocales : public Vorlix::App::ILookAndFeelManager
{
public:
    OfferedLocales(std::string locale, std::vector<std::string> offered)
        : m_locale(std::move(locale))
        , m_offered(std::move(offered))
    { }

    std::string GetLocale() const override { return m_locale; }
    void SetLocale(std::string const& locale) override
    {
        m_locale = locale;
        NotifyLocaleChanged(locale);
    }
    std::string GetTheme() const override { return "Default"; }
    void SetTheme(std::string const& theme) override { NotifyThemeChanged(theme); }
    std::vector<std::string> GetAvailableLocales() const override { return m_offered; }

    void RegisterObserver(Vorlix::App::ILookAndFeelObserver* observer) override
    {
        ++observers;
        ILookAndFeelManager::RegisterObserver(observer);
    }
    void UnregisterObserver(Vorlix::App::ILookAndFeelObserver* observer) override
    {
        --observers;
        ILookAndFeelManager::UnregisterObserver(observer);
    }

    int observers = 0;

private:
    std::string m_locale;
    std::vector<std::string> m_offered;
};

class PromoClicks : public PubSub::Subscriber<Statistics::CollectionPromoButtonClicked>
{
public:
    PromoClicks()
        : PubSub::Agent("CollectionControllerTest::PromoClicks")
    {
        subscribeAll(typeid(Statistics::Object).name());
    }
    ~PromoClicks() override { unsubscribeAll(typeid(Statistics::Object).name()); }

    void notify(Statistics::CollectionPromoButtonClicked const& message) override { keys.push_back(message.key); }

    std::vector<std::string> keys;
};

// Links from a table; records what it is asked to open instead of opening it.
class RecordingLinks : public Vorlix::App::LinksManager
{
public:
    using LinksManager::LinksManager;

    bool OpenUrl(QString const& url) const override
    {
        opened.append(url);
        return true;
    }

    mutable QStringList opened;
};

// Stands for the user's browser: the desktop hands it every web address.
class TestOpener : public QObject
{
    Q_OBJECT
public slots:
    void open(QUrl const& url) { urls.append(url.toString()); }

public:
    QStringList urls;
};

class CollectionControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lookAndFeel = std::make_shared<OfferedLocales>("en", std::vector<std::string> {"en", "de"});
        Vorlix::App::Application::SetLookAndFeel(lookAndFeel);
        useLinks({{"AUDIOBLOCKS_URL_other_import", "https://sounds.example/more"},
            {"VIDEOBLOCKS_URL_other_import", "https://footage.example/more"}});
        // The edition's own value wins over the links table.
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(
            std::map<std::string, std::string> {{"GRAPHICSTOCK_URL_other_import", "https://pictures.example/bg"}}));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
        view.resize(800, 600);
    }

    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        Vorlix::App::Application::SetLookAndFeel(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        Vorlix::App::Application::SetLinksManager(nullptr);
    }

    void useLinks(std::map<std::string, std::string> const& links)
    {
        Vorlix::App::Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(links));
    }

    std::unique_ptr<BareScene> imports() { return std::make_unique<BareScene>(&view, "Imports", &style); }

    static CollectionItemBase* promoTile(CollectionSceneBase const& scene, std::string const& tag)
    {
        for (CollectionItemBase* tile : scene.promoItems()) {
            if (tile->tag() == tag)
                return tile;
        }
        return nullptr;
    }

    void click(CollectionSceneBase& scene, CollectionItemBase* tile)
    {
        view.setScene(&scene);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        scene.applyFilter();
        scene.arrangeItems();
        ASSERT_TRUE(tile->isVisible());
        QPoint const at = view.mapFromScene(tile->mapToScene(QPointF(10, 10)));
        // Spaced out, so that clicks in a row are not taken for a double click.
        QTest::mouseClick(
            view.viewport(), Qt::LeftButton, Qt::NoModifier, at, QApplication::doubleClickInterval() + 20);
    }

    PlainStyle style;
    QGraphicsView view;
    std::shared_ptr<OfferedLocales> lookAndFeel;
    TestOpener opener;
    PromoClicks clicks;
};

TEST_F(CollectionControllerTest, ImportPageListsTheFourTryMoreTilesFirstUnderTheirCategories)
{
    auto const scene = imports();
    struct Row
    {
        char const* tag;
        char const* category;
    };
    Row const rows[] = {{"Music_TryMore", "sample_music"}, {"Audio_TryMore", "sample_audio"},
        {"Video_TryMore", "sample_video"}, {"Bgr_TryMore", "backgrounds"}};

    ASSERT_EQ(scene->promoItems().size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].tag);
        CollectionItemBase* const tile = scene->promoItems().at(i);
        EXPECT_EQ(tile->tag(), rows[i].tag);
        EXPECT_EQ(scene->allItems().at(i), tile);
        EXPECT_EQ(tile->previewSize(), QSize(144, 81));
        EXPECT_EQ(tile->status(), EditorCollection::ClickPreviews);
        EXPECT_FALSE(tile->preview().isNull()) << "the picture :/Imports/" << rows[i].tag;
        EXPECT_TRUE(tile->isEnabled());

        scene->applyCategoryFilter(rows[i].category);
        scene->applyFilter();
        QList<CollectionItemBase*> const shown = scene->currentItems();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.front(), tile);
    }
}

// A tile of a category nobody opened costs no decoding: the picture is read from its file when the tile is first
// drawn, once.
TEST(CollectionItemPromo, ReadsItsPictureFileWhenFirstDrawnAndKeepsIt)
{
    QTemporaryDir dir;
    QString const file = dir.path() + "/tile.png";
    auto const write = [&](QColor const& colour) {
        QImage picture(16, 9, QImage::Format_RGB32);
        picture.fill(colour);
        return picture.save(file);
    };
    auto const drawn = [](QGraphicsScene& scene) {
        QImage shot(16, 9, QImage::Format_RGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        scene.render(&painter, QRectF(0, 0, 16, 9), QRectF(0, 0, 16, 9));
        return QColor(shot.pixel(8, 4));
    };
    PlainStyle style;
    QGraphicsScene scene;
    auto* tile = new EditorCollection::CollectionItemPromo(&style);
    tile->setSize(QSize(16, 9));
    scene.addItem(tile);
    ASSERT_TRUE(write(Qt::red));
    tile->setPreviewFile(file);
    ASSERT_TRUE(write(Qt::green));
    EXPECT_EQ(drawn(scene), QColor(Qt::green)) << "read when drawn, not when handed the file";
    ASSERT_TRUE(write(Qt::blue));
    EXPECT_EQ(drawn(scene), QColor(Qt::green)) << "read once";
    EXPECT_EQ(tile->preview().toImage().pixelColor(8, 4), QColor(Qt::green));

    // A picture handed in later takes the file's place.
    QPixmap yellow(16, 9);
    yellow.fill(Qt::yellow);
    tile->setPreview(yellow);
    EXPECT_EQ(drawn(scene), QColor(Qt::yellow));
}

TEST_F(CollectionControllerTest, OtherCollectionsGetNoBuiltInTiles)
{
    for (char const* id : {"Effects", "EffectsAudio", "Transitions", "Title", "Callout", "Sticker"}) {
        BareScene scene(&view, id, &style);
        EXPECT_TRUE(scene.promoItems().isEmpty()) << id;
    }
}

TEST_F(CollectionControllerTest, TryMoreTilesShowOnlyInTheOfferedLocales)
{
    struct Case
    {
        char const* locale;
        bool shown;
    };
    Case const cases[] = {{"en", true}, {"fr", false}, {"de", true}, {"", false}, {"en", true}};

    auto const scene = imports();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.locale);
        lookAndFeel->SetLocale(c.locale);
        scene->retranslate();
        scene->applyFilter();
        for (CollectionItemBase* tile : scene->promoItems()) {
            EXPECT_EQ(tile->isEnabled(), c.shown);
            EXPECT_EQ(scene->currentItems().contains(tile), c.shown);
        }
    }
}

TEST_F(CollectionControllerTest, StartingInALocaleOutsideTheListDisablesTheTiles)
{
    lookAndFeel->SetLocale("pt");
    auto const scene = imports();
    ASSERT_EQ(scene->promoItems().size(), 4);
    scene->applyFilter();
    for (CollectionItemBase* tile : scene->promoItems()) {
        EXPECT_FALSE(tile->isEnabled());
        EXPECT_FALSE(scene->currentItems().contains(tile));
    }
}

TEST_F(CollectionControllerTest, ClickOpensTheTilesLinkAndPublishesItsUsageKey)
{
    struct Case
    {
        char const* tag;
        char const* category;
        char const* url;
        char const* key;
    };
    Case const cases[] = {{"Bgr_TryMore", "backgrounds", "https://pictures.example/bg", "DM_BACKGROUND"},
        {"Music_TryMore", "sample_music", "https://sounds.example/more", "DM_MUSIC"},
        {"Audio_TryMore", "sample_audio", "https://sounds.example/more", "DM_SOUNDS"},
        {"Video_TryMore", "sample_video", "https://footage.example/more", "DM_VIDEO"}};

    auto const scene = imports();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tag);
        opener.urls.clear();
        clicks.keys.clear();
        CollectionItemBase* const tile = promoTile(*scene, c.tag);
        ASSERT_NE(tile, nullptr);
        scene->applyCategoryFilter(c.category);
        click(*scene, tile);
        EXPECT_EQ(opener.urls, QStringList {c.url});
        EXPECT_EQ(clicks.keys, std::vector<std::string> {c.key});
    }
}

TEST_F(CollectionControllerTest, AnEmptyLinkIsNotOpenedButTheClickIsCounted)
{
    auto const links
        = std::make_shared<RecordingLinks>(std::map<std::string, std::string> {{"GRAPHICSTOCK_URL_other_import", ""}});
    Vorlix::App::Application::SetLinksManager(links);
    Vorlix::App::Application::SetCustomizationManager(
        std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {}));
    auto const scene = imports();
    CollectionItemBase* const tile = promoTile(*scene, "Bgr_TryMore");
    ASSERT_NE(tile, nullptr);
    scene->applyCategoryFilter("backgrounds");

    click(*scene, tile);

    EXPECT_TRUE(links->opened.isEmpty());
    EXPECT_EQ(clicks.keys, std::vector<std::string> {"DM_BACKGROUND"});
}

TEST_F(CollectionControllerTest, ASceneRegisteredInPlaceOfAnotherGetsTheTilesOnceTheFirstIsGone)
{
    auto first = imports();
    auto const second = imports();
    ASSERT_EQ(first->promoItems().size(), 4);
    EXPECT_TRUE(second->promoItems().isEmpty());

    first.reset();
    // The second scene is still registered: the next refresh gives it tiles of its own.
    lookAndFeel->SetLocale("de");
    ASSERT_EQ(second->promoItems().size(), 4);
    for (CollectionItemBase* tile : second->promoItems()) {
        EXPECT_EQ(tile->scene(), second.get());
        EXPECT_TRUE(tile->isEnabled());
    }
}

TEST_F(CollectionControllerTest, LastSceneGoneWithdrawsTheObserverAndANewSceneStartsAfresh)
{
    auto effects = std::make_unique<BareScene>(&view, "Effects", &style);
    auto importsScene = imports();
    EXPECT_EQ(lookAndFeel->observers, 1);

    importsScene.reset();
    EXPECT_EQ(lookAndFeel->observers, 1);
    effects.reset();
    EXPECT_EQ(lookAndFeel->observers, 0);
    lookAndFeel->SetLocale("de");

    auto const again = imports();
    EXPECT_EQ(lookAndFeel->observers, 1);
    EXPECT_EQ(again->promoItems().size(), 4);
}

// Publishes one ordinary import item, as the import registration does for a bundle.
class ImportItems : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    ImportItems()
        : PubSub::Agent("CollectionControllerTest::ImportItems")
    { }

    void add(std::string const& tag, std::string const& category)
    {
        auto* item = new Import::Object;
        item->tag = tag;
        item->category = category;
        publish(EditorCollection::RegisterItemRequest<Import::Object>(
            EditorCollection::CollectionID::IMPORTS, item, nullptr, {category}, 0x06));
    }
};

TEST_F(CollectionControllerTest, RealImportPageShowsTheTryMoreTileFirstAndItsClickOpensTheLink)
{
    EditorCollection::Controller<Import::Object> controller;
    ImportCollectionWidget page;
    QTemporaryDir noBundles;
    Import::Registrator().registerImports(noBundles.path());
    ImportItems items;
    items.add("Another background", "backgrounds");
    items.add("A sample background", "backgrounds");
    page.resize(900, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EditorCollection::ImportScene* const scene = page.importScene();
    ASSERT_EQ(scene->promoItems().size(), 4);

    auto* const list = page.findChild<QListWidget*>("categories");
    ASSERT_NE(list, nullptr);
    QList<QListWidgetItem*> const rows = list->findItems(Translator::translate("backgrounds"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    rows.front()->setSelected(true);
    ASSERT_EQ(page.selectedCategory(), "backgrounds");
    KW_TRY_COMPARE(scene->currentItems().size(), 3);

    QList<CollectionItemBase*> const shown = scene->currentItems();
    EXPECT_EQ(shown.at(0)->tag(), "Bgr_TryMore");
    EXPECT_EQ(shown.at(0)->previewSize(), QSize(144, 81));
    EXPECT_EQ(shown.at(1)->tag(), "A sample background");
    EXPECT_EQ(shown.at(2)->tag(), "Another background");

    CollectionView* const view = page.collectionView();
    KW_TRY_VERIFY(view->viewport()->rect().contains(
        view->mapFromScene(shown.at(0)->mapToScene(shown.at(0)->boundingRect().center()))));
    QPoint const at = view->mapFromScene(shown.at(0)->mapToScene(QPointF(10, 10)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(opener.urls, QStringList {"https://pictures.example/bg"});
    EXPECT_EQ(clicks.keys, std::vector<std::string> {"DM_BACKGROUND"});

    // A locale the look and feel does not offer hides the tile on the page.
    lookAndFeel->SetLocale("pt");
    scene->retranslate();
    KW_TRY_COMPARE(scene->currentItems().size(), 2);
    EXPECT_FALSE(scene->currentItems().contains(shown.at(0)));
}

// Holds the container of one collection, as a catalogue page does.
template <class T> struct Browser : EditorCollection::View<T>
{
    explicit Browser(std::string const& collectionId)
    {
        container->collectionId = collectionId;
        this->doAdd(container, false);
    }
    ~Browser() override { this->doRemove(container); }

    // Item names and descriptions, the categories and their descriptions.
    void addKeys(std::set<std::string>& keys) const
    {
        for (T const* item : container->items) {
            keys.insert(item->tag);
            if constexpr (!std::is_same_v<T, Import::Object>)
                keys.insert(item->description);
        }
        keys.insert(container->categories.begin(), container->categories.end());
        for (auto const& entry : container->category2desc)
            keys.insert(entry.second);
    }

    EditorCollection::Container<T>* container = new EditorCollection::Container<T>;
};

TEST(ModelCatalogueTest, EveryRegisteredKeyHasAnEnglishText)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(KW_MODEL_CATALOGUE_EN)));

    EditorCollection::Controller<Effect::Object> effects;
    EditorCollection::Controller<Transition::Object> transitions;
    EditorCollection::Controller<Import::Object> importItems;
    Browser<Effect::Object> const video(EditorCollection::CollectionID::EFFECTS_VIDEO);
    Browser<Effect::Object> const audio(EditorCollection::CollectionID::EFFECTS_AUDIO);
    Browser<Transition::Object> const transition(EditorCollection::CollectionID::TRANSITIONS);
    Browser<Import::Object> const import(EditorCollection::CollectionID::IMPORTS);
    Transition::Register();
    Effect::Register();
    QTemporaryDir noBundles;
    Import::Registrator().registerImports(noBundles.path());

    std::set<std::string> keys {"Music_TryMore", "Desc Music_TryMore", "Audio_TryMore", "Desc Audio_TryMore",
        "Video_TryMore", "Desc Video_TryMore", "Bgr_TryMore", "Desc Bgr_TryMore"};
    video.addKeys(keys);
    audio.addKeys(keys);
    transition.addKeys(keys);
    import.addKeys(keys);
    ASSERT_GT(video.container->items.size(), 0u);
    ASSERT_GT(transition.container->items.size(), 0u);
    ASSERT_GT(import.container->categories.size(), 0u);

    std::vector<std::string> missing;
    for (std::string const& key : keys) {
        if (key.empty())
            continue;
        QString const text = catalogue.translate("editorModel", key.c_str());
        if (text.trimmed().isEmpty())
            missing.push_back(key);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys without a text, the first: " << missing.front();
}


// What the category list of each catalogue page shows, with the English catalogue installed: words,
// never the key a category is filed under.
TEST(ModelCatalogueTest, EveryCataloguePageNamesItsCategoriesInWords)
{
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(KW_MODEL_CATALOGUE_EN)));
    QCoreApplication::installTranslator(&catalogue);

    EditorCollection::Controller<Effect::Object> effects;
    EditorCollection::Controller<Transition::Object> transitions;
    EditorCollection::Controller<Import::Object> importItems;
    EditorCollection::Controller<Overlay::Preset> overlays;
    ImportCollectionWidget media;
    TransitionCollectionWidget transitionPage;
    TitleCollectionWidget titles;
    CalloutCollectionWidget callouts;
    StickerCollectionWidget stickers;
    EffectCollectionWidget effectPage;
    // The audio effects have a collection of their own in the program; without one the controller would
    // file their categories in the video one.
    CollectionView audioView;
    EditorCollection::EffectScene audio(&audioView, &audioView, Effect::Audio);
    Transition::Register();
    Effect::Register();
    Overlay::Register();
    QTemporaryDir noBundles;
    Import::Registrator().registerImports(noBundles.path());

    struct Page
    {
        char const* what;
        CollectionWidget& widget;
        int categories;
    };
    Page const pages[] = {{"media", media, 5}, {"transitions", transitionPage, 5}, {"titles", titles, 6},
        {"callouts", callouts, 4}, {"stickers", stickers, 6}, {"effects", effectPage, 6}};
    for (Page const& page : pages) {
        SCOPED_TRACE(page.what);
        // As when first shown: all pages but the media page make their widgets then.
        page.widget.make();
        auto* const list = page.widget.findChild<QListWidget*>("categories");
        ASSERT_NE(list, nullptr);
        int categories = 0;
        for (int row = 0; row < list->count(); ++row) {
            QString const id = list->item(row)->data(CategoryRole::Id).toString();
            QString const text = list->item(row)->text();
            if (id.isEmpty())
                continue;
            ++categories;
            EXPECT_FALSE(text.trimmed().isEmpty()) << id.toStdString();
            EXPECT_NE(text.toStdString(), id.toStdString()) << "the row shows its key";
        }
        EXPECT_EQ(categories, page.categories);
    }
    QCoreApplication::removeTranslator(&catalogue);
}

} // namespace

#include "CollectionControllerTest.moc"
