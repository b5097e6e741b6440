#pragma once

#include "Module/IModule.h"
#include "Module/IShowActiveWindow.h"

#include <list>
#include <memory>

namespace Vorlix::TW::Extension::Details {

inline bool TakeIfShowsWindow(std::list<std::weak_ptr<Module::IModule>>& modules, std::weak_ptr<Module::IModule> module)
{
    const std::shared_ptr<Module::IModule> alive = module.lock();
    if (!alive || !dynamic_cast<IShowActiveWindow*>(alive.get()))
        return false;
    modules.push_back(std::move(module));
    return true;
}

// Modules gone meanwhile are skipped; each active one is kept alive while it shows its window.
inline void ShowActiveWindows(std::list<std::weak_ptr<Module::IModule>> const& modules)
{
    for (const auto& weak : modules) {
        const std::shared_ptr<Module::IModule> module = weak.lock();
        if (module && module->IsActivated()) {
            if (auto* shows = dynamic_cast<IShowActiveWindow*>(module.get()))
                shows->ShowActiveWindow();
        }
    }
}

} // namespace Vorlix::TW::Extension::Details
