#pragma once

#include <AppManager/AppManager.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Vorlix::App {

class DefaultProtocol;
class ICustomizationManager;

// Reaches the sibling applications over the bus: finds a running sibling that answers, starts one from an
// installed location when none does, sends it protocol commands and reports each outcome through a pair of
// callbacks. Everything runs on the creating (GUI) thread; the long waits keep that thread's events running,
// so calls may be re-entered.
class IPCController
{
public:
    using Callback = std::function<void()>;

    // The bus context that every program of the family joins.
    static const QString CONTEXT_NAME_FOR_ALL_PRODUCT;

    // clientName: the member name on the bus; empty for the program's identity text.
    IPCController(const std::shared_ptr<ICustomizationManager>& customization,
        const std::shared_ptr<AppManager::CompareFunction>& compare, const QString& clientName);
    virtual ~IPCController();

    std::shared_ptr<DefaultProtocol> GetProtocol() const;

    // Finds or starts the sibling, then sends it the payload; one of the callbacks runs, once: the one the
    // payload's result calls for, the failure when the sibling leaves before that result, or the failure when
    // no sibling can be reached.
    void SendIPCMessage(AppManager::AppID id, const QByteArray& payload, Callback success, Callback failure);
    // Finds or starts the sibling with the arguments; the callbacks follow the availability requests on the way.
    void Run(AppManager::AppID id, const QStringList& arguments, Callback success, Callback failure);

    // Performs the availability handshake (may take up to 12 seconds per candidate).
    bool IsConnected(AppManager::AppID id);
    // An executable of the sibling exists in one of its candidate locations.
    bool IsAvailable(AppManager::AppID id);
    // The sibling announced that it started this program.
    bool IsStartedFrom(AppManager::AppID id);
    // No other member is on the bus.
    bool IsAlone();

private:
    class Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace Vorlix::App
