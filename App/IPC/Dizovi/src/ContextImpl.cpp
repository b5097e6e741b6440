#include "ContextImpl.h"

#include "ClientWorker.h"
#include "ServerWorker.h"

#include "Dizovi/SocketName.h"

#include <Util/HandOver.h>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <sys/un.h>
#include <utility>

namespace Vorlix::Dizovi {

namespace {

std::mutex usedContextAndClientPairsMutex;
std::set<std::pair<QByteArray, QByteArray>> usedContextAndClientPairs;

// Pauses before the next attempt after a refusal or a server that could not start: doubled each time up to the
// limit, so that a client that cannot get in costs next to nothing.
constexpr int kFirstRetryPauseMs = 200;
constexpr int kLongestRetryPauseMs = 10000;

} // namespace

qint64 SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ContextImpl::ContextImpl(Context* owner, QString const& contextName, QString const& clientName, int flags)
    : context(owner)
    , flags(flags)
    , contextName(contextName.toUtf8())
    , clientName(clientName.toUtf8())
    , socketName(GetSocketName(contextName))
{ }

ContextImpl::~ContextImpl()
{
    if (ownsPair) {
        std::lock_guard<std::mutex> lock(usedContextAndClientPairsMutex);
        usedContextAndClientPairs.erase({contextName, clientName});
    }
}

void ContextImpl::InitClient()
{
    if (closing)
        return;
    if (clientWorker) {
        emit ReadyForClient();
        return;
    }
    if (socketName.isEmpty())
        return;
    // A name that does not fit a local socket address could never be listened on: every election would fail.
    if (QFile::encodeName(socketName).size() >= static_cast<int>(sizeof(sockaddr_un::sun_path))) {
        LOG(ERROR) << "The local socket name is too long: " << qUtf8Printable(socketName);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(usedContextAndClientPairsMutex);
        if (!usedContextAndClientPairs.insert({contextName, clientName}).second) {
            LOG(ERROR) << "The context name " << contextName.constData() << " is already in use with the client name "
                       << clientName.constData();
            return;
        }
        ownsPair = true;
    }

    auto* worker = new ClientWorker(this);
    clientWorker = worker;
    worker->moveToThread(&clientThread);
    Util::handOverAhead(
        worker, this, &ClientWorker::Connected, &ClientWorker::NotConnected, &ClientWorker::Disconnected, &ClientWorker::Refused);
    Util::handOverAhead(this, worker, &ContextImpl::ReadyForClient, &ContextImpl::ReadyForSending);
    connect(worker, &ClientWorker::Connected, this, &ContextImpl::OnClientConnected, Qt::QueuedConnection);
    connect(worker, &ClientWorker::NotConnected, this, &ContextImpl::InitServer, Qt::QueuedConnection);
    connect(worker, &ClientWorker::Disconnected, this, &ContextImpl::InitServerAndDeferStatus, Qt::QueuedConnection);
    connect(worker, &ClientWorker::Refused, this, &ContextImpl::RetryLater, Qt::QueuedConnection);
    connect(this, &ContextImpl::ReadyForClient, worker, &ClientWorker::Connect, Qt::QueuedConnection);
    // Sends nothing before the handshake is done.
    connect(this, &ContextImpl::ReadyForSending, worker, &ClientWorker::SendOutgoingMessages, Qt::QueuedConnection);
    Util::handOverAtEnd(&clientThread);
    clientThread.start();
    emit ReadyForClient();
}

void ContextImpl::InitServer()
{
    if (closing)
        return;
    LOG(INFO) << "Initializing a server on " << clientName.constData() << ": " << qUtf8Printable(socketName);
    if (flags & NoServer) {
        LOG(WARNING) << "Can't connect to a server and the NO SERVER flag is set (" << clientName.constData()
                     << "): " << (QFileInfo::exists(socketName) ? 1 : 0);
        return;
    }
    if (serverWorker) {
        serverWorker->disconnect(this);
        disconnect(this, nullptr, serverWorker, nullptr);
        Util::deleteHandedOver(serverWorker);
        serverWorker = nullptr;
    }
    if (!serverThread) {
        serverThread = std::make_unique<QThread>();
        Util::handOverAtEnd(serverThread.get());
        connect(
            serverThread.get(), &QThread::finished, this, [] { LOG(INFO) << "The server thread has finished"; },
            Qt::DirectConnection);
    }

    auto* worker = new ServerWorker(this);
    serverWorker = worker;
    worker->moveToThread(serverThread.get());
    Util::handOverAhead(worker, this, &ServerWorker::Ready, &ServerWorker::Taken, &ServerWorker::Error);
    Util::handOverAhead(this, worker, &ContextImpl::ReadyForServer);
    connect(worker, &ServerWorker::Ready, this, &ContextImpl::InitClient, Qt::QueuedConnection);
    connect(
        worker, &ServerWorker::Ready, this,
        [this] {
            LOG(INFO) << "A server has been initialized on " << clientName.constData() << " ("
                      << qUtf8Printable(socketName) << ")";
        },
        Qt::QueuedConnection);
    // Only this thread asks for a worker's deletion, and it forgets the worker first: the pointer is never
    // followed while the server thread may be deleting it. Another server on the name is joined at once; a
    // server that cannot start is tried again later.
    const auto dropWorker = [this, worker] {
        if (closing || serverWorker.data() != worker)
            return false;
        serverWorker = nullptr;
        Util::deleteHandedOver(worker);
        return true;
    };
    connect(
        worker, &ServerWorker::Taken, this,
        [this, dropWorker] {
            if (dropWorker())
                InitClient();
        },
        Qt::QueuedConnection);
    connect(
        worker, &ServerWorker::Error, this,
        [this, dropWorker] {
            if (dropWorker())
                RetryLater();
        },
        Qt::QueuedConnection);
    connect(this, &ContextImpl::ReadyForServer, worker, &ServerWorker::Listen, Qt::QueuedConnection);
    serverThread->start();
    emit ReadyForServer();
}

void ContextImpl::InitServerAndDeferStatus()
{
    statusDelayMs = 1000;
    sendDelayMs = 1200;
    InitServer();
}

void ContextImpl::RetryLater()
{
    if (closing)
        return;
    retryPauseMs = retryPauseMs == 0 ? kFirstRetryPauseMs : std::min(2 * retryPauseMs, kLongestRetryPauseMs);
    QTimer::singleShot(retryPauseMs, this, &ContextImpl::InitClient);
}

void ContextImpl::OnClientConnected()
{
    if (closing)
        return;
    retryPauseMs = 0;
    clientReadyTime = SteadyNowNs();
    LOG(INFO) << clientName.constData() << " is ready (" << qUtf8Printable(socketName) << ")";
}

void ContextImpl::OnMembersChanged(QStringList const& newMembers, QStringList const& quitMembers)
{
    // Deliveries still queued while the context is being destroyed are dropped.
    if (closing)
        return;
    for (const QString& name : quitMembers) {
        emit context->MemberQuit(name);
        ForEachListener([&name](Listener& listener) { listener.OnMemberQuit(name); });
    }
    for (const QString& name : newMembers) {
        emit context->MemberJoined(name);
        ForEachListener([&name](Listener& listener) { listener.OnNewMember(name); });
    }
    emit ReadyForSending();
}

void ContextImpl::OnWorkerError(QString const& errorInfo)
{
    LOG(ERROR) << "[" << clientName.constData() << "] " << qUtf8Printable(errorInfo);
}

template <class Worker> void ContextImpl::DeleteWorker(QPointer<Worker>& worker)
{
    if (!worker)
        return;
    worker->disconnect(this);
    disconnect(this, nullptr, worker, nullptr);
    if (!worker->thread()->isRunning()) {
        Util::takeOverAt(worker->thread());
        delete worker.data();
        return;
    }
    QEventLoop loop;
    connect(worker, &QObject::destroyed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    Util::deleteHandedOver(worker);
    loop.exec();
}

void ContextImpl::Cleanup()
{
    closing = true;
    DeleteWorker(clientWorker);
    if (clientThread.isRunning()) {
        clientThread.quit();
        Util::waitTakingOver(&clientThread);
    }
    DeleteWorker(serverWorker);
    // The thread can run without a worker after a failed listen.
    if (serverThread && serverThread->isRunning()) {
        serverThread->quit();
        Util::waitTakingOver(serverThread.get());
    }
}

} // namespace Vorlix::Dizovi
