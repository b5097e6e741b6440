#pragma once

#include <memory>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {
class ICaptureSettingsController;
}

namespace Vorlix::TW::Module::Capturing {

// The module's shared services that the presets read. Every pointer is set for the context's life.
class IPresetContext
{
public:
    virtual ~IPresetContext() = default;
    virtual std::shared_ptr<App::ISettingsManager> GetSettingsManager() const = 0;
    virtual std::shared_ptr<Tarnwell::ICaptureSettingsController> GetCaptureSettingsController() const = 0;
    // Whether system sound can be recorded now.
    virtual bool CanGrabSystemAudio() const = 0;
};

} // namespace Vorlix::TW::Module::Capturing
