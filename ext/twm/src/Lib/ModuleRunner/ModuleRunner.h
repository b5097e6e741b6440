#pragma once

#include "Module/IModule.h"
#include "Module/IModuleRunner.h"

#include <memory>

namespace Hypodermic {
class Container;
}

namespace Vorlix::TW {

// Takes the modules, handlers and extensions out of the host's container, pairs them, starts the capturing
// modules and keeps one module active. Owns everything it attached until it is destroyed.
class ModuleRunner : public Module::IModuleRunner
{
public:
    ModuleRunner();
    // Releases the preset storage, then the extensions, the modules and the handlers.
    ~ModuleRunner() override;
    ModuleRunner(ModuleRunner const&) = delete;
    ModuleRunner& operator=(ModuleRunner const&) = delete;

    // Resolution errors propagate; what was attached before them stays, and nothing is paired.
    void Configure(std::shared_ptr<Hypodermic::Container> const& container);
    // Starts only the capturing modules, in the given state.
    void RunModules(Module::IModule::RunState state);

    void AttachHandler(std::shared_ptr<Module::IHandler> const& handler) override;
    void AttachModule(std::shared_ptr<Module::IModule> const& module) override;
    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override;
    void InitializeModulesAndHandlers() override;
    std::list<Module::IModule*> GetModules() const override;
    void Activate(Module::IModule* module) override;
    Module::IModule* GetActiveModule() const override;
    // Passed to the common module; false without one.
    bool ProcessAction(std::string const& action) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW
