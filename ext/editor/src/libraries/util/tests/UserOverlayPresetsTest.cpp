#include "../../settings/tests/SettingsFixture.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Overlay/Preset.h"
#include "PersistentCollection/PersistentItemController.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "Translation/Translator.h"
#include "Types/Image.h"
#include "UserOverlayPresets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

using Preset = Overlay::Preset;
using Container = EditorCollection::Container<Preset>;

// The titles collection as the catalogue fills it, and what the collection views are asked to show.
class Titles : public EditorCollection::View<Preset>,
               public PubSub::Publisher<EditorCollection::RegisterItemRequest<Preset>>,
               public PubSub::Subscriber<EditorCollection::LocateItemRequest<Preset>>
{
public:
    Titles()
        : PubSub::Agent("UserOverlayPresetsTest::Titles")
    {
        m_container = new Container;
        m_container->collectionId = EditorCollection::CollectionID::TITLES;
        doAdd(m_container, false);
        subscribeAll(typeid(Preset).name());
    }
    ~Titles() override
    {
        unsubscribeAll(typeid(Preset).name());
        doRemove(m_container);
    }

    Preset const* add(std::string const& tag, Types::Image const* preview = nullptr)
    {
        auto* preset = new Preset;
        preset->type = 1;
        preset->tag = tag;
        publish(EditorCollection::RegisterItemRequest<Preset>(
            EditorCollection::CollectionID::TITLES, preset, preview ? new Types::Image(*preview) : nullptr, {}, 0));
        return preset;
    }
    Container const* container() const { return m_container; }
    void notify(EditorCollection::LocateItemRequest<Preset> const& request) override
    {
        located.push_back(static_cast<Preset const*>(request.object));
    }

    std::vector<Preset const*> located;

private:
    Container* m_container;
};

class UserTitles : public Klipwerk::Test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        collections = std::make_unique<EditorCollection::Controller<Preset>>();
        bundles = std::make_unique<EditorCollection::PersistentItemController<Preset>>();
        titles = std::make_unique<Titles>();
    }
    void TearDown() override
    {
        titles.reset();
        bundles.reset();
        collections.reset();
        SettingsFixture::TearDown();
    }

    QStringList savedFolders() const
    {
        return QDir(Settings::userOverlaysPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<EditorCollection::Controller<Preset>> collections;
    std::unique_ptr<EditorCollection::PersistentItemController<Preset>> bundles;
    std::unique_ptr<Titles> titles;
};

TEST_F(UserTitles, ANameTakenInTheCollectionGetsTheFirstFreeNumber)
{
    struct Row
    {
        QStringList taken;
        QString name;
        QString expected;
    };
    Row const rows[] = {
        {{}, "Intro", "Intro"},
        {{"Intro"}, "Intro", "Intro_01"},
        {{"Intro", "Intro_01"}, "Intro", "Intro_02"},
        {{"Intro_07"}, "Intro_07", "Intro_01"},
        {{"Intro_07", "Intro_01"}, "Intro_07", "Intro_02"},
        {{"Intro"}, "intro", "intro"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name.toStdString() + " among " + row.taken.join(',').toStdString());
        // One titles collection at a time: the old one goes before the new one comes.
        titles.reset();
        titles = std::make_unique<Titles>();
        for (QString const& name : row.taken)
            titles->add(name.toStdString());
        EXPECT_EQ(Overlay::nextName(row.name), row.expected);
    }
}

TEST_F(UserTitles, TwoSavesMakeTwoRegisteredTitlesOfTheirOwn)
{
    QPixmap red(40, 30);
    red.fill(Qt::red);
    Types::Image const stockPreview(red);
    Preset const* stock = titles->add("title_intro", &stockPreview);
    Translator::registerTranslation("title_intro", Types::String(QStringLiteral("Intro")));
    std::size_t const stockCount = titles->container()->items.size();

    ASSERT_TRUE(Overlay::saveUserPreset(stock, QString()));
    ASSERT_TRUE(Overlay::saveUserPreset(stock, QStringLiteral("Intro")));

    QStringList const folders = savedFolders();
    ASSERT_EQ(folders.size(), 2);
    QRegularExpression const braced(QStringLiteral("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$"));
    Container const* container = titles->container();
    ASSERT_EQ(container->items.size(), stockCount + 2);
    ASSERT_EQ(titles->located.size(), 2u);
    QStringList names;
    for (std::size_t i = 0; i < 2; ++i) {
        Preset const* saved = container->items[stockCount + i];
        SCOPED_TRACE(saved->tag);
        EXPECT_NE(saved, stock);
        EXPECT_EQ(saved->type, 1);
        EXPECT_TRUE(braced.match(QString::fromStdString(saved->tag)).hasMatch());
        EXPECT_TRUE(folders.contains(QString::fromStdString(saved->tag)));
        EXPECT_EQ(container->item2status.at(saved), 0x56);
        EXPECT_EQ(container->item2categories.at(saved), (std::set<std::string> {"category_my_titles"}));
        EXPECT_EQ(container->item2preview.at(saved)->size(), QSize(40, 30));
        EXPECT_EQ(titles->located[i], saved);
        names << Translator::translate(saved->tag);
    }
    // The first took the stock title's own text, which the stock title shows already.
    EXPECT_EQ(names, (QStringList {"Intro_01", "Intro_02"}));
}

TEST_F(UserTitles, ATitleWithoutPreviewIsStoredWithAGrayPicture)
{
    Preset unlisted;
    unlisted.type = 2;
    unlisted.tag = "callout_unlisted";
    ASSERT_TRUE(Overlay::saveUserPreset(&unlisted, QStringLiteral("Bubble")));
    Container const* container = titles->container();
    ASSERT_EQ(container->items.size(), 1u);
    Preset const* saved = container->items.front();
    EXPECT_EQ(saved->type, 2);
    EXPECT_EQ(Translator::translate(saved->tag), "Bubble");
    QImage const picture = container->item2preview.at(saved)->toImage();
    EXPECT_EQ(picture.size(), QSize(80, 80));
    EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(Qt::gray));
    EXPECT_EQ(QColor(picture.pixel(79, 79)), QColor(Qt::gray));
}

