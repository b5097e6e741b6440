#pragma once

#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>
#include <libTWCaptureSettings/CaptureWebCameraSettings.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUserSettings/ProductSettings.h>

#include <corebase/PropagateConstPtr.h>

#include <memory>
#include <string>
#include <vector>

namespace Vorlix::App {
class ISettingsManager;
class ILookAndFeelManager;
} // namespace Vorlix::App

namespace Vorlix::Tarnwell {

// What the settings dialog's tabs report every edit to.
class ISettingsWatcher
    : public IUiSettingsObserver
    , public IPathsSettingsObserver
    , public IHotkeySettingsObserver
    , public IProductSettingsObserver
    , public ICaptureAudioSettingsObserver
    , public IConvertationSettingsObserver
    , public ICaptureVideoSettingsObserver
    , public ICaptureCursorSettingsObserver
    , public ICaptureGeneralSettingsObserver
    , public ICaptureKeyboardSettingsObserver
    , public ICaptureWebCameraSettingsObserver
    , public ICaptureSchedulerSettingsObserver
    , public ICaptureDurationLimitSettingsObserver
{ };

// Collects the settings dialog's edits and applies them together on OK (in byte order of their keys),
// or drops them on Cancel. An edit back to the stored value drops its entry; the last edit of a value
// wins. The locale and extended logs switch at once. GUI thread only.
class SettingsController : public ISettingsWatcher
{
public:
    SettingsController(std::shared_ptr<ProductSettings> product, std::shared_ptr<IUiSettings> ui,
        std::shared_ptr<CaptureGeneralSettings> general, std::shared_ptr<PathsSettings> paths,
        std::shared_ptr<ConvertationSettings> convertation, std::shared_ptr<HotkeySettings> hotkeys,
        std::shared_ptr<CaptureVideoSettings> video, std::shared_ptr<CaptureAudioSettings> audio,
        std::shared_ptr<App::ISettingsManager> settingsManager, std::shared_ptr<CaptureWebCameraSettings> webCamera,
        std::shared_ptr<CaptureCursorSettings> cursor, std::shared_ptr<CaptureKeyboardSettings> keyboard,
        std::shared_ptr<App::ILookAndFeelManager> lookAndFeel, std::shared_ptr<SchedulerSettings> scheduler);
    ~SettingsController() override;

    // Runs the pending setters in key order, then forgets them. A setter that throws stops the walk and
    // keeps every entry.
    void SaveChanges();
    void DiscardChanges();

    // The keys of the pending entries, in application order.
    std::vector<std::string> GetPendingKeys() const;

    // IUiSettingsObserver
    void OnShowCountdownChanged(bool value) override;
    void OnShowDurationAndSizePanelChanged(bool value) override;
    void OnSoundNotificationEnabledChanged(bool value) override;
    void OnOpenActionOnVideoFastCaptureFinishChanged(OpenActionForFastCapture value) override;
    void OnOpenActionOnPhotoFastCaptureFinishChanged(OpenActionForFastCapture value) override;
    void OnLocaleChanged(const std::string& locale) override;
    void OnSoftwareOpenglChanged(bool value) override;
    void OnAccelerationStateChanged(int acceleratorType, bool enabled) override;
    // IPathsSettingsObserver
    void ResultFolderPathChanged(const QString& value) override;
    void ScreenshotFolderPathChanged(const QString& value) override;
    void OnScreenshotFileExtChanged(const QString& value) override;
    void UserSelectedSavePathChanged(const QString& value) override;
    void UserSelectedScreenshotPathChanged(const QString& value) override;
    // IHotkeySettingsObserver
    void OnGlobalHotkeyStartStopCaptureChanged(const std::string& value) override;
    void OnGlobalHotkeyPauseResumeCaptureChanged(const std::string& value) override;
    void OnGlobalHotkeyTakeScreenshotChanged(const std::string& value) override;
    void OnGlobalHotkeyShowHideOverlaysChanged(const std::string& value) override;
    void OnHotkeyForFastPresetChanged(const std::string& presetId, const std::string& keySequence) override;
    // IProductSettingsObserver
    void AutoUpdateCheckEnabledChanged(bool value) override;
    void DownloadUpdatesInBackgroundChanged(bool value) override;
    void AllowSendStatisticsChanged(bool value) override;
    void AutoStartEnabledChanged(bool value) override;
    void CurrentLocaleChanged(const std::string& value) override;
    void ExtendedLogsEnabledChanged(bool on) override;
    // ICaptureAudioSettingsObserver
    void OnAudioQualityChanged(AudIO::AudioQuality value) override;
    // IConvertationSettingsObserver
    void OnSwiftmereEnabledChanged(bool value) override;
    void OnDeleteProjectAfterConversionChanged(bool value) override;
    void OnConvertationFinishActionChanged(ConvertationFinishAction value) override;
    // ICaptureVideoSettingsObserver
    void OnCodecChanged(VideoCodecId value) override;
    void OnCodecQualityChanged(int value) override;
    void OnFrameRateChanged(double value) override;
    void OnFrameSizeChanged(FrameSizeId value) override;
    void OnResizeMethodChanged(ResizeMethod value) override;
    void OnDownscaleHiDPIEnabledChanged(bool value) override;
    void OnVideoCaptureMethodChanged(VideoCaptureMethod value) override;
    void OnDesktopCompositionStateChanged(bool value) override;
    // ICaptureCursorSettingsObserver
    void OnCursorEnabledChanged(bool value) override;
    void OnCursorHighlightEnabledChanged(bool value) override;
    void OnCursorHighlightColorChanged(const QColor& value) override;
    void OnCursorHighlightSizeChanged(int value) override;
    void OnClicksHighlightEnabledChanged(bool value) override;
    void OnLeftClicksHighlightColorChanged(const QColor& value) override;
    void OnRightClicksHighlightColorChanged(const QColor& value) override;
    void OnUseClickSoundsChanged(bool value) override;
    void OnCustomClickDownSoundChanged(const QString& value) override;
    void OnCustomClickDownSoundListChanged(const QStringList& value) override;
    void OnVolumeClickChanged(double value) override;
    // ICaptureGeneralSettingsObserver
    void OnStreamsWriteModeChanged(StreamsWriteMode value) override;
    void OnIndicatorVisibleChanged(bool value) override;
    // ICaptureKeyboardSettingsObserver
    void OnRecordKeystrokeTypeChanged(TypeRecordKeystrokes value) override;
    // ICaptureWebCameraSettingsObserver
    void OnWebCameraEnableChanged(bool value) override;
    void OnWebCameraUIDChanged(const std::string& value) override;
    void OnWebCameraFrameRateChanged(double value) override;
    void OnWebCameraOutputFrameSizeChanged(const QSize& value) override;
    void OnPIPPositionChanged(PIPWebCamPos value) override;
    void OnPIPSizeChanged(int value) override;
    // ICaptureSchedulerSettingsObserver
    void OnSchedulerEnabledChanged(bool value) override;
    void OnScheduleTimeChanged(const std::vector<RecordTime>& value) override;
    // ICaptureDurationLimitSettingsObserver
    void OnDurationLimitEnabledChanged(bool value) override;
    void OnDurationLimitChanged(std::chrono::microseconds value) override;

private:
    class Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::Tarnwell
