#include "../../settings/tests/SettingsFixture.h"
#include "../../util/tests/UtilTestSupport.h"

#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionScenes.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "FixedCollectionStyle.h"
#include "PersistentCollection/Messages.h"
#include "Preview/View.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "StickyGrid.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMessageBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using EditorCollection::CollectionItemBase;
using EditorCollection::CollectionSceneBase;

// Fixed sizes; the pictures stay null.
struct TestStyle : FixedCollectionStyle
{
    TestStyle()
    {
        margins[0] = 11, margins[1] = 13, margins[2] = 17, margins[3] = 19;
        remove[2] = 80;
    }
};

// A scene without a model behind it, counting its deferred passes.
class CountingScene : public CollectionSceneBase
{
public:
    CountingScene(QGraphicsView* view, CollectionStyle const* style)
        : CollectionSceneBase(view, QStringLiteral("TestTiles"), style, nullptr)
    { }

    std::deque<std::string> categories() const override { return {}; }
    std::set<std::string> newCategories() const override { return {}; }
    std::string defaultCategory() const override { return {}; }
    void updateDescription() override { emit descriptionUpdated(QString()); }

    void arrangeItems() override
    {
        ++arrangements;
        CollectionSceneBase::arrangeItems();
    }
    void sortItems() override
    {
        ++sorts;
        CollectionSceneBase::sortItems();
    }

    int arrangements = 0;
    int sorts = 0;
};

QStringList namesOf(QList<CollectionItemBase*> const& items)
{
    QStringList names;
    for (CollectionItemBase const* item : items)
        names << item->name();
    return names;
}

void settle()
{
    // Two passes: the posted request, then the 0 ms timer it starts.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

class CollectionScene : public Klipwerk::Test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        view = std::make_unique<QGraphicsView>();
        view->setFrameShape(QFrame::NoFrame);
        view->resize(400, 300);
        scene = std::make_unique<CountingScene>(view.get(), &style);
    }
    void TearDown() override
    {
        scene.reset();
        view.reset();
        SettingsFixture::TearDown();
    }

    CollectionItemBase* tile(QString const& name, std::set<std::string> const& categories = {}, bool promo = false)
    {
        auto* item = new CollectionItemBase(&style);
        item->setNameTag(name.toStdString());
        item->setStatus(0x10);
        if (promo)
            scene->addPromoItem(item, categories);
        else
            scene->addCollectionItem(item, categories);
        return item;
    }

    TestStyle style;
    std::unique_ptr<QGraphicsView> view;
    std::unique_ptr<CountingScene> scene;
};

