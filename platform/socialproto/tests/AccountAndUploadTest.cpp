// The account requests and resumable uploads of a signed-in protocol, against a fake network server on
// a loopback port.
#include "FakeVideoServer.h"
#include "LogCapture.h"
#include "ProtocolTestSupport.h"

#include <socialproto/YoutubeProtocol.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace Klipwerk::Test;
using Vorlix::Social::kNoRequest;
using Vorlix::Social::RequestId;
using Vorlix::Social::RequestResult;
using Vorlix::Social::RequestSucceeded;
using Vorlix::Social::YoutubeProtocol;

namespace {

QByteArray const kAccess = "fake-access-seeded-Hq2";
QByteArray const kRefresh = "fake-refresh-seeded-Lm8";

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class Network : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called again by table tests: every case gets a new server and protocol.
        protocol.reset();
        server = std::make_unique<FakeVideoServer>();
        ASSERT_TRUE(server->start());
        ASSERT_TRUE(dir.isValid());
        for (QByteArray const& secret : {kAccess, kRefresh, server->refreshToken, QByteArray("fake-session-"),
                 QByteArray("fake_Client_Secret_Zq7x9")})
            LogCapture::addSecret(secret);
        store.values.insert(accessTokenKey(), QString::fromLatin1(kAccess));
        store.values.insert(refreshTokenKey(), QString::fromLatin1(kRefresh));
        server->acceptAccessToken(kAccess);
        server->picture = png(32, 16);
        protocol = std::make_unique<YoutubeProtocol>(
            Vorlix::Social::OAuth2::AuthInfo {QStringLiteral("fake-client"), QStringLiteral("fake_Client_Secret_Zq7x9"),
                QStringLiteral("scope"), QStringLiteral("http://127.0.0.1:57256")},
            nullptr);
        protocol->setEndpoints(server->endpoints());
        protocol->setStore(&store);
    }

    void TearDown() override
    {
        // Every access token the fake server handed out counts as a secret.
        for (int i = 1; i < 10; ++i)
            LogCapture::addSecret(server->tokenPrefix + QByteArray::number(i));
    }

    QString file(QByteArray const& content)
    {
        QString const path = dir.filePath(QStringLiteral("video-%1.mp4").arg(++files));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    static QByteArray randomContent(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char(QRandomGenerator::global()->bounded(256));
        return bytes;
    }

    std::unique_ptr<FakeVideoServer> server;
    MemoryStore store;
    QTemporaryDir dir;
    int files = 0;
    std::unique_ptr<YoutubeProtocol> protocol;
};

struct Outcome
{
    int count = 0;
    RequestResult result = -1;
    QString text;
    QUrl url;
    QPixmap picture;
};

using NetworkAccount = Network;

TEST_F(NetworkAccount, NameProfileAndPictureComeFromTheChannel)
{
    server->channelTitle = "Fake <b>Channel</b>";
    Outcome name, url, picture;
    protocol->requestUserName([&](RequestId, RequestResult r, QString const& text) {
        ++name.count;
        name.result = r;
        name.text = text;
    });
    protocol->requestUserUrl([&](RequestId, RequestResult r, QUrl const& u) {
        ++url.count;
        url.result = r;
        url.url = u;
    });
    protocol->requestUserPicture([&](RequestId, RequestResult r, QPixmap const& p) {
        ++picture.count;
        picture.result = r;
        picture.picture = p;
    });
    ASSERT_TRUE(waitUntil([&] { return name.count && url.count && picture.count; }));
    settle(100);
    EXPECT_EQ(name.count + url.count + picture.count, 3);
    EXPECT_EQ(name.result, RequestSucceeded);
    EXPECT_EQ(name.text, QStringLiteral("Fake <b>Channel</b>"));
    EXPECT_EQ(url.result, RequestSucceeded);
    EXPECT_EQ(url.url, server->url(QStringLiteral("/channel/UCfake_Channel-1")));
    EXPECT_EQ(picture.result, RequestSucceeded);
    EXPECT_EQ(picture.picture.size(), QSize(32, 16));
    // The access token goes to the network's API, never to the picture's host.
    for (auto const& seen : server->seen("/picture"))
        EXPECT_FALSE(seen.headers.contains("authorization"));
    for (auto const& seen : server->seen("/channels"))
        EXPECT_EQ(seen.headers.value("authorization"), "Bearer " + kAccess);
}

