#include "ServerWorker.h"

#include "LocalSocketSecurity.h"

#include "Dizovi/Commands.h"
#include "Dizovi/Packet.h"

#include <Util/HandOver.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <glog/logging.h>

#include <unistd.h>

namespace Vorlix::Dizovi {

namespace {

constexpr int kGreetingMs = 30000;
constexpr int kWriteMs = 30000;

std::vector<QByteArray> NamesOf(std::map<QByteArray, QPointer<QLocalSocket>> const& clients)
{
    std::vector<QByteArray> names;
    names.reserve(clients.size());
    for (const auto& entry : clients)
        names.push_back(entry.first);
    return names;
}

bool IsConnected(QLocalSocket const* socket)
{
    return socket && socket->state() == QLocalSocket::ConnectedState;
}

} // namespace

ServerWorker::ServerWorker(ContextImpl* impl)
    : m_impl(impl)
{ }

ServerWorker::~ServerWorker()
{
    if (!m_server)
        return;
    m_server->disconnect(this);
    for (const auto& entry : m_clients) {
        if (entry.second)
            entry.second->disconnect(this);
    }
    delete m_server;
    m_server = nullptr;
    RemoveSocketFile();
}

void ServerWorker::Tell(void (ContextImpl::*handler)(ServerWorker*))
{
    Util::invokeHandedOver(m_impl, [impl = m_impl, handler, worker = this] { (impl->*handler)(worker); });
}

void ServerWorker::RemoveSocketFile()
{
    const QString& name = m_impl->socketName;
    quint64 inode = 0;
    const SocketFileState state = InspectSocketFile(name, &inode);
    // Only our own file goes: the one this worker placed, or one left by a server that ended without closing.
    // A live server of another process keeps its name, and another user's file is never touched.
    bool remove = false;
    if (m_listening)
        remove = state == SocketFileState::Own && inode == m_socketInode;
    else
        remove = state == SocketFileState::Own && IsStaleSocket(name);
    if (remove && ::unlink(QFile::encodeName(name).constData()) != 0
        && InspectSocketFile(name) != SocketFileState::Missing)
        LOG(ERROR) << "Can't remove an old local socket file: " << qUtf8Printable(name);
}

void ServerWorker::Listen()
{
    m_server = new QLocalServer(this);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        if (QLocalSocket* socket = m_server->nextPendingConnection())
            AddClient(socket);
    });

    const QString& name = m_impl->socketName;
    if (InspectSocketFile(name) == SocketFileState::Foreign) {
        if (!m_impl->refusalReported.exchange(true))
            LOG(ERROR) << "Can't listen on " << qUtf8Printable(name) << ": the file there is not a socket of this user";
        Tell(&ContextImpl::OnServerError);
        return;
    }
    quint64 inode = 0;
    QString error;
    const qintptr descriptor = ListenOwnerOnly(name, &inode, &error);
    if (descriptor < 0 && error.isEmpty()) {
        Tell(&ContextImpl::OnServerTaken);
        return;
    }
    if (descriptor >= 0 && !m_server->listen(descriptor)) {
        error = QStringLiteral("Can't listen on ") + name + QStringLiteral(": ") + m_server->errorString();
        ::close(static_cast<int>(descriptor));
        ::unlink(QFile::encodeName(name).constData());
    }
    if (!error.isEmpty()) {
        // Tried again and again with growing pauses; saying it once is enough.
        if (!m_impl->serverFailureReported.exchange(true))
            LOG(ERROR) << qUtf8Printable(error);
        Tell(&ContextImpl::OnServerError);
        return;
    }
    m_impl->serverFailureReported = false;
    m_listening = true;
    m_socketInode = inode;
    m_impl->serverListenTime = SteadyNowNs();
    Tell(&ContextImpl::OnServerReady);
}

void ServerWorker::AddClient(QLocalSocket* socket)
{
    long long peerUid = -1;
    if (!PeerIsSameUser(socket->socketDescriptor(), &peerUid)) {
        LOG(ERROR) << "Closed a connection of another user (uid " << peerUid << ") to "
                   << qUtf8Printable(m_impl->socketName);
        socket->abort();
        socket->deleteLater();
        return;
    }

    if (socket->bytesAvailable() <= 0 && !socket->waitForReadyRead(kGreetingMs) && socket->bytesAvailable() <= 0) {
        LOG(ERROR) << "Can't read a packet";
        socket->deleteLater();
        return;
    }
    const Packet packet = ReadPacket(socket);
    if (!packet.IsComplete()) {
        LOG(ERROR) << "Can't read a packet";
        if (packet.oversized)
            socket->abort();
        socket->deleteLater();
        return;
    }
    if (packet.command != commandMessage) {
        LOG(ERROR) << "Got the command " << packet.command.constData() << " (expected: " << commandMessage.constData()
                   << ")";
        connect(socket, &QLocalSocket::readyRead, this, &ServerWorker::CheckClients);
        return;
    }

    const BodyMessage greeting = ParseBodyMessage(packet.body);
    if (greeting.id != 0 || !greeting.name.isEmpty())
        LOG(WARNING) << "Something strange with the initial message (MESSAGE ID: " << greeting.id
                     << "; RECIPIENT NAME: \"" << greeting.name.constData() << "\"; MESSAGE: \""
                     << greeting.payload.constData() << "\")";
    const QByteArray& name = greeting.payload;

    RemoveDisconnectedClients();
    const auto existing = m_clients.find(name);
    if (existing != m_clients.end() && existing->second) {
        // The refused client keeps trying; one line while the name stays taken.
        if (m_refusedNames.insert(name).second)
            LOG(ERROR) << "The client with the name \"" << name.constData() << "\" has alredy connected";
        socket->deleteLater();
        return;
    }

    LOG(INFO) << "The client " << name.constData() << " has been added into the server client list ("
              << qUtf8Printable(m_impl->socketName) << ")";
    m_clients[name] = socket;
    connect(socket, &QLocalSocket::disconnected, this, &ServerWorker::RemoveDisconnectedClients);
    SendStatus();
    connect(socket, &QLocalSocket::readyRead, this, &ServerWorker::CheckClients);
}