TEST_F(CollectionScene, NamesSortByTheValuesOfTheirNumbers)
{
    struct Row
    {
        QStringList added;
        QStringList shown;
    };
    Row const rows[] = {
        {{"Clip 10", "Clip 2", "Clip 3"}, {"Clip 2", "Clip 3", "Clip 10"}},
        {{"Take 2 part 10", "Take 2 part 9"}, {"Take 2 part 9", "Take 2 part 10"}},
        {{"Blur 10", "Blur 9", "Blur 1"}, {"Blur 1", "Blur 9", "Blur 10"}},
        // Too large for 32 bits: counts as 0.
        {{"Take 1", "Take 99999999999"}, {"Take 99999999999", "Take 1"}},
        {{"7a", "07b", "10"}, {"7a", "07b", "10"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.added.join(',').toStdString());
        scene = std::make_unique<CountingScene>(view.get(), &style);
        for (QString const& name : row.added)
            tile(name);
        settle();
        EXPECT_EQ(namesOf(scene->currentItems()), row.shown);
    }
}

TEST_F(CollectionScene, PromotedTilesComeFirstInTheOrderTheyWereAdded)
{
    tile("Alpha");
    tile("Beta");
    settle();
    tile("Zulu promo", {}, true);
    tile("Able promo", {}, true);
    tile("Aardvark");
    settle();
    EXPECT_EQ(namesOf(scene->currentItems()), (QStringList {"Zulu promo", "Able promo", "Aardvark", "Alpha", "Beta"}));
}

TEST_F(CollectionScene, FiltersChooseTheShownTiles)
{
    tile("Gaussian blur", {"blur"});
    tile("Motion blur", {"blur", "motion"});
    tile("Sepia", {"colour"});
    CollectionItemBase* disabled = tile("Blur disabled", {"blur"});
    disabled->setEnabled(false);
    settle();
    scene->toggleFavorite(scene->allItems().at(0)); // the first in display order: "Blur disabled"
    CollectionItemBase* sepia = scene->allItems().last();
    scene->toggleFavorite(sepia);

    struct Row
    {
        char const* label;
        std::string category;
        QString name;
        bool favorites;
        QStringList shown;
    };
    Row const rows[] = {
        {"nothing set", "", "", false, {"Gaussian blur", "Motion blur", "Sepia"}},
        {"upper-case name", "", "BLUR", false, {"Gaussian blur", "Motion blur"}},
        {"category", "motion", "", false, {"Motion blur"}},
        {"category without tiles", "none", "", false, {}},
        {"category and name", "blur", "gauss", false, {"Gaussian blur"}},
        {"favourites, the disabled one hidden", "", "", true, {"Sepia"}},
        {"favourites and category", "blur", "", true, {}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.label);
        scene->applyCategoryFilter(row.category);
        scene->applyNameFilter(row.name);
        scene->applyFavoritesFilter(row.favorites);
        EXPECT_EQ(namesOf(scene->currentItems()), row.shown);
        QStringList inGrid;
        for (QGraphicsItem* item : scene->grid()->itemList())
            inGrid << static_cast<CollectionItemBase*>(static_cast<QGraphicsObject*>(item))->name();
        EXPECT_EQ(inGrid, row.shown);
        EXPECT_FALSE(disabled->isVisible());
    }
}

TEST_F(CollectionScene, FavouritesOnlyWithNoFavouritesHidesAllAndStillCoversTheView)
{
    for (int i = 0; i < 12; ++i)
        tile(QStringLiteral("Tile %1").arg(i));
    settle();
    scene->applyFavoritesFilter(true);
    EXPECT_TRUE(scene->currentItems().isEmpty());
    EXPECT_EQ(scene->grid()->count(), 0);
    EXPECT_TRUE(scene->sceneRect().contains(QRectF(view->contentsRect())));
}

TEST_F(CollectionScene, ToggledFavouritesAreStoredAtOnce)
{
    CollectionItemBase* b = tile("b-item");
    CollectionItemBase* a = tile("a-item");
    settle();
    scene->toggleFavorite(b);
    scene->toggleFavorite(a);
    // Sorted by bytes and joined with the settings' separator, before the scene goes.
    EXPECT_EQ(appStore->GetString("favorites_TestTiles", ""), "a-item|#|b-item");
    scene->toggleFavorite(b);
    EXPECT_EQ(Settings::favoriteItems(QStringLiteral("TestTiles")), QStringList {"a-item"});
}

TEST_F(CollectionScene, FavouritesComeBackWithTheNextSceneAndKeepItemsThatAreGone)
{
    Settings::setFavoriteItems(QStringLiteral("TestTiles"), {"kept", "gone"});
    scene = std::make_unique<CountingScene>(view.get(), &style);
    CollectionItemBase* kept = tile("kept");
    CollectionItemBase* other = tile("other");
    settle();
    scene->applyFavoritesFilter(true);
    EXPECT_EQ(namesOf(scene->currentItems()), QStringList {"kept"});

    // With the filter on, a toggle hides or shows the tile at once.
    scene->toggleFavorite(other);
    EXPECT_TRUE(other->isVisible());
    scene->toggleFavorite(kept);
    EXPECT_FALSE(kept->isVisible());
    scene->toggleFavorite(kept);
    scene.reset();
    EXPECT_EQ(Settings::favoriteItems(QStringLiteral("TestTiles")), (QStringList {"gone", "kept", "other"}));
}

TEST_F(CollectionScene, ManyAdditionsInOnePassGiveOneSortAndOneMoreArrangement)
{
    for (int i = 0; i < 20; ++i)
        tile(QStringLiteral("Tile %1").arg(20 - i));
    EXPECT_EQ(scene->sorts, 0);
    EXPECT_EQ(scene->arrangements, 0);
    settle();
    EXPECT_EQ(scene->sorts, 1);
    // The sort's own filter pass arranges once, the scheduled arrangement once more.
    EXPECT_EQ(scene->arrangements, 2);
    EXPECT_EQ(scene->currentItems().first()->name(), "Tile 1");
}

TEST_F(CollectionScene, TilesFlowInRowsAsWideAsTheView)
{
    QList<CollectionItemBase*> tiles;
    for (int i = 0; i < 5; ++i)
        tiles << tile(QStringLiteral("Tile %1").arg(i));
    settle();
    double const h = tiles.first()->boundingRect().height();
    struct Row
    {
        int viewWidth;
        int perRow;
        double firstTop;
    };
    // Room for n tiles: 11 + n * 100 + (n - 1) * 5 + 17 wide.
    Row const rows[] = {
        {11 + 300 + 10 + 17, 3, 13},
        {11 + 300 + 10 + 17 - 1, 2, 13},
        {11 + 100 + 17, 1, 13},
        // Narrower than one tile: every tile opens a row, the first one too.
        {60, 1, 13 + 7},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.viewWidth);
        view->resize(row.viewWidth, 300);
        scene->arrangeItems();
        for (int i = 0; i < tiles.size(); ++i) {
            QList<CollectionItemBase*> shown = scene->currentItems();
            int const column = i % row.perRow;
            int const line = i / row.perRow;
            EXPECT_EQ(shown[i]->pos(), QPointF(11 + column * 105, row.firstTop + line * (h + 7))) << i;
        }
        int const lines = (tiles.size() + row.perRow - 1) / row.perRow;
        double const bottom = row.firstTop + lines * h + (lines - 1) * 7 + 19;
        EXPECT_DOUBLE_EQ(scene->sceneRect().height(), std::max(bottom, 300.0));
    }
}

