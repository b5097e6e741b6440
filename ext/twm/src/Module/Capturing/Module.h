#pragma once

#include "Module/AbstractModule.h"
#include "Module/Capturing/IHandler.h"
#include "Module/Capturing/IModule.h"
#include "Module/IShowActiveWindow.h"
#include "Module/SpecificHandler.h"

#include <corebase/PropagateConstPtr.h>

#include <memory>

namespace Hypodermic {
class ContainerBuilder;
}
namespace Vorlix::Tarnwell {
class IExternalStimulusHandler;
}
namespace Vorlix::Tarnwell::Tracking {
class IStatisticsManager;
}
namespace Vorlix::Tarnwell::UI {
class IProjectSelector;
}

namespace Vorlix::TW::Module::Capturing {

class Factory;

// Registers the capturing factory, the module and the scheduling extension; each is built from the container.
void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder);

// The recording module. While active it owns the windows and the configuring and capturing states; it routes
// its menu actions, keeps the global-hotkey shortcuts current and asks its extensions before quitting.
// GUI thread only.
class Module : public IModule, public AbstractModule, public SpecificHandler<IHandler>, public IShowActiveWindow
{
public:
    // Null arguments throw std::logic_error.
    Module(std::shared_ptr<Factory> const& factory,
        std::shared_ptr<Tarnwell::IExternalStimulusHandler> const& externalStimulusHandler,
        std::shared_ptr<Tarnwell::UI::IProjectSelector> const& projectSelector,
        std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statisticsManager);
    // Saves the selected area first, also when never active.
    ~Module() override;

    Module(Module const&) = delete;
    Module& operator=(Module const&) = delete;

    // True exactly while the windows exist.
    bool IsActivated() const override;
    void RegisterPresetActions(PresetAction::IStorage& storage) override;
    bool CanQuit() const override;
    void StopCapture() override;
    void SetSpecificHandler(IHandler* handler) override;
    void ShowActiveWindow() override;

protected:
    void DoActivate() override;
    void DoActivate(RunState state) override;
    void DoDeactivate() override;

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
