#include "util/IPC/Controller.h"

#include "Command/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <AppManager/AppManager.h>
#include <DefaultProtocol/DefaultProtocol.h>
#include <DefaultProtocol/DefaultProtocolEvents.h>
#include <IPCController/IPCController.h>
#include <libApplication/Application.h>

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <memory>

#include <glog/logging.h>

namespace IPC {

namespace {

using Vorlix::App::AppManager::AppID;

Controller* g_instance = nullptr;

AppID const kRecorder = AppID(0);
AppID const kCapture = AppID(1);

// What other programs send is only trusted as far as naming existing files; anything else (a
// device, a pipe, a relative name) could block the editor or read something unintended.
bool isAcceptablePath(QString const& path)
{
    // isFile follows links and is false for devices and pipes.
    QFileInfo const info(path);
    if (info.isAbsolute() && info.isFile())
        return true;
    LOG(WARNING) << "Skipping a path from another program that names no regular file: " << path.toStdString();
    return false;
}

} // namespace

class Controller::Engine : public PubSub::Publisher<Command::AddFile, Command::ShowToolsPage, Command::Minimize,
                               Command::RestoreGeometry, Command::OpenProject>,
                           public PubSub::Subscriber<Command::ReadyNotification>,
                           public Vorlix::App::DefaultProtocolEvents,
                           public Vorlix::App::IPCController
{
public:
    explicit Engine(Controller& owner)
        : PubSub::Agent("IPC::Controller::Engine")
        , Vorlix::App::IPCController(Vorlix::App::Application::GetCustomizationManager(), nullptr, QString())
        , m_owner(owner)
    {
        subscribe(Command::globalCommandObject());
        if (auto protocol = GetProtocol())
            protocol->RegisterEventHandler(this);
    }
    ~Engine() override
    {
        if (auto protocol = GetProtocol())
            protocol->UnregisterEventHandler(this);
        unsubscribe(Command::globalCommandObject());
    }

    void run(AppID id)
    {
        QStringList const arguments = (id == kRecorder || id == kCapture)
            ? QStringList {QStringLiteral("--source"), QStringLiteral("Klipwerk")}
            : QStringList();
        if (Vorlix::App::AppManager::IsProcessRunning(id) && IsConnected(id)) {
            if (id == kRecorder) {
                if (auto protocol = GetProtocol())
                    SendIPCMessage(id, Vorlix::App::DefaultProtocol::PrepareToStartCapture(connectId()), {}, {});
            }
            return;
        }
        runModule(id, arguments);
    }

    bool isStarted(AppID id) const { return m_started.value(id, false); }

    void notify(Command::ReadyNotification const&) override
    {
        m_ready = true;
        if (!m_pendingProject.isEmpty()) {
            publishProject(m_pendingProject);
            m_pendingProject.clear();
            m_pendingFiles.clear();
            return;
        }
        if (!m_pendingFiles.isEmpty()) {
            publishFileList();
            publishShowTools();
        }
    }

    void OnNewApplication(QString const& name) override
    {
        VLOG(30) << "OnNewMember: " << name.toStdString();
        for (AppID id : {kRecorder, kCapture}) {
            if (Vorlix::App::AppManager::IsVaildAppId(id, name))
                m_present.insert(id);
        }
        emit m_owner.startStateChanged();
        for (AppID id : {kRecorder, kCapture}) {
            if (Vorlix::App::AppManager::IsVaildAppId(id, name) && isStarted(id))
                SendIPCMessage(id, Vorlix::App::DefaultProtocol::StartFrom(connectId()), {}, {});
        }
        if (IsStartedFrom(kRecorder))
            publish(Command::Minimize());
    }

    void OnApplicationQuit(QString const& name) override
    {
        VLOG(30) << "OnMemberQuit: " << name.toStdString();
        for (AppID id : {kRecorder, kCapture}) {
            if (Vorlix::App::AppManager::IsVaildAppId(id, name))
                m_present.remove(id);
        }
        emit m_owner.startStateChanged();
        for (AppID id : {kRecorder, kCapture}) {
            if (Vorlix::App::AppManager::IsVaildAppId(id, name) && isStarted(id)) {
                m_started[id] = false;
                emit m_owner.childProcessTerminated();
            }
        }
        if (IsAlone())
            publish(Command::RestoreGeometry());
    }

    void OnOpenProject(QString const& path) override
    {
        if (!isAcceptablePath(path))
            return;
        if (!m_ready) {
            m_pendingProject = path;
            return;
        }
        publishProject(path);
    }

    void OnAddFiles(QStringList const& paths) override
    {
        m_pendingFiles.clear();
        for (QString const& path : paths) {
            if (isAcceptablePath(path))
                m_pendingFiles << path;
        }
        if (!m_pendingFiles.isEmpty()) {
            publishFileList();
            publishShowTools();
        }
        publish(Command::RestoreGeometry());
    }

    void OnStartFrom(QString const&) override { }

private:
    QString connectId() const
    {
        return Vorlix::App::AppManager::GetCurrentConnectId(Vorlix::App::Application::GetCustomizationManager());
    }

    void runModule(AppID id, QStringList const& arguments)
    {
        m_started[id] = true;
        emit m_owner.startStateChanged();
        auto answered = std::make_shared<bool>(false);
        Run(
            id, arguments,
            [this, answered] {
                *answered = true;
                publish(Command::Minimize());
            },
            [this, id, answered] {
                *answered = true;
                launchFailed(id);
            });
        // The bus reports nothing when no copy could be started or the started one never joined;
        // without this the tool's button would stay disabled for good.
        if (!*answered && !m_present.contains(id) && isStarted(id))
            launchFailed(id);
    }

    void launchFailed(AppID id)
    {
        LOG(ERROR) << "Can't run " << int(id);
        m_started[id] = false;
        // The buttons that waited for the launch become usable again.
        emit m_owner.startStateChanged();
    }

    void publishProject(QString const& path)
    {
        Types::String const text(path);
        publish(Command::OpenProject(&text));
        publish(Command::ShowToolsPage());
        publish(Command::RestoreGeometry());
    }

    void publishFileList()
    {
        if (!m_ready)
            return;
        for (QString const& path : m_pendingFiles) {
            Types::String const text(path);
            publish(Command::AddFile(&text));
        }
        m_pendingFiles.clear();
    }

    void publishShowTools()
    {
        if (m_ready)
            publish(Command::ShowToolsPage());
    }

    Controller& m_owner;
    QStringList m_pendingFiles;
    QString m_pendingProject;
    bool m_ready = false;
    QMap<AppID, bool> m_started;
    // The tools that are members of the bus now.
    QSet<AppID> m_present;
};

Controller* Controller::instance()
{
    if (!g_instance)
        g_instance = new Controller;
    return g_instance;
}

void Controller::destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

Controller::Controller()
    : m_engine(std::make_unique<Engine>(*this))
{ }

Controller::~Controller() = default;

bool Controller::isAvailableTW() const
{
    return m_engine->IsAvailable(kRecorder);
}

bool Controller::isAvailableBL() const
{
    return m_engine->IsAvailable(kCapture);
}

void Controller::runTW()
{
    m_engine->run(kRecorder);
}

void Controller::runBL()
{
    m_engine->run(kCapture);
}

bool Controller::canStartTW() const
{
    if (m_engine->isStarted(kRecorder))
        return m_engine->IsConnected(kRecorder);
    return true;
}

bool Controller::canStartBL() const
{
    if (m_engine->isStarted(kCapture))
        return false;
    if (Vorlix::App::AppManager::IsProcessRunning(kCapture))
        return !m_engine->IsConnected(kCapture);
    return true;
}

bool Controller::isAlone() const
{
    return m_engine->IsAlone();
}

} // namespace IPC
