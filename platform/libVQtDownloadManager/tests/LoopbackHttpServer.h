#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace Klipwerk::Test {

// A small HTTP/1.1 server on 127.0.0.1 for download tests, run by the test's event loop. Each path
// answers as it was set up; an unknown one gets 404.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    QUrl url(QString const& path) const;

    // 200 with the body and its length.
    void serve(QString const& path, QByteArray const& body);
    // The status with a short body.
    void status(QString const& path, int code);
    // 302 to `location`.
    void redirect(QString const& path, QString const& location);
    // 200 declaring `declaredLength`, then only `head` of the body; the connection stays open and silent.
    void stall(QString const& path, QByteArray const& head, qint64 declaredLength);
    // 200 with a chunked body of `length` bytes and no declared length.
    void chunked(QString const& path, qint64 length);

    int hits(QString const& path) const { return m_hits.value(path); }

signals:
    // A stalling answer has sent what it will send.
    void stalled(QString path);

private:
    struct Route
    {
        enum Kind { Body, Status, Redirect, Stall, Chunked } kind = Body;
        QByteArray body;
        int code = 200;
        QString location;
        qint64 length = 0;
    };

    void accept();
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QMap<QString, Route> m_routes;
    QMap<QString, int> m_hits;
    QMap<QTcpSocket*, QByteArray> m_requests;
};

} // namespace Klipwerk::Test
