#include "ClientWorker.h"

#include "LocalSocketSecurity.h"

#include "Dizovi/Packet.h"

#include <Util/HandOver.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QTimer>

#include <glog/logging.h>

#include <algorithm>

namespace Vorlix::Dizovi {

namespace {

constexpr int kConnectMs = 3000;
constexpr int kHandshakeMs = 30000;

QStringList ToTexts(std::vector<QByteArray> const& names)
{
    QStringList texts;
    for (const QByteArray& name : names)
        texts << QString::fromUtf8(name.constData());
    return texts;
}

} // namespace

ClientWorker::ClientWorker(ContextImpl* impl)
    : m_impl(impl)
{
    connect(this, &ClientWorker::BeforeConnected, this, &ClientWorker::Handshake, Qt::DirectConnection);
}

ClientWorker::~ClientWorker()
{
    DropSocket();
}

void ClientWorker::DropSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    delete m_socket;
    m_socket = nullptr;
}

void ClientWorker::Connect()
{
    DropSocket();
    m_ready = false;
    m_handshaking = false;
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, &ClientWorker::BeforeConnected);
    connect(m_socket, &QLocalSocket::disconnected, this, &ClientWorker::SocketDisconnected);

    const QString& name = m_impl->socketName;
    const bool foreign = InspectSocketFile(name) == SocketFileState::Foreign;
    if (foreign) {
        if (!m_impl->refusalReported.exchange(true))
            LOG(ERROR) << "[" << m_impl->clientName.constData() << "] Refusing " << qUtf8Printable(name)
                       << ": it is not a socket of this user";
    } else {
        m_socket->connectToServer(name, QIODevice::ReadWrite);
        // A connection lost during the handshake (which runs inside the wait) is not a missing server: the
        // socket's disconnection says what follows.
        if (m_socket->waitForConnected(kConnectMs) || m_handshaking)
            return;
    }

    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
    if (foreign)
        Tell(&ContextImpl::RetryLater);
    else
        Tell(&ContextImpl::InitServer);
}

void ClientWorker::SocketDisconnected()
{
    // A server that closes the connection before the member list has refused this client (its name is taken, or
    // it is not well): trying to take over the name would only meet it again.
    if (m_ready)
        Tell(&ContextImpl::InitServerAndDeferStatus);
    else
        Tell(&ContextImpl::RetryLater);
}

void ClientWorker::HandshakeFailed(QString const& errorInfo)
{
    // The context tries again with growing pauses; the first failure of a row is told, the others are not.
    if (m_failedHandshakes++ == 0)
        TellError(errorInfo);
}

void ClientWorker::Handshake()
{
    QLocalSocket* socket = m_socket;
    if (!socket)
        return;
    m_handshaking = true;
    long long peerUid = -1;
    if (!PeerIsSameUser(socket->socketDescriptor(), &peerUid)) {
        if (!m_impl->refusalReported.exchange(true))
            LOG(ERROR) << "[" << m_impl->clientName.constData() << "] Refusing the server on "
                       << qUtf8Printable(m_impl->socketName) << ": it runs as another user (uid " << peerUid << ")";
        socket->disconnect(this);
        socket->abort();
        Tell(&ContextImpl::RetryLater);
        return;
    }

    const QByteArray greeting
        = CreatePacket(m_impl->contextName, commandMessage, CreateBodyMessage(0, QByteArray(), m_impl->clientName));
    socket->write(greeting);
    socket->waitForBytesWritten(kHandshakeMs);

    if (socket->bytesAvailable() <= 0 && !socket->waitForReadyRead(kHandshakeMs)) {
        HandshakeFailed(QStringLiteral("Can't read the first status message from the server"));
        return;
    }
    const Packet packet = ReadPacket(socket);
    if (packet.oversized) {
        socket->abort();
        return;
    }
    if (!packet.IsComplete()) {
        HandshakeFailed(QStringLiteral("Can't read a packet"));
        return;
    }
    if (packet.command != commandStatus) {
        HandshakeFailed(QStringLiteral("Expected ") + QString::fromLatin1(commandStatus) + QStringLiteral(" got ")
            + QString::fromLatin1(packet.command));
        return;
    }
    const BodyStatus members = ParseBodyStatus(packet.body);
    if (members.empty()) {
        HandshakeFailed(QStringLiteral("Can't parse a body of the command ") + QString::fromLatin1(packet.command));
        return;
    }
    m_impl->refusalReported = false;
    m_failedHandshakes = 0;
    m_ready = true;
    UpdateMembers(members);
    connect(socket, &QLocalSocket::readyRead, this, &ClientWorker::ReadIncomingMessages);
    SendOutgoingMessages();
    ReadIncomingMessages();
    Tell(&ContextImpl::OnClientConnected);
}

