#pragma once

#include "Extension/IKWCommunication.h"

#include <corebase/PropagateConstPtr.h>

namespace Vorlix::Tarnwell {
class IPCController;
}

namespace Vorlix::TW::Extension {

// The editor link over the recorder's bus controller; routes the editor's prepare-to-capture request to
// every handler that takes it.
class KWCommunication : public IKWCommunication
{
public:
    // Throws std::logic_error for a null controller.
    explicit KWCommunication(std::shared_ptr<Tarnwell::IPCController> const& controller);
    ~KWCommunication() override;

    bool AttchToModule(std::weak_ptr<Module::IModule> module) override;
    bool AttchToHandler(std::weak_ptr<Module::IHandler> handler) override;

    bool IsStartedFromKW() override;
    bool IsConnectedToKW() override;
    bool IsAvailableKW() override;
    void AddProjectInKW(std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()> success,
        std::function<void()> failure) override;
    void AddProjectInKW(ioPath const& path, std::function<void()> success, std::function<void()> failure) override;
    void OpenKWProject(ioPath const& path, std::function<void()> success, std::function<void()> failure) override;
    void RunKW(std::function<void()> success, std::function<void()> failure) override;

private:
    class Impl;
    PropagateConstPtr<Impl> m_impl;
};

} // namespace Vorlix::TW::Extension
