#pragma once

// The real settings controller, with a log of the pages' reports as "Operation(value)" texts.

#include "CommonHost.h"

#include <SettingsController/SettingsController.h>

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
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
    void OnCursorEnabledChanged(bool value) override
    {
        Log("OnCursorEnabledChanged", value);
        SettingsController::OnCursorEnabledChanged(value);
    }
    void OnCursorHighlightEnabledChanged(bool value) override
    {
        Log("OnCursorHighlightEnabledChanged", value);
        SettingsController::OnCursorHighlightEnabledChanged(value);
    }
    void OnCursorHighlightColorChanged(const QColor& value) override
    {
        Log("OnCursorHighlightColorChanged", value.name(QColor::HexArgb).toStdString());
        SettingsController::OnCursorHighlightColorChanged(value);
    }
    void OnCursorHighlightSizeChanged(int value) override
    {
        Log("OnCursorHighlightSizeChanged", value);
        SettingsController::OnCursorHighlightSizeChanged(value);
    }
    void OnClicksHighlightEnabledChanged(bool value) override
    {
        Log("OnClicksHighlightEnabledChanged", value);
        SettingsController::OnClicksHighlightEnabledChanged(value);
    }
    void OnLeftClicksHighlightColorChanged(const QColor& value) override
    {
        Log("OnLeftClicksHighlightColorChanged", value.name(QColor::HexArgb).toStdString());
        SettingsController::OnLeftClicksHighlightColorChanged(value);
    }
    void OnRightClicksHighlightColorChanged(const QColor& value) override
    {
        Log("OnRightClicksHighlightColorChanged", value.name(QColor::HexArgb).toStdString());
        SettingsController::OnRightClicksHighlightColorChanged(value);
    }
    void OnUseClickSoundsChanged(bool value) override
    {
        Log("OnUseClickSoundsChanged", value);
        SettingsController::OnUseClickSoundsChanged(value);
    }
    void OnCustomClickDownSoundChanged(const QString& value) override
    {
        Log("OnCustomClickDownSoundChanged", value.toStdString());
        SettingsController::OnCustomClickDownSoundChanged(value);
    }
    void OnCustomClickDownSoundListChanged(const QStringList& value) override
    {
        Log("OnCustomClickDownSoundListChanged", value.join('|').toStdString());
        SettingsController::OnCustomClickDownSoundListChanged(value);
    }
    void OnRecordKeystrokeTypeChanged(Vorlix::Tarnwell::TypeRecordKeystrokes value) override
    {
        Log("OnRecordKeystrokeTypeChanged", int(value));
        SettingsController::OnRecordKeystrokeTypeChanged(value);
    }
    void OnGlobalHotkeyStartStopCaptureChanged(const std::string& value) override
    {
        Log("OnGlobalHotkeyStartStopCaptureChanged", value);
        SettingsController::OnGlobalHotkeyStartStopCaptureChanged(value);
    }
    void OnGlobalHotkeyPauseResumeCaptureChanged(const std::string& value) override
    {
        Log("OnGlobalHotkeyPauseResumeCaptureChanged", value);
        SettingsController::OnGlobalHotkeyPauseResumeCaptureChanged(value);
    }
    void OnGlobalHotkeyTakeScreenshotChanged(const std::string& value) override
    {
        Log("OnGlobalHotkeyTakeScreenshotChanged", value);
        SettingsController::OnGlobalHotkeyTakeScreenshotChanged(value);
    }
    void OnConvertationFinishActionChanged(Vorlix::Tarnwell::ConvertationFinishAction value) override
    {
        Log("OnConvertationFinishActionChanged", int(value));
        SettingsController::OnConvertationFinishActionChanged(value);
    }
    void OnSchedulerEnabledChanged(bool value) override
    {
        Log("OnSchedulerEnabledChanged", value);
        SettingsController::OnSchedulerEnabledChanged(value);
    }
    // Entries as "start/length" in microseconds, joined by commas.
    void OnScheduleTimeChanged(const std::vector<Vorlix::Tarnwell::RecordTime>& value) override
    {
        std::string entries;
        for (auto const& entry : value)
            entries += (entries.empty() ? "" : ",") + std::to_string(entry.start) + "/" + std::to_string(entry.length);
        Log("OnScheduleTimeChanged", entries);
        schedules.push_back(value);
        SettingsController::OnScheduleTimeChanged(value);
    }
    void OnDurationLimitEnabledChanged(bool value) override
    {
        Log("OnDurationLimitEnabledChanged", value);
        SettingsController::OnDurationLimitEnabledChanged(value);
    }
    void OnDurationLimitChanged(std::chrono::microseconds value) override
    {
        Log("OnDurationLimitChanged", std::to_string(value.count()));
        SettingsController::OnDurationLimitChanged(value);
    }

    // Every schedule reported, in order.
    std::vector<std::vector<Vorlix::Tarnwell::RecordTime>> schedules;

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

private:
    void Log(const char* name, bool value) { Log(name, std::string(value ? "true" : "false")); }
    void Log(const char* name, int value) { Log(name, std::to_string(value)); }
    void Log(const char* name, std::string const& value) { calls.push_back(std::string(name) + "(" + value + ")"); }
    void note(std::string call) { calls.push_back(std::move(call)); }
    static std::string flag(bool value) { return value ? "true" : "false"; }
    static std::string number(double value) { return QString::number(value, 'g', 6).toStdString(); }
};

} // namespace CommonTest