MessageId ClientWorker::PostMessage(QString const& recipient, QByteArray const& payload)
{
    std::lock_guard<std::mutex> lock(m_outgoingMutex);
    const MessageId id = ++m_lastMessageId;
    const QByteArray name = recipient.toUtf8();
    const QByteArray body = CreateBodyMessage(id, name, payload);
    if (body.size() > kMaxBodySize) {
        // The server would close the connection on it; report it as not sent instead.
        LOG(ERROR) << "[" << m_impl->clientName.constData() << "] The message " << id << " of " << payload.size()
                   << " bytes is above the size limit";
        ++m_numOfSentMessagesWithoutResults;
        TellResult(id, ErrorNotSent, QString());
        return id;
    }
    m_outgoing.push_back({id, name, CreatePacket(m_impl->contextName, commandMessage, body)});
    return id;
}

bool ClientWorker::HasOutgoingMessages() const
{
    std::lock_guard<std::mutex> lock(m_outgoingMutex);
    return !m_outgoing.empty();
}

std::vector<QByteArray> ClientWorker::Members() const
{
    std::shared_lock<std::shared_mutex> lock(m_membersLock);
    return m_members;
}

bool ClientWorker::HasMember(QString const& name) const
{
    return IsMember(name.toUtf8());
}

bool ClientWorker::IsMember(QByteArray const& name) const
{
    std::shared_lock<std::shared_mutex> lock(m_membersLock);
    return std::find(m_members.begin(), m_members.end(), name) != m_members.end();
}

