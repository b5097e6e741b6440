#include "OverlayCatalogueSupport.h"

#include "overlays/Categories.h"
#include "overlays/Register.h"

#include "CatalogueLists.h"
#include "EditorCollection/CollectionID.h"
#include "PersistentCollection/PersistentItem.h"
#include "Bundle/PresetBundle.h"
#include "Settings.h"
#include "Types/Image.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using namespace OverlayTest;
using EditorCollection::CollectionID;

// A program whose resources folder and user data folder are the test's own, with the object model
// that the start-up builds before the catalogues register.
class OverlayRegistration : public Klipwerk::Test::TempDir
{
protected:
    OverlayRegistration()
        : m_resources("KLIPWERK_RESOURCES", filePath(QStringLiteral("program")))
        , m_data("XDG_DATA_HOME", filePath(QStringLiteral("data")))
    { }

    static QString stockTitles() { return Settings::stockTitlesSvgPath(); }
    static QString stockCallouts() { return Settings::stockCalloutsSvgPath(); }
    static QString stockStickers() { return Settings::stockStickersSvgPath(); }
    static QString userTitles() { return Settings::userOverlaysPath(); }

    // Writes a bundle with the landed writer. The description names the bundle, so that a test can
    // find the preset it registered among others with the same tag.
    static void bundle(QString const& folder, std::string const& tag, std::set<std::string> const& categories = {},
        std::string const& collectionId = {})
    {
        Overlay::Preset preset;
        preset.tag = tag;
        preset.description = QFileInfo(folder).fileName().toStdString();
        QPixmap picture(16, 9);
        picture.fill(Qt::darkCyan);
        Types::Image const preview(picture);
        EditorCollection::PersistentItem<Overlay::Preset> stored;
        stored.item = &preset;
        stored.preview = &preview;
        stored.categories = categories;
        stored.collectionId = collectionId;
        ASSERT_TRUE(Bundle::store(folder, &stored)) << folder.toStdString();
    }

    // The presets of a collection, by the name of the bundle they came from, in collection order.
    struct Entry
    {
        std::string bundle;
        std::string tag;
        int status;
        std::set<std::string> categories;
    };
    static std::vector<Entry> entries(Container const* container)
    {
        std::vector<Entry> result;
        for (Overlay::Preset const* preset : container->items)
            result.push_back({preset->description, preset->tag, container->item2status.at(preset),
                container->item2categories.at(preset)});
        return result;
    }
    static std::vector<std::string> bundleNames(Container const* container)
    {
        std::vector<std::string> names;
        for (Entry const& entry : entries(container))
            names.push_back(entry.bundle);
        return names;
    }

    // The bundle folder names below `folder`, in the order the bundle search yields them.
    static std::vector<std::string> searchOrder(QString const& folder)
    {
        std::vector<std::string> names;
        for (QString const& found : Bundle::findBundles(folder))
            names.push_back(QFileInfo(found).fileName().toStdString());
        return names;
    }

    Model model;

private:
    ScopedEnvironment m_resources;
    ScopedEnvironment m_data;
};

std::string const kTitleCategories
    = "category_featured,category_basic,category_artistic,category_intro,category_shapes_with_text,category_my_titles";
std::string const kCalloutCategories = "category_featured,category_sketch,category_shapes,category_highlighters";
std::string const kStickerCategories = "category_featured,category_emoji,category_objects,category_travel,"
                                       "category_business,category_education";

