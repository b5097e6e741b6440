#pragma once

#include "Module/Capturing/Executer/Checker/IChecker.h"
#include "Module/Capturing/Executer/Checker/IPreparer.h"

#include <memory>

namespace Vorlix::App {
class ILinksManager;
class ISettingsManager;
} // namespace Vorlix::App
namespace Vorlix::Tarnwell {
class ICaptureSettingsController;
}

namespace Vorlix::TW::Module::Capturing {

// Desktop composition never stands in a recording's way here: every step agrees and changes nothing.
class DesktopCompositon : public IChecker, public IPreparer
{
public:
    // A null service throws std::logic_error.
    DesktopCompositon(std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettings,
        std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<App::ISettingsManager> const& settings);
    ~DesktopCompositon() override;

    bool Check() override;
    bool Activate() override;
    bool Deactivate() override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
