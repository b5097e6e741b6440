// The promo feed: the tiles that a downloaded document adds to the collection scenes, their texts and
// pictures per locale, their links, and the documents that are refused. The feed comes from a loopback
// HTTP server configured as the feed's link.

#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionSceneBase.h"
#include "EditorCollection/CollectionID.h"
#include "FixedCollectionStyle.h"
#include "PubSub/Subscriber.h"
#include "Statistics/Notifications.h"

#include <libApplication/Application.h>
#include <libApplication/LinksManager.h>
#include <libApplication/LookAndFeelManager.h>

#include <LoopbackHttpServer.h>

#include <QBuffer>
#include <QGraphicsView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using EditorCollection::CollectionItemBase;
using EditorCollection::CollectionSceneBase;

QString const feedPath = QStringLiteral("/promo.json");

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

// Collects the warnings of the scene controllers logged while it lives.
class Warnings : public google::LogSink
{
public:
    Warnings() { google::AddLogSink(this); }
    ~Warnings() override { google::RemoveLogSink(this); }

    void send(google::LogSeverity severity, char const*, char const* file, int, google::LogMessageTime const&,
        char const* message, size_t length) override
    {
        if (severity != google::GLOG_WARNING || std::string(file) != "CollectionSceneController.cpp")
            return;
        std::lock_guard<std::mutex> lock(mutex);
        lines.emplace_back(message, length);
    }

    std::vector<std::string> all() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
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

class PromoClicks : public PubSub::Subscriber<Statistics::CollectionPromoButtonClicked>
{
public:
    PromoClicks()
        : PubSub::Agent("CollectionPromoFeedTest::PromoClicks")
    {
        subscribeAll(typeid(Statistics::Object).name());
    }
    ~PromoClicks() override { unsubscribeAll(typeid(Statistics::Object).name()); }

    void notify(Statistics::CollectionPromoButtonClicked const& message) override { keys.push_back(message.key); }

