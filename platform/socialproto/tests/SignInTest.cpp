// Browser sign-in through the loopback redirect, against a fake provider on another loopback port. A fake
// browser reads the sign-in address and calls the redirect back the way a browser does.
#include "FakeVideoServer.h"
#include "LogCapture.h"
#include "ProtocolTestSupport.h"

#include <socialproto/YoutubeProtocol.h>

#include <QCryptographicHash>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace Klipwerk::Test;
using Vorlix::Social::RequestId;
using Vorlix::Social::RequestResult;
using Vorlix::Social::RequestSucceeded;
using Vorlix::Social::YoutubeProtocol;

namespace {

constexpr quint16 kPort = 57256;

Vorlix::Social::OAuth2::AuthInfo fakeClient()
{
    return {QStringLiteral("1234567890123-fakeclientidfakeclientid012345.apps.example.test"),
        QStringLiteral("fake_Client_Secret_Zq7x9"), QStringLiteral("scope:upload scope:manage scope:profile"),
        QStringLiteral("http://127.0.0.1:57256")};
}

struct Answer
{
    int count = 0;
    RequestResult result = -1;
    bool duringCall = false;
};

class LoopbackSignIn : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        LogCapture::addSecret(fakeClient().clientSecret.toUtf8());
        LogCapture::addSecret(server.refreshToken);
        protocol = makeProtocol(fakeClient());
    }

    std::unique_ptr<YoutubeProtocol> makeProtocol(Vorlix::Social::OAuth2::AuthInfo const& info)
    {
        auto p = std::make_unique<YoutubeProtocol>(info, nullptr);
        p->setEndpoints(server.endpoints());
        p->setStore(&store);
        p->setApplicationName(QStringLiteral("Klipwerk <Test>"));
        p->setBrowserOpener([this](QUrl const& url) {
            opened.append(url);
            return browserWorks;
        });
        return p;
    }

    RequestId login(Answer& answer)
    {
        // The answer comes after this call has returned: the flag outlives it.
        auto inCall = std::make_shared<bool>(true);
        RequestId const id = protocol->login({}, [&answer, inCall](RequestId, RequestResult result) {
            ++answer.count;
            answer.result = result;
            answer.duringCall = answer.duringCall || *inCall;
        });
        *inCall = false;
        return id;
    }

    QUrlQuery openedQuery() const { return QUrlQuery(opened.value(0)); }

    // The callback the provider would send the browser to, with this sign-in's state unless told.
    QByteArray callback(QByteArray const& code, QByteArray state = QByteArray()) const
    {
        if (state.isNull())
            state = openedQuery().queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toLatin1();
        QUrlQuery query;
        if (!code.isEmpty())
            query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
        if (!state.isEmpty())
            query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(QUrl::toPercentEncoding(state)));
        return "/?" + query.toString(QUrl::FullyEncoded).toLatin1();
    }

    // Whether something still listens on the sign-in port.
    static bool portListening()
    {
        BrowserCall probe(kPort);
        waitUntil([&] { return probe.connected || probe.finished; }, 3000);
        return probe.connected;
    }

    FakeVideoServer server;
    MemoryStore store;
    std::unique_ptr<YoutubeProtocol> protocol;
    QList<QUrl> opened;
    bool browserWorks = true;
};

