#include "imports/Registrator.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Import/Object.h"
#include "PersistentCollection/PersistentItem.h"
#include "PersistentCollection/PersistentItemController.h"
#include "Bundle/PresetBundle.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "Types/Image.h"

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPixmap>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Container = EditorCollection::Container<Import::Object>;
using Categories = std::set<std::string>;

// What the import browser does before the catalogues register: create the collection.
class Browser : public EditorCollection::View<Import::Object>
{
public:
    Browser()
    {
        container->collectionId = EditorCollection::CollectionID::IMPORTS;
        doAdd(container, false);
    }
    // The controller then deletes the registered items and previews.
    ~Browser() override { doRemove(container); }

    Container* container = new Container;
};

// Every registration message of the import catalogue, in the order sent.
class Recorder : public PubSub::Subscriber<EditorCollection::RegisterCategoriesRequest<Import::Object>,
                     EditorCollection::RegisterItemRequest<Import::Object>,
                     EditorCollection::RegisterCategoryDescriptionRequest<Import::Object>>
{
public:
    Recorder()
        : PubSub::Agent("ImportRegistrationRecorder")
    {
        subscribeAll(typeid(Import::Object).name());
    }
    ~Recorder() override { unsubscribeAll(typeid(Import::Object).name()); }

    void notify(EditorCollection::RegisterCategoriesRequest<Import::Object> const& request) override
    {
        std::string line = "categories " + request.collectionId + ":";
        for (std::string const& category : request.categories)
            line += " " + category;
        lines.push_back(line + " default " + request.defaultCategory);
    }
    void notify(EditorCollection::RegisterItemRequest<Import::Object> const& request) override
    {
        std::string line = "item " + request.collectionId + " " + request.object->tag + " "
            + std::to_string(request.status) + (request.preview ? " preview" : " none") + ":";
        for (std::string const& category : request.categories)
            line += " " + category;
        lines.push_back(line);
    }
    void notify(EditorCollection::RegisterCategoryDescriptionRequest<Import::Object> const& request) override
    {
        lines.push_back("description " + request.category);
    }

    std::vector<std::string> lines;
};

class ImportCatalogue : public Klipwerk::Test::TempDir
{
protected:
    // A bundle at `relative` below the test folder, written by the bundle writer.
    void bundle(QString const& relative, std::string const& tag, Categories const& categories,
        std::string const& location = "/media/none.mp3")
    {
        Import::Object item;
        item.tag = tag;
        item.location = location;
        item.remoteUrl = "https://example.invalid/" + tag;
        Types::Image preview(QPixmap(8, 8));
        EditorCollection::PersistentItem<Import::Object> persistent;
        persistent.item = &item;
        persistent.preview = &preview;
        persistent.categories = categories;
        persistent.collectionId = EditorCollection::CollectionID::IMPORTS;
        ASSERT_TRUE(Bundle::store(filePath(relative), &persistent));
    }

    // The registration messages after the bundles' item lines were put in bundle-search order.
    std::vector<std::string> expected(std::vector<std::string> head, std::map<QString, std::string> const& itemLines)
    {
        for (QString const& folder : Bundle::findBundles(path()))
            head.push_back(itemLines.at(QDir(path()).relativeFilePath(folder)));
        return head;
    }

    EditorCollection::Controller<Import::Object> controller;
    EditorCollection::PersistentItemController<Import::Object> bundles;
    Browser browser;
};

std::string const kCategories = "categories Imports: user_files sample_audio sample_music sample_video backgrounds "
                                "default user_files";

// The shared lists decide only the "new" badge: "Idea" is featured and new, "Invert" disabled,
// "Background_b6" new. Categories come from the bundle, also one outside the five.
TEST_F(ImportCatalogue, CategoriesComeFirstThenEveryBundleWithTheNewBadgeAsTheOnlyListRule)
{
    std::map<QString, std::string> const lines {
        {"music", "item Imports Music_Plain 6 preview: sample_music"},
        {"b6", "item Imports Background_b6 38 preview: backgrounds"},
        {"idea", "item Imports Idea 38 preview: sample_audio"},
        {"invert", "item Imports Invert 6 preview: sample_video"},
        {"deep/er/nested", "item Imports Nested 6 preview: backgrounds sample_video"},
        {"twice", "item Imports Music_Plain 6 preview: sample_music"},
        {"other", "item Imports Odd 6 preview: not_a_category"},
    };
    bundle("music", "Music_Plain", {"sample_music"});
    bundle("b6", "Background_b6", {"backgrounds"});
    bundle("idea", "Idea", {"sample_audio"});
    bundle("invert", "Invert", {"sample_video"});
    bundle("deep/er/nested", "Nested", {"backgrounds", "sample_video"});
    bundle("twice", "Music_Plain", {"sample_music"});
    bundle("other", "Odd", {"not_a_category"});
    QDir(path()).mkpath("empty/inside");

    Recorder recorder;
    Import::Registrator().registerImports(path());

    EXPECT_EQ(recorder.lines, expected({kCategories}, lines));
    Container const& imports = *browser.container;
    EXPECT_EQ(imports.categories,
        (std::deque<std::string> {"user_files", "sample_audio", "sample_music", "sample_video", "backgrounds"}));
    EXPECT_EQ(imports.defaultCategory, "user_files");
    ASSERT_EQ(imports.items.size(), lines.size());
    for (Import::Object const* item : imports.items) {
        EXPECT_TRUE(imports.item2preview.at(item)) << item->tag;
        EXPECT_EQ(imports.item2categories.at(item).count("category_featured"), 0u) << item->tag;
    }
}

