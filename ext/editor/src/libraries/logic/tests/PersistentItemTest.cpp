#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PersistentCollection/PersistentItemHelper.h"
#include "Bundle/PresetBundle.h"
#include "Translation/Translator.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

#include <deque>
#include <memory>

namespace {

using Item = EditorCollection::PersistentItem<Overlay::Preset>;
using Helper = EditorCollection::PersistentItemHelper<Overlay::Preset>;
using Controller = EditorCollection::PersistentItemController<Overlay::Preset>;

class PersistentItems : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        root = filePath("overlays");
        QDir().mkpath(root);
        controller = std::make_unique<Controller>(QStringList {root});
    }

    void TearDown() override
    {
        controller.reset();
        for (Item& item : loaded) {
            delete item.preview;
            delete item.item;
        }
    }

    // A stored title bundle at `folder` with one text item.
    bool storeTitle(QString const& folder, std::string const& text, std::map<std::string, std::string> strings = {})
    {
        Overlay::Preset preset;
        preset.tag = "title.tag";
        preset.items.emplace_back();
        preset.items.back().text = text;
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(Qt::red);
        Types::Image preview(QPixmap::fromImage(image));
        Item item;
        item.item = &preset;
        item.preview = &preview;
        item.categories = {"Basic", "Fancy"};
        item.collectionId = "Title";
        item.customStrings = std::move(strings);
        return helper.store(&item, folder);
    }

    std::deque<Item> load(QString const& path)
    {
        std::deque<Item> items = helper.load(path);
        loaded.insert(loaded.end(), items.begin(), items.end());
        return items;
    }

    QString root;
    std::unique_ptr<Controller> controller;
    Helper helper;
    std::deque<Item> loaded;
};

TEST_F(PersistentItems, StoredBundleLoadsBackWithItsFields)
{
    QString const folder = root + "/one";
    ASSERT_TRUE(storeTitle(folder, "Hello"));
    for (char const* name : {"version.xml", "images/preview.png", "config.xml"})
        EXPECT_TRUE(QFile::exists(folder + "/" + name)) << name;
    QFile descriptor(folder + "/version.xml");
    ASSERT_TRUE(descriptor.open(QIODevice::ReadOnly));
    EXPECT_TRUE(descriptor.readAll().contains("version=\"2\""));

    std::deque<Item> const items = load(folder);
    ASSERT_EQ(items.size(), 1u);
    Item const& item = items.front();
    ASSERT_NE(item.item, nullptr);
    ASSERT_EQ(item.item->items.size(), 1u);
    EXPECT_EQ(item.item->items.front().text, "Hello");
    EXPECT_EQ(item.item->tag, "title.tag");
    EXPECT_EQ(item.categories, (std::set<std::string> {"Basic", "Fancy"}));
    EXPECT_EQ(item.collectionId, "Title");
    ASSERT_NE(item.preview, nullptr);
    EXPECT_EQ(item.preview->size(), QSize(4, 3));
}

TEST_F(PersistentItems, FoldersAreSearchedBelowNonBundlesOnly)
{
    ASSERT_TRUE(storeTitle(root + "/a", "A"));
    ASSERT_TRUE(storeTitle(root + "/deep/er/b", "B"));
    // Below a bundle nothing is looked at.
    ASSERT_TRUE(storeTitle(root + "/a/inner", "Inner"));
    QDir().mkpath(root + "/empty/folder");
    ASSERT_TRUE(storeTitle(filePath("elsewhere/c"), "C"));
    ASSERT_TRUE(QFile::link(filePath("elsewhere"), root + "/link"));

    std::set<std::string> texts;
    for (Item const& item : load(root))
        texts.insert(item.item->items.front().text);
    EXPECT_EQ(texts, (std::set<std::string> {"A", "B"}));
    EXPECT_TRUE(load(root + "/empty").empty());
    EXPECT_TRUE(load(filePath("missing")).empty());
}

TEST_F(PersistentItems, LoadedItemsAreFixedAndBringTheirTexts)
{
    ASSERT_TRUE(storeTitle(root + "/t", "<font face=\"__default_platform_font__\">__default_platform_font__</font>",
        {{"persistent.test.key", "Eigener Text"}}));
    std::deque<Item> const items = load(root);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().item->items.front().text, "<font face=\"Lucida Grande\">Lucida Grande</font>");
    EXPECT_EQ(Translator::translate("persistent.test.key"), QString::fromUtf8("Eigener Text"));
}

TEST_F(PersistentItems, BrokenBundlesAreLeftOut)
{
    ASSERT_TRUE(storeTitle(root + "/good", "Good"));
    QDir().mkpath(root + "/bad");
    QFile bad(root + "/bad/version.xml");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.close();
    QFile config(root + "/bad/config.xml");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("not an archive");
    config.close();
    EXPECT_EQ(load(root).size(), 1u);
}

TEST_F(PersistentItems, EachStoreReturnsItsOwnResult)
{
    QFile blocker(root + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(storeTitle(root + "/file/under", "X"));
    EXPECT_TRUE(storeTitle(root + "/ok", "Y"));
    EXPECT_FALSE(storeTitle(root + "/file/again", "Z"));
}

TEST_F(PersistentItems, RemovalDeletesOnlyBundleFilesInsideTheRoot)
{
    ASSERT_TRUE(storeTitle(root + "/plain", "P"));
    ASSERT_TRUE(storeTitle(root + "/extra", "E"));
    QFile notes(root + "/extra/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    ASSERT_TRUE(storeTitle(filePath("outside"), "O"));
    ASSERT_TRUE(QFile::link(filePath("outside"), root + "/linked"));

    std::map<std::string, Overlay::Preset const*> byText;
    for (QString const& path : {root, filePath("outside"), root + "/linked"}) {
        for (Item const& item : load(path))
            byText[item.item->items.front().text + (path.endsWith("linked") ? "@link" : "")] = item.item;
    }
    ASSERT_EQ(byText.size(), 4u);
    for (auto const& [text, item] : byText)
        helper.publish(EditorCollection::RemovePersistentItemRequest<Overlay::Preset>(item));

    EXPECT_FALSE(QFile::exists(root + "/plain"));
    EXPECT_TRUE(QFile::exists(root + "/extra/notes.txt"));
    EXPECT_FALSE(QFile::exists(root + "/extra/config.xml"));
    EXPECT_TRUE(QFile::exists(filePath("outside/config.xml")));
    EXPECT_TRUE(QFileInfo(root + "/linked").isSymLink());
}

TEST_F(PersistentItems, RemovalOfAnUnloadedItemDeletesNothing)
{
    ASSERT_TRUE(storeTitle(root + "/kept", "K"));
    Overlay::Preset stranger;
    helper.publish(EditorCollection::RemovePersistentItemRequest<Overlay::Preset>(&stranger));
    EXPECT_TRUE(QFile::exists(root + "/kept/config.xml"));
}

} // namespace
