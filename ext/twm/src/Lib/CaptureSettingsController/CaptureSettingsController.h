#pragma once

#include "CaptureSettingsController/ICaptureSettingsController.h"

#include <corebase/NotNull.h>

#include <memory>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class CaptureSettingsController : public ICaptureSettingsController
{
public:
    // Every settings object kept in the manager (in memory only when it is null).
    explicit CaptureSettingsController(const std::shared_ptr<App::ISettingsManager>& manager);
    // Throws std::logic_error when any of them is null.
    CaptureSettingsController(NotNull<std::shared_ptr<CaptureAudioSettings>> audio,
        NotNull<std::shared_ptr<CaptureVideoSettings>> video, NotNull<std::shared_ptr<CaptureCursorSettings>> cursor,
        NotNull<std::shared_ptr<CaptureKeyboardSettings>> keyboard,
        NotNull<std::shared_ptr<CaptureWebCameraSettings>> webCamera,
        NotNull<std::shared_ptr<CaptureGeneralSettings>> general);
    ~CaptureSettingsController() override;

    std::shared_ptr<CaptureAudioSettings> GetAudioSettings() const override;
    std::shared_ptr<CaptureVideoSettings> GetVideoSettings() const override;
    std::shared_ptr<CaptureCursorSettings> GetCursorSettings() const override;
    std::shared_ptr<CaptureKeyboardSettings> GetKeyboardSettings() const override;
    std::shared_ptr<CaptureWebCameraSettings> GetWebCameraSettings() const override;
    std::shared_ptr<CaptureGeneralSettings> GetGeneralSettings() const override;

    CaptureSettings GetCaptureSettings() const override;

private:
    NotNull<std::shared_ptr<CaptureAudioSettings>> m_audio;
    NotNull<std::shared_ptr<CaptureVideoSettings>> m_video;
    NotNull<std::shared_ptr<CaptureCursorSettings>> m_cursor;
    NotNull<std::shared_ptr<CaptureKeyboardSettings>> m_keyboard;
    NotNull<std::shared_ptr<CaptureWebCameraSettings>> m_webCamera;
    NotNull<std::shared_ptr<CaptureGeneralSettings>> m_general;
};

} // namespace Vorlix::Tarnwell