TEST_F(LoopbackSignIn, BrowserRoundTripSignsInWithTheVerifierOfItsChallenge)
{
    QByteArray const code = "4/fake-Code_9xYz+/=";
    LogCapture::addSecret(code);
    Answer answer;
    login(answer);
    ASSERT_EQ(opened.size(), 1);

    // What the browser is sent to: the client id, the exact redirect, the scopes, a state and an S256
    // challenge, and never the secret.
    QUrl const address = opened.first();
    QUrlQuery const query(address);
    EXPECT_EQ(address.path(), QStringLiteral("/auth"));
    EXPECT_EQ(query.queryItemValue("response_type"), QStringLiteral("code"));
    EXPECT_EQ(query.queryItemValue("client_id", QUrl::FullyDecoded), fakeClient().clientId);
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("http://127.0.0.1:57256"));
    EXPECT_EQ(query.queryItemValue("scope", QUrl::FullyDecoded), fakeClient().scope);
    EXPECT_EQ(query.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
    QString const state = query.queryItemValue("state", QUrl::FullyDecoded);
    QString const challenge = query.queryItemValue("code_challenge", QUrl::FullyDecoded);
    EXPECT_GE(state.size(), 32);
    EXPECT_EQ(challenge.size(), 43);
    EXPECT_FALSE(address.toString().contains(fakeClient().clientSecret));
    LogCapture::addSecret(state.toLatin1());

    // Nothing listens on the other interfaces of this machine.
    for (QHostAddress const& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket outside;
        outside.connectToHost(address, kPort);
        waitUntil(
            [&] {
                return outside.state() != QAbstractSocket::ConnectingState
                    && outside.state() != QAbstractSocket::HostLookupState;
            },
            3000);
        EXPECT_NE(outside.state(), QAbstractSocket::ConnectedState) << address.toString().toStdString();
    }

    // Other requests of the browser (an icon, an overlong line) do not end the wait.
    BrowserCall icon(kPort);
    icon.get("/favicon.ico");
    ASSERT_TRUE(icon.wait());
    EXPECT_EQ(icon.status(), "HTTP/1.1 404 Not Found");
    BrowserCall overlong(kPort);
    overlong.get("/?code=" + QByteArray(9000, 'x'));
    ASSERT_TRUE(overlong.wait());
    EXPECT_EQ(overlong.status(), "HTTP/1.1 414 URI Too Long");

    // Two callbacks on two open connections: the first is taken, the second is dropped unanswered.
    BrowserCall first(kPort);
    BrowserCall second(kPort);
    ASSERT_TRUE(waitUntil([&] { return first.connected && second.connected; }));
    settle(50);
    first.get(callback(code));
    ASSERT_TRUE(first.wait());
    second.get(callback("4/second-code"));
    second.wait(3000);
    EXPECT_EQ(first.status(), "HTTP/1.1 200 OK");
    EXPECT_FALSE(first.answer.contains(code)) << "the answer page echoes the code";
    EXPECT_FALSE(first.answer.contains(QUrl::toPercentEncoding(QString::fromLatin1(code))));
    EXPECT_TRUE(first.answer.contains("Klipwerk &lt;Test&gt;"));
    EXPECT_TRUE(second.answer.isEmpty());

    ASSERT_TRUE(waitUntil([&] { return answer.count > 0; }));
    settle();
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.result, RequestSucceeded);
    EXPECT_FALSE(answer.duringCall);
    EXPECT_TRUE(protocol->isLoggedIn());
    EXPECT_FALSE(portListening()) << "the listener stays open after the callback";

    // The exchange: one token request with the code, the verifier of the challenge and the client data.
    auto const tokens = server.seen("/token");
    ASSERT_EQ(tokens.size(), 1);
    QUrlQuery const form(QString::fromLatin1(tokens.first().body));
    QString const verifier = form.queryItemValue("code_verifier", QUrl::FullyDecoded);
    LogCapture::addSecret(verifier.toLatin1());
    EXPECT_EQ(form.queryItemValue("grant_type"), QStringLiteral("authorization_code"));
    EXPECT_EQ(form.queryItemValue("code", QUrl::FullyDecoded), QString::fromLatin1(code));
    EXPECT_EQ(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), fakeClient().redirectUri);
    EXPECT_EQ(form.queryItemValue("client_id", QUrl::FullyDecoded), fakeClient().clientId);
    EXPECT_EQ(form.queryItemValue("client_secret", QUrl::FullyDecoded), fakeClient().clientSecret);
    EXPECT_EQ(QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
        challenge);
    LogCapture::addSecret(server.currentAccessToken());

    // Tokens went to the store, and a new protocol on the same store is signed in; logout drops them.
    EXPECT_EQ(store.values.value(refreshTokenKey()), QString::fromLatin1(server.refreshToken));
    EXPECT_TRUE(makeProtocol(fakeClient())->isLoggedIn());
    protocol->logout();
    EXPECT_FALSE(protocol->isLoggedIn());
    EXPECT_FALSE(makeProtocol(fakeClient())->isLoggedIn());
}

