#pragma once

// The real settings controller, with every report of the video and camera pages written down as it arrives.

#include "CommonHost.h"

#include <SettingsController/SettingsController.h>

#include <QSize>

#include <string>
#include <vector>

namespace CommonTest {

class RecordingSettingsWatcher : public Vorlix::Tarnwell::SettingsController
{
public:
    explicit RecordingSettingsWatcher(CommonHost const& host)
        : SettingsController(host.kit.productSettings, host.kit.uiSettings,
            host.kit.captureSettings->GetGeneralSettings(), host.kit.paths, host.kit.convertationSettings,
            host.kit.hotkeySettings, host.kit.captureSettings->GetVideoSettings(),
            host.kit.captureSettings->GetAudioSettings(), host.kit.settings,
            host.kit.captureSettings->GetWebCameraSettings(), host.kit.captureSettings->GetCursorSettings(),
            host.kit.captureSettings->GetKeyboardSettings(), host.kit.lookAndFeel, host.kit.schedulerSettings)
    { }

    // The calls so far, then none.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    void OnFrameRateChanged(double value) override
    {
        note("OnFrameRateChanged(" + number(value) + ")");
        SettingsController::OnFrameRateChanged(value);
    }
    void OnFrameSizeChanged(Vorlix::Tarnwell::FrameSizeId value) override
    {
        note("OnFrameSizeChanged(" + std::to_string(value) + ")");
        SettingsController::OnFrameSizeChanged(value);
    }
    void OnDownscaleHiDPIEnabledChanged(bool value) override
    {
        note("OnDownscaleHiDPIEnabledChanged(" + flag(value) + ")");
        SettingsController::OnDownscaleHiDPIEnabledChanged(value);
    }
    void OnVideoCaptureMethodChanged(Vorlix::Tarnwell::VideoCaptureMethod value) override
    {
        note("OnVideoCaptureMethodChanged(" + std::to_string(int(value)) + ")");
        SettingsController::OnVideoCaptureMethodChanged(value);
    }
    void OnDesktopCompositionStateChanged(bool value) override
    {
        note("OnDesktopCompositionStateChanged(" + flag(value) + ")");
        SettingsController::OnDesktopCompositionStateChanged(value);
    }
    void OnSwiftmereEnabledChanged(bool value) override
    {
        note("OnSwiftmereEnabledChanged(" + flag(value) + ")");
        SettingsController::OnSwiftmereEnabledChanged(value);
    }
    void OnAudioQualityChanged(Vorlix::AudIO::AudioQuality value) override
    {
        note("OnAudioQualityChanged(" + std::to_string(int(value)) + ")");
        SettingsController::OnAudioQualityChanged(value);
    }
    void OnAccelerationStateChanged(int type, bool enabled) override
    {
        note("OnAccelerationStateChanged(" + std::to_string(type) + ", " + flag(enabled) + ")");
        SettingsController::OnAccelerationStateChanged(type, enabled);
    }
    void OnWebCameraEnableChanged(bool value) override
    {
        note("OnWebCameraEnableChanged(" + flag(value) + ")");
        SettingsController::OnWebCameraEnableChanged(value);
    }
    void OnWebCameraUIDChanged(const std::string& value) override
    {
        note("OnWebCameraUIDChanged(" + value + ")");
        SettingsController::OnWebCameraUIDChanged(value);
    }
    void OnWebCameraFrameRateChanged(double value) override
    {
        note("OnWebCameraFrameRateChanged(" + number(value) + ")");
        SettingsController::OnWebCameraFrameRateChanged(value);
    }
    void OnWebCameraOutputFrameSizeChanged(const QSize& value) override
    {
        note("OnWebCameraOutputFrameSizeChanged(" + std::to_string(value.width()) + " x "
            + std::to_string(value.height()) + ")");
        SettingsController::OnWebCameraOutputFrameSizeChanged(value);
    }
    void OnPIPPositionChanged(Vorlix::Tarnwell::PIPWebCamPos value) override
    {
        note("OnPIPPositionChanged(" + std::to_string(int(value)) + ")");
        SettingsController::OnPIPPositionChanged(value);
    }
    void OnPIPSizeChanged(int value) override
    {
        note("OnPIPSizeChanged(" + std::to_string(value) + ")");
        SettingsController::OnPIPSizeChanged(value);
    }

    std::vector<std::string> calls;

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
    static std::string flag(bool value) { return value ? "true" : "false"; }
    static std::string number(double value) { return QString::number(value, 'g', 6).toStdString(); }
};

} // namespace CommonTest
