#pragma once

#include <socialproto/O0AbstractStore.h>
#include <socialproto/YoutubeProtocol.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>

namespace Klipwerk::Test {

// Runs the event loop until done() holds or the time is up; returns done().
inline bool waitUntil(std::function<bool()> const& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets the event loop run for a while (to see that nothing more arrives).
inline void settle(int milliseconds = 200)
{
    waitUntil([] { return false; }, milliseconds);
}

class MemoryStore : public O0AbstractStore
{
public:
    QString value(QString const& key, QString const& defaultValue = QString()) override
    {
        return values.value(key, defaultValue);
    }
    void setValue(QString const& key, QString const& value) override { values.insert(key, value); }
    QMap<QString, QString> values;
};

// One browser request to a loopback port, driven by the event loop: connect, send, read to the end.
class BrowserCall : public QObject
{
public:
    explicit BrowserCall(quint16 port)
    {
        connect(&socket, &QTcpSocket::connected, this, [this] {
            connected = true;
            if (!request.isEmpty())
                socket.write(request);
        });
        connect(&socket, &QTcpSocket::readyRead, this, [this] { answer += socket.readAll(); });
        connect(&socket, &QTcpSocket::disconnected, this, [this] { finished = true; });
        connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                failed = true;
            finished = true;
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    // Sends now when connected, else once connected.
    void get(QByteArray const& target)
    {
        request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
        if (connected)
            socket.write(request);
    }

    bool wait(int milliseconds = 10000)
    {
        return waitUntil([this] { return finished; }, milliseconds);
    }

    QByteArray status() const { return answer.left(answer.indexOf("\r\n")); }

    QTcpSocket socket;
    QByteArray request;
    QByteArray answer;
    bool connected = false;
    bool finished = false;
    bool failed = false;
};

// The store keys the protocol keeps its tokens under.
inline QString accessTokenKey()
{
    return QStringLiteral("youtube_oauth2_access_token");
}
inline QString refreshTokenKey()
{
    return QStringLiteral("youtube_oauth2_refresh_token");
}

} // namespace Klipwerk::Test