TEST_F(CollectionScene, RemovedTileLeavesEveryList)
{
    CollectionItemBase* promo = tile("Promo", {"x"}, true);
    tile("Plain", {"x"});
    settle();
    scene->removeCollectionItem(promo);
    EXPECT_TRUE(scene->promoItems().isEmpty());
    EXPECT_EQ(namesOf(scene->allItems()), QStringList {"Plain"});
    scene->applyCategoryFilter("x");
    EXPECT_EQ(namesOf(scene->currentItems()), QStringList {"Plain"});
    int topLevel = 0;
    for (QGraphicsItem* item : scene->items())
        topLevel += item->parentItem() ? 0 : 1;
    EXPECT_EQ(topLevel, 1);
}

// ---------------------------------------------------------------------------------------------
// Typed scenes over the real container controller.

using Preset = Overlay::Preset;
using Container = EditorCollection::Container<Preset>;
using PreviewObject = Preview::Object<Preset>;

// Registers presets as the catalogues do.
class Registrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Preset>,
                      EditorCollection::RegisterCategoriesRequest<Preset>, EditorCollection::LocateItemRequest<Preset>>
{
public:
    Registrar()
        : PubSub::Agent("CollectionSceneTest::Registrar")
    { }

    Preset const* add(
        std::string const& collection, std::string const& tag, std::set<std::string> categories, int status = 0x06)
    {
        auto* preset = new Preset;
        preset->tag = tag;
        preset->description = tag + " text";
        publish(EditorCollection::RegisterItemRequest<Preset>(collection, preset, nullptr, categories, status));
        return preset;
    }
};

// Owns one preview object, as the preview controller does, and records its targets.
class PreviewOwner : public Preview::View<Preset>
{
public:
    PreviewOwner()
        : PubSub::Agent("CollectionSceneTest::PreviewOwner")
    {
        record = new PreviewObject;
        doAdd(record, true);
    }
    ~PreviewOwner() override
    {
        doRemove(record);
        delete record;
    }

    PreviewObject* record;
    std::vector<Preset const*> targets;

protected:
    void targetChanged(PreviewObject const* preview, Preset const*) override { targets.push_back(preview->target); }
};

// Hears the removal requests of user items and the steps of the container's changes.
class Witness : public PubSub::Subscriber<EditorCollection::RemovePersistentItemRequest<Preset>>
{
public:
    Witness()
        : PubSub::Agent("CollectionSceneTest::Witness")
    {
        subscribeAll(typeid(Preset).name());
    }
    ~Witness() override { unsubscribeAll(typeid(Preset).name()); }

    void notify(EditorCollection::RemovePersistentItemRequest<Preset> const& request) override
    {
        removals.push_back(request.object);
    }

    std::vector<Preset const*> removals;
};

