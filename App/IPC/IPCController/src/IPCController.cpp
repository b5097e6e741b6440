#include "IPCController/IPCController.h"

#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Context.h>
#include <timekit/SteadyClock.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <glog/logging.h>

#include <chrono>
#include <map>
#include <vector>

namespace Vorlix::App {

const QString IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT = QStringLiteral("VorlixProducts");

namespace {

constexpr int kAvailabilityTries = 4;
constexpr std::chrono::microseconds kAnswerTimeout {3000000};
constexpr long long kStartTimeoutMs = 30000;
constexpr long long kJoinTimeoutMs = kAvailabilityTries * (kAnswerTimeout.count() / 1000);

QString IdentityText(const ProductAppID& identity)
{
    return QString::fromUtf8(identity.ToString().c_str());
}

QString ExecutableOf(AppManager::AppID id, const ioPath& location)
{
    return QString::fromUtf8((location / AppManager::GetProcessName(id).toUtf8().toStdString()).c_str());
}

} // namespace

class IPCController::Impl : public Dizovi::Listener, public DefaultProtocolEvents
{
public:
    Impl(const std::shared_ptr<ICustomizationManager>& customization,
        const std::shared_ptr<AppManager::CompareFunction>& compare)
        : protocol(std::make_shared<DefaultProtocol>())
        , ownId(AppManager::GetCurrentConnectId(customization))
        , compare(compare)
        , customization(customization)
    {
        protocol->RegisterEventHandler(this);
    }

    AppManager::ListAppInfo Candidates(AppManager::AppID id) const
    {
        return AppManager::GetOrderedListAppInfo(id, customization, compare);
    }

    void SendMessage(const QString& member, const QByteArray& payload, const Callback& success, const Callback& failure)
    {
        const Dizovi::MessageId id = context->Say(member, payload);
        VLOG(30) << "SendMessage (messageId, to, message): " << id << " , " << qUtf8Printable(member) << " , "
                 << payload.constData();
        if (success || failure)
            pendingResults[id] = {success, failure, member};
    }

