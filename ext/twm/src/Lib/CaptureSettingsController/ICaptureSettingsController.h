#pragma once

#include "Capture/CaptureSettings.h"

#include <memory>

namespace Vorlix::Tarnwell {

class CaptureAudioSettings;
class CaptureVideoSettings;
class CaptureCursorSettings;
class CaptureKeyboardSettings;
class CaptureWebCameraSettings;
class CaptureGeneralSettings;

// The one live object of each capture settings kind, and the recording configuration they make up.
// GUI thread only.
class ICaptureSettingsController
{
public:
    virtual ~ICaptureSettingsController() = default;

    virtual std::shared_ptr<CaptureAudioSettings> GetAudioSettings() const = 0;
    virtual std::shared_ptr<CaptureVideoSettings> GetVideoSettings() const = 0;
    virtual std::shared_ptr<CaptureCursorSettings> GetCursorSettings() const = 0;
    virtual std::shared_ptr<CaptureKeyboardSettings> GetKeyboardSettings() const = 0;
    virtual std::shared_ptr<CaptureWebCameraSettings> GetWebCameraSettings() const = 0;
    virtual std::shared_ptr<CaptureGeneralSettings> GetGeneralSettings() const = 0;

    // Composed afresh from the settings objects on every call. The area is the caller's to fill.
    virtual CaptureSettings GetCaptureSettings() const = 0;
};

} // namespace Vorlix::Tarnwell