    std::vector<std::string> keys;
};

QImage picture(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QString base64Png(QImage const& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QJsonArray strings(QStringList const& list)
{
    return QJsonArray::fromStringList(list);
}

// A button of the feed with the keys every tile needs; tests add or replace the others.
QJsonObject button(QString const& id, QString const& collection, QStringList const& locales)
{
    return QJsonObject {{"id", id}, {"collection", collection}, {"locales", strings(locales)},
        {"categories", strings({"promo"})}, {"url", "https://promo.example/" + id},
        {"statisticsKey", "PROMO_" + id.toUpper()}, {"imageSize", QJsonObject {{"width", 120}, {"height", 68}}}};
}

QByteArray feed(QJsonArray const& buttons)
{
    return QJsonDocument(QJsonObject {{"schemaVersion", 1}, {"buttons", buttons}}).toJson();
}

class CollectionPromoFeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vorlix::App::Application::SetLookAndFeel(lookAndFeel);
        links = std::make_shared<RecordingLinks>(std::map<std::string, std::string> {
            {"COLLECTION_PROMO_FEED", server.url(feedPath).toString().toStdString()}});
        Vorlix::App::Application::SetLinksManager(links);
        view.resize(800, 600);
    }

    void TearDown() override
    {
        Vorlix::App::Application::SetLookAndFeel(nullptr);
        Vorlix::App::Application::SetLinksManager(nullptr);
    }

    std::unique_ptr<BareScene> scene(QString const& collection)
    {
        return std::make_unique<BareScene>(&view, collection, &style);
    }

    static bool waitFor(std::function<bool()> const& condition) { return QTest::qWaitFor(condition, 20000); }

    // For feeds that must change nothing: once the server has answered, give the answer time to arrive.
    void waitForTheAnswer(int hits = 1)
    {
        ASSERT_TRUE(waitFor([&] { return server.hits(feedPath) == hits; }));
        QTest::qWait(500);
    }

    static CollectionItemBase* tile(CollectionSceneBase const& scene, std::string const& tag, int index = 0)
    {
        for (CollectionItemBase* tile : scene.promoItems()) {
            if (tile->tag() == tag && index-- == 0)
                return tile;
        }
        return nullptr;
    }

    static QColor colourOf(CollectionItemBase const* tile) { return tile->preview().toImage().pixelColor(0, 0); }

    void setLocale(CollectionSceneBase& scene, std::string const& locale)
    {
        lookAndFeel->SetLocale(locale);
        scene.retranslate();
        scene.applyFilter();
    }

    Klipwerk::Test::LoopbackHttpServer server;
    std::shared_ptr<Vorlix::App::LookAndFeelManager> lookAndFeel
        = std::make_shared<Vorlix::App::LookAndFeelManager>("en", "Default");
    std::shared_ptr<RecordingLinks> links;
    FixedCollectionStyle style;
    QGraphicsView view;
    Warnings warnings;
    PromoClicks clicks;
};

TEST_F(CollectionPromoFeedTest, FeedTileShowsTheTextsAndPictureOfTheCurrentLocaleAndOnlyInItsLocales)
{
    QJsonObject spring = button("Spring_Sale", "Effects", {"fr", "en", "de", "en"});
    spring["name"]
        = QJsonObject {{"en", "Spring sale"}, {"de", QString::fromUtf8("Frühlingsangebot")}, {"es", "Rebajas"}};
    spring["description"] = QJsonObject {{"en", "Offers of the season"}, {"de", "Angebote der Saison"}};
    spring["image"] = QJsonObject {{"general", base64Png(picture({40, 20}, Qt::red))},
        {"de", base64Png(picture({40, 20}, Qt::blue))}, {"es", base64Png(picture({40, 20}, Qt::green))}};
    spring["categories"] = strings({"promo", "featured", "promo"});
    server.serve(feedPath, feed({spring}));

    auto const effects = scene("Effects");
    ASSERT_TRUE(waitFor([&] { return effects->promoItems().size() == 1; }));
    CollectionItemBase* const promo = effects->promoItems().front();
    EXPECT_EQ(promo->tag(), "Spring_Sale");
    EXPECT_EQ(promo->previewSize(), QSize(120, 68));
    EXPECT_EQ(promo->status(), EditorCollection::ClickPreviews);
    for (char const* category : {"promo", "featured"}) {
        effects->applyCategoryFilter(category);
        effects->applyFilter();
        EXPECT_EQ(effects->currentItems(), QList<CollectionItemBase*> {promo}) << category;
    }

    struct Case
    {
        char const* locale;
        bool shown;
        char const* name;
        char const* description;
        QColor colour;
    };
    // A listed locale without a text shows an empty one; texts and pictures of unlisted locales are not read.
    Case const cases[] = {{"en", true, "Spring sale", "Offers of the season", Qt::red},
        {"de", true, "Frühlingsangebot", "Angebote der Saison", Qt::blue}, {"fr", true, "", "", Qt::red},
        {"es", false, "Spring_Sale", "Desc Spring_Sale", Qt::red},
        {"en", true, "Spring sale", "Offers of the season", Qt::red}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.locale);
        setLocale(*effects, c.locale);
        EXPECT_EQ(promo->isEnabled(), c.shown);
        EXPECT_EQ(effects->currentItems().contains(promo), c.shown);
        EXPECT_EQ(promo->name(), QString::fromUtf8(c.name));
        EXPECT_EQ(promo->description(), QString::fromUtf8(c.description));
        EXPECT_EQ(colourOf(promo), c.colour);
    }
    EXPECT_TRUE(warnings.all().empty());
}

