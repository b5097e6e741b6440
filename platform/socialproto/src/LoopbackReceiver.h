#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace Vorlix::Social::Detail {

// Waits on the loopback interface for the one request the browser sends back after sign-in. Only
// 127.0.0.1 is bound; the first GET on the redirect path is handed to the handler, whose page is the
// answer, and the listener closes at once: later requests are not read.
class LoopbackReceiver : public QObject
{
    Q_OBJECT
public:
    // The page to answer with; the handler sees the callback's query and nothing else.
    using Handler = std::function<QByteArray(QUrlQuery const& query)>;

    static constexpr int kRequestLineLimit = 8 * 1024;
    static constexpr int kHeaderLimit = 64 * 1024;

    LoopbackReceiver(QString path, Handler handler, QObject* parent = nullptr);
    ~LoopbackReceiver() override;

    // False when the port cannot be bound (another program holds it); errorString() says why.
    bool listen(quint16 port);
    QString errorString() const;
    // Stops listening and drops every connection that has not been answered.
    void close();
    bool isListening() const;

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, QByteArray const& status, QByteArray const& page);

    QString m_path;
    Handler m_handler;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QString m_error;
    bool m_done = false;
};

} // namespace Vorlix::Social::Detail
