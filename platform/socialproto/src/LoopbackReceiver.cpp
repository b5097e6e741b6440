#include "LoopbackReceiver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace Vorlix::Social::Detail {

namespace {
// An answered socket gets this long to hand its page over before it is dropped.
constexpr int kLingerMs = 5000;
} // namespace

LoopbackReceiver::LoopbackReceiver(QString path, Handler handler, QObject* parent)
    : QObject(parent)
    , m_path(path.isEmpty() ? QStringLiteral("/") : std::move(path))
    , m_handler(std::move(handler))
{ }

LoopbackReceiver::~LoopbackReceiver()
{
    close();
}

bool LoopbackReceiver::listen(quint16 port)
{
    close();
    m_done = false;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackReceiver::accept);
    if (!m_server->listen(QHostAddress::LocalHost, port)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

QString LoopbackReceiver::errorString() const
{
    return m_error;
}

bool LoopbackReceiver::isListening() const
{
    return m_server && m_server->isListening();
}

void LoopbackReceiver::close()
{
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    auto const sockets = m_buffers.keys();
    m_buffers.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackReceiver::accept()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (m_done) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackReceiver::read(QTcpSocket* socket)
{
    if (m_done) {
        socket->abort();
        return;
    }
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    int const lineEnd = buffer.indexOf("\r\n");
    if (lineEnd < 0 ? buffer.size() > kRequestLineLimit : lineEnd > kRequestLineLimit) {
        answer(socket, "414 URI Too Long", "<!DOCTYPE html><title>Too long</title>");
        return;
    }
    if (lineEnd < 0)
        return;
    // The browser's headers are read to their end before answering: closing on unread data resets the
    // connection and the browser would show an error instead of the page.
    if (buffer.indexOf("\r\n\r\n") < 0) {
        if (buffer.size() > kHeaderLimit)
            answer(socket, "431 Request Header Fields Too Large", "<!DOCTYPE html><title>Too large</title>");
        return;
    }
    QList<QByteArray> const parts = buffer.left(lineEnd).split(' ');
    if (parts.size() != 3 || parts[0] != "GET" || !parts[2].startsWith("HTTP/1.")) {
        answer(socket, "400 Bad Request", "<!DOCTYPE html><title>Bad request</title>");
        return;
    }
    QUrl const target(QString::fromLatin1(parts[1]), QUrl::StrictMode);
    if (!target.isValid() || !target.isRelative() || target.path() != m_path) {
        answer(socket, "404 Not Found", "<!DOCTYPE html><title>Not found</title>");
        return;
    }
    m_done = true;
    // Taken out first: the handler may close the receiver, which drops every connection still listed.
    m_buffers.remove(socket);
    close();
    QByteArray const page = m_handler(QUrlQuery(target));
    answer(socket, "200 OK", page);
}

void LoopbackReceiver::answer(QTcpSocket* socket, QByteArray const& status, QByteArray const& page)
{
    QByteArray response = "HTTP/1.1 " + status + "\r\n";
    response += "Content-Type: text/html; charset=utf-8\r\n";
    response += "Cache-Control: no-store\r\n";
    response += "Connection: close\r\n";
    response += "Content-Length: " + QByteArray::number(page.size()) + "\r\n\r\n";
    response += page;
    m_buffers.remove(socket);
    socket->disconnect(this);
    socket->write(response);
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The page is written after the receiver may be gone.
    socket->setParent(nullptr);
    QTimer::singleShot(kLingerMs, socket, &QObject::deleteLater);
}

} // namespace Vorlix::Social::Detail