    bool WaitForAnswer(const QString& member)
    {
        const auto deadline = TimeKit::SteadyNow() + kAnswerTimeout;
        for (;;) {
            if (availability[member])
                break;
            if (TimeKit::SteadyNow() >= deadline)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return availability[member];
    }

    QString GetExistConnect(AppManager::AppID id, const Callback& success, const Callback& failure)
    {
        if (!AppManager::IsProcessRunning(id))
            return QString();
        for (const AppManager::AppInfo& entry : Candidates(id)) {
            const QString member = IdentityText(entry.first);
            if (!entry.first.IsValid() || !context->HasMember(member))
                continue;
            const QByteArray request = DefaultProtocol::RequestAvailability(ownId);
            availability[member] = false;
            for (int attempt = 0; attempt < kAvailabilityTries; ++attempt) {
                SendMessage(member, request, success, failure);
                if (WaitForAnswer(member))
                    return member;
            }
        }
        return QString();
    }

    QString GetOrCreateConnect(
        AppManager::AppID id, const QStringList& arguments, const Callback& success, const Callback& failure)
    {
        const QString existing = GetExistConnect(id, success, failure);
        if (!existing.isEmpty())
            return existing;
        for (const AppManager::AppInfo& entry : Candidates(id)) {
            if (!entry.first.IsValid() || !QFileInfo::exists(ExecutableOf(id, entry.second)))
                continue;
            if (AppManager::IsProcessRunning(id)) {
                // A program still starting, or whose joining has not reached us yet, is waited for as long as
                // its answers would be, and then asked; one already on the bus did not answer.
                const QString identity = IdentityText(entry.first);
                if (!context->HasMember(identity) && context->WaitMember(identity, kJoinTimeoutMs))
                    return GetExistConnect(id, success, failure);
                LOG(ERROR) << "Process with name " << qUtf8Printable(AppManager::GetProcessName(id)) << " already run";
                return QString();
            }
            AppManager::RunProcess(id, entry.second, arguments);
            const QString identity = IdentityText(entry.first);
            if (context->WaitMember(identity, kStartTimeoutMs))
                return GetExistConnect(id, success, failure);
            LOG(ERROR) << "Can't run the " << qUtf8Printable(identity);
        }
        return QString();
    }

    // Dizovi::Listener
    void OnMessage(const QString& from, const QByteArray& what) override
    {
        VLOG(30) << "OnMessage (from, what): " << qUtf8Printable(from) << " , " << what.constData();
        protocol->ParseMessageAndExecCallBack(what);
    }

    void OnResult(Dizovi::MessageId msgId, Dizovi::ErrorCode errorCode, const QString& errorDescription) override
    {
        VLOG(30) << "OnResult: (msgId, errorCode, description): " << msgId << " , " << errorCode << " , "
                 << qUtf8Printable(errorDescription);
        const auto found = pendingResults.find(msgId);
        if (found == pendingResults.end())
            return;
        // Taken out before the call: a callback may re-enter the controller.
        const Pending pending = found->second;
        pendingResults.erase(found);
        const Callback& callback = errorCode == Dizovi::NoError ? pending.success : pending.failure;
        if (callback)
            callback();
    }

    void OnNewMember(const QString& who) override
    {
        VLOG(30) << "OnNewMember: " << qUtf8Printable(who);
        protocol->NewApplication(who);
    }

    void OnMemberQuit(const QString& who) override
    {
        VLOG(30) << "OnMemberQuit (who): " << qUtf8Printable(who);
        // The bus answers a message before it tells of its recipient leaving; a message still waiting for its
        // answer then was never delivered (the server drops such messages without one).
        std::vector<Callback> failures;
        for (auto it = pendingResults.begin(); it != pendingResults.end();) {
            if (it->second.recipient != who) {
                ++it;
                continue;
            }
            failures.push_back(it->second.failure);
            it = pendingResults.erase(it);
        }
        for (const Callback& failure : failures) {
            if (failure)
                failure();
        }
        protocol->ApplicationQuit(who);
    }

    // DefaultProtocolEvents
    void OnRequestAvailability(const QString& who) override
    {
        VLOG(30) << "OnRequestAvailability (who): " << qUtf8Printable(who);
        SendMessage(who, DefaultProtocol::AvailableState(ownId), Callback(), Callback());
    }

    void OnAvailableState(const QString& who) override
    {
        VLOG(30) << "OnAvailableState (who): " << qUtf8Printable(who);
        availability[who] = true;
    }

    void OnStartFrom(const QString& who) override { startedFrom[who] = true; }

    void OnErrorMessage(const QByteArray& message) override { VLOG(30) << "Error message: " << message.constData(); }

    std::shared_ptr<Dizovi::Context> context;
    std::shared_ptr<DefaultProtocol> protocol;
    const QString ownId;
    struct Pending
    {
        Callback success;
        Callback failure;
        QString recipient;
    };
    std::map<Dizovi::MessageId, Pending> pendingResults;
    std::map<QString, bool> startedFrom;
    std::map<QString, bool> availability;
    std::shared_ptr<AppManager::CompareFunction> compare;
    std::shared_ptr<ICustomizationManager> customization;
};

IPCController::IPCController(const std::shared_ptr<ICustomizationManager>& customization,
    const std::shared_ptr<AppManager::CompareFunction>& compare, const QString& clientName)
    : m_impl(std::make_shared<Impl>(customization, compare))
{
    const QString member = clientName.isEmpty() ? m_impl->ownId : clientName;
    m_impl->context = std::make_shared<Dizovi::Context>(CONTEXT_NAME_FOR_ALL_PRODUCT, member, m_impl, 0);
}

IPCController::~IPCController() = default;

std::shared_ptr<DefaultProtocol> IPCController::GetProtocol() const
{
    return m_impl->protocol;
}

// Each operation keeps its own reference to the implementation: the waits run events, and the controller may
// be destroyed by one of them before the operation returns.
void IPCController::SendIPCMessage(AppManager::AppID id, const QByteArray& payload, Callback success, Callback failure)
{
    const std::shared_ptr<Impl> impl = m_impl;
    // The availability requests on the way report nothing: the payload has one outcome, its own result, or the
    // failure when no sibling could be reached.
    const QString member = impl->GetOrCreateConnect(id, QStringList(), Callback(), Callback());
    if (!member.isEmpty())
        impl->SendMessage(member, payload, success, failure);
    else if (failure)
        failure();
}

void IPCController::Run(AppManager::AppID id, const QStringList& arguments, Callback success, Callback failure)
{
    const std::shared_ptr<Impl> impl = m_impl;
    impl->GetOrCreateConnect(id, arguments, success, failure);
}

bool IPCController::IsConnected(AppManager::AppID id)
{
    const std::shared_ptr<Impl> impl = m_impl;
    return !impl->GetExistConnect(id, Callback(), Callback()).isEmpty();
}

bool IPCController::IsAvailable(AppManager::AppID id)
{
    for (const AppManager::AppInfo& entry : m_impl->Candidates(id)) {
        if (QFileInfo::exists(ExecutableOf(id, entry.second)))
            return true;
    }
    return false;
}

bool IPCController::IsStartedFrom(AppManager::AppID id)
{
    for (const AppManager::AppInfo& entry : m_impl->Candidates(id)) {
        if (!entry.first.IsValid())
            continue;
        const auto found = m_impl->startedFrom.find(IdentityText(entry.first));
        if (found != m_impl->startedFrom.end() && found->second)
            return true;
    }
    return false;
}

bool IPCController::IsAlone()
{
    QStringList members = m_impl->context->Members();
    members.removeAll(m_impl->ownId);
    return members.isEmpty();
}

} // namespace Vorlix::App
