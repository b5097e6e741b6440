#pragma once

#include <AppManager/AppManager.h>

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

namespace Vorlix {
class ioPath;
}
namespace Vorlix::App {
class ICustomizationManager;
class IPCController;
} // namespace Vorlix::App

namespace Vorlix::Tarnwell {

class IProject;

// The recorder's side of the bus: hands recordings and projects to the editor and reports the editor's
// request to get ready for a capture. Of each pair of callbacks the first runs when the editor took the
// request, the second when it is unreachable or refuses; both on the GUI thread.
class IPCController : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit IPCController(std::shared_ptr<App::ICustomizationManager> const& customization);
    ~IPCController() override;

    virtual bool IsStartedFromKW();
    virtual bool IsConnectedToKW();
    virtual bool IsAvailableKW();

    // The editor takes regular files only: a project goes as its recordings.
    virtual void AddProjectInKW(std::shared_ptr<IProject> const& project, Callback success, Callback failure);
    virtual void AddProjectInKW(ioPath const& path, Callback success, Callback failure);
    virtual void OpenKWProject(ioPath const& path, Callback success, Callback failure);
    virtual void Run(App::AppManager::AppID id, Callback success, Callback failure);

signals:
    void PrepareToCapture();

protected:
    // For stand-ins that never reach the bus.
    IPCController();

private:
    void SendToEditor(QByteArray const& message, Callback success, Callback failure);

    class Events;
    std::shared_ptr<App::IPCController> m_controller;
    std::unique_ptr<Events> m_events;
};

} // namespace Vorlix::Tarnwell