class TypedScene : public Klipwerk::Test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        controller = std::make_unique<EditorCollection::Controller<Preset>>();
        view = std::make_unique<QGraphicsView>();
        view->resize(400, 300);
        scene = new EditorCollection::TitleScene(view.get(), &style, EditorCollection::CollectionID::TITLES);
    }
    void TearDown() override
    {
        delete scene;
        view.reset();
        controller.reset();
        SettingsFixture::TearDown();
    }

    EditorCollection::CollectionItem<Preset, EditorCollection::TitleDescriber>* tileOf(Preset const* preset)
    {
        return scene->tileOf(preset);
    }

    TestStyle style;
    Registrar registrar;
    std::unique_ptr<EditorCollection::Controller<Preset>> controller;
    std::unique_ptr<QGraphicsView> view;
    EditorCollection::TitleScene* scene = nullptr;
};

TEST_F(TypedScene, EachSceneShowsOnlyItsOwnCollection)
{
    QGraphicsView calloutView, stickerView, secondView;
    EditorCollection::TitleScene callouts(&calloutView, &style, EditorCollection::CollectionID::CALLOUTS);
    EditorCollection::TitleScene stickers(&stickerView, &style, EditorCollection::CollectionID::STICKERS);
    // The id is taken: this one gets no container.
    EditorCollection::TitleScene duplicate(&secondView, &style, EditorCollection::CollectionID::TITLES);

    Preset const* title = registrar.add(EditorCollection::CollectionID::TITLES, "Opening", {"basic"}, 0x16);
    Preset const* callout = registrar.add(EditorCollection::CollectionID::CALLOUTS, "Arrow", {"shapes"});
    settle();

    EXPECT_EQ(namesOf(scene->currentItems()), QStringList {"Opening"});
    EXPECT_EQ(namesOf(callouts.currentItems()), QStringList {"Arrow"});
    EXPECT_TRUE(stickers.allItems().isEmpty());
    EXPECT_TRUE(duplicate.allItems().isEmpty());
    EXPECT_EQ(duplicate.container(), nullptr);
    EXPECT_EQ(tileOf(title)->status(), 0x16);
    EXPECT_EQ(tileOf(title)->tag(), "Opening");
    EXPECT_EQ(tileOf(title)->description(), "Opening text");
    EXPECT_EQ(callouts.tileOf(callout)->name(), "Arrow");
    EXPECT_EQ(scene->mimeType(), "x-application/OverlayPreset-serialized");
}

TEST_F(TypedScene, StatusAndCategoryChangesReachTheTiles)
{
    QSignalSpy categoriesUpdated(scene, &CollectionSceneBase::categoriesUpdated);
    Preset const* a = registrar.add(EditorCollection::CollectionID::TITLES, "A", {"one"}, 0x01);
    Preset const* b = registrar.add(EditorCollection::CollectionID::TITLES, "B", {"two"}, 0x02);
    registrar.publish(EditorCollection::RegisterCategoriesRequest<Preset>(
        EditorCollection::CollectionID::TITLES, {"one", "two"}, "two"));
    EXPECT_EQ(categoriesUpdated.count(), 1);
    EXPECT_EQ(scene->categories(), (std::deque<std::string> {"one", "two"}));
    EXPECT_EQ(scene->defaultCategory(), "two");
    {
        auto chain = controller->change(scene->container());
        chain->item2status[a] = 0x30;
        chain->category2desc["one"] = "first-desc";
    }
    EXPECT_EQ(tileOf(a)->status(), 0x30);
    EXPECT_EQ(tileOf(b)->status(), 0x02);
    QSignalSpy described(scene, &CollectionSceneBase::descriptionUpdated);
    scene->applyCategoryFilter("one");
    scene->applyCategoryFilter("two");
    ASSERT_EQ(described.count(), 2);
    EXPECT_EQ(described.at(0).at(0).toString(), "first-desc");
    EXPECT_EQ(described.at(1).at(0).toString(), "");
    EXPECT_EQ(namesOf(scene->currentItems()), QStringList {"B"});
}

TEST_F(TypedScene, ClickPreviewsOnlyItemsAddedByAClick)
{
    PreviewOwner preview;
    scene->previewObserve(preview.record);
    Preset const* clickable = registrar.add(EditorCollection::CollectionID::TITLES, "Clickable", {}, 0x06);
    Preset const* plain = registrar.add(EditorCollection::CollectionID::TITLES, "Plain", {}, 0x04);
    emit tileOf(plain)->clicked();
    EXPECT_EQ(preview.record->target, nullptr);
    emit tileOf(clickable)->clicked();
    EXPECT_EQ(preview.record->target, clickable);
    EXPECT_EQ(preview.targets, (std::vector<Preset const*> {clickable}));
}

