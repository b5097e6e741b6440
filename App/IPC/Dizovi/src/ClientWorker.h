#pragma once

#include "ContextImpl.h"

#include "Dizovi/Commands.h"

#include <mutex>
#include <shared_mutex>

class QLocalSocket;

namespace Vorlix::Dizovi {

// The context's connection to the server: greeting, member list, outgoing queue, incoming packets.
// Lives on the client thread; PostMessage and the queries run on the context's thread.
class ClientWorker : public QObject
{
    Q_OBJECT

public:
    explicit ClientWorker(ContextImpl* impl);
    ~ClientWorker() override;

    void Connect();
    MessageId PostMessage(QString const& recipient, QByteArray const& payload);
    bool HasOutgoingMessages() const;
    std::vector<QByteArray> Members() const;
    bool HasMember(QString const& name) const;
    qint64 NumOfSentMessagesWithoutResults() const { return m_numOfSentMessagesWithoutResults.load(); }
    void ReadIncomingMessages();
    void UpdateMembers(BodyStatus const& list);
    void CancelMessagaesWithoutRecipient();
    void ProcessEvents();

signals:
    void BeforeConnected();

public slots:
    void SendOutgoingMessages();
    void IncNumOfSentMessagesWithoutResults();
    void DecNumOfSentMessagesWithoutResults();

private:
    void Handshake();
    void HandshakeFailed(QString const& errorInfo);
    void SocketDisconnected();
    bool IsMember(QByteArray const& name) const;
    void DropSocket();
    // What the context's thread is told of goes in the call that tells it, and this thread keeps no share of
    // it: Qt would copy a signal's texts and let go of them inside its own code, where race checkers cannot
    // see whether this thread or the context's frees them last.
    // A refusal (by the server, or a socket or server of another user) is tried again later; a missing server
    // is started here; a lost one is taken over after a pause.
    void Tell(void (ContextImpl::*handler)());
    void TellMembers(QStringList joined, QStringList quit);
    void TellMessage(QByteArray const& from, QByteArray const& what);
    void TellResult(MessageId id, ErrorCode code, QString const& description);
    void TellError(QString const& errorInfo);

    ContextImpl* const m_impl;
    QLocalSocket* m_socket = nullptr;
    std::vector<OutgoingMessage> m_outgoing;
    // Locks of the standard library rather than Qt's, whose futexes race checkers cannot see.
    mutable std::mutex m_outgoingMutex;
    MessageId m_lastMessageId = 0;
    std::atomic<qint64> m_numOfSentMessagesWithoutResults {0};
    std::vector<QByteArray> m_members;
    mutable std::shared_mutex m_membersLock;
    // The current socket reached the server and began its handshake.
    bool m_handshaking = false;
    // The current socket completed its handshake; only then is anything sent on it.
    bool m_ready = false;
    // Handshakes that failed since the last one that worked.
    int m_failedHandshakes = 0;
};

} // namespace Vorlix::Dizovi