TEST_F(CollectionPromoFeedTest, OnlyTheSchemaVersionOneIsRead)
{
    auto const withSchema = [](char const* version) {
        QByteArray const buttons = QJsonDocument(QJsonArray {button("Schema_Tile", "Effects", {"en"})}).toJson();
        QByteArray const schema = version ? QByteArray("\"schemaVersion\": ") + version + ", " : QByteArray();
        return "{" + schema + "\"buttons\": " + buttons + "}";
    };
    QByteArray const broken = withSchema("1").chopped(2);
    QJsonParseError error;
    QJsonDocument::fromJson(broken, &error);
    std::string const unsupported = "Unsupported collection promo button feed file schema";

    struct Case
    {
        char const* what;
        QByteArray body;
        std::string warning; // empty when the feed is read
    };
    Case const cases[] = {{"1", withSchema("1"), {}}, {"1.0", withSchema("1.0"), {}}, {"1e0", withSchema("1e0"), {}},
        {"\"1\"", withSchema("\"1\""), unsupported}, {"2", withSchema("2"), unsupported},
        {"1.5", withSchema("1.5"), unsupported}, {"true", withSchema("true"), unsupported},
        {"missing", withSchema(nullptr), unsupported}, {"an array root", "[{\"schemaVersion\": 1}]", unsupported},
        {"broken JSON", broken,
            "Failed to parse collection promo button feed file: " + error.errorString().toStdString()}};
    ASSERT_NE(error.error, QJsonParseError::NoError);

    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        server.serve(feedPath, c.body);
        int const hits = server.hits(feedPath);
        auto const effects = scene("Effects");
        if (c.warning.empty()) {
            ASSERT_TRUE(waitFor([&] { return effects->promoItems().size() == 1; }));
            EXPECT_EQ(effects->promoItems().front()->tag(), "Schema_Tile");
            EXPECT_TRUE(warnings.all().empty());
        } else {
            ASSERT_TRUE(waitFor([&] { return !warnings.all().empty(); }));
            EXPECT_EQ(warnings.all(), std::vector<std::string> {c.warning});
            EXPECT_TRUE(effects->promoItems().isEmpty());
        }
        EXPECT_EQ(server.hits(feedPath), hits + 1);
    }
}

TEST_F(CollectionPromoFeedTest, FeedsThatAreNotFetchedWholeChangeNothingAndLogNothing)
{
    QByteArray const body = feed({button("Sized_Tile", "Imports", {"en"})});
    QByteArray const mebibyte = body + QByteArray((1 << 20) - body.size(), ' ');
    struct Case
    {
        char const* what;
        QByteArray body; // empty: not found
        bool read;
    };
    Case const cases[] = {
        {"not found", {}, false}, {"one byte over a mebibyte", mebibyte + ' ', false}, {"a mebibyte", mebibyte, true}};

    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.body.isEmpty())
            server.status(feedPath, 404);
        else
            server.serve(feedPath, c.body);
        int const hits = server.hits(feedPath);
        auto const imports = scene("Imports");
        ASSERT_EQ(imports->promoItems().size(), 4);
        if (c.read) {
            ASSERT_TRUE(waitFor([&] { return imports->promoItems().size() == 5; }));
            EXPECT_EQ(imports->promoItems().back()->tag(), "Sized_Tile");
        } else {
            waitForTheAnswer(hits + 1);
            EXPECT_EQ(imports->promoItems().size(), 4);
        }
        EXPECT_TRUE(warnings.all().empty());
    }
}

