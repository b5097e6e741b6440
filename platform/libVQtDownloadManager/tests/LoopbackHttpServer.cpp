#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace Klipwerk::Test {

LoopbackHttpServer::LoopbackHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    for (QTcpSocket* socket : m_requests.keys())
        socket->abort();
}

QUrl LoopbackHttpServer::url(QString const& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::serve(QString const& path, QByteArray const& body)
{
    Route route;
    route.body = body;
    m_routes[path] = route;
}

void LoopbackHttpServer::status(QString const& path, int code)
{
    Route route;
    route.kind = Route::Status;
    route.code = code;
    m_routes[path] = route;
}

void LoopbackHttpServer::redirect(QString const& path, QString const& location)
{
    Route route;
    route.kind = Route::Redirect;
    route.location = location;
    m_routes[path] = route;
}

void LoopbackHttpServer::stall(QString const& path, QByteArray const& head, qint64 declaredLength)
{
    Route route;
    route.kind = Route::Stall;
    route.body = head;
    route.length = declaredLength;
    m_routes[path] = route;
}

void LoopbackHttpServer::chunked(QString const& path, qint64 length)
{
    Route route;
    route.kind = Route::Chunked;
    route.length = length;
    m_routes[path] = route;
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_requests[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_requests.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::answer(QTcpSocket* socket)
{
    QByteArray& request = m_requests[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    QList<QByteArray> const line = request.left(request.indexOf("\r\n")).split(' ');
    request.clear();
    QString const path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
    ++m_hits[path];

    Route route;
    if (m_routes.contains(path)) {
        route = m_routes.value(path);
    } else {
        route.kind = Route::Status;
        route.code = 404;
    }
    auto const head = [](int code, QByteArray const& reason, QByteArray const& fields) {
        return "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\n" + fields + "\r\n";
    };
    switch (route.kind) {
    case Route::Body:
        socket->write(head(200, "OK", "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n"));
        socket->write(route.body);
        break;
    case Route::Status: {
        QByteArray const body = "status " + QByteArray::number(route.code);
        socket->write(head(route.code, "Status", "Content-Length: " + QByteArray::number(body.size()) + "\r\n"));
        socket->write(body);
        break;
    }
    case Route::Redirect:
        socket->write(head(302, "Found", "Location: " + route.location.toUtf8() + "\r\nContent-Length: 0\r\n"));
        break;
    case Route::Stall:
        socket->write(head(200, "OK", "Content-Length: " + QByteArray::number(route.length) + "\r\n"));
        socket->write(route.body);
        socket->flush();
        emit stalled(path);
        break;
    case Route::Chunked: {
        socket->write(head(200, "OK", "Transfer-Encoding: chunked\r\n"));
        QByteArray const piece(64 * 1024, 'c');
        for (qint64 left = route.length; left > 0;) {
            qint64 const size = qMin<qint64>(left, piece.size());
            socket->write(QByteArray::number(size, 16) + "\r\n" + piece.left(int(size)) + "\r\n");
            left -= size;
        }
        socket->write("0\r\n\r\n");
        break;
    }
    }
}

} // namespace Klipwerk::Test
