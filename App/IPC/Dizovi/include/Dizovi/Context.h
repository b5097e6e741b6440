#pragma once

#include <Dizovi/Listener.h>
#include <Dizovi/Types.h>

#include <QObject>
#include <QStringList>

#include <memory>

namespace Vorlix::Dizovi {

class ContextImpl;

// Construction flags.
enum ContextFlags {
    NoServer = 1, // this process never hosts the server
    WaitForRecipient = 2, // a message for a named recipient waits until the name is a member
};

// Membership of one bus context under one client name. Every process of the user that joins the same context
// meets the others on one local socket; the first that finds nobody listening hosts the server, and when that
// process quits the others elect a new one. Signals and listener calls arrive on the creating thread.
class Context : public QObject
{
    Q_OBJECT

public:
    Context(QString const& context, QString const& client, std::shared_ptr<Listener> const& listener, int flags);
    // Leaves the bus; blocks until the worker threads have ended.
    ~Context() override;

    void Listen(std::shared_ptr<Listener> const& listener);

    // A message for all members, the sender included; its result comes once per member.
    MessageId Say(QByteArray const& what);
    MessageId Say(QString const& recipient, QByteArray const& what);

    bool HasMember(QString const& who) const;
    // Sorted case-sensitively.
    QStringList Members() const;
    bool WaitMember(QString const& who, long long timeoutMs) const;

    // The waits run this thread's events while they wait.
    bool WaitForAllMessagesSent(long long timeoutMs);
    bool WaitForAllMessagesSentIgnoringResults(long long timeoutMs);

signals:
    void GotMessage(QString const& from, QByteArray const& what);
    void GotResult(
        Vorlix::Dizovi::MessageId msgId, Vorlix::Dizovi::ErrorCode errorCode, QString const& errorDescription);
    void MemberJoined(QString const& who);
    void MemberQuit(QString const& who);

private:
    std::unique_ptr<ContextImpl> m_impl;
};

} // namespace Vorlix::Dizovi
