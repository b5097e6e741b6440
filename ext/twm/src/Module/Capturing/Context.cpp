#include "Module/Capturing/Context.h"

#include <AudioControl/AudioController.h>

namespace Vorlix::TW::Module::Capturing {

std::shared_ptr<App::ISettingsManager> Context::GetSettingsManager() const { return settingsManager; }

std::shared_ptr<Tarnwell::ICaptureSettingsController> Context::GetCaptureSettingsController() const
{
    return captureSettingsController;
}

bool Context::CanGrabSystemAudio() const { return audioController && audioController->CanGrabSystemAudio(); }

} // namespace Vorlix::TW::Module::Capturing
