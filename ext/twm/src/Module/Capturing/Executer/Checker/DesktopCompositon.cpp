#include "Module/Capturing/Executer/Checker/DesktopCompositon.h"

#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <corebase/NotNull.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ISettingsManager.h>

namespace Vorlix::TW::Module::Capturing {

class DesktopCompositon::Impl
{
public:
    Impl(std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettings,
        std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<App::ISettingsManager> const& settings)
        : captureSettings(captureSettings)
        , links(links)
        , settings(settings)
    { }

    NotNull<std::shared_ptr<Tarnwell::ICaptureSettingsController>> captureSettings;
    NotNull<std::shared_ptr<App::ILinksManager>> links;
    NotNull<std::shared_ptr<App::ISettingsManager>> settings;
};

DesktopCompositon::DesktopCompositon(std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettings,
    std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<App::ISettingsManager> const& settings)
    : m_impl(std::make_unique<Impl>(captureSettings, links, settings))
{ }

DesktopCompositon::~DesktopCompositon() = default;

bool DesktopCompositon::Check()
{
    return true;
}

bool DesktopCompositon::Activate()
{
    return true;
}

bool DesktopCompositon::Deactivate()
{
    return true;
}

} // namespace Vorlix::TW::Module::Capturing
