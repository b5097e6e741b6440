#include "ipctest/FakeBusServer.h"

#include <Dizovi/SocketName.h>

#include <QLocalSocket>
#include <QTest>

#include <memory>

using namespace Vorlix::Dizovi;

namespace Klipwerk::Test {

namespace {

template <class Predicate> bool WaitFor(Predicate predicate, int timeoutMs = 15000)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

} // namespace

Packet NextPacket(QLocalSocket& socket, int timeoutMs)
{
    if (socket.bytesAvailable() < kMinPacketBytes)
        WaitFor([&] { return socket.bytesAvailable() >= kMinPacketBytes; }, timeoutMs);
    if (socket.bytesAvailable() < kMinPacketBytes)
        return Packet();
    return ReadPacket(&socket);
}

FakeBusServer::FakeBusServer(QString const& context)
    : context(context)
{
    QLocalServer::removeServer(GetSocketName(context));
    listening = server.listen(GetSocketName(context));
}

QLocalSocket* FakeBusServer::AcceptGreeting(Packet* greeting)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!server.hasPendingConnections() && !WaitFor([&] { return server.hasPendingConnections(); }))
            return nullptr;
        QLocalSocket* socket = server.nextPendingConnection();
        WaitFor([&] {
            return socket->bytesAvailable() >= kMinPacketBytes || socket->state() != QLocalSocket::ConnectedState;
        });
        if (socket->bytesAvailable() >= kMinPacketBytes) {
            *greeting = ReadPacket(socket);
            if (greeting->IsComplete())
                return socket;
        }
    }
    return nullptr;
}

void FakeBusServer::Serve(BodyStatus const& members, MessageHandler handler)
{
    QObject::connect(&server, &QLocalServer::newConnection, &server, [this, members, handler] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            auto greeted = std::make_shared<bool>(false);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, greeted, members, handler] {
                while (socket->bytesAvailable() >= kMinPacketBytes) {
                    const Packet packet = ReadPacket(socket);
                    if (!packet.IsComplete() || packet.command != commandMessage)
                        continue;
                    if (!*greeted) {
                        *greeted = true;
                        SendStatus(socket, members);
                    } else {
                        handler(*socket, ParseBodyMessage(packet.body));
                    }
                }
            });
        }
    });
}

void FakeBusServer::SendStatus(QLocalSocket* socket, BodyStatus const& names)
{
    socket->write(CreatePacket(context.toUtf8(), commandStatus, CreateBodyStatus(names)));
    socket->waitForBytesWritten(5000);
}

void FakeBusServer::SendResult(QLocalSocket* socket, MessageId id, QByteArray const& code)
{
    socket->write(CreatePacket(context.toUtf8(), commandResult, CreateBodyResult(id, code, QByteArray())));
    socket->waitForBytesWritten(5000);
}

void FakeBusServer::SendMessage(QLocalSocket* socket, QByteArray const& from, QByteArray const& payload)
{
    socket->write(CreatePacket(context.toUtf8(), commandMessage, CreateBodyMessage(0, from, payload)));
    socket->waitForBytesWritten(5000);
}

} // namespace Klipwerk::Test
