#include "ContextImpl.h"

#include "ClientWorker.h"
#include "ServerWorker.h"

#include "Dizovi/SocketName.h"

#include <Util/HandOver.h>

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
        ConnectClient();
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
    Util::handOverAtEnd(&clientThread);
    clientThread.start();
    ConnectClient();
}

void ContextImpl::ConnectClient()
{
    ClientWorker* worker = clientWorker;
    Util::invokeHandedOver(worker, [worker] { worker->Connect(); });
}

void ContextImpl::RequestSending()
{
    // The worker sends nothing before its handshake is done.
    if (ClientWorker* worker = clientWorker)
        Util::invokeHandedOver(worker, [worker] { worker->SendOutgoingMessages(); });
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
    // What an earlier worker still tells is not for the new one.
    if (serverWorker) {
        Util::deleteHandedOver(serverWorker);
        serverWorker = nullptr;
    }
    if (!serverThread) {
        serverThread = std::make_unique<QThread>();
        // Logged before the end is handed over, so the wait for the thread orders the log too.
        connect(
            serverThread.get(), &QThread::finished, this, [] { LOG(INFO) << "The server thread has finished"; },
            Qt::DirectConnection);
        Util::handOverAtEnd(serverThread.get());
    }

    auto* worker = new ServerWorker(this);
    serverWorker = worker;
    worker->moveToThread(serverThread.get());
    serverThread->start();
    Util::invokeHandedOver(worker, [worker] { worker->Listen(); });
}

void ContextImpl::OnServerReady(ServerWorker* worker)
{
    if (serverWorker.data() != worker)
        return;
    InitClient();
    LOG(INFO) << "A server has been initialized on " << clientName.constData() << " (" << qUtf8Printable(socketName)
              << ")";
}

// Only this thread asks for a worker's deletion, and it forgets the worker first: the pointer is never followed
// while the server thread may be deleting it.
bool ContextImpl::DropServerWorker(ServerWorker* worker)
{
    if (closing || serverWorker.data() != worker)
        return false;
    serverWorker = nullptr;
    Util::deleteHandedOver(worker);
    return true;
}

void ContextImpl::OnServerTaken(ServerWorker* worker)
{
    // Another server on the name is joined at once.
    if (DropServerWorker(worker))
        InitClient();
}

void ContextImpl::OnServerError(ServerWorker* worker)
{
    // A server that cannot start is tried again later.
    if (DropServerWorker(worker))
        RetryLater();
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
    RequestSending();
}

void ContextImpl::OnWorkerError(QString const& errorInfo)
{
    LOG(ERROR) << "[" << clientName.constData() << "] " << qUtf8Printable(errorInfo);
}

template <class Worker> void ContextImpl::DeleteWorker(QPointer<Worker>& worker)
{
    if (!worker)
        return;
    QThread* const thread = worker->thread();
    if (!thread->isRunning()) {
        Util::takeOverAt(thread);
        delete worker.data();
        return;
    }
    // Deleted on its thread, at the latest as the thread finishes; the wait for the thread takes its end over.
    connect(worker, &QObject::destroyed, [thread] { Util::handOverTo(thread); });
    Util::deleteHandedOver(worker);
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
