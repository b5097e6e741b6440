#include "Extension/Dock.h"

#include "Extension/ActiveWindowModules.h"

#include <libVQtUtil/Dock.h>

namespace Vorlix::TW::Extension {

Dock::Dock()
{
    ::Vorlix::Util::Dock::GetInstance().SetOnDockClickedCallback([this] { OnDockActivate(); });
}

Dock::~Dock()
{
    ::Vorlix::Util::Dock::GetInstance().SetOnDockClickedCallback({});
}

bool Dock::AttchToModule(std::weak_ptr<Module::IModule> module)
{
    return Details::TakeIfShowsWindow(m_modules, std::move(module));
}

bool Dock::AttchToHandler(std::weak_ptr<Module::IHandler>)
{
    return false;
}

void Dock::OnDockActivate()
{
    Details::ShowActiveWindows(m_modules);
}

} // namespace Vorlix::TW::Extension
