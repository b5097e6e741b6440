#include "Util/App/IPCController.h"

#include <Capture/IProject.h>
#include <DefaultProtocol/DefaultProtocol.h>
#include <IPCController/IPCController.h>

#include <corebase/IoPath.h>

#include <QDir>
#include <QFileInfo>

#include <glog/logging.h>

#include <algorithm>

namespace Vorlix::Tarnwell {

namespace {

constexpr App::AppManager::AppID kEditor = App::AppManager::Editor;

QString ToQString(ioPath const& path)
{
    return QString::fromUtf8(path.string().c_str());
}

// A project's path is its recording or the folder that holds its recordings; links are left out (their
// targets are not the recorder's).
QStringList RecordingsOf(IProject const& project)
{
    const QFileInfo info(ToQString(project.GetPath()));
    if (info.isFile() && !info.isSymLink())
        return {info.absoluteFilePath()};
    if (!info.isDir())
        return {};
    QStringList files;
    for (const QFileInfo& entry : QDir(info.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name)) {
        if (!entry.isSymLink())
            files.append(entry.absoluteFilePath());
    }
    return files;
}

} // namespace

class IPCController::Events : public App::DefaultProtocolEvents
{
public:
    explicit Events(IPCController& owner)
        : m_owner(owner)
    { }

    void OnPrepareToCapture(const QString& /*who*/) override { emit m_owner.PrepareToCapture(); }

private:
    IPCController& m_owner;
};

IPCController::IPCController() = default;

IPCController::IPCController(std::shared_ptr<App::ICustomizationManager> const& customization)
    : m_controller(std::make_shared<App::IPCController>(customization, nullptr, QString()))
    , m_events(std::make_unique<Events>(*this))
{
    m_controller->GetProtocol()->RegisterEventHandler(m_events.get());
}

IPCController::~IPCController()
{
    if (m_controller && m_events)
        m_controller->GetProtocol()->UnregisterEventHandler(m_events.get());
}

bool IPCController::IsStartedFromKW()
{
    return m_controller && m_controller->IsStartedFrom(kEditor);
}

bool IPCController::IsConnectedToKW()
{
    const auto controller = m_controller;
    return controller && controller->IsConnected(kEditor);
}

bool IPCController::IsAvailableKW()
{
    return m_controller && m_controller->IsAvailable(kEditor);
}

void IPCController::AddProjectInKW(std::shared_ptr<IProject> const& project, Callback success, Callback failure)
{
    const QStringList files = project ? RecordingsOf(*project) : QStringList();
    if (files.isEmpty()) {
        LOG(ERROR) << "No recording to hand over";
        if (failure)
            failure();
        return;
    }
    SendToEditor(App::DefaultProtocol::AddFiles(files), std::move(success), std::move(failure));
}

void IPCController::AddProjectInKW(ioPath const& path, Callback success, Callback failure)
{
    SendToEditor(App::DefaultProtocol::AddFiles({ToQString(path)}), std::move(success), std::move(failure));
}

void IPCController::OpenKWProject(ioPath const& path, Callback success, Callback failure)
{
    SendToEditor(App::DefaultProtocol::OpenProject(ToQString(path)), std::move(success), std::move(failure));
}

void IPCController::SendToEditor(QByteArray const& message, Callback success, Callback failure)
{
    const auto controller = m_controller;
    if (!controller) {
        if (failure)
            failure();
        return;
    }
    controller->SendIPCMessage(kEditor, message, std::move(success), std::move(failure));
}

void IPCController::Run(App::AppManager::AppID id, Callback success, Callback failure)
{
    const auto controller = m_controller;
    if (!controller) {
        if (failure)
            failure();
        return;
    }
    controller->Run(id, QStringList(), std::move(success), std::move(failure));
}

} // namespace Vorlix::Tarnwell