TEST_F(TypedScene, ConfirmedRemovalClearsThePreviewFirstThenDropsTheItem)
{
    PreviewOwner preview;
    scene->previewObserve(preview.record);
    Witness witness;
    Preset const* doomed = registrar.add(EditorCollection::CollectionID::TITLES, "Doomed", {}, 0x46);
    Preset const* other = registrar.add(EditorCollection::CollectionID::TITLES, "Other", {}, 0x46);
    emit tileOf(doomed)->clicked();
    // Taken while the item lives: the controller deletes it with the removal.
    PubSub::Object const* doomedRouting = doomed;

    // Still in the container when the preview lets go of it.
    bool heldWhenCleared = false;
    struct Probe : Preview::View<Preset>
    {
        Probe(std::function<void()> onChange)
            : PubSub::Agent("CollectionSceneTest::Probe")
            , onChange(std::move(onChange))
        { }
        void targetChanged(PreviewObject const*, Preset const*) override { onChange(); }
        std::function<void()> onChange;
    } probe([&] {
        if (!preview.record->target)
            heldWhenCleared = scene->container()->item2status.count(doomed) != 0;
    });
    probe.previewObserve(preview.record);

    {
        Klipwerk::Test::BoxAnswerer cancel([](QMessageBox* box) { box->reject(); });
        emit tileOf(doomed)->removeRequested();
        EXPECT_EQ(cancel.count(), 1);
    }
    EXPECT_TRUE(witness.removals.empty());
    ASSERT_NE(tileOf(doomed), nullptr);
    EXPECT_EQ(preview.record->target, doomed);

    Klipwerk::Test::BoxAnswerer confirm([](QMessageBox* box) {
        QAbstractButton* button = Klipwerk::Test::BoxAnswerer::buttonWithText(box, "Delete");
        ASSERT_NE(button, nullptr);
        button->click();
    });
    emit tileOf(doomed)->removeRequested();
    EXPECT_EQ(confirm.count(), 1);
    EXPECT_EQ(witness.removals, (std::vector<Preset const*> {doomed}));
    EXPECT_EQ(tileOf(doomed), nullptr);
    EXPECT_EQ(namesOf(scene->allItems()), QStringList {"Other"});
    EXPECT_EQ(preview.record->target, nullptr);
    EXPECT_TRUE(heldWhenCleared);
    // Requests routed to the gone item no longer reach the scene.
    EXPECT_FALSE(scene->isSubscribed(doomedRouting));
    EXPECT_TRUE(scene->isSubscribed(other));
    probe.previewForget(preview.record);
}

TEST_F(TypedScene, RemovingAnotherItemLeavesThePreviewAlone)
{
    PreviewOwner preview;
    scene->previewObserve(preview.record);
    Preset const* shown = registrar.add(EditorCollection::CollectionID::TITLES, "Shown", {}, 0x46);
    Preset const* other = registrar.add(EditorCollection::CollectionID::TITLES, "Other", {}, 0x46);
    emit tileOf(shown)->clicked();
    Klipwerk::Test::BoxAnswerer confirm(
        [](QMessageBox* box) { Klipwerk::Test::BoxAnswerer::buttonWithText(box, "Delete")->click(); });
    emit tileOf(other)->removeRequested();
    EXPECT_EQ(tileOf(other), nullptr);
    EXPECT_EQ(preview.record->target, shown);
}

TEST_F(TypedScene, DestroyedSceneClearsThePreviewOfItsItem)
{
    PreviewOwner preview;
    scene->previewObserve(preview.record);
    Preset const* shown = registrar.add(EditorCollection::CollectionID::TITLES, "Shown", {}, 0x06);
    emit tileOf(shown)->clicked();
    ASSERT_EQ(preview.record->target, shown);
    delete scene;
    scene = nullptr;
    EXPECT_EQ(preview.record->target, nullptr);
}

