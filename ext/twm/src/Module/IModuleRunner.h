#pragma once

#include <list>
#include <memory>
#include <string>

namespace Vorlix::TW::Extension {
class IExtension;
}

namespace Vorlix::TW::Module {

class IHandler;
class IModule;

// Pairs modules, handlers and extensions and keeps one module active at a time.
class IModuleRunner
{
public:
    virtual ~IModuleRunner() = default;
    virtual void AttachHandler(std::shared_ptr<IHandler> const& handler) = 0;
    virtual void AttachModule(std::shared_ptr<IModule> const& module) = 0;
    virtual void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) = 0;
    virtual void InitializeModulesAndHandlers() = 0;
    // In attach order.
    virtual std::list<IModule*> GetModules() const = 0;
    // Deactivates the active module first; an unknown module only logs.
    virtual void Activate(IModule* module) = 0;
    virtual IModule* GetActiveModule() const = 0;
    virtual bool ProcessAction(std::string const& action) = 0;

    // The first module of that kind, null when none.
    template <class T> T* GetModule() const
    {
        for (IModule* module : GetModules()) {
            if (auto* typed = dynamic_cast<T*>(module))
                return typed;
        }
        return nullptr;
    }
};

} // namespace Vorlix::TW::Module