void ClientWorker::SendOutgoingMessages()
{
    if (!m_ready || !m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return;
    const qint64 elapsedMs = (SteadyNowNs() - m_impl->clientReadyTime.load()) / 1000000;
    const int delayMs = m_impl->sendDelayMs.load();
    if (elapsedMs < delayMs) {
        QTimer::singleShot(static_cast<int>(delayMs - elapsedMs + 1), this, &ClientWorker::SendOutgoingMessages);
        return;
    }
    m_impl->sendDelayMs = 0;

    std::lock_guard<std::mutex> lock(m_outgoingMutex);
    const bool waitForRecipient = (m_impl->flags & WaitForRecipient) != 0;
    for (auto it = m_outgoing.begin(); it != m_outgoing.end();) {
        if (!it->recipient.isEmpty() && waitForRecipient && !IsMember(it->recipient)) {
            ++it;
            continue;
        }
        ++m_numOfSentMessagesWithoutResults;
        const qint64 written = m_socket->write(it->packet);
        if (written < it->packet.size())
            TellResult(it->id, ErrorNotSent, QString());
        it = m_outgoing.erase(it);
    }
    // Hands the bytes to the system now rather than at the next turn of the event loop; never blocks.
    m_socket->flush();
}

void ClientWorker::ReadIncomingMessages()
{
    while (m_socket && m_socket->state() == QLocalSocket::ConnectedState
        && m_socket->bytesAvailable() >= kMinPacketBytes) {
        const Packet packet = ReadPacket(m_socket);
        if (packet.oversized) {
            LOG(ERROR) << "[" << m_impl->clientName.constData() << "] Closing the connection to the server";
            m_socket->abort();
            return;
        }
        if (!packet.IsComplete()) {
            TellError(QStringLiteral("Can't read a packet"));
            continue;
        }
        if (packet.command == commandMessage) {
            const BodyMessage message = ParseBodyMessage(packet.body);
            TellMessage(message.name, message.payload);
        } else if (packet.command == commandStatus) {
            const BodyStatus members = ParseBodyStatus(packet.body);
            if (members.empty())
                TellError(QStringLiteral("Can't parse a body of the command ") + QString::fromLatin1(packet.command));
            else
                UpdateMembers(members);
        } else if (packet.command == commandResult) {
            const BodyResult result = ParseBodyResult(packet.body);
            TellResult(result.id, result.code, result.description);
        } else {
            TellError(
                QStringLiteral("Unexpected command \"") + QString::fromLatin1(packet.command) + QLatin1Char('"'));
        }
    }
}

void ClientWorker::UpdateMembers(BodyStatus const& list)
{
    std::vector<QByteArray> quitNames;
    {
        std::shared_lock<std::shared_mutex> lock(m_membersLock);
        for (const QByteArray& name : m_members) {
            if (std::find(list.begin(), list.end(), name) == list.end())
                quitNames.push_back(name);
        }
    }
    std::vector<QByteArray> newNames;
    {
        std::shared_lock<std::shared_mutex> lock(m_membersLock);
        for (const QByteArray& name : list) {
            if (std::find(m_members.begin(), m_members.end(), name) == m_members.end())
                newNames.push_back(name);
        }
    }
    {
        std::unique_lock<std::shared_mutex> lock(m_membersLock);
        m_members = list;
    }
    TellMembers(ToTexts(newNames), ToTexts(quitNames));
}

void ClientWorker::Tell(void (ContextImpl::*handler)())
{
    Util::invokeHandedOver(m_impl, [impl = m_impl, handler] { (impl->*handler)(); });
}

void ClientWorker::TellMembers(QStringList joined, QStringList quit)
{
    Util::invokeHandedOver(m_impl, [impl = m_impl, joined = std::move(joined), quit = std::move(quit)] {
        impl->OnMembersChanged(joined, quit);
    });
}

void ClientWorker::TellMessage(QByteArray const& from, QByteArray const& what)
{
    // Copies of their own, which share nothing with the packet this thread still holds.
    Util::invokeHandedOver(m_impl,
        [impl = m_impl, from = QString::fromUtf8(from.constData()), what = QByteArray(what.constData(), what.size())] {
            emit impl->context->GotMessage(from, what);
        });
}

void ClientWorker::TellResult(MessageId id, ErrorCode code, QString const& description)
{
    Util::invokeHandedOver(m_impl,
        [impl = m_impl, id, code, description = QString(description.constData(), description.size())] {
            emit impl->context->GotResult(id, code, description);
        });
}

void ClientWorker::TellError(QString const& errorInfo)
{
    Util::invokeHandedOver(m_impl, [impl = m_impl, errorInfo = QString(errorInfo.constData(), errorInfo.size())] {
        impl->OnWorkerError(errorInfo);
    });
}

void ClientWorker::CancelMessagaesWithoutRecipient()
{
    std::lock_guard<std::mutex> lock(m_outgoingMutex);
    m_outgoing.erase(std::remove_if(m_outgoing.begin(), m_outgoing.end(),
                         [this](const OutgoingMessage& message) {
                             return message.recipient.isEmpty() || !IsMember(message.recipient);
                         }),
        m_outgoing.end());
}

void ClientWorker::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void ClientWorker::IncNumOfSentMessagesWithoutResults()
{
    ++m_numOfSentMessagesWithoutResults;
}

void ClientWorker::DecNumOfSentMessagesWithoutResults()
{
    --m_numOfSentMessagesWithoutResults;
}

} // namespace Vorlix::Dizovi
