// The program's one protocol object: client data from the installation's customization, tokens through
// the program's store, a sign-in that a second process on the same store sees, and no secret in the
// product settings or the log.
#include "FakeVideoServer.h"
#include "LogCapture.h"
#include "ProtocolTestSupport.h"
#include "Social/SocialIntegration.h"
#include "Social/TokenBackend.h"
#include "SocialTestSupport.h"

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>
#include <socialproto/YoutubeProtocol.h>
#include <testsupport/TempDir.h>

#include <QFile>
#include <QPointer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <map>

using namespace Klipwerk::Test;
using Vorlix::Social::RequestId;
using Vorlix::Social::RequestResult;
using Vorlix::Social::RequestSucceeded;
namespace Detail = SocialIntegration::Detail;

namespace {

char const* const kClientId = "1234567890123-fakeaccessclientid0123456789abcd.apps.example.test";
char const* const kClientSecret = "fake_Access_Secret_Qw3rt";

class ProtocolAccess : public TempDir
{
protected:
    void SetUp() override
    {
        LogCapture::addSecret(kClientSecret);
        SocialIntegration::installProtocol(nullptr);
        iniPath = filePath(QStringLiteral("product.ini"));
        Vorlix::App::Application::SetProductSettingsManager(Vorlix::App::SettingsManager::AtPath(iniPath));
        Detail::installBackend(Detail::makeFileBackend(filePath(QStringLiteral("credentials"))));
    }

    void TearDown() override
    {
        SocialIntegration::installProtocol(nullptr);
        Detail::installBackend(nullptr);
        Vorlix::App::Application::SetProductSettingsManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
    }

    static void customize(std::map<std::string, std::string> values)
    {
        values.emplace("OrganizationName", "Vorlix");
        values.emplace("ProductNonLocalizedName", "Klipwerk");
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(values));
    }

    QString iniPath;
};

TEST_F(ProtocolAccess, SignInWithTheInstallationsClientDataIsSeenByASecondProcess)
{
    customize({{"YoutubeClientId", kClientId}, {"YoutubeClientSecret", kClientSecret}});
    FakeVideoServer server;
    ASSERT_TRUE(server.start());
    LogCapture::addSecret(server.refreshToken);

    Vorlix::Social::YoutubeProtocol* protocol = SocialIntegration::yotubeProtocol();
    ASSERT_NE(protocol, nullptr);
    EXPECT_EQ(SocialIntegration::yotubeProtocol(), protocol) << "a second caller gets another object";
    EXPECT_EQ(protocol->parent(), QCoreApplication::instance());
    EXPECT_FALSE(protocol->isLoggedIn());
    protocol->setEndpoints(server.endpoints());

    QUrl opened;
    std::unique_ptr<BrowserCall> browser;
    protocol->setBrowserOpener([&](QUrl const& url) {
        opened = url;
        QUrlQuery const query(url);
        browser = std::make_unique<BrowserCall>(57256);
        browser->get("/?code=fake-access-code-C0d&state="
            + QUrl::toPercentEncoding(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded)));
        return true;
    });
    LogCapture::addSecret("fake-access-code-C0d");
    int answers = 0;
    RequestResult result = -1;
    protocol->login({}, [&](RequestId, RequestResult r) {
        ++answers;
        result = r;
    });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    LogCapture::addSecret(server.currentAccessToken());
    EXPECT_EQ(result, RequestSucceeded);
    EXPECT_TRUE(protocol->isLoggedIn());

    QUrlQuery const query(opened);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id"), QUrl::FullyDecoded), QString::fromLatin1(kClientId));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
        QStringLiteral("http://127.0.0.1:57256"));
    QStringList const scopes
        = query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded).split(QLatin1Char(' '));
    EXPECT_EQ(scopes.size(), 3);
    EXPECT_FALSE(opened.toString().contains(QString::fromLatin1(kClientSecret)));
    auto const tokens = server.seen("/token");
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(tokens.first().body)).queryItemValue(QStringLiteral("client_secret")),
        QString::fromLatin1(kClientSecret));

    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KW_SOCIAL_FOLDER"), filePath(QStringLiteral("credentials")));
    ChildRun const child = runChild(
        QStringLiteral("ProtocolAccessChild.IsSignedInFromTheSharedStore"), QStringLiteral("signed-in"), environment);
    EXPECT_TRUE(child.passed()) << child.output.toStdString();
    EXPECT_TRUE(LogCapture::leaksIn(child.output).isEmpty()) << "the second process logged a secret";

    protocol->logout();
    EXPECT_FALSE(protocol->isLoggedIn());
    QFile ini(iniPath);
    if (ini.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(LogCapture::leaksIn(ini.readAll()).isEmpty()) << "a secret is in the product settings";
    }
}

TEST(ProtocolAccessChild, IsSignedInFromTheSharedStore)
{
    if (childRole() != QLatin1String("signed-in"))
        GTEST_SKIP() << "runs inside SignInWithTheInstallationsClientDataIsSeenByASecondProcess";
    Detail::installBackend(Detail::makeFileBackend(qEnvironmentVariable("KW_SOCIAL_FOLDER")));
    EXPECT_TRUE(SocialIntegration::yotubeProtocol()->isLoggedIn());
    SocialIntegration::installProtocol(nullptr);
    Detail::installBackend(nullptr);
}

TEST_F(ProtocolAccess, WithoutClientDataSignInFailsWithALoggedReason)
{
    customize({});
    LogCapture::mark();
    Vorlix::Social::YoutubeProtocol* protocol = SocialIntegration::yotubeProtocol();
    bool opened = false;
    protocol->setBrowserOpener([&](QUrl const&) { return opened = true; });
    int answers = 0;
    RequestResult result = RequestSucceeded;
    protocol->login({}, [&](RequestId, RequestResult r) {
        ++answers;
        result = r;
    });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    settle(100);
    EXPECT_EQ(answers, 1);
    EXPECT_NE(result, RequestSucceeded);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(LogCapture::loggedSinceMark(QStringLiteral("YoutubeClientId"))) << LogCapture::text().toStdString();
}

} // namespace

// The program's protocol owns its token store: the store goes when the protocol does.
TEST_F(ProtocolAccess, TheTokenStoreGoesWithTheProtocol)
{
    customize({{"YoutubeClientId", kClientId}, {"YoutubeClientSecret", kClientSecret}});
    QPointer<Vorlix::Social::YoutubeProtocol> protocol = SocialIntegration::yotubeProtocol();
    ASSERT_FALSE(protocol.isNull());
    QPointer<SocialIntegration::Store> store = protocol->findChild<SocialIntegration::Store*>();
    ASSERT_FALSE(store.isNull()) << "the protocol does not own its store";
    delete protocol.data();
    EXPECT_TRUE(store.isNull());
}
