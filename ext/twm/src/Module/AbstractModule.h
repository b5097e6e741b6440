#pragma once

#include "Module/IModule.h"

#include <list>
#include <memory>

namespace Vorlix::TW::Module {

// What every module shares: the runner, the extensions and the activation flag. Subclasses say what
// activation and deactivation do; the flag follows the hooks without checking the current state.
class AbstractModule : public virtual IModule
{
public:
    void SetRunner(IModuleRunner* runner) override;
    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override;
    bool IsActivated() const override;
    void Activate() override;
    void Activate(RunState state) override;
    void Deactivate() override;
    bool CanBeDeactivated() const override;
    void RegisterPresetActions(PresetAction::IStorage& storage) override;
    void PublishPresetStorage(PresetAction::IStorage const& storage) override;
    bool CanQuit() const override;

protected:
    virtual void DoActivate() = 0;
    // Ignores the state unless overridden.
    virtual void DoActivate(RunState state);
    virtual void DoDeactivate() = 0;

    IModuleRunner* GetRunner() const;
    // In attach order.
    std::list<std::shared_ptr<Extension::IExtension>> const& GetExtensions() const;

private:
    IModuleRunner* m_runner = nullptr;
    std::list<std::shared_ptr<Extension::IExtension>> m_extensions;
    bool m_activated = false;
};

} // namespace Vorlix::TW::Module