void ServerWorker::RemoveDisconnectedClients()
{
    if (m_impl->closing || !m_server)
        return;
    bool removed = false;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        QLocalSocket* socket = it->second;
        const bool gone = !socket || socket->state() == QLocalSocket::UnconnectedState
            || socket->state() == QLocalSocket::ClosingState;
        if (!gone) {
            ++it;
            continue;
        }
        if (socket) {
            socket->disconnect(this);
            socket->deleteLater();
        }
        m_refusedNames.erase(it->first);
        it = m_clients.erase(it);
        removed = true;
    }
    if (removed)
        SendStatus();
}

void ServerWorker::SendStatus()
{
    const qint64 elapsedMs = (SteadyNowNs() - m_impl->serverListenTime.load()) / 1000000;
    const int delayMs = m_impl->statusDelayMs.load();
    if (elapsedMs < delayMs) {
        QTimer::singleShot(static_cast<int>(delayMs - elapsedMs + 1), this, &ServerWorker::SendStatus);
        return;
    }
    m_impl->statusDelayMs = 0;

    const QByteArray packet = CreatePacket(m_impl->contextName, commandStatus, CreateBodyStatus(NamesOf(m_clients)));
    for (const QByteArray& name : NamesOf(m_clients)) {
        const auto it = m_clients.find(name);
        if (it == m_clients.end() || !IsConnected(it->second))
            continue;
        QPointer<QLocalSocket> socket = it->second;
        socket->write(packet);
        if (socket)
            socket->waitForBytesWritten(kWriteMs);
    }
}

void ServerWorker::CheckClients()
{
    for (const QByteArray& name : NamesOf(m_clients)) {
        for (;;) {
            const auto it = m_clients.find(name);
            if (it == m_clients.end() || !it->second)
                break;
            QLocalSocket* socket = it->second;
            if (socket->bytesAvailable() < kMinPacketBytes)
                break;
            const Packet packet = ReadPacket(socket);
            if (packet.oversized) {
                LOG(ERROR) << "Closing the connection of the client " << name.constData();
                socket->abort();
                break;
            }
            if (!packet.IsComplete()) {
                LOG(ERROR) << "Can't read a packet";
                continue;
            }
            if (packet.command == commandMessage) {
                const BodyMessage message = ParseBodyMessage(packet.body);
                SendMessage(name, message.name, message.payload, message.id);
            } else {
                LOG(ERROR) << "Unexpected command \"" << packet.command.constData() << "\" from the client "
                           << name.constData();
            }
        }
    }
}

void ServerWorker::SendMessage(QByteArray const& from, QByteArray const& to, QByteArray const& message, MessageId id)
{
    if (to.isEmpty()) {
        if (m_clients.empty()) {
            AnswerNoRecipient(from, id);
            return;
        }
        for (const QByteArray& name : NamesOf(m_clients))
            SendMessage(from, name, message, id);
        return;
    }

    const auto recipient = m_clients.find(to);
    if (recipient == m_clients.end() || !recipient->second) {
        AnswerNoRecipient(from, id);
        return;
    }
    QLocalSocket* socket = recipient->second;
    if (!IsConnected(socket)) {
        m_refusedNames.erase(to);
        m_clients.erase(recipient);
        socket->disconnect(this);
        socket->deleteLater();
        LOG(WARNING) << "Client " << to.constData() << " is not connected";
        return;
    }

    const QByteArray packet = CreatePacket(m_impl->contextName, commandMessage, CreateBodyMessage(0, from, message));
    const qint64 written = socket->write(packet);
    socket->flush();
    const auto sender = m_clients.find(from);
    if (sender == m_clients.end() || !sender->second)
        return;
    SendResult(sender->second, id, written == packet.size() ? noError : errorNotWritten);
}

void ServerWorker::AnswerNoRecipient(QByteArray const& from, MessageId id)
{
    const auto sender = m_clients.find(from);
    if (sender != m_clients.end() && IsConnected(sender->second))
        SendResult(sender->second, id, errorNoRecipient);
}

void ServerWorker::SendResult(QLocalSocket* socket, MessageId id, QByteArray const& code)
{
    if (m_impl->closing || !IsConnected(socket))
        return;
    const QByteArray packet
        = CreatePacket(m_impl->contextName, commandResult, CreateBodyResult(id, code, QByteArray()));
    QPointer<QLocalSocket> guard = socket;
    socket->write(packet);
    if (guard)
        socket->waitForBytesWritten(kWriteMs);
}

void ServerWorker::ProcessEvents()
{
    QCoreApplication::processEvents();
}

} // namespace Vorlix::Dizovi
