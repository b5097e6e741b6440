#pragma once

#include "Dizovi/Context.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace Vorlix::Dizovi {

class ClientWorker;
class ServerWorker;

struct OutgoingMessage
{
    MessageId id = 0;
    QByteArray recipient; // empty for all members
    QByteArray packet;
};

// Steady-clock nanoseconds shared by the workers' deferrals.
qint64 SteadyNowNs();

// State of one context; lives on the thread that created the context.
class ContextImpl : public QObject
{
    Q_OBJECT

public:
    ContextImpl(Context* owner, QString const& contextName, QString const& clientName, int flags);
    ~ContextImpl() override;

    void InitClient();
    void InitServer();
    void InitServerAndDeferStatus();
    // Joins again after a pause that grows with every attempt in a row.
    void RetryLater();
    void Cleanup();
    // Asks the client worker to connect, or to send what is queued; from this thread.
    void ConnectClient();
    void RequestSending();
    // What the workers tell, on this thread. A worker's deliveries may come after the context began closing,
    // and a server worker's after it was replaced.
    void OnClientConnected();
    void OnMembersChanged(QStringList const& newMembers, QStringList const& quitMembers);
    void OnWorkerError(QString const& errorInfo);
    void OnServerReady(ServerWorker* worker);
    void OnServerTaken(ServerWorker* worker);
    void OnServerError(ServerWorker* worker);

    template <class Function> void ForEachListener(Function&& function)
    {
        const std::vector<std::weak_ptr<Listener>> snapshot = listeners;
        bool expired = false;
        for (const auto& weak : snapshot) {
            if (const std::shared_ptr<Listener> listener = weak.lock())
                function(*listener);
            else
                expired = true;
        }
        if (expired) {
            std::vector<std::weak_ptr<Listener>> alive;
            for (const auto& weak : listeners) {
                if (!weak.expired())
                    alive.push_back(weak);
            }
            listeners.swap(alive);
        }
    }

    Context* const context;
    const int flags;
    const QByteArray contextName;
    const QByteArray clientName;
    const QString socketName;
    std::atomic<bool> closing {false};
    std::vector<std::weak_ptr<Listener>> listeners;
    QPointer<ClientWorker> clientWorker;
    QThread clientThread;
    std::atomic<qint64> clientReadyTime {0};
    std::atomic<int> sendDelayMs {0};
    QPointer<ServerWorker> serverWorker;
    std::unique_ptr<QThread> serverThread;
    std::atomic<qint64> serverListenTime {0};
    std::atomic<int> statusDelayMs {0};
    // A socket file or a server of another user has been reported; retries stay silent until a handshake works.
    std::atomic<bool> refusalReported {false};
    // A server that could not start has been reported; retries stay silent until one starts.
    std::atomic<bool> serverFailureReported {false};
    // The pause before the current retry; 0 once joined (owner thread).
    int retryPauseMs = 0;
    // Whether this context holds its (context, client) pair in the process-wide set.
    bool ownsPair = false;

private:
    bool DropServerWorker(ServerWorker* worker);
    template <class Worker> void DeleteWorker(QPointer<Worker>& worker);
};

} // namespace Vorlix::Dizovi
