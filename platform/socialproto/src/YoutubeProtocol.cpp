#include <socialproto/O0AbstractStore.h>
#include <socialproto/YoutubeProtocol.h>

#include "LoopbackReceiver.h"
#include "PieceSender.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <glog/logging.h>

#include <map>
#include <memory>
#include <vector>

// Nothing secret reaches the log: no token, code, verifier, client secret, Authorization header or upload
// session address; requests are named by what they do and answers by their status code.
namespace Vorlix::Social {

QString const YoutubeProtocol::FIELD_TITLE = QStringLiteral("title");
QString const YoutubeProtocol::FIELD_DESCRIPTION = QStringLiteral("description");
QString const YoutubeProtocol::FIELD_TAGS = QStringLiteral("tags");
QString const YoutubeProtocol::FIELD_CATEGORY_ID = QStringLiteral("categoryId");
QString const YoutubeProtocol::FIELD_PRIVACY = QStringLiteral("privacyStatus");

namespace {

constexpr qint64 kJsonLimit = 1 << 20;
constexpr qint64 kPictureLimit = 10 << 20;
constexpr int kPictureSide = 4096;
constexpr int kDefaultLoginTimeoutMs = 5 * 60 * 1000;
// Large pieces: each costs a round trip in which the link idles; a multiple of 256 KiB, as the service asks.
constexpr qint64 kDefaultChunk = 64 << 20;
constexpr int kTransferTimeoutMs = 60 * 1000;
// An access token this close to its end is refreshed before use.
constexpr qint64 kExpirySlackSeconds = 30;
// The server must take some of each piece; after this many pieces without progress the upload fails.
constexpr int kStallLimit = 3;

QString const kKeyAccessToken = QStringLiteral("youtube_oauth2_access_token");
QString const kKeyRefreshToken = QStringLiteral("youtube_oauth2_refresh_token");
QString const kKeyExpiresAt = QStringLiteral("youtube_oauth2_expires_at");

// https anywhere; plain http only to a literal loopback address.
bool isAllowedUrl(QUrl const& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() == QLatin1String("http")) {
        QHostAddress const address(url.host());
        return !address.isNull() && address.isLoopback();
    }
    return false;
}

// Ids the service hands out (videos, channels) are letters, digits, "-" and "_"; anything else is refused
// rather than put into an address.
bool isPlainId(QString const& id)
{
    static QRegularExpression const pattern(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return pattern.match(id).hasMatch();
}

QByteArray base64Url(QByteArray const& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes;
}

QByteArray formBody(QList<QPair<QString, QString>> const& items)
{
    QByteArray body;
    for (auto const& [key, value] : items) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QUrl withQuery(QUrl url, QList<QPair<QString, QString>> const& items)
{
    QUrlQuery query(url);
    for (auto const& [key, value] : items)
        query.addQueryItem(
            QString::fromLatin1(QUrl::toPercentEncoding(key)), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return url;
}

int statusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QJsonObject jsonObject(QByteArray const& bytes)
{
    if (bytes.size() > kJsonLimit)
        return {};
    QJsonParseError error {};
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

QString htmlEscaped(QString const& text)
{
    return text.toHtmlEscaped();
}

struct Channel
{
    QString id;
    QString title;
    QUrl picture;
};

// The first channel of the signed-in account, from the channels answer.
bool parseChannel(QByteArray const& bytes, Channel& channel)
{
    QJsonArray const items = jsonObject(bytes).value(QLatin1String("items")).toArray();
    if (items.isEmpty())
        return false;
    QJsonObject const item = items.first().toObject();
    QJsonObject const snippet = item.value(QLatin1String("snippet")).toObject();
    channel.id = item.value(QLatin1String("id")).toString();
    channel.title = snippet.value(QLatin1String("title")).toString();
    QJsonObject const thumbnails = snippet.value(QLatin1String("thumbnails")).toObject();
    for (char const* size : {"medium", "high", "default"}) {
        QString const url = thumbnails.value(QLatin1String(size)).toObject().value(QLatin1String("url")).toString();
        if (!url.isEmpty()) {
            channel.picture = QUrl(url, QUrl::StrictMode);
            break;
        }
    }
    return true;
}

} // namespace

class YoutubeProtocol::Impl
{
public:
    enum class Kind { Login, Name, Url, Picture, Upload };

    struct Payload
    {
        QString text;
        QUrl url;
        QPixmap picture;
    };

    struct Request
    {
        Kind kind {};
        Callback login;
        NameCallback name;
        UrlCallback url;
        PictureCallback picture;
        FinishedCallback finished;
        ProgressCallback progress;
        // Set once the answer is decided; later events of the request are ignored.
        bool answering = false;
        QPointer<QNetworkReply> reply;
        // Sign-in.
        QByteArray verifier;
        QByteArray state;
        QPointer<Detail::LoopbackReceiver> receiver;
        QPointer<QTimer> timer;
        // Upload.
        QString filePath;
        QByteArray contentType;
        QByteArray metadata;
        QUrl session;
        QPointer<Detail::PieceSender> sender;
        qint64 total = 0;
        qint64 offset = 0;
        int percent = -1;
        int stalls = 0;
    };

    using Send = std::function<QNetworkReply*(QByteArray const& accessToken)>;
    using Done = std::function<void(QNetworkReply* reply)>;

    Impl(YoutubeProtocol* owner, OAuth2::AuthInfo info)
        : q(owner)
        , info(std::move(info))
        , endpoints(defaultEndpoints())
    { }

    ~Impl()
    {
        // Callbacks never run once the protocol goes away: drop them before anything can answer.
        auto dropped = std::move(requests);
        requests.clear();
        for (auto& entry : dropped)
            release(*entry.second);
        dropped.clear();
        refreshWaiters.clear();
        if (network) {
            for (QNetworkReply* reply : network->findChildren<QNetworkReply*>()) {
                reply->disconnect();
                reply->abort();
            }
        }
        delete network;
    }

    // Made at the first request: the manager keeps a thread that polls the network interfaces every few
    // seconds while it lives, and most sessions never send anything.
    QNetworkAccessManager* networkAccess()
    {
        if (!network)
            network = new QNetworkAccessManager;
        return network;
    }

    YoutubeProtocol* q;
    OAuth2::AuthInfo info;
    Endpoints endpoints;
    QNetworkAccessManager* network = nullptr;
    QPointer<O0AbstractStore> store;
    QString applicationName;
    int loginTimeoutMs = kDefaultLoginTimeoutMs;
    qint64 chunkSize = kDefaultChunk;

    QString accessToken;
    QString refreshToken;
    qint64 expiresAt = 0;

    std::map<RequestId, std::unique_ptr<Request>> requests;
    RequestId nextId = 1;
    RequestId pendingLogin = kNoRequest;
    QPointer<QNetworkReply> refreshReply;
    std::vector<std::function<void(bool)>> refreshWaiters;
    BrowserOpener opener = [](QUrl const& url) { return QDesktopServices::openUrl(url); };

    // --- requests and their answers -----------------------------------------------------------------

    RequestId add(Kind kind, std::unique_ptr<Request>& out)
    {
        RequestId const id = nextId++;
        auto request = std::make_unique<Request>();
        request->kind = kind;
        out = std::move(request);
        return id;
    }

    Request* live(RequestId id)
    {
        auto it = requests.find(id);
        return it == requests.end() || it->second->answering ? nullptr : it->second.get();
    }

    void release(Request& request)
    {
        if (QNetworkReply* reply = request.reply) {
            request.reply = nullptr;
            reply->disconnect(q);
            reply->abort();
            reply->deleteLater();
        }
        if (request.receiver) {
            request.receiver->close();
            request.receiver->deleteLater();
        }
        if (request.timer) {
            request.timer->stop();
            request.timer->deleteLater();
        }
        if (request.sender) {
            request.sender->abort();
            request.sender->deleteLater();
        }
    }

    // Answers now and forgets the request.
    void complete(RequestId id, RequestResult result, Payload const& payload = {})
    {
        auto it = requests.find(id);
        if (it == requests.end())
            return;
        std::unique_ptr<Request> request = std::move(it->second);
        requests.erase(it);
        if (pendingLogin == id)
            pendingLogin = kNoRequest;
        release(*request);
        switch (request->kind) {
        case Kind::Login:
            if (request->login)
                request->login(id, result);
            break;
        case Kind::Name:
            if (request->name)
                request->name(id, result, result == RequestSucceeded ? payload.text : QString());
            break;
        case Kind::Url:
            if (request->url)
                request->url(id, result, result == RequestSucceeded ? payload.url : QUrl());
            break;
        case Kind::Picture:
            if (request->picture)
                request->picture(id, result, result == RequestSucceeded ? payload.picture : QPixmap());
            break;
        case Kind::Upload:
            if (request->finished)
                request->finished(id, result, result == RequestSucceeded ? payload.url : QUrl());
            break;
        }
    }

    // Stops the request's work now and answers on the next pass of the event loop, so that a caller never
    // sees an answer while it is still inside the call that caused it.
    void completeLater(RequestId id, RequestResult result)
    {
        auto it = requests.find(id);
        if (it == requests.end() || it->second->answering)
            return;
        it->second->answering = true;
        if (pendingLogin == id)
            pendingLogin = kNoRequest;
        release(*it->second);
        QMetaObject::invokeMethod(
            q, [this, id, result] { complete(id, result); }, Qt::QueuedConnection);
    }

    // --- tokens ---------------------------------------------------------------------------------------

    void loadTokens()
    {
        if (!store)
            return;
        accessToken = store->value(kKeyAccessToken, QString());
        refreshToken = store->value(kKeyRefreshToken, QString());
        expiresAt = store->value(kKeyExpiresAt, QString()).toLongLong();
    }

    void saveTokens()
    {
        if (!store)
            return;
        store->setValue(kKeyAccessToken, accessToken);
        store->setValue(kKeyRefreshToken, refreshToken);
        store->setValue(kKeyExpiresAt, expiresAt > 0 ? QString::number(expiresAt) : QString());
    }

    void dropTokens()
    {
        accessToken.clear();
        refreshToken.clear();
        expiresAt = 0;
        saveTokens();
    }

    bool takeTokens(QByteArray const& answer)
    {
        QJsonObject const object = jsonObject(answer);
        QString const access = object.value(QLatin1String("access_token")).toString();
        if (access.isEmpty())
            return false;
        accessToken = access;
        QString const refresh = object.value(QLatin1String("refresh_token")).toString();
        // A refresh answer usually keeps the refresh token as it was.
        if (!refresh.isEmpty())
            refreshToken = refresh;
        qint64 const lifetime = object.value(QLatin1String("expires_in")).toVariant().toLongLong();
        expiresAt = lifetime > 0 ? QDateTime::currentSecsSinceEpoch() + lifetime : 0;
        saveTokens();
        return true;
    }

    bool accessTokenFresh() const
    {
        return !accessToken.isEmpty()
            && (expiresAt == 0 || QDateTime::currentSecsSinceEpoch() + kExpirySlackSeconds < expiresAt);
    }

    QNetworkRequest apiRequest(QUrl const& url) const
    {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(kTransferTimeoutMs);
        if (!applicationName.isEmpty())
            request.setHeader(QNetworkRequest::UserAgentHeader, applicationName);
        return request;
    }

    void limit(QNetworkReply* reply, qint64 maximum)
    {
        QObject::connect(reply, &QNetworkReply::downloadProgress, q, [reply, maximum](qint64 received, qint64 total) {
            if (received > maximum || total > maximum) {
                reply->setProperty("kwTooLarge", true);
                reply->abort();
            }
        });
    }

    QNetworkReply* postToken(QList<QPair<QString, QString>> items)
    {
        items.append({QStringLiteral("client_id"), info.clientId});
        if (!info.clientSecret.isEmpty())
            items.append({QStringLiteral("client_secret"), info.clientSecret});
        QNetworkRequest request = apiRequest(endpoints.token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QNetworkReply* reply = networkAccess()->post(request, formBody(items));
        limit(reply, kJsonLimit);
        return reply;
    }

    // One refresh at a time; every request that needs it waits for the same answer.
    void refresh(std::function<void(bool)> then)
    {
        if (refreshToken.isEmpty() || !isAllowedUrl(endpoints.token)) {
            then(false);
            return;
        }
        refreshWaiters.push_back(std::move(then));
        if (refreshReply)
            return;
        QNetworkReply* reply = postToken({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
            {QStringLiteral("refresh_token"), refreshToken}});
        refreshReply = reply;
        QObject::connect(reply, &QNetworkReply::finished, q, [this, reply] {
            reply->deleteLater();
            refreshReply = nullptr;
            int const status = statusOf(reply);
            bool ok = false;
            if (reply->error() == QNetworkReply::NoError && status == 200)
                ok = takeTokens(reply->readAll());
            if (!ok) {
                LOG(WARNING) << "Video network: token refresh failed (HTTP " << status << ")";
                // The provider no longer honours the refresh token: the user has to sign in again.
                if (status == 400 || status == 401)
                    dropTokens();
            }
            auto waiters = std::move(refreshWaiters);
            refreshWaiters.clear();
            for (auto& waiter : waiters)
                waiter(ok);
        });
    }

    // Sends with a usable access token; a 401 refreshes once and sends again.
    void authorized(RequestId id, Send send, Done done, bool retried = false)
    {
        auto go = [this, id, send, done, retried](bool ok) {
            Request* request = live(id);
            if (!request)
                return;
            if (!ok) {
                complete(id, RequestNotAuthorized);
                return;
            }
            QNetworkReply* reply = send(accessToken.toUtf8());
            request->reply = reply;
            QObject::connect(reply, &QNetworkReply::finished, q, [this, id, reply, send, done, retried] {
                reply->deleteLater();
                Request* request = live(id);
                if (!request || request->reply != reply)
                    return;
                request->reply = nullptr;
                if (statusOf(reply) == 401 && !retried) {
                    LOG(INFO) << "Video network: HTTP 401, refreshing the access token once";
                    refresh([this, id, send, done](bool ok) {
                        if (!live(id))
                            return;
                        if (!ok)
                            complete(id, RequestNotAuthorized);
                        else
                            authorized(id, send, done, true);
                    });
                    return;
                }
                done(reply);
            });
        };
        if (accessTokenFresh())
            go(true);
        else
            refresh(go);
    }

    // --- sign-in ----------------------------------------------------------------------------------------

    RequestId login(Callback callback)
    {
        // One sign-in at a time: the port is fixed, and a second browser round would race the first.
        if (pendingLogin != kNoRequest)
            completeLater(pendingLogin, RequestCanceled);

        std::unique_ptr<Request> request;
        RequestId const id = add(Kind::Login, request);
        request->login = std::move(callback);
        Request* r = request.get();
        requests.emplace(id, std::move(request));
        pendingLogin = id;

        QUrl const redirect(info.redirectUri, QUrl::StrictMode);
        if (info.clientId.isEmpty()) {
            LOG(WARNING) << "Video network: sign-in needs the installation's client id and secret, which are not set";
            completeLater(id, RequestFailed);
            return id;
        }
        if (!isAllowedUrl(endpoints.authorization) || !isAllowedUrl(endpoints.token)) {
            LOG(WARNING) << "Video network: sign-in addresses refused (https, or http to loopback only)";
            completeLater(id, RequestFailed);
            return id;
        }
        QHostAddress const redirectHost(redirect.host());
        if (redirect.scheme() != QLatin1String("http") || redirectHost.isNull() || !redirectHost.isLoopback()
            || redirect.port() <= 0) {
            LOG(WARNING) << "Video network: the sign-in redirect must be an http address of the loopback interface";
            completeLater(id, RequestFailed);
            return id;
        }

        r->verifier = base64Url(randomBytes(32));
        r->state = base64Url(randomBytes(24));
        auto* receiver = new Detail::LoopbackReceiver(
            redirect.path(), [this, id](QUrlQuery const& query) { return callbackArrived(id, query); }, q);
        r->receiver = receiver;
        if (!receiver->listen(quint16(redirect.port()))) {
            LOG(WARNING) << "Video network: cannot wait for the browser on 127.0.0.1:" << redirect.port() << ": "
                         << receiver->errorString().toStdString();
            completeLater(id, RequestFailed);
            return id;
        }
        auto* timer = new QTimer(q);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, q, [this, id] {
            LOG(WARNING) << "Video network: sign-in timed out waiting for the browser";
            completeLater(id, RequestFailed);
        });
        timer->start(loginTimeoutMs);
        r->timer = timer;

        QByteArray const challenge = base64Url(QCryptographicHash::hash(r->verifier, QCryptographicHash::Sha256));
        QUrl const address = withQuery(endpoints.authorization,
            {{QStringLiteral("response_type"), QStringLiteral("code")}, {QStringLiteral("client_id"), info.clientId},
                {QStringLiteral("redirect_uri"), info.redirectUri}, {QStringLiteral("scope"), info.scope},
                {QStringLiteral("state"), QString::fromLatin1(r->state)},
                {QStringLiteral("code_challenge"), QString::fromLatin1(challenge)},
                {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                {QStringLiteral("access_type"), QStringLiteral("offline")}});
        if (!opener || !opener(address)) {
            LOG(WARNING) << "Video network: the browser could not be opened for sign-in";
            completeLater(id, RequestFailed);
        }
        return id;
    }

    QByteArray page(QString const& heading, QString const& text) const
    {
        return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                              "<body><h1>%1</h1><p>%2</p></body></html>")
            .arg(htmlEscaped(heading), htmlEscaped(text))
            .toUtf8();
    }

    QByteArray callbackArrived(RequestId id, QUrlQuery const& query)
    {
        QString const app = applicationName.isEmpty() ? QStringLiteral("the program") : applicationName;
        QByteArray const failed = page(QStringLiteral("Sign-in failed"),
            QStringLiteral("You can close this window and try again in %1.").arg(app));
        Request* request = live(id);
        if (!request)
            return failed;
        QByteArray const state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toUtf8();
        QString const code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        if (state.isEmpty() || state != request->state) {
            LOG(WARNING) << "Video network: sign-in callback refused: its state does not match";
            completeLater(id, RequestFailed);
            return failed;
        }
        if (code.isEmpty()) {
            LOG(WARNING) << "Video network: sign-in was not granted in the browser";
            completeLater(id, RequestFailed);
            return failed;
        }
        if (request->timer)
            request->timer->stop();
        QNetworkReply* reply = postToken({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
            {QStringLiteral("code"), code}, {QStringLiteral("code_verifier"), QString::fromLatin1(request->verifier)},
            {QStringLiteral("redirect_uri"), info.redirectUri}});
        request->reply = reply;
        QObject::connect(reply, &QNetworkReply::finished, q, [this, id, reply] {
            reply->deleteLater();
            Request* request = live(id);
            if (!request || request->reply != reply)
                return;
            request->reply = nullptr;
            int const status = statusOf(reply);
            if (reply->error() == QNetworkReply::NoError && status == 200 && takeTokens(reply->readAll())) {
                LOG(INFO) << "Video network: signed in";
                complete(id, RequestSucceeded);
                return;
            }
            LOG(WARNING) << "Video network: code exchange failed (HTTP " << status << ")";
            complete(id, RequestFailed);
        });
        return page(
            QStringLiteral("Signed in"), QStringLiteral("You can close this window and return to %1.").arg(app));
    }

    // --- account ----------------------------------------------------------------------------------------

    RequestId requestChannel(Kind kind, std::unique_ptr<Request> request)
    {
        RequestId const id = nextId++;
        request->kind = kind;
        requests.emplace(id, std::move(request));
        if (!isAllowedUrl(endpoints.channels)) {
            completeLater(id, RequestFailed);
            return id;
        }
        if (accessToken.isEmpty() && refreshToken.isEmpty()) {
            completeLater(id, RequestNotAuthorized);
            return id;
        }
        QUrl const url = withQuery(endpoints.channels,
            {{QStringLiteral("part"), QStringLiteral("snippet")}, {QStringLiteral("mine"), QStringLiteral("true")}});
        authorized(
            id,
            [this, url](QByteArray const& token) {
                QNetworkRequest request = apiRequest(url);
                request.setRawHeader("Authorization", "Bearer " + token);
                QNetworkReply* reply = networkAccess()->get(request);
                limit(reply, kJsonLimit);
                return reply;
            },
            [this, id](QNetworkReply* reply) { channelArrived(id, reply); });
        return id;
    }

    void channelArrived(RequestId id, QNetworkReply* reply)
    {
        Request* request = live(id);
        int const status = statusOf(reply);
        Channel channel;
        if (reply->error() != QNetworkReply::NoError || status != 200 || !parseChannel(reply->readAll(), channel)) {
            LOG(WARNING) << "Video network: account request failed (HTTP " << status << ")";
            complete(id, RequestFailed);
            return;
        }
        switch (request->kind) {
        case Kind::Name:
            complete(id, channel.title.isEmpty() ? RequestFailed : RequestSucceeded, {channel.title, {}, {}});
            return;
        case Kind::Url: {
            if (!isPlainId(channel.id) || !isAllowedUrl(endpoints.channelPage)) {
                complete(id, RequestFailed);
                return;
            }
            QUrl url = endpoints.channelPage;
            QString path = url.path();
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            url.setPath(path + channel.id);
            complete(id, RequestSucceeded, {{}, url, {}});
            return;
        }
        case Kind::Picture:
            fetchPicture(id, channel.picture);
            return;
        default:
            complete(id, RequestFailed);
        }
    }

    void fetchPicture(RequestId id, QUrl const& url)
    {
        Request* request = live(id);
        if (!isAllowedUrl(url)) {
            LOG(WARNING) << "Video network: the account picture address is refused";
            complete(id, RequestFailed);
            return;
        }
        // The picture lives on another host: it gets no Authorization header, and no redirect is followed
        // (one could lead to plain http elsewhere).
        QNetworkReply* reply = networkAccess()->get(apiRequest(url));
        limit(reply, kPictureLimit);
        request->reply = reply;
        QObject::connect(reply, &QNetworkReply::finished, q, [this, id, reply] {
            reply->deleteLater();
            Request* request = live(id);
            if (!request || request->reply != reply)
                return;
            request->reply = nullptr;
            int const status = statusOf(reply);
            QByteArray const bytes
                = reply->error() == QNetworkReply::NoError && status == 200 ? reply->readAll() : QByteArray();
            QImage image;
            if (!bytes.isEmpty() && bytes.size() <= kPictureLimit) {
                QBuffer buffer;
                buffer.setData(bytes);
                buffer.open(QIODevice::ReadOnly);
                QImageReader reader(&buffer);
                // The size comes from the header; a picture that does not say it, or is too big, is not decoded.
                QSize const size = reader.size();
                if (size.isValid() && size.width() <= kPictureSide && size.height() <= kPictureSide)
                    image = reader.read();
            }
            if (image.isNull()) {
                LOG(WARNING) << "Video network: account picture refused (HTTP " << status << ")";
                complete(id, RequestFailed);
                return;
            }
            complete(id, RequestSucceeded, {{}, {}, QPixmap::fromImage(image)});
        });
    }

    // --- upload -----------------------------------------------------------------------------------------

    static QByteArray metadata(QMap<QString, QString> const& values)
    {
        QJsonObject snippet;
        snippet.insert(QStringLiteral("title"), values.value(FIELD_TITLE));
        snippet.insert(QStringLiteral("description"), values.value(FIELD_DESCRIPTION));
        QJsonArray tags;
        for (QString const& tag : values.value(FIELD_TAGS).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString const trimmed = tag.trimmed();
            if (!trimmed.isEmpty())
                tags.append(trimmed);
        }
        if (!tags.isEmpty())
            snippet.insert(QStringLiteral("tags"), tags);
        QString const category = values.value(FIELD_CATEGORY_ID);
        if (!category.isEmpty())
            snippet.insert(QStringLiteral("categoryId"), category);
        QJsonObject root;
        root.insert(QStringLiteral("snippet"), snippet);
        QString const privacy = values.value(FIELD_PRIVACY);
        if (!privacy.isEmpty())
            root.insert(QStringLiteral("status"), QJsonObject {{QStringLiteral("privacyStatus"), privacy}});
        return QJsonDocument(root).toJson(QJsonDocument::Compact);
    }

    RequestId upload(QString const& filePath, QMap<QString, QString> const& values, FinishedCallback finished,
        ProgressCallback progress)
    {
        if (accessToken.isEmpty() && refreshToken.isEmpty()) {
            LOG(WARNING) << "Video network: upload not started: nobody is signed in";
            return kNoRequest;
        }
        QFileInfo const file(filePath);
        if (!file.isFile() || !file.isReadable() || file.size() <= 0) {
            LOG(WARNING) << "Video network: upload not started: the file is missing, unreadable or empty";
            return kNoRequest;
        }
        if (!isAllowedUrl(endpoints.upload) || !isAllowedUrl(endpoints.watch)) {
            LOG(WARNING) << "Video network: upload not started: the upload address is refused";
            return kNoRequest;
        }
        std::unique_ptr<Request> request;
        RequestId const id = add(Kind::Upload, request);
        request->finished = std::move(finished);
        request->progress = std::move(progress);
        request->filePath = file.absoluteFilePath();
        request->total = file.size();
        request->metadata = metadata(values);
        QString const mime = QMimeDatabase().mimeTypeForFile(file).name();
        request->contentType = mime.startsWith(QLatin1String("video/")) ? mime.toLatin1() : QByteArray("video/*");
        requests.emplace(id, std::move(request));

        QUrl const url = withQuery(endpoints.upload,
            {{QStringLiteral("uploadType"), QStringLiteral("resumable")},
                {QStringLiteral("part"), QStringLiteral("snippet,status")}});
        authorized(
            id,
            [this, id, url](QByteArray const& token) {
                Request* request = live(id);
                QNetworkRequest post = apiRequest(url);
                post.setRawHeader("Authorization", "Bearer " + token);
                post.setHeader(
                    QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=UTF-8"));
                post.setRawHeader("X-Upload-Content-Length", QByteArray::number(request->total));
                post.setRawHeader("X-Upload-Content-Type", request->contentType);
                QNetworkReply* reply = networkAccess()->post(post, request->metadata);
                limit(reply, kJsonLimit);
                return reply;
            },
            [this, id](QNetworkReply* reply) {
                Request* request = live(id);
                int const status = statusOf(reply);
                QUrl const session(QString::fromLatin1(reply->rawHeader("Location")), QUrl::StrictMode);
                if (reply->error() != QNetworkReply::NoError || status != 200 || !isAllowedUrl(session)) {
                    LOG(WARNING) << "Video network: upload session refused (HTTP " << status << ")";
                    complete(id, RequestFailed);
                    return;
                }
                request->session = session;
                report(*request, id, 0);
                // The progress callback may have cancelled the upload.
                if (live(id))
                    sendPiece(id);
            });
        return id;
    }

    void report(Request& request, RequestId id, int percent)
    {
        if (percent <= request.percent)
            return;
        request.percent = percent;
        if (request.progress)
            request.progress(id, percent);
    }

    void sendPiece(RequestId id)
    {
        Request* request = live(id);
        if (!request)
            return;
        qint64 const length = qMin(chunkSize, request->total - request->offset);
        qint64 const start = request->offset;
        if (!request->sender)
            request->sender = new Detail::PieceSender(q);
        request->sender->put(
            request->session,
            {{"Content-Type", request->contentType},
                {"Content-Range",
                    QStringLiteral("bytes %1-%2/%3")
                        .arg(start)
                        .arg(start + length - 1)
                        .arg(request->total)
                        .toLatin1()}},
            request->filePath, start, length,
            [this, id, start](qint64 sent) {
                if (Request* request = live(id))
                    // 100 is for the answer that names the video.
                    report(*request, id, int(qMin<qint64>(99, (start + sent) * 100 / request->total)));
            },
            [this, id, start](Detail::PieceSender::Answer const& answer) {
                if (Request* request = live(id))
                    pieceAnswered(id, *request, answer, start);
            });
    }

    void pieceAnswered(RequestId id, Request& request, Detail::PieceSender::Answer const& answer, qint64 start)
    {
        int const status = answer.status;
        if (status == 200 || status == 201) {
            QString const videoId = jsonObject(answer.body).value(QLatin1String("id")).toString();
            if (!isPlainId(videoId)) {
                LOG(WARNING) << "Video network: upload answer without a usable video id";
                complete(id, RequestFailed);
                return;
            }
            report(request, id, 100);
            if (!live(id))
                return;
            QUrl const watch = withQuery(endpoints.watch, {{QStringLiteral("v"), videoId}});
            LOG(INFO) << "Video network: upload finished";
            complete(id, RequestSucceeded, {{}, watch, {}});
            return;
        }
        if (status != 308) {
            LOG(WARNING) << "Video network: upload failed (HTTP " << status << ")";
            complete(id, RequestFailed);
            return;
        }
        // The server says how much it holds; the next piece starts after it.
        static QRegularExpression const range(QStringLiteral("^bytes=0-(\\d+)$"));
        QRegularExpressionMatch const match = range.match(QString::fromLatin1(answer.headers.value("range")));
        qint64 const held = match.hasMatch() ? match.captured(1).toLongLong() + 1 : 0;
        if (held >= request.total) {
            LOG(WARNING) << "Video network: upload failed: the server's range does not fit the file";
            complete(id, RequestFailed);
            return;
        }
        request.stalls = held > start ? 0 : request.stalls + 1;
        if (request.stalls >= kStallLimit) {
            LOG(WARNING) << "Video network: upload failed: the server takes no more of the file";
            complete(id, RequestFailed);
            return;
        }
        request.offset = held;
        sendPiece(id);
    }
};

YoutubeProtocol::Endpoints YoutubeProtocol::defaultEndpoints()
{
    Endpoints endpoints;
    endpoints.authorization = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    endpoints.token = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    endpoints.channels = QUrl(QStringLiteral("https://www.googleapis.com/youtube/v3/channels"));
    endpoints.upload = QUrl(QStringLiteral("https://www.googleapis.com/upload/youtube/v3/videos"));
    endpoints.watch = QUrl(QStringLiteral("https://www.youtube.com/watch"));
    endpoints.channelPage = QUrl(QStringLiteral("https://www.youtube.com/channel/"));
    return endpoints;
}

YoutubeProtocol::YoutubeProtocol(OAuth2::AuthInfo const& info, QObject* parent)
    : BaseProtocol(parent)
    , m_impl(std::make_unique<Impl>(this, info))
{ }

YoutubeProtocol::~YoutubeProtocol() = default;

QString YoutubeProtocol::networkName() const
{
    return QStringLiteral("YouTube");
}

void YoutubeProtocol::setStore(O0AbstractStore* store)
{
    m_impl->store = store;
    m_impl->loadTokens();
}

void YoutubeProtocol::setApplicationName(QString const& name)
{
    m_impl->applicationName = name;
}

bool YoutubeProtocol::isLoggedIn() const
{
    return !m_impl->accessToken.isEmpty() || !m_impl->refreshToken.isEmpty();
}

RequestId YoutubeProtocol::login(QVariantMap const&, Callback callback)
{
    return m_impl->login(std::move(callback));
}

void YoutubeProtocol::logout()
{
    m_impl->dropTokens();
}

RequestId YoutubeProtocol::requestUserName(NameCallback callback)
{
    auto request = std::make_unique<Impl::Request>();
    request->name = std::move(callback);
    return m_impl->requestChannel(Impl::Kind::Name, std::move(request));
}

RequestId YoutubeProtocol::requestUserUrl(UrlCallback callback)
{
    auto request = std::make_unique<Impl::Request>();
    request->url = std::move(callback);
    return m_impl->requestChannel(Impl::Kind::Url, std::move(request));
}

RequestId YoutubeProtocol::requestUserPicture(PictureCallback callback)
{
    auto request = std::make_unique<Impl::Request>();
    request->picture = std::move(callback);
    return m_impl->requestChannel(Impl::Kind::Picture, std::move(request));
}

YoutubeProtocol::Fields YoutubeProtocol::uploadFields() const
{
    Field category;
    category.caption = tr("Category");
    category.choices = {{QStringLiteral("1"), tr("Film & Animation")}, {QStringLiteral("2"), tr("Autos & Vehicles")},
        {QStringLiteral("10"), tr("Music")}, {QStringLiteral("15"), tr("Pets & Animals")},
        {QStringLiteral("17"), tr("Sports")}, {QStringLiteral("19"), tr("Travel & Events")},
        {QStringLiteral("20"), tr("Gaming")}, {QStringLiteral("22"), tr("People & Blogs")},
        {QStringLiteral("23"), tr("Comedy")}, {QStringLiteral("24"), tr("Entertainment")},
        {QStringLiteral("25"), tr("News & Politics")}, {QStringLiteral("26"), tr("Howto & Style")},
        {QStringLiteral("27"), tr("Education")}, {QStringLiteral("28"), tr("Science & Technology")},
        {QStringLiteral("29"), tr("Nonprofits & Activism")}};
    category.defaultValue = QStringLiteral("22");
    Field privacy;
    privacy.caption = tr("Privacy");
    privacy.choices = {{QStringLiteral("public"), tr("Public")}, {QStringLiteral("unlisted"), tr("Unlisted")},
        {QStringLiteral("private"), tr("Private")}};
    privacy.defaultValue = QStringLiteral("private");
    return {{FIELD_CATEGORY_ID, category}, {FIELD_PRIVACY, privacy}};
}

RequestId YoutubeProtocol::uploadVideo(
    QString const& filePath, QMap<QString, QString> const& values, FinishedCallback finished, ProgressCallback progress)
{
    return m_impl->upload(filePath, values, std::move(finished), std::move(progress));
}

void YoutubeProtocol::cancelRequest(RequestId id)
{
    m_impl->completeLater(id, RequestCanceled);
}

void YoutubeProtocol::setEndpoints(Endpoints const& endpoints)
{
    m_impl->endpoints = endpoints;
}

void YoutubeProtocol::setBrowserOpener(BrowserOpener opener)
{
    m_impl->opener = std::move(opener);
}

void YoutubeProtocol::setLoginTimeout(int milliseconds)
{
    m_impl->loginTimeoutMs = milliseconds;
}

void YoutubeProtocol::setUploadChunkSize(qint64 bytes)
{
    m_impl->chunkSize = qMax<qint64>(1, bytes);
}

} // namespace Vorlix::Social
