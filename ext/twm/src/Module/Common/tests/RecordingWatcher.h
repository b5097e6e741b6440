#pragma once

// The real settings controller, with a log of the pages' reports as "Operation(value)" texts.

#include "CommonHost.h"

#include <SettingsController/SettingsController.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace CommonTest {

class RecordingWatcher : public Vorlix::Tarnwell::SettingsController
{
public:
    explicit RecordingWatcher(CommonHost const& host)
        : SettingsController(host.kit.productSettings, host.kit.uiSettings,
            host.kit.captureSettings->GetGeneralSettings(), host.kit.paths, host.kit.convertationSettings,
            host.kit.hotkeySettings, host.kit.captureSettings->GetVideoSettings(),
            host.kit.captureSettings->GetAudioSettings(), host.kit.settings,
            host.kit.captureSettings->GetWebCameraSettings(), host.kit.captureSettings->GetCursorSettings(),
            host.kit.captureSettings->GetKeyboardSettings(), host.kit.lookAndFeel, host.kit.schedulerSettings)
    { }

    std::vector<std::string> calls;

    void OnShowCountdownChanged(bool value) override
    {
        Log("OnShowCountdownChanged", value);
        SettingsController::OnShowCountdownChanged(value);
    }
    void OnShowDurationAndSizePanelChanged(bool value) override
    {
        Log("OnShowDurationAndSizePanelChanged", value);
        SettingsController::OnShowDurationAndSizePanelChanged(value);
    }
    void OnSoundNotificationEnabledChanged(bool value) override
    {
        Log("OnSoundNotificationEnabledChanged", value);
        SettingsController::OnSoundNotificationEnabledChanged(value);
    }
    void OnOpenActionOnVideoFastCaptureFinishChanged(Vorlix::Tarnwell::OpenActionForFastCapture value) override
    {
        Log("OnOpenActionOnVideoFastCaptureFinishChanged", int(value));
        SettingsController::OnOpenActionOnVideoFastCaptureFinishChanged(value);
    }
    void OnLocaleChanged(const std::string& locale) override
    {
        Log("OnLocaleChanged", locale);
        SettingsController::OnLocaleChanged(locale);
    }
    void OnSoftwareOpenglChanged(bool value) override
    {
        Log("OnSoftwareOpenglChanged", value);
        SettingsController::OnSoftwareOpenglChanged(value);
    }
    void AutoUpdateCheckEnabledChanged(bool value) override
    {
        Log("AutoUpdateCheckEnabledChanged", value);
        SettingsController::AutoUpdateCheckEnabledChanged(value);
    }
    void DownloadUpdatesInBackgroundChanged(bool value) override
    {
        Log("DownloadUpdatesInBackgroundChanged", value);
        SettingsController::DownloadUpdatesInBackgroundChanged(value);
    }
    void AllowSendStatisticsChanged(bool value) override
    {
        Log("AllowSendStatisticsChanged", value);
        SettingsController::AllowSendStatisticsChanged(value);
    }
    // Logged only: the start-up registration needs the program's application object.
    void AutoStartEnabledChanged(bool value) override { Log("AutoStartEnabledChanged", value); }
    void ExtendedLogsEnabledChanged(bool on) override
    {
        Log("ExtendedLogsEnabledChanged", on);
        SettingsController::ExtendedLogsEnabledChanged(on);
    }
    void ResultFolderPathChanged(const QString& value) override
    {
        Log("ResultFolderPathChanged", value.toStdString());
        SettingsController::ResultFolderPathChanged(value);
    }
    void ScreenshotFolderPathChanged(const QString& value) override
    {
        Log("ScreenshotFolderPathChanged", value.toStdString());
        SettingsController::ScreenshotFolderPathChanged(value);
    }
    void OnScreenshotFileExtChanged(const QString& value) override
    {
        Log("OnScreenshotFileExtChanged", value.toStdString());
        SettingsController::OnScreenshotFileExtChanged(value);
    }
    void OnDeleteProjectAfterConversionChanged(bool value) override
    {
        Log("OnDeleteProjectAfterConversionChanged", value);
        SettingsController::OnDeleteProjectAfterConversionChanged(value);
    }
    void OnStreamsWriteModeChanged(Vorlix::Tarnwell::StreamsWriteMode value) override
    {
        Log("OnStreamsWriteModeChanged", int(value));
        SettingsController::OnStreamsWriteModeChanged(value);
    }

private:
    void Log(const char* name, bool value) { Log(name, std::string(value ? "true" : "false")); }
    void Log(const char* name, int value) { Log(name, std::to_string(value)); }
    void Log(const char* name, std::string const& value) { calls.push_back(std::string(name) + "(" + value + ")"); }
};

} // namespace CommonTest
