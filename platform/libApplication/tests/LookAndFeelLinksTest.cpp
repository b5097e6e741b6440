// Look-and-feel observers, completing and opening link addresses, and the customization reader.

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/ICustomizationReader.h>
#include <libApplication/ILookAndFeelObserver.h>
#include <libApplication/LinksManager.h>
#include <libApplication/LookAndFeelManager.h>

#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Recorder : public Vorlix::App::ILookAndFeelObserver
{
public:
    void OnLocaleChanged(const std::string& locale) override
    {
        heard.push_back("locale " + locale);
        if (onLocale)
            onLocale();
    }
    void OnThemeChanged(const std::string& theme) override { heard.push_back("theme " + theme); }

    std::vector<std::string> heard;
    std::function<void()> onLocale;
};

TEST(LookAndFeelObserversTest, ObserversHearEachRealChangeOnceUntilTheyUnregister)
{
    Vorlix::App::LookAndFeelManager manager("en", "Default");
    Recorder first;
    Recorder second;
    manager.RegisterObserver(&first);
    manager.RegisterObserver(&first);
    manager.RegisterObserver(&second);

    manager.SetLocale("de");
    manager.SetLocale("de");
    manager.SetTheme("Dark");
    manager.SetTheme("Dark");
    manager.UnregisterObserver(&second);
    manager.SetLocale("fr");

    EXPECT_EQ(first.heard, (std::vector<std::string> {"locale de", "theme Dark", "locale fr"}));
    EXPECT_EQ(second.heard, (std::vector<std::string> {"locale de", "theme Dark"}));
}

TEST(LookAndFeelObserversTest, AnObserverUnregisteredWhileTheOthersAreToldHearsNothing)
{
    Vorlix::App::LookAndFeelManager manager;
    Recorder first;
    Recorder second;
    first.onLocale = [&] { manager.UnregisterObserver(&second); };
    manager.RegisterObserver(&first);
    manager.RegisterObserver(&second);

    manager.SetLocale("de");

    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
}

TEST(LinksCompletionTest, ParametersAreAddedToTheQuery)
{
    struct Case
    {
        const char* url;
        QMap<QString, QString> parameters;
        const char* expected;
    };
    const Case cases[] = {
        {"https://site.example/page", {}, "https://site.example/page"},
        {"", {{"from", "app"}}, ""},
        {"https://site.example/page", {{"from", "app"}}, "https://site.example/page?from=app"},
        {"https://site.example/page?from=web&x=1", {{"from", "app"}}, "https://site.example/page?x=1&from=app"},
        {"https://site.example/page", {{"q", "a b"}}, "https://site.example/page?q=a%20b"},
        {"not an address", {{"from", "app"}}, "not an address"},
    };
    Vorlix::App::LinksManager links;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(links.CompleteUrl(QString::fromUtf8(c.url), c.parameters), QString::fromUtf8(c.expected));
    }
}

TEST(LinksByKeyTest, AKeyGivesTheAddressStoredUnderItsName)
{
    Vorlix::App::LinksManager links(std::map<std::string, std::string> {
        {"COLLECTION_PROMO_FEED", "https://feed.example/promo.json"}, {"FAQ_URL_menu", ""}});

    EXPECT_EQ(links.GetUrl(Vorlix::COLLECTION_PROMO_FEED), QStringLiteral("https://feed.example/promo.json"));
    EXPECT_EQ(links.GetUrl(Vorlix::FAQ_URL_menu), QString());
    EXPECT_EQ(links.GetUrl(Vorlix::URLKeys(1000)), QString());
    links.SetLink("COLLECTION_PROMO_FEED", "https://feed.example/\u00e9t\u00e9.json");
    EXPECT_EQ(
        links.GetUrl(Vorlix::COLLECTION_PROMO_FEED), QString::fromUtf8("https://feed.example/\u00e9t\u00e9.json"));
}

class Opener : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls.append(url.toString()); }

public:
    QStringList urls;
};

TEST(LinksOpeningTest, OnlyWebAndMailAddressesReachTheDesktop)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    const Case cases[]
        = {{"https://site.example/a", true}, {"http://site.example/b", true}, {"mailto:someone@site.example", true},
            {"", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://exa mple/", false}};
    Opener opener;
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromUtf8(scheme), &opener, "open");
    Vorlix::App::LinksManager links;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opener.urls.clear();
        EXPECT_EQ(links.OpenUrl(QString::fromUtf8(c.url)), c.opened);
        EXPECT_EQ(opener.urls.size(), c.opened ? 1 : 0);
    }
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromUtf8(scheme));
}

TEST(CustomizationReaderTest, EditionValuesWinOverTheLinksTableAndUnknownKeysAreEmpty)
{
    Vorlix::App::Application::SetLinksManager(std::make_shared<Vorlix::App::LinksManager>(
        std::map<std::string, std::string> {{"VIDEOBLOCKS_URL_other_import", "https://links.example/video"},
            {"GRAPHICSTOCK_URL_other_import", "https://links.example/pictures"}}));
    auto reader = Vorlix::App::CustomizationManager(
        std::map<std::string, std::string> {{"GRAPHICSTOCK_URL_other_import", "https://edition.example/pictures"}})
                      .GetReader();

    // The reader outlives its manager.
    EXPECT_EQ(reader->GetString("GRAPHICSTOCK_URL_other_import"), "https://edition.example/pictures");
    EXPECT_EQ(reader->GetString("VIDEOBLOCKS_URL_other_import"), "https://links.example/video");
    EXPECT_EQ(reader->GetString("ProductName"), "Klipwerk");
    EXPECT_EQ(reader->GetString("NO_SUCH_KEY"), "");
    Vorlix::App::Application::SetLinksManager(nullptr);
}

} // namespace

#include "LookAndFeelLinksTest.moc"
