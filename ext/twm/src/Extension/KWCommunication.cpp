#include "Extension/KWCommunication.h"

#include "Module/IKWCommunicateHandler.h"

#include <Util/App/IPCController.h>

#include <corebase/IoPath.h>
#include <corebase/NotNull.h>

#include <QObject>

namespace Vorlix::TW::Extension {

// Also the context of the handlers' connections: they end with the extension.
class KWCommunication::Impl : public QObject
{
public:
    explicit Impl(std::shared_ptr<Tarnwell::IPCController> const& controller)
        : controller(controller)
    { }

    NotNull<std::shared_ptr<Tarnwell::IPCController>> controller;
};

KWCommunication::KWCommunication(std::shared_ptr<Tarnwell::IPCController> const& controller)
    : m_impl(PropagateConstPtr<Impl>::Make(controller))
{ }

KWCommunication::~KWCommunication() = default;

bool KWCommunication::AttchToModule(std::weak_ptr<Module::IModule>)
{
    return false;
}

bool KWCommunication::AttchToHandler(std::weak_ptr<Module::IHandler> handler)
{
    const std::shared_ptr<Module::IHandler> alive = handler.lock();
    if (!alive)
        return false;
    auto* communicate = dynamic_cast<Module::IKWCommunicateHandler*>(alive.get());
    if (!communicate)
        return false;
    QObject::connect(m_impl->controller.get().get(), &Tarnwell::IPCController::PrepareToCapture, m_impl.get(),
        [communicate, handler] {
            if (!handler.expired())
                communicate->OnPrepareToCapture();
        });
    return true;
}

bool KWCommunication::IsStartedFromKW()
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    return controller->IsStartedFromKW();
}

bool KWCommunication::IsConnectedToKW()
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    return controller->IsConnectedToKW();
}

bool KWCommunication::IsAvailableKW()
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    return controller->IsAvailableKW();
}

void KWCommunication::AddProjectInKW(
    std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> success, std::function<void()> failure)
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    controller->AddProjectInKW(project, std::move(success), std::move(failure));
}

void KWCommunication::AddProjectInKW(ioPath const& path, std::function<void()> success, std::function<void()> failure)
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    controller->AddProjectInKW(path, std::move(success), std::move(failure));
}

void KWCommunication::OpenKWProject(ioPath const& path, std::function<void()> success, std::function<void()> failure)
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    controller->OpenKWProject(path, std::move(success), std::move(failure));
}

void KWCommunication::RunKW(std::function<void()> success, std::function<void()> failure)
{
    const std::shared_ptr<Tarnwell::IPCController> controller = m_impl->controller;
    controller->Run(App::AppManager::Editor, std::move(success), std::move(failure));
}

} // namespace Vorlix::TW::Extension
