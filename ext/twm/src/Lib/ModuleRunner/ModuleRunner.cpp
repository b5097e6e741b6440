#include "ModuleRunner/ModuleRunner.h"

#include "Extension/IExtension.h"
#include "Module/Capturing/IModule.h"
#include "Module/Common/IModule.h"
#include "Module/IHandler.h"

#include <PresetAction/Storage.h>

#include <Hypodermic/Hypodermic.h>

#include <glog/logging.h>

#include <list>

namespace Vorlix::TW {

class ModuleRunner::Impl
{
public:
    // Members go in reverse order of release: the storage first, the handlers last.
    std::list<std::shared_ptr<Module::IHandler>> handlers;
    std::list<std::shared_ptr<Module::IModule>> modules;
    std::list<std::shared_ptr<Extension::IExtension>> extensions;
    PresetAction::Storage presets;
};

ModuleRunner::ModuleRunner()
    : m_impl(std::make_unique<Impl>())
{ }

ModuleRunner::~ModuleRunner() = default;

void ModuleRunner::Configure(std::shared_ptr<Hypodermic::Container> const& container)
{
    for (auto const& module : container->resolveAll<Module::IModule>())
        AttachModule(module);
    for (auto const& handler : container->resolveAll<Module::IHandler>())
        AttachHandler(handler);
    for (auto const& extension : container->resolveAll<Extension::IExtension>())
        AttachExtension(extension);
    InitializeModulesAndHandlers();
}

void ModuleRunner::RunModules(Module::IModule::RunState state)
{
    for (Module::IModule* module : GetModules()) {
        if (dynamic_cast<Module::Capturing::IModule*>(module))
            module->Activate(state);
    }
}

void ModuleRunner::AttachHandler(std::shared_ptr<Module::IHandler> const& handler)
{
    m_impl->handlers.push_back(handler);
}

void ModuleRunner::AttachModule(std::shared_ptr<Module::IModule> const& module)
{
    m_impl->modules.push_back(module);
}

void ModuleRunner::AttachExtension(std::shared_ptr<Extension::IExtension> const& extension)
{
    m_impl->extensions.push_back(extension);
}

void ModuleRunner::InitializeModulesAndHandlers()
{
    for (auto const& handler : m_impl->handlers)
        handler->SetRunner(this);
    // Every module knows its runner and all handlers before any extension is offered to it.
    for (auto const& module : m_impl->modules) {
        module->SetRunner(this);
        for (auto const& handler : m_impl->handlers)
            module->SetHandler(handler.get());
    }
    for (auto const& extension : m_impl->extensions) {
        for (auto const& module : m_impl->modules) {
            if (extension->AttchToModule(module))
                module->AttachExtension(extension);
        }
        for (auto const& handler : m_impl->handlers) {
            if (extension->AttchToHandler(handler))
                handler->AttachExtension(extension);
        }
    }
    // A module may look up another module's presets when it is published, so all register first.
    for (auto const& module : m_impl->modules)
        module->RegisterPresetActions(m_impl->presets);
    for (auto const& module : m_impl->modules)
        module->PublishPresetStorage(m_impl->presets);
}

std::list<Module::IModule*> ModuleRunner::GetModules() const
{
    std::list<Module::IModule*> all;
    for (auto const& module : m_impl->modules)
        all.push_back(module.get());
    return all;
}

void ModuleRunner::Activate(Module::IModule* requested)
{
    bool found = false;
    Module::IModule* active = nullptr;
    for (auto const& module : m_impl->modules) {
        if (module.get() == requested)
            found = true;
        if (module->IsActivated())
            active = module.get();
    }
    if (!found || !requested) {
        LOG(ERROR) << "Not found module requested on activaton";
        return;
    }
    if (active == requested)
        return;
    if (active)
        active->Deactivate();
    requested->Activate();
}

Module::IModule* ModuleRunner::GetActiveModule() const
{
    for (auto const& module : m_impl->modules) {
        if (module->IsActivated())
            return module.get();
    }
    return nullptr;
}

bool ModuleRunner::ProcessAction(std::string const& action)
{
    if (auto* common = GetModule<Module::Common::IModule>())
        return common->ProcessAction(action);
    return false;
}

} // namespace Vorlix::TW