TEST_F(ImportCatalogue, FolderThatIsItselfABundleIsTheOnlyOne)
{
    bundle(".", "Music_Plain", {"sample_music"});
    bundle("below", "Hidden_Below", {"sample_music"});

    Recorder recorder;
    Import::Registrator().registerImports(path());

    EXPECT_EQ(
        recorder.lines, (std::vector<std::string> {kCategories, "item Imports Music_Plain 6 preview: sample_music"}));
}

TEST_F(ImportCatalogue, MissingFolderGivesTheCategoriesOnly)
{
    Recorder recorder;
    Import::Registrator().registerImports(filePath("missing"));

    EXPECT_EQ(recorder.lines, std::vector<std::string> {kCategories});
    EXPECT_EQ(browser.container->categories.size(), 5u);
    EXPECT_TRUE(browser.container->items.empty());
}

// Without the collection nobody would own the items read: none are read (the sanitizer build sees a leak).
TEST_F(ImportCatalogue, WithoutTheCollectionNoBundleIsRead)
{
    bundle("music", "Music_Plain", {"sample_music"});
    browser.doRemove(browser.container);

    Recorder recorder;
    Import::Registrator().registerImports(path());

    EXPECT_EQ(recorder.lines, std::vector<std::string> {kCategories});
}

// The settings of a store of the test's own.
class DownloadablePath : public Klipwerk::Test::TempDir
{
protected:
    DownloadablePath()
    {
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("app.ini")));
    }
    ~DownloadablePath() override { Vorlix::App::Application::SetSettingsManager(nullptr); }

    // The location of the bundle's item as the bundle reader gives it.
    std::string loaded(std::string const& location)
    {
        Import::Object item;
        item.tag = "Music_Plain";
        item.location = location;
        EditorCollection::PersistentItem<Import::Object> persistent;
        persistent.item = &item;
        QString const folder = filePath("bundle");
        EXPECT_TRUE(Bundle::store(folder, &persistent));
        EditorCollection::PersistentItem<Import::Object>* read = nullptr;
        EXPECT_TRUE(Bundle::load(folder, read));
        if (!read || !read->item)
            return "<not loaded>";
        std::string const result = read->item->location;
        delete read->item;
        delete read;
        return result;
    }
};

TEST_F(DownloadablePath, PlaceholderReadsAsALocationInsideTheDownloadableFolder)
{
    struct Case
    {
        QString folder; // below the test folder
        std::string location;
        std::string expected; // below the test folder; empty: no location
    };
    std::vector<Case> const cases {
        {"Media Content", "#DOWNLOADABLE_PATH#/Music/calm.mp3", "Media Content/Music/calm.mp3"},
        {"Tom & Jerry's <\"media\">", "#DOWNLOADABLE_PATH#/a&b.mp3", "Tom & Jerry's <\"media\">/a&b.mp3"},
        {"Media", "#DOWNLOADABLE_PATH#/Sub/../Music//x.mp3", "Media/Music/x.mp3"},
        {"Media", "#DOWNLOADABLE_PATH#/Media/#DOWNLOADABLE_PATH#", "Media/Media" + path().toStdString() + "/Media"},
        {"Media", "#DOWNLOADABLE_PATH#/../escape.mp3", ""},
        {"Media", "#DOWNLOADABLE_PATH#/Sub/../../Media2/x.mp3", ""},
        {"Media", "#DOWNLOADABLE_PATH#", ""},
    };
    for (Case const& c : cases) {
        Settings::setDownloadableResourcesPath(filePath(c.folder));
        std::string const expected
            = c.expected.empty() ? "" : filePath(QString::fromStdString(c.expected)).toStdString();
        EXPECT_EQ(loaded(c.location), expected) << c.location << " in " << c.folder.toStdString();
    }
}

// Only the placeholder makes a location the downloadable folder's: other locations stay as stored.
TEST_F(DownloadablePath, LocationWithoutThePlaceholderStaysAsStored)
{
    Settings::setDownloadableResourcesPath(filePath("Media"));
    for (std::string const location : {"/usr/share/sounds/a & b.wav", "", "relative/../x.mp3", "#downloadable_path#/x"})
        EXPECT_EQ(loaded(location), location);
}

} // namespace