TEST_F(OverlayRegistration, TitlesThenCalloutsThenStickersEachCategoriesFirstStockBeforeUserTitles)
{
    bundle(stockTitles() + "plain", "SimpleText", {Overlay::BASIC});
    bundle(stockTitles() + "fresh", "Book", {Overlay::INTRO});
    bundle(userTitles() + "mine", "MyTitle", {Overlay::MY_TITLES}, CollectionID::CALLOUTS);
    bundle(stockCallouts() + "arrow", "Arrow3", {Overlay::SHAPES});
    bundle(stockStickers() + "bulb", "Idea", {"category_education"});

    Overlay::Register();

    std::map<std::string, std::string> const stockTitleLines = {
        {"plain", "item Title SimpleText 22 category_basic,category_featured"},
        {"fresh", "item Title Book 54 category_intro"},
    };
    Trace expected = {
        "categories Title " + kTitleCategories + " default category_featured",
        "description Title category_my_titles my titles descr",
    };
    for (std::string const& name : searchOrder(stockTitles()))
        expected.push_back(stockTitleLines.at(name));
    Trace const rest = {
        "item Title MyTitle 86 category_my_titles",
        "categories Callout " + kCalloutCategories + " default category_featured",
        "item Callout Arrow3 22 category_featured,category_shapes",
        "categories Sticker " + kStickerCategories + " default category_featured",
        "item Sticker Idea 54 category_education,category_featured",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(model.recorder.trace, expected);

    // The collections took every message.
    Container const* titles = model.browsers.titles();
    EXPECT_EQ(joined(titles->categories), kTitleCategories);
    EXPECT_EQ(titles->defaultCategory, Overlay::FEATURED);
    EXPECT_EQ(titles->category2desc, (std::map<std::string, std::string> {{"category_my_titles", "my titles descr"}}));
    EXPECT_EQ(titles->items.size(), 3u);
    for (Overlay::Preset const* preset : titles->items) {
        ASSERT_TRUE(titles->item2preview.at(preset)) << preset->tag;
        EXPECT_EQ(titles->item2preview.at(preset)->size(), QSize(16, 9)) << preset->tag;
    }
    EXPECT_EQ(bundleNames(model.browsers.callouts()), (std::vector<std::string> {"arrow"}));
    EXPECT_EQ(bundleNames(model.browsers.stickers()), (std::vector<std::string> {"bulb"}));
}

TEST_F(OverlayRegistration, SharedListsDecideStockStatusAndFeaturedCategoryButNotTheUsersTitles)
{
    struct Case
    {
        char const* bundle;
        QString (*folder)();
        std::string tag;
        std::set<std::string> categories;
        std::string recordedCollection;
        Container* (Browsers::*collection)() const; // null: not registered
        int status;
        std::set<std::string> registeredCategories;
    } const cases[] = {
        {"featured", stockTitles, "SimpleText", {"category_basic"}, "", &Browsers::titles, 22,
            {"category_basic", "category_featured"}},
        {"featured and new", stockTitles, "Idea", {}, "", &Browsers::titles, 54, {"category_featured"}},
        {"new", stockTitles, "Book", {"category_intro"}, "", &Browsers::titles, 54, {"category_intro"}},
        {"plain", stockTitles, "Own Words", {"category_artistic"}, "", &Browsers::titles, 22, {"category_artistic"}},
        {"disabled", stockTitles, "Mosaic", {}, "", nullptr, 0, {}},
        {"already featured", stockCallouts, "Arrow3", {"category_featured", "category_sketch"}, "", &Browsers::callouts,
            22, {"category_featured", "category_sketch"}},
        {"disabled though featured elsewhere", stockCallouts, "Page Turn 2 - Left Up", {}, "", nullptr, 0, {}},
        {"case differs from a featured tag", stockCallouts, "arrow3", {}, "", &Browsers::callouts, 22, {}},
        {"blank differs from a featured tag", stockStickers, "Objects_Thumbs up ", {}, "", &Browsers::stickers, 22, {}},
        {"sticker featured and new", stockStickers, "Calendar", {"category_education"}, "", &Browsers::stickers, 54,
            {"category_education", "category_featured"}},
        {"user disabled", userTitles, "Mosaic", {}, "", &Browsers::titles, 86, {}},
        {"user featured and new", userTitles, "Idea", {"category_my_titles"}, "", &Browsers::titles, 86,
            {"category_my_titles"}},
        {"user recorded as sticker", userTitles, "Mine", {"category_emoji"}, "Sticker", &Browsers::titles, 86,
            {"category_emoji"}},
    };
    for (Case const& c : cases)
        bundle(c.folder() + c.bundle, c.tag, c.categories, c.recordedCollection);

    Overlay::Register();

    std::map<std::string, std::pair<Container const*, Entry>> found;
    for (Container const* container : {model.browsers.titles(), model.browsers.callouts(), model.browsers.stickers()}) {
        for (Entry const& entry : entries(container))
            EXPECT_TRUE(found.emplace(entry.bundle, std::make_pair(container, entry)).second) << entry.bundle;
    }
    for (Case const& c : cases) {
        auto it = found.find(c.bundle);
        if (!c.collection) {
            EXPECT_EQ(it, found.end()) << c.bundle;
            continue;
        }
        ASSERT_NE(it, found.end()) << c.bundle;
        EXPECT_EQ(it->second.first, (model.browsers.*c.collection)()) << c.bundle;
        EXPECT_EQ(it->second.second.status, c.status) << c.bundle;
        EXPECT_EQ(it->second.second.categories, c.registeredCategories) << c.bundle;
    }
    EXPECT_EQ(found.size(), 11u);
}

TEST_F(OverlayRegistration, BundleSearchFindsNestedBundlesKeepsDuplicatesAndSkipsWhatIsNoBundle)
{
    // Titles: one bundle two folders down, one beside a folder without any bundle below it, one
    // hidden, one reached only through a symbolic link, and one that cannot be read.
    bundle(stockTitles() + "outer/inner/deep", "Deep");
    bundle(stockTitles() + "flat", "Flat");
    ASSERT_TRUE(QDir().mkpath(stockTitles() + "nothing/here"));
    bundle(stockTitles() + ".hidden", "Hidden");
    bundle(filePath("elsewhere/linked"), "Linked");
    ASSERT_TRUE(QFile::link(filePath("elsewhere"), stockTitles() + "link"));
    bundle(stockTitles() + "broken", "Broken");
    {
        QFile archive(stockTitles() + "broken/config.xml");
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archive.write("<Archive><RootObject");
    }
    // Callouts: two bundles with one tag.
    bundle(stockCallouts() + "first", "Arrow3");
    bundle(stockCallouts() + "second", "Arrow3");
    // Stickers: the folder itself is a bundle, so its sub-folder is not searched.
    bundle(stockStickers(), "Idea");
    bundle(stockStickers() + "inside", "Like");

    Overlay::Register();

    std::vector<std::string> titles = bundleNames(model.browsers.titles());
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string> {"deep", "flat"}));
    std::vector<std::string> callouts = bundleNames(model.browsers.callouts());
    std::sort(callouts.begin(), callouts.end());
    EXPECT_EQ(callouts, (std::vector<std::string> {"first", "second"}));
    ASSERT_EQ(model.browsers.stickers()->items.size(), 1u);
    EXPECT_EQ(model.browsers.stickers()->items.front()->tag, "Idea");
}