TEST_F(NetworkAccount, UnauthorizedAnswerRefreshesOnceAndRetries)
{
    struct Case
    {
        char const* name;
        int unauthorized;
        int tokenStatus;
        bool succeeds;
        bool stillSignedIn;
        bool expired = false;
    };
    Case const cases[] = {
        {"a stale access token", 1, 200, true, true},
        {"401 after the refresh too", 5, 200, false, true},
        {"refresh token revoked", 1, 400, false, false},
        // Refreshed before it is sent: one channels request only.
        {"an access token past its end", 0, 200, true, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        store.values.insert(QStringLiteral("youtube_oauth2_expires_at"), c.expired ? QStringLiteral("1") : QString());
        SetUp();
        server->channelsUnauthorized = c.unauthorized;
        server->tokenStatus = c.tokenStatus;
        Outcome name;
        protocol->requestUserName([&](RequestId, RequestResult r, QString const& text) {
            ++name.count;
            name.result = r;
            name.text = text;
        });
        ASSERT_TRUE(waitUntil([&] { return name.count > 0; }));
        settle(100);
        EXPECT_EQ(name.count, 1);
        EXPECT_EQ(name.result == RequestSucceeded, c.succeeds);
        auto const tokens = server->seen("/token");
        ASSERT_EQ(tokens.size(), 1);
        QUrlQuery const form(QString::fromLatin1(tokens.first().body));
        EXPECT_EQ(form.queryItemValue("grant_type"), QStringLiteral("refresh_token"));
        EXPECT_EQ(form.queryItemValue("refresh_token", QUrl::FullyDecoded), QString::fromLatin1(kRefresh));
        EXPECT_EQ(server->seen("/channels").size(), c.tokenStatus == 200 && !c.expired ? 2 : 1);
        EXPECT_EQ(protocol->isLoggedIn(), c.stillSignedIn);
        EXPECT_EQ(store.values.value(refreshTokenKey()).isEmpty(), !c.stillSignedIn);
    }
}

TEST_F(NetworkAccount, UnsafeOrOversizedAnswersAreRefused)
{
    QByteArray const bigJson = R"({"items":[{"id":"x","snippet":{"title":")" + QByteArray(1100000, 'a') + R"("}}]})";
    QByteArray const oversizedPicture = png(1, 1) + QByteArray(11 << 20, '\0');
    struct Case
    {
        char const* name;
        std::function<void(FakeVideoServer&)> arrange;
        bool nameFails, urlFails, pictureFails;
    };
    Case const cases[] = {
        {"picture wider than 4096 px", [](FakeVideoServer& s) { s.picture = png(5000, 2); }, false, false, true},
        {"picture over 10 MiB", [&](FakeVideoServer& s) { s.picture = oversizedPicture; }, false, false, true},
        {"picture that is no picture", [](FakeVideoServer& s) { s.picture = "<html>"; }, false, false, true},
        {"picture over plain http to a remote host",
            [](FakeVideoServer& s) { s.pictureUrl = "http://pictures.example/p.png"; }, false, false, true},
        {"channel id that is not an id", [](FakeVideoServer& s) { s.channelId = "../../evil?x=1"; }, false, true,
            false},
        {"channels answer over 1 MiB", [&](FakeVideoServer& s) { s.channelsBody = bigJson; }, true, true, true},
        {"channels answer without a channel", [](FakeVideoServer& s) { s.channelsBody = R"({"items":[]})"; }, true,
            true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*server);
        Outcome name, url, picture;
        protocol->requestUserName([&](RequestId, RequestResult r, QString const&) {
            ++name.count;
            name.result = r;
        });
        protocol->requestUserUrl([&](RequestId, RequestResult r, QUrl const& u) {
            ++url.count;
            url.result = r;
            url.url = u;
        });
        protocol->requestUserPicture([&](RequestId, RequestResult r, QPixmap const& p) {
            ++picture.count;
            picture.result = r;
            picture.picture = p;
        });
        ASSERT_TRUE(waitUntil([&] { return name.count && url.count && picture.count; }, 20000));
        settle(50);
        EXPECT_EQ(name.count + url.count + picture.count, 3);
        EXPECT_EQ(name.result != RequestSucceeded, c.nameFails);
        EXPECT_EQ(url.result != RequestSucceeded, c.urlFails);
        EXPECT_EQ(picture.result != RequestSucceeded, c.pictureFails);
        if (c.urlFails) {
            EXPECT_TRUE(url.url.isEmpty());
        }
        if (c.pictureFails) {
            EXPECT_TRUE(picture.picture.isNull());
        }
    }
}

using NetworkUpload = Network;

struct UploadRun
{
    int finished = 0;
    RequestResult result = -1;
    QUrl url;
    QList<int> progress;
};

RequestId startUpload(YoutubeProtocol& protocol, QString const& path, UploadRun& run,
    QMap<QString, QString> const& values = {}, std::function<void(RequestId, int)> onProgress = {})
{
    return protocol.uploadVideo(
        path, values,
        [&run](RequestId, RequestResult result, QUrl const& url) {
            ++run.finished;
            run.result = result;
            run.url = url;
        },
        [&run, onProgress](RequestId id, int percent) {
            run.progress.append(percent);
            if (onProgress)
                onProgress(id, percent);
        });
}

TEST_F(NetworkUpload, StreamsTheFileInPiecesAndFinishesOnceWithTheVideoAddress)
{
    QByteArray const content = randomContent(300 * 1024 + 7);
    struct Case
    {
        char const* name;
        qint64 holdShort;
        bool chunked;
        bool close;
    };
    for (Case const& c : {Case {"server keeps every piece", 0, false, false},
             Case {"server keeps only part of each piece", 40000, false, false},
             Case {"answers in chunked coding", 0, true, false},
             Case {"server closes the connection after each answer", 0, false, true}}) {
        SCOPED_TRACE(c.name);
        qint64 const holdShort = c.holdShort;
        SetUp();
        server->holdShort = holdShort;
        server->chunkedAnswers = c.chunked;
        server->closeAfterAnswer = c.close;
        protocol->setUploadChunkSize(64 * 1024);
        QMap<QString, QString> const values {{YoutubeProtocol::FIELD_TITLE, QStringLiteral("A \"quoted\" title, ü")},
            {YoutubeProtocol::FIELD_DESCRIPTION, QStringLiteral("Line one\n\"two\"}")},
            {YoutubeProtocol::FIELD_TAGS, QStringLiteral(" one, two ,,three ")},
            {YoutubeProtocol::FIELD_CATEGORY_ID, QStringLiteral("22")},
            {YoutubeProtocol::FIELD_PRIVACY, QStringLiteral("unlisted")}};
        UploadRun run;
        RequestId const id = startUpload(*protocol, file(content), run, values);
        ASSERT_NE(id, kNoRequest);
        ASSERT_TRUE(waitUntil([&] { return run.finished > 0; }));
        settle(100);
        EXPECT_EQ(run.finished, 1);
        EXPECT_EQ(run.result, RequestSucceeded);
        QUrl watch = server->url(QStringLiteral("/watch"));
        watch.setQuery(QStringLiteral("v=Vid_eo-123"));
        EXPECT_EQ(run.url, watch);
        ASSERT_FALSE(run.progress.isEmpty());
        EXPECT_EQ(run.progress.last(), 100);
        for (int i = 1; i < run.progress.size(); ++i)
            EXPECT_LT(run.progress[i - 1], run.progress[i]) << "progress goes back or repeats";

        auto const sessions = server->seen("/upload");
        ASSERT_EQ(sessions.size(), 1);
        EXPECT_EQ(sessions.first().headers.value("x-upload-content-length"), QByteArray::number(content.size()));
        QJsonObject const metadata = QJsonDocument::fromJson(sessions.first().body).object();
        QJsonObject const snippet = metadata.value("snippet").toObject();
        EXPECT_EQ(snippet.value("title").toString(), values.value(YoutubeProtocol::FIELD_TITLE));
        EXPECT_EQ(snippet.value("description").toString(), values.value(YoutubeProtocol::FIELD_DESCRIPTION));
        EXPECT_EQ(snippet.value("tags").toArray(), (QJsonArray {"one", "two", "three"}));
        EXPECT_EQ(snippet.value("categoryId").toString(), QStringLiteral("22"));
        EXPECT_EQ(metadata.value("status").toObject().value("privacyStatus").toString(), QStringLiteral("unlisted"));

        // The pieces put together, where the server said it holds up to, are the file.
        QByteArray received;
        for (auto const& piece : server->seen("/session/")) {
            QRegularExpressionMatch const m = QRegularExpression(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"))
                                                  .match(QString::fromLatin1(piece.headers.value("content-range")));
            ASSERT_TRUE(m.hasMatch());
            EXPECT_EQ(m.captured(3).toLongLong(), content.size());
            qint64 const first = m.captured(1).toLongLong();
            ASSERT_LE(first, received.size());
            received = received.left(int(first)) + piece.body;
        }
        EXPECT_EQ(received.size(), content.size());
        EXPECT_TRUE(received == content);
        EXPECT_GE(server->seen("/session/").size(), holdShort ? 8 : 5);
    }
}

TEST_F(NetworkUpload, FailureOrCancelFinishesOnceWithoutAnAddress)
{
    struct Case
    {
        char const* name;
        std::function<void(FakeVideoServer&)> arrange;
        bool cancelAtFirstProgress;
    };
    Case const cases[] = {
        {"session refused with 500", [](FakeVideoServer& s) { s.sessionStatus = 500; }, false},
        {"second piece answered 500", [](FakeVideoServer& s) { s.failPiece = 2; }, false},
        {"first piece answered 503",
            [](FakeVideoServer& s) {
                s.failPiece = 1;
                s.failStatus = 503;
            },
            false},
        {"video id that is not an id", [](FakeVideoServer& s) { s.videoId = "../x\"><script>"; }, false},
        {"server keeps nothing", [](FakeVideoServer& s) { s.holdShort = -1; }, false},
        {"session address over plain http to a remote host",
            [](FakeVideoServer& s) { s.sessionLocation = "http://uploads.example/session/fake-session-9"; }, false},
        {"cancelled", [](FakeVideoServer&) {}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*server);
        protocol->setUploadChunkSize(64 * 1024);
        UploadRun run;
        bool cancelled = false;
        YoutubeProtocol* p = protocol.get();
        RequestId const id = startUpload(*protocol, file(randomContent(256 * 1024)), run, {}, [&](RequestId id, int) {
            if (c.cancelAtFirstProgress && !cancelled) {
                cancelled = true;
                p->cancelRequest(id);
            }
        });
        ASSERT_NE(id, kNoRequest);
        ASSERT_TRUE(waitUntil([&] { return run.finished > 0; }));
        settle(200);
        EXPECT_EQ(run.finished, 1);
        EXPECT_NE(run.result, RequestSucceeded);
        EXPECT_TRUE(run.url.isEmpty());
        EXPECT_FALSE(run.progress.contains(100));
        if (c.cancelAtFirstProgress) {
            EXPECT_EQ(run.progress.size(), 1) << "progress after the cancel";
        }
        protocol->cancelRequest(id);
        settle(50);
        EXPECT_EQ(run.finished, 1);
    }
}

TEST_F(NetworkUpload, UploadThatCannotStartReturnsMinusOneAndNeverAnswers)
{
    struct Case
    {
        char const* name;
        bool signedIn;
        int size; // -1: no file
        bool remote = false;
    };
    for (Case const& c :
        {Case {"missing file", true, -1}, Case {"empty file", true, 0},
            Case {"plain http to a remote upload address", true, 1000, true}, Case {"nobody signed in", false, 1000}}) {
        SCOPED_TRACE(c.name);
        if (!c.signedIn)
            protocol->logout();
        if (c.remote) {
            auto endpoints = server->endpoints();
            endpoints.upload = QUrl(QStringLiteral("http://uploads.example/upload"));
            protocol->setEndpoints(endpoints);
        }
        QString const path = c.size < 0 ? dir.filePath(QStringLiteral("missing.mp4")) : file(randomContent(c.size));
        UploadRun run;
        EXPECT_EQ(startUpload(*protocol, path, run), kNoRequest);
        settle(100);
        EXPECT_EQ(run.finished, 0);
        EXPECT_TRUE(run.progress.isEmpty());
        EXPECT_TRUE(server->seen().isEmpty());
    }
}

TEST_F(NetworkUpload, DestroyedProtocolNeverCallsBack)
{
    server->silentChannels = true;
    // Unanswered at the end, the upload cannot finish before the protocol goes, however fast the pieces are.
    server->silentLastPiece = true;
    protocol->setUploadChunkSize(16 * 1024);
    UploadRun run;
    int answers = 0;
    startUpload(*protocol, file(randomContent(2 << 20)), run);
    protocol->requestUserName([&](RequestId, RequestResult, QString const&) { ++answers; });
    protocol->requestUserPicture([&](RequestId, RequestResult, QPixmap const&) { ++answers; });
    RequestId const cancelled = protocol->requestUserUrl([&](RequestId, RequestResult, QUrl const&) { ++answers; });
    ASSERT_TRUE(waitUntil([&] { return !run.progress.isEmpty(); }));
    // Destroyed with requests on the wire and a cancelled one whose answer is still queued.
    protocol->cancelRequest(cancelled);
    protocol.reset();
    settle(300);
    EXPECT_EQ(run.finished, 0);
    EXPECT_EQ(answers, 0);
}

TEST(NetworkUploadFields, OfferCategoryAndPrivacyWithDefaultsAmongTheChoices)
{
    YoutubeProtocol protocol({}, nullptr);
    auto const fields = protocol.uploadFields();
    for (QString const& name : {YoutubeProtocol::FIELD_CATEGORY_ID, YoutubeProtocol::FIELD_PRIVACY}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(fields.contains(name));
        auto const& field = fields.value(name);
        EXPECT_FALSE(field.caption.isEmpty());
        bool found = false;
        for (auto const& [value, text] : field.choices) {
            EXPECT_FALSE(text.isEmpty());
            found = found || value == field.defaultValue;
        }
        EXPECT_TRUE(found);
    }
}

} // namespace
