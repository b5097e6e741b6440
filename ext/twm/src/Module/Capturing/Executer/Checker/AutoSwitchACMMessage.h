#pragma once

#include "Module/Capturing/Executer/Checker/IChecker.h"

#include <corebase/NotNull.h>

#include <memory>

namespace Vorlix::App {
class ILinksManager;
class ISettingsManager;
} // namespace Vorlix::App
namespace Vorlix::Tarnwell::UI {
class ParentProvider;
}

namespace Vorlix::TW::Module::Capturing {

// Tells the user that capturing fell back to the alternative capture mode, with a way to the troubleshooting
// instructions and a check box that silences the notice for good. Never stops a capture.
class AutoSwitchACMMessage : public IChecker
{
public:
    // A null service throws std::logic_error.
    AutoSwitchACMMessage(std::shared_ptr<App::ISettingsManager> const& settings,
        std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent);

    // "Instruction" opens the troubleshooting page; true in every case.
    bool Check() override;

private:
    NotNull<std::shared_ptr<App::ISettingsManager>> m_settings;
    NotNull<std::shared_ptr<App::ILinksManager>> m_links;
    NotNull<std::shared_ptr<Tarnwell::UI::ParentProvider>> m_parent;
};

} // namespace Vorlix::TW::Module::Capturing
