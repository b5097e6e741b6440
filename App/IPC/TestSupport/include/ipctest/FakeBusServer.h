#pragma once

#include <Dizovi/Commands.h>
#include <Dizovi/Packet.h>

#include <QLocalServer>
#include <QString>

#include <functional>

class QLocalSocket;

namespace Klipwerk::Test {

// Reads the next complete packet from a raw socket, waiting for it (an empty packet on time-out).
Vorlix::Dizovi::Packet NextPacket(QLocalSocket& socket, int timeoutMs = 15000);

// A bus server of the test's own making on a context's socket name, speaking the wire format directly.
struct FakeBusServer
{
    using MessageHandler = std::function<void(QLocalSocket& client, Vorlix::Dizovi::BodyMessage const& message)>;

    explicit FakeBusServer(QString const& context);

    // The next connection that greets; probes of the name (connect, then close) are passed over.
    QLocalSocket* AcceptGreeting(Vorlix::Dizovi::Packet* greeting);
    // From now on, through this thread's events: every client that greets gets the member list, and every
    // message it sends afterwards goes to the handler.
    void Serve(Vorlix::Dizovi::BodyStatus const& members, MessageHandler handler);

    void SendStatus(QLocalSocket* socket, Vorlix::Dizovi::BodyStatus const& names);
    void SendResult(QLocalSocket* socket, Vorlix::Dizovi::MessageId id, QByteArray const& code);
    void SendMessage(QLocalSocket* socket, QByteArray const& from, QByteArray const& payload);

    QString context;
    QLocalServer server;
    bool listening = false;
};

} // namespace Klipwerk::Test