// Told when a title is to be shown, as the collection views are.
class Shown : public PubSub::Subscriber<EditorCollection::LocateItemRequest<Preset>>
{
public:
    Shown()
        : PubSub::Agent("UserOverlayPresetsTest::Shown")
    {
        subscribeAll(typeid(Preset).name());
    }
    ~Shown() override { unsubscribeAll(typeid(Preset).name()); }
    void notify(EditorCollection::LocateItemRequest<Preset> const&) override { ++count; }

    int count = 0;
};

TEST_F(UserTitles, WithoutATitlesCollectionATitleIsStoredAndNotRegistered)
{
    titles.reset();
    collections.reset();
    Shown shown;
    Preset title;
    title.type = 1;
    title.tag = "title_plain";
    EXPECT_TRUE(Overlay::saveUserPreset(&title, QStringLiteral("Plain")));
    EXPECT_EQ(savedFolders().size(), 1);
    EXPECT_EQ(shown.count, 0);
}

TEST_F(UserTitles, AFailingStoreRegistersNothing)
{
    // The data folder is a file: nothing can be stored under it.
    QString const blocker = filePath(QStringLiteral("blocked"));
    QFile(blocker).open(QIODevice::WriteOnly);
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    Preset title;
    title.type = 1;
    title.tag = "title_plain";
    EXPECT_FALSE(Overlay::saveUserPreset(&title, QStringLiteral("Plain")));
    EXPECT_TRUE(titles->container()->items.empty());
    EXPECT_TRUE(titles->located.empty());

    bundles.reset();
    qputenv("XDG_DATA_HOME", filePath(QStringLiteral("data")).toUtf8());
    EXPECT_FALSE(Overlay::saveUserPreset(&title, QStringLiteral("Plain"))) << "nobody stores bundles";
    EXPECT_TRUE(titles->container()->items.empty());
}

} // namespace
