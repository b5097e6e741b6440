#pragma once

#include "Module/Common/SettingDialogPage.h"
#include "Module/IModule.h"

#include <string>

namespace Vorlix::TW::Module::Common {

// The capture program's common module: settings, about, updates and the named menu actions.
class IModule : public virtual Module::IModule
{
public:
    virtual void ShowSettingsDialog(Tarnwell::UI::SettingDialogPage page) = 0;
    virtual void ShowAboutDialog() = 0;
    virtual void ShowUpdatesDialog() = 0;
    virtual void HideAllActiveWindows() = 0;
    // True when the action is one of the module's.
    virtual bool ProcessAction(std::string const& id) = 0;
};

} // namespace Vorlix::TW::Module::Common