TEST_F(CollectionPromoFeedTest, PicturesDecodeFromWrappedBase64AndOversizedOnesAreLeftEmpty)
{
    QImage const reference = picture({30, 20}, QColor(20, 160, 60)).convertToFormat(QImage::Format_ARGB32);
    QString const plain = base64Png(reference);
    QString wrapped;
    for (int at = 0; at < plain.size(); at += 16)
        wrapped += plain.mid(at, 16) + (at % 32 ? QStringLiteral("\r\n") : QStringLiteral(" \n\t "));

    struct Case
    {
        char const* id;
        QString general; // empty: no picture given
        QSize size; // invalid: no picture expected
    };
    Case const cases[] = {{"Plain", plain, {30, 20}}, {"Wrapped", wrapped, {30, 20}},
        {"Widest", base64Png(picture({4096, 1}, Qt::black)), {4096, 1}},
        {"Tallest", base64Png(picture({1, 4096}, Qt::black)), {1, 4096}},
        {"Too_Wide", base64Png(picture({4097, 1}, Qt::black)), {}},
        {"Too_Tall", base64Png(picture({1, 4097}, Qt::black)), {}},
        {"Not_A_Png", QString::fromLatin1(QByteArray("GIF89a, not really").toBase64()), {}}, {"None", {}, {}}};
    QJsonArray buttons;
    for (Case const& c : cases) {
        QJsonObject entry = button(c.id, "Effects", {"en"});
        if (!c.general.isEmpty())
            entry["image"] = QJsonObject {{"general", c.general}};
        else
            entry.remove("imageSize");
        buttons.append(entry);
    }
    server.serve(feedPath, feed(buttons));

    auto const effects = scene("Effects");
    ASSERT_TRUE(waitFor([&] { return effects->promoItems().size() == int(std::size(cases)); }));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        CollectionItemBase const* const promo = tile(*effects, c.id);
        ASSERT_NE(promo, nullptr);
        EXPECT_EQ(promo->preview().isNull(), !c.size.isValid());
        EXPECT_EQ(promo->preview().size(), c.size.isValid() ? c.size : QSize(0, 0));
        EXPECT_EQ(promo->previewSize(), c.general.isEmpty() ? QSize(0, 0) : QSize(120, 68));
    }
    QImage const plainImage = tile(*effects, "Plain")->preview().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(plainImage, reference);
    EXPECT_EQ(tile(*effects, "Wrapped")->preview().toImage().convertToFormat(QImage::Format_ARGB32), plainImage);
}

TEST_F(CollectionPromoFeedTest, ATileForAPageNotBuiltYetAppearsWhenItsSceneRegisters)
{
    server.serve(feedPath,
        feed({button("Now_Tile", "Effects", {"en"}), button("Later_Tile", "Transitions", {"en"}),
            button("Case_Tile", "transitions", {"en"})}));
    auto const effects = scene("Effects");
    ASSERT_TRUE(waitFor([&] { return effects->promoItems().size() == 1; }));
    EXPECT_EQ(effects->promoItems().front()->tag(), "Now_Tile");

    auto const transitions = scene("Transitions");
    ASSERT_EQ(transitions->promoItems().size(), 1);
    EXPECT_EQ(transitions->promoItems().front()->tag(), "Later_Tile");
    EXPECT_TRUE(transitions->promoItems().front()->isEnabled());
    // Still one request: the shared state fetches the feed once.
    QTest::qWait(100);
    EXPECT_EQ(server.hits(feedPath), 1);
}

