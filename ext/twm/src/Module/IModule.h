#pragma once

#include <memory>

namespace Vorlix::TW::PresetAction {
class IStorage;
}
namespace Vorlix::TW::Extension {
class IExtension;
}

namespace Vorlix::TW::Module {

class IHandler;
class IModuleRunner;

// One module of the capture program; the runner keeps at most one active. Held as a virtual base.
class IModule
{
public:
    enum class RunState { Normal = 0, Hidden = 1, Visible = 2 };

    virtual ~IModule() = default;
    virtual void SetRunner(IModuleRunner* runner) = 0;
    virtual void SetHandler(IHandler* handler) = 0;
    virtual void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) = 0;
    virtual bool IsActivated() const = 0;
    virtual void Activate() = 0;
    virtual void Activate(RunState state) = 0;
    virtual void Deactivate() = 0;
    virtual bool CanBeDeactivated() const = 0;
    virtual void RegisterPresetActions(PresetAction::IStorage& storage) = 0;
    virtual void PublishPresetStorage(PresetAction::IStorage const& storage) = 0;
    virtual bool CanQuit() const = 0;
};

} // namespace Vorlix::TW::Module
