#pragma once

#include "ContextImpl.h"

#include <QPointer>

#include <map>
#include <set>

class QLocalServer;
class QLocalSocket;

namespace Vorlix::Dizovi {

// The context's server in the process that hosts it: names clients by their greeting, announces the member
// list and forwards messages with results. Lives on the server thread.
class ServerWorker : public QObject
{
    Q_OBJECT

public:
    explicit ServerWorker(ContextImpl* impl);
    ~ServerWorker() override;

    void Listen();
    void AddClient(QLocalSocket* socket);
    void RemoveDisconnectedClients();
    void CheckClients();
    void SendMessage(QByteArray const& from, QByteArray const& to, QByteArray const& message, MessageId id);
    void SendResult(QLocalSocket* socket, MessageId id, QByteArray const& code);
    void ProcessEvents();

public slots:
    void SendStatus();

private:
    void AnswerNoRecipient(QByteArray const& from, MessageId id);
    void RemoveSocketFile();
    // Tells the context, on its thread, that this worker listens, that another server listens on the name, or
    // that no server can be started now.
    void Tell(void (ContextImpl::*handler)(ServerWorker*));

    ContextImpl* const m_impl;
    QLocalServer* m_server = nullptr;
    std::map<QByteArray, QPointer<QLocalSocket>> m_clients;
    // Names whose second connection was refused and reported while their first holds them.
    std::set<QByteArray> m_refusedNames;
    bool m_listening = false;
    quint64 m_socketInode = 0;
};

} // namespace Vorlix::Dizovi
