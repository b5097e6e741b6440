#pragma once

#include <socialproto/YoutubeProtocol.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QUrl>

#include <atomic>

class QTcpServer;
class QTcpSocket;

namespace Klipwerk::Test {

// A small HTTP/1.1 server on 127.0.0.1 that plays the video network: token endpoint, channels, picture,
// resumable uploads (a session per upload, pieces answered 308 with the range held, the last one with a
// video id) and plain PUTs of a whole file. Bodies are read and dropped as they come, so gigabytes cost
// no memory. It lives on the thread that calls start(); what it has seen may be read from any thread.
class FakeVideoServer : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body; // the first keptBody bytes
        qint64 bodySize = 0;
    };

    explicit FakeVideoServer(QObject* parent = nullptr);
    ~FakeVideoServer() override;

    bool start();
    quint16 port() const;
    QUrl url(QString const& path) const;
    Vorlix::Social::YoutubeProtocol::Endpoints endpoints() const;

    QList<Seen> seen() const;
    // Requests whose path starts with prefix.
    QList<Seen> seen(QByteArray const& prefix) const;
    qint64 bytesReceived() const;

    // Behaviour; set before the requests come.
    // How much of each body is kept for seen(); the benchmark keeps none.
    qint64 keptBody = 1 << 20;
    QByteArray refreshToken = "fake-refresh-Kp3vW";
    QByteArray tokenPrefix = "fake-access-";
    int tokenStatus = 200;
    int expiresIn = 3600;
    // Channels: 401 this many times before the token is even looked at.
    int channelsUnauthorized = 0;
    QByteArray channelTitle = "Fake Channel";
    QByteArray channelId = "UCfake_Channel-1";
    QByteArray pictureUrl; // empty: this server's /picture
    QByteArray picture; // the /picture answer
    QByteArray channelsBody; // when set, the channels answer as it is
    int sessionStatus = 200;
    // When set, the session address the upload answer names instead of this server's.
    QByteArray sessionLocation;
    // Pieces: the n-th PUT (1-based) answers failStatus; 0 never.
    int failPiece = 0;
    int failStatus = 500;
    QByteArray videoId = "Vid_eo-123";
    // How many bytes of each piece the server says it holds, when less than all (0: all).
    qint64 holdShort = 0;
    // Negative holdShort: every piece is answered as if nothing had arrived. silentChannels: no answer at all.
    bool silentChannels = false;
    // The piece that completes the file gets no answer, so the upload stays on the wire.
    bool silentLastPiece = false;
    // Upload answers in chunked transfer coding; closing the connection after every answer without saying so.
    bool chunkedAnswers = false;
    bool closeAfterAnswer = false;

    QByteArray currentAccessToken() const;
    // Makes token valid as if this server had issued it.
    void acceptAccessToken(QByteArray const& token);

private:
    struct Connection
    {
        QByteArray buffer;
        Seen request;
        bool inBody = false;
        qint64 left = 0;
    };

    void accept();
    void read(QTcpSocket* socket);
    void respond(QTcpSocket* socket, Seen const& request);
    void send(QTcpSocket* socket, int status, QByteArray const& body, QList<QByteArray> const& headers = {});

    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, Connection> m_connections;
    mutable QMutex m_mutex;
    QList<Seen> m_seen;
    std::atomic<qint64> m_bytes {0};
    std::atomic<quint16> m_port {0};
    int m_tokens = 0;
    QByteArray m_access;
    int m_pieces = 0;
    QMap<QByteArray, qint64> m_sessions;
    int m_sessionCount = 0;
};

} // namespace Klipwerk::Test