// A callout scene counting its layout passes.
class CountingTitleScene : public EditorCollection::TitleScene
{
public:
    CountingTitleScene(QGraphicsView* view, CollectionStyle const* style)
        : PubSub::Agent("CollectionSceneTest::CountingTitleScene")
        , TitleScene(view, style, EditorCollection::CollectionID::CALLOUTS)
    { }
    void arrangeItems() override
    {
        ++arrangements;
        TitleScene::arrangeItems();
    }
    int arrangements = 0;
};

TEST_F(TypedScene, TilesRegisteredOneByOneStandInTheFlowAtOnceWithoutLayingOutTheOthers)
{
    for (int width : {90, 330, 1000}) {
        SCOPED_TRACE(width);
        QGraphicsView calloutView;
        calloutView.setFrameShape(QFrame::NoFrame);
        calloutView.resize(width, 300);
        calloutView.show();
        CountingTitleScene callouts(&calloutView, &style);
        std::vector<Preset const*> presets;
        for (int i = 0; i < 40; ++i)
            presets.push_back(registrar.add(
                EditorCollection::CollectionID::CALLOUTS, "Callout " + std::to_string(i), {i % 2 ? "odd" : "even"}));
        // Only the first one found the grid unshaped.
        EXPECT_EQ(callouts.arrangements, 1);
        std::vector<QPointF> placed;
        for (Preset const* preset : presets)
            placed.push_back(callouts.tileOf(preset)->pos());
        callouts.arrangeItems();
        for (std::size_t i = 0; i < presets.size(); ++i)
            EXPECT_EQ(callouts.tileOf(presets[i])->pos(), placed[i]) << i;
    }
}

TEST_F(TypedScene, APageNobodyShowedMakesItsTilesOnlyWhenShownOrAskedAndThenInOrder)
{
    enum Trigger { Shown, Asked };
    for (Trigger trigger : {Shown, Asked}) {
        SCOPED_TRACE(trigger == Shown ? "shown" : "asked");
        QGraphicsView calloutView;
        calloutView.resize(330, 300);
        CountingTitleScene callouts(&calloutView, &style);
        for (char const* tag : {"Callout 10", "Callout 2", "Callout 1"})
            registrar.add(EditorCollection::CollectionID::CALLOUTS, tag, {"basic"});
        settle();
        EXPECT_TRUE(callouts.items().isEmpty());
        EXPECT_EQ(callouts.arrangements, 0);
        if (trigger == Shown)
            calloutView.show();
        QList<CollectionItemBase*> const tiles = callouts.allItems();
        ASSERT_EQ(tiles.size(), 3);
        EXPECT_FALSE(callouts.items().isEmpty());
        if (trigger == Shown) {
            EXPECT_EQ(namesOf(callouts.currentItems()), (QStringList {"Callout 1", "Callout 2", "Callout 10"}));
        }
        settle();
        EXPECT_EQ(namesOf(callouts.currentItems()), (QStringList {"Callout 1", "Callout 2", "Callout 10"}));
        EXPECT_EQ(callouts.currentItems().at(1)->pos().x(), 11 + 100 + 5);
    }
}

TEST_F(TypedScene, LocateRequestSelectsTheFirstCategoryAndHighlightsTheTile)
{
    QSignalSpy categories(scene, &CollectionSceneBase::categoryRequested);
    QSignalSpy highlights(scene, &CollectionSceneBase::itemHighlightRequested);
    struct Row
    {
        std::string tag;
        std::set<std::string> categories;
        QString requested;
    };
    Row const rows[] = {
        {"Uncategorised", {}, ""},
        {"Two", {"zeta", "alpha"}, "alpha"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.tag);
        categories.clear();
        highlights.clear();
        Preset const* preset = registrar.add(EditorCollection::CollectionID::TITLES, row.tag, row.categories);
        registrar.publish(EditorCollection::LocateItemRequest<Preset>(preset));
        ASSERT_EQ(categories.count(), 1);
        EXPECT_EQ(categories.at(0).at(0).toString(), row.requested);
        ASSERT_EQ(highlights.count(), 1);
        EXPECT_EQ(highlights.at(0).at(0).value<QGraphicsItem*>(), static_cast<QGraphicsItem*>(tileOf(preset)));
    }
    // Not in the container: ignored.
    Preset stranger;
    registrar.publish(EditorCollection::LocateItemRequest<Preset>(&stranger));
    EXPECT_EQ(categories.count(), 1);
}

} // namespace
