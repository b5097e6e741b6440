#include "FakeVideoServer.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace Klipwerk::Test {

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 308:
        return "Resume Incomplete";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}
} // namespace

FakeVideoServer::FakeVideoServer(QObject* parent)
    : QObject(parent)
{ }

FakeVideoServer::~FakeVideoServer() = default;

bool FakeVideoServer::start()
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &FakeVideoServer::accept);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    return true;
}

quint16 FakeVideoServer::port() const
{
    return m_port;
}

QUrl FakeVideoServer::url(QString const& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

Vorlix::Social::YoutubeProtocol::Endpoints FakeVideoServer::endpoints() const
{
    Vorlix::Social::YoutubeProtocol::Endpoints endpoints;
    endpoints.authorization = url(QStringLiteral("/auth"));
    endpoints.token = url(QStringLiteral("/token"));
    endpoints.channels = url(QStringLiteral("/channels"));
    endpoints.upload = url(QStringLiteral("/upload"));
    endpoints.watch = url(QStringLiteral("/watch"));
    endpoints.channelPage = url(QStringLiteral("/channel/"));
    return endpoints;
}

QList<FakeVideoServer::Seen> FakeVideoServer::seen() const
{
    QMutexLocker lock(&m_mutex);
    return m_seen;
}

QList<FakeVideoServer::Seen> FakeVideoServer::seen(QByteArray const& prefix) const
{
    QList<Seen> result;
    for (Seen const& request : seen())
        if (request.target.startsWith(prefix))
            result.append(request);
    return result;
}

qint64 FakeVideoServer::bytesReceived() const
{
    return m_bytes;
}

QByteArray FakeVideoServer::currentAccessToken() const
{
    QMutexLocker lock(&m_mutex);
    return m_access;
}

void FakeVideoServer::acceptAccessToken(QByteArray const& token)
{
    QMutexLocker lock(&m_mutex);
    m_access = token;
}

void FakeVideoServer::accept()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        m_connections.insert(socket, Connection());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeVideoServer::read(QTcpSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection& connection = *it;
    static thread_local QByteArray scratch(4 << 20, Qt::Uninitialized);
    for (;;) {
        if (connection.inBody) {
            // Body bytes: kept while small, counted and dropped after that.
            while (connection.left > 0) {
                qint64 got = 0;
                if (!connection.buffer.isEmpty()) {
                    got = qMin<qint64>(connection.left, connection.buffer.size());
                    if (connection.request.body.size() < keptBody)
                        connection.request.body += connection.buffer.left(
                            int(qMin<qint64>(got, keptBody - connection.request.body.size())));
                    connection.buffer.remove(0, int(got));
                } else {
                    got = socket->read(scratch.data(), qMin<qint64>(connection.left, scratch.size()));
                    if (got <= 0)
                        return;
                    if (connection.request.body.size() < keptBody)
                        connection.request.body.append(
                            scratch.constData(), int(qMin<qint64>(got, keptBody - connection.request.body.size())));
                }
                connection.left -= got;
                connection.request.bodySize += got;
                m_bytes += got;
            }
            connection.inBody = false;
            Seen const request = connection.request;
            connection.request = Seen();
            {
                QMutexLocker lock(&m_mutex);
                m_seen.append(request);
            }
            respond(socket, request);
            continue;
        }
        connection.buffer += socket->readAll();
        int const end = connection.buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        QList<QByteArray> lines = connection.buffer.left(end).split('\n');
        connection.buffer.remove(0, end + 4);
        QList<QByteArray> const line = lines.takeFirst().trimmed().split(' ');
        Seen request;
        request.method = line.value(0);
        request.target = line.value(1);
        for (QByteArray const& header : lines) {
            int const colon = header.indexOf(':');
            if (colon > 0)
                request.headers.insert(header.left(colon).trimmed().toLower(), header.mid(colon + 1).trimmed());
        }
        connection.request = request;
        connection.left = request.headers.value("content-length").toLongLong();
        connection.inBody = true;
    }
}

void FakeVideoServer::send(QTcpSocket* socket, int status, QByteArray const& body, QList<QByteArray> const& headers)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    for (QByteArray const& header : headers)
        response += header + "\r\n";
    if (chunkedAnswers && !body.isEmpty()) {
        int const half = body.size() / 2;
        response += "Transfer-Encoding: chunked\r\n\r\n";
        for (QByteArray const& part : {body.left(half), body.mid(half)})
            if (!part.isEmpty())
                response += QByteArray::number(part.size(), 16) + ";ext=1\r\n" + part + "\r\n";
        response += "0\r\n\r\n";
    } else {
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    socket->write(response);
    if (closeAfterAnswer)
        socket->disconnectFromHost();
}

void FakeVideoServer::respond(QTcpSocket* socket, Seen const& request)
{
    QByteArray const path = request.target.split('?').value(0);
    QByteArray const bearer = request.headers.value("authorization");
    auto authorized = [&] {
        QMutexLocker lock(&m_mutex);
        return !m_access.isEmpty() && bearer == "Bearer " + m_access;
    };
    QByteArray const json = "Content-Type: application/json";

    if (path == "/token") {
        if (tokenStatus != 200) {
            send(socket, tokenStatus, R"({"error":"invalid_grant"})", {json});
            return;
        }
        QByteArray const access = tokenPrefix + QByteArray::number(++m_tokens);
        {
            QMutexLocker lock(&m_mutex);
            m_access = access;
        }
        QJsonObject answer {
            {"access_token", QString::fromLatin1(access)}, {"token_type", "Bearer"}, {"expires_in", expiresIn}};
        if (QUrlQuery(QString::fromLatin1(request.body)).queryItemValue("grant_type") == "authorization_code")
            answer.insert("refresh_token", QString::fromLatin1(refreshToken));
        send(socket, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact), {json});
        return;
    }
    if (path == "/channels") {
        if (silentChannels)
            return;
        if (channelsUnauthorized > 0 || !authorized()) {
            if (channelsUnauthorized > 0)
                --channelsUnauthorized;
            send(socket, 401, R"({"error":"unauthorized"})", {json});
            return;
        }
        if (!channelsBody.isEmpty()) {
            send(socket, 200, channelsBody, {json});
            return;
        }
        QByteArray const picture = pictureUrl.isEmpty() ? url("/picture").toEncoded() : pictureUrl;
        QJsonObject const snippet {{"title", QString::fromUtf8(channelTitle)},
            {"thumbnails", QJsonObject {{"default", QJsonObject {{"url", QString::fromLatin1(picture)}}}}}};
        QJsonObject const item {{"id", QString::fromLatin1(channelId)}, {"snippet", snippet}};
        send(socket, 200, QJsonDocument(QJsonObject {{"items", QJsonArray {item}}}).toJson(QJsonDocument::Compact),
            {json});
        return;
    }
    if (path == "/picture") {
        send(socket, 200, picture, {"Content-Type: image/png"});
        return;
    }
    if (path == "/upload") {
        if (!authorized()) {
            send(socket, 401, R"({"error":"unauthorized"})", {json});
            return;
        }
        if (sessionStatus != 200) {
            send(socket, sessionStatus, R"({"error":"refused"})", {json});
            return;
        }
        QByteArray const session = "/session/fake-session-" + QByteArray::number(++m_sessionCount);
        m_sessions.insert(session, request.headers.value("x-upload-content-length").toLongLong());
        send(socket, 200, "",
            {"Location: "
                + (sessionLocation.isEmpty() ? url(QString::fromLatin1(session)).toEncoded() : sessionLocation)});
        return;
    }
    if (path.startsWith("/session/") || path == "/put") {
        ++m_pieces;
        if (failPiece > 0 && m_pieces == failPiece) {
            send(socket, failStatus, R"({"error":"backend"})", {json});
            return;
        }
        static QRegularExpression const range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
        QRegularExpressionMatch const match = range.match(QString::fromLatin1(request.headers.value("content-range")));
        QByteArray const done = QJsonDocument(QJsonObject {{"id", QString::fromLatin1(videoId)}}).toJson();
        if (!match.hasMatch()) {
            // A whole file in one PUT.
            send(socket, 200, done, {json});
            return;
        }
        qint64 const first = match.captured(1).toLongLong();
        qint64 end = match.captured(2).toLongLong();
        qint64 const total = match.captured(3).toLongLong();
        if (first + request.bodySize != end + 1) {
            send(socket, 400, R"({"error":"range"})", {json});
            return;
        }
        if (holdShort < 0) {
            send(socket, 308, "", {});
            return;
        }
        if (holdShort > 0 && end + 1 - first > holdShort)
            end = first + holdShort - 1;
        if (end + 1 == total) {
            if (!silentLastPiece)
                send(socket, 201, done, {json});
        } else {
            send(socket, 308, "", {"Range: bytes=0-" + QByteArray::number(end)});
        }
        return;
    }
    send(socket, 404, "", {});
}

} // namespace Klipwerk::Test