TEST_F(CollectionPromoFeedTest, FeedTextsGoWithTheIdSoTheyReplaceTheTextsOfEveryTileSharingIt)
{
    QJsonObject tryMore = button("Music_TryMore", "Imports", {"en"});
    tryMore["categories"] = strings({"sample_music"});
    tryMore["name"] = QJsonObject {{"en", "Songs for your film"}};
    tryMore["description"] = QJsonObject {{"en", "Hand-picked music"}};
    QJsonObject first = button("Twice", "Imports", {"en", "de"});
    first["name"] = QJsonObject {{"en", "First"}, {"de", "Erste"}};
    QJsonObject second = button("Twice", "Imports", {"en"});
    second["name"] = QJsonObject {{"en", "Second"}};
    server.serve(feedPath, feed({tryMore, first, second}));

    auto const imports = scene("Imports");
    CollectionItemBase* const builtIn = tile(*imports, "Music_TryMore");
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(builtIn->name(), QStringLiteral("Music_TryMore"));
    ASSERT_TRUE(waitFor([&] { return imports->promoItems().size() == 7; }));
    CollectionItemBase* const fromFeed = tile(*imports, "Music_TryMore", 1);
    ASSERT_NE(fromFeed, nullptr);
    EXPECT_EQ(imports->promoItems().at(4), fromFeed);

    struct Case
    {
        char const* locale;
        char const* tryMoreName;
        char const* tryMoreDescription;
        char const* twiceName;
    };
    Case const cases[] = {{"en", "Songs for your film", "Hand-picked music", "Second"},
        {"de", "Music_TryMore", "Desc Music_TryMore", "Erste"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.locale);
        setLocale(*imports, c.locale);
        for (CollectionItemBase const* promo : {builtIn, fromFeed}) {
            EXPECT_EQ(promo->name(), QString::fromUtf8(c.tryMoreName));
            EXPECT_EQ(promo->description(), QString::fromUtf8(c.tryMoreDescription));
        }
        for (int index : {0, 1})
            EXPECT_EQ(tile(*imports, "Twice", index)->name(), QString::fromUtf8(c.twiceName));
    }
}

TEST_F(CollectionPromoFeedTest, OnlyWebLinksOfFeedTilesAreOpenedAndCounted)
{
    struct Case
    {
        char const* url;
        bool opened;
    };
    Case const cases[] = {{"https://promo.example/spring?from=app", true}, {"HTTP://promo.example/plain", true},
        {"file:///etc/passwd", false}, {"mailto:sales@promo.example", false}, {"javascript:alert(1)", false},
        {"klipwerk-cmd://run", false}, {"https:///no-host", false}, {"promo.example/no-scheme", false}, {"", false}};
    QJsonArray buttons;
    for (size_t i = 0; i < std::size(cases); ++i) {
        QJsonObject entry = button(QStringLiteral("Link_%1").arg(i), "Effects", {"en"});
        entry["url"] = QString::fromUtf8(cases[i].url);
        buttons.append(entry);
    }
    server.serve(feedPath, feed(buttons));
    auto const effects = scene("Effects");
    ASSERT_TRUE(waitFor([&] { return effects->promoItems().size() == int(std::size(cases)); }));

    for (size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        SCOPED_TRACE(c.url);
        links->opened.clear();
        clicks.keys.clear();
        warnings.clear();
        CollectionItemBase* const promo = effects->promoItems().at(int(i));
        emit promo->clicked();
        if (c.opened) {
            EXPECT_EQ(links->opened.size(), 1);
            EXPECT_EQ(QUrl(links->opened.value(0)), QUrl(QString::fromUtf8(c.url)));
            EXPECT_EQ(clicks.keys, std::vector<std::string> {"PROMO_LINK_" + std::to_string(i)});
            EXPECT_TRUE(warnings.all().empty());
        } else {
            EXPECT_TRUE(links->opened.isEmpty());
            EXPECT_TRUE(clicks.keys.empty());
            ASSERT_EQ(warnings.all().size(), 1u);
            EXPECT_NE(warnings.all().front().find("PROMO_LINK_" + std::to_string(i)), std::string::npos);
        }
    }
}

TEST_F(CollectionPromoFeedTest, TheFeedIsFetchedOncePerSharedState)
{
    server.serve(feedPath, feed({button("Once_Tile", "Effects", {"en"})}));
    auto effects = scene("Effects");
    auto imports = scene("Imports");
    ASSERT_TRUE(waitFor([&] { return effects->promoItems().size() == 1; }));
    QTest::qWait(100);
    EXPECT_EQ(server.hits(feedPath), 1);

    imports.reset();
    effects.reset();
    auto const again = scene("Effects");
    ASSERT_TRUE(waitFor([&] { return again->promoItems().size() == 1; }));
    EXPECT_EQ(server.hits(feedPath), 2);
}

} // namespace