TEST_F(OverlayRegistration, MissingFoldersStillRegisterEveryCategoryAndTheMyTitlesDescription)
{
    Overlay::Register();

    EXPECT_EQ(model.recorder.trace,
        (Trace {
            "categories Title " + kTitleCategories + " default category_featured",
            "description Title category_my_titles my titles descr",
            "categories Callout " + kCalloutCategories + " default category_featured",
            "categories Sticker " + kStickerCategories + " default category_featured",
        }));
    EXPECT_EQ(joined(model.browsers.stickers()->categories), joined(Configuration::stickerCategories));
    EXPECT_EQ(model.browsers.titles()->category2desc.at(Overlay::MY_TITLES), Overlay::MY_TITLES_DESC);
}

// Nobody would free what a registration into a missing collection hands over.
TEST_F(OverlayRegistration, ACatalogueWithoutItsCollectionSendsItsCategoriesButNoItems)
{
    bundle(stockTitles() + "plain", "SimpleText");
    bundle(stockCallouts() + "arrow", "Arrow3");
    bundle(stockStickers() + "bulb", "Like");
    model.browsers.doRemove(model.browsers.callouts());

    Overlay::Register();

    EXPECT_EQ(model.recorder.trace,
        (Trace {
            "categories Title " + kTitleCategories + " default category_featured",
            "description Title category_my_titles my titles descr",
            "item Title SimpleText 22 category_featured",
            "categories Callout " + kCalloutCategories + " default category_featured",
            "categories Sticker " + kStickerCategories + " default category_featured",
            "item Sticker Like 54 category_featured",
        }));
}

// A browser that starts observing a filled collection hears of every item at once, in the
// collection's order.
TEST_F(OverlayRegistration, ACollectionObservedOnceFilledReportsAllItsItemsAtOnce)
{
    bundle(stockTitles() + "one", "SimpleText");
    bundle(stockTitles() + "two", "Credits");
    bundle(userTitles() + "three", "Mine");
    Overlay::Register();
    Container const* titles = model.browsers.titles();
    ASSERT_EQ(titles->items.size(), 3u);

    struct LateBrowser : EditorCollection::View<Overlay::Preset>
    {
        std::vector<std::deque<Overlay::Preset const*>> added;
        int removals = 0;
        void itemsAdded(std::deque<Overlay::Preset const*> const& items) override { added.push_back(items); }
        void itemsRemoved(std::deque<Overlay::Preset const*> const& items) override { removals += int(items.size()); }
    } late;
    late.collectionObserve(titles);

    ASSERT_EQ(late.added.size(), 1u);
    EXPECT_EQ(late.added.front(), titles->items);
    EXPECT_EQ(late.removals, 0);
}

} // namespace