TEST_F(LoopbackSignIn, CallbackWithoutAMatchingGrantMakesNoTokenRequest)
{
    struct Case
    {
        char const* name;
        QByteArray code;
        QByteArray state; // null: this sign-in's own state
        QByteArray extra;
    };
    Case const cases[] = {
        {"wrong state", "fake-code-1", "not-the-state", ""},
        {"no state", "fake-code-2", "", ""},
        {"refused in the browser", "", QByteArray(), "&error=access_denied"},
        {"no code", "", QByteArray(), ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        Answer answer;
        login(answer);
        ASSERT_EQ(opened.size(), 1);
        BrowserCall call(kPort);
        call.get(callback(c.code, c.state) + c.extra);
        ASSERT_TRUE(call.wait());
        EXPECT_FALSE(call.answer.contains(c.code.isEmpty() ? QByteArray("\x01") : c.code));
        ASSERT_TRUE(waitUntil([&] { return answer.count > 0; }));
        settle(100);
        EXPECT_EQ(answer.count, 1);
        EXPECT_NE(answer.result, RequestSucceeded);
        EXPECT_FALSE(protocol->isLoggedIn());
        EXPECT_TRUE(server.seen("/token").isEmpty());
        EXPECT_FALSE(portListening());
    }
}

TEST_F(LoopbackSignIn, PendingSignInEndsWithExactlyOneFailure)
{
    enum class End { Cancel, NewLogin, Timeout };
    struct Case
    {
        char const* name;
        End end;
    };
    for (Case const& c : {Case {"cancelled", End::Cancel}, Case {"replaced by a new sign-in", End::NewLogin},
             Case {"timed out", End::Timeout}}) {
        SCOPED_TRACE(c.name);
        opened.clear();
        protocol->setLoginTimeout(c.end == End::Timeout ? 300 : 60000);
        Answer answer;
        RequestId const id = login(answer);
        ASSERT_TRUE(portListening());
        Answer next;
        if (c.end == End::Cancel)
            protocol->cancelRequest(id);
        if (c.end == End::NewLogin)
            login(next);
        if (c.end != End::Timeout) {
            EXPECT_EQ(answer.count, 0) << "answered inside the call that ended it";
        }
        ASSERT_TRUE(waitUntil([&] { return answer.count > 0; }));
        settle(100);
        EXPECT_EQ(answer.count, 1);
        EXPECT_NE(answer.result, RequestSucceeded);
        protocol->cancelRequest(id);
        settle(50);
        EXPECT_EQ(answer.count, 1) << "a late cancel answered again";

        if (c.end == End::NewLogin) {
            // The new sign-in owns the port and completes.
            ASSERT_EQ(opened.size(), 2);
            opened.removeFirst();
            BrowserCall call(kPort);
            call.get(callback("fake-code-new"));
            ASSERT_TRUE(call.wait());
            ASSERT_TRUE(waitUntil([&] { return next.count > 0; }));
            EXPECT_EQ(next.result, RequestSucceeded);
            LogCapture::addSecret(server.currentAccessToken());
            protocol->logout();
        }
        EXPECT_FALSE(portListening());
    }
}

TEST_F(LoopbackSignIn, SignInThatCannotStartFailsWithALoggedReason)
{
    struct Case
    {
        char const* name;
        char const* reason;
        std::function<void(LoopbackSignIn&, QTcpServer&)> arrange;
    };
    Case const cases[] = {
        {"port held by another program", "57256",
            [](LoopbackSignIn&, QTcpServer& holder) { ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, kPort)); }},
        {"no client data", "client id",
            [](LoopbackSignIn& t, QTcpServer&) {
                auto info = fakeClient();
                info.clientId.clear();
                info.clientSecret.clear();
                t.protocol = t.makeProtocol(info);
            }},
        {"plain http to a remote provider", "refused",
            [](LoopbackSignIn& t, QTcpServer&) {
                auto endpoints = t.server.endpoints();
                endpoints.token = QUrl(QStringLiteral("http://provider.example/token"));
                t.protocol->setEndpoints(endpoints);
            }},
        {"no browser", "browser", [](LoopbackSignIn& t, QTcpServer&) { t.browserWorks = false; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QTcpServer holder;
        protocol = makeProtocol(fakeClient());
        browserWorks = true;
        c.arrange(*this, holder);
        LogCapture::mark();
        Answer answer;
        login(answer);
        ASSERT_TRUE(waitUntil([&] { return answer.count > 0; }));
        settle(50);
        EXPECT_EQ(answer.count, 1);
        EXPECT_NE(answer.result, RequestSucceeded);
        EXPECT_FALSE(answer.duringCall);
        EXPECT_TRUE(LogCapture::loggedSinceMark(QString::fromLatin1(c.reason))) << LogCapture::text().toStdString();
        holder.close();
        EXPECT_FALSE(portListening());
    }
}

} // namespace
