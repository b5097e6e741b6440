#include "SettingsController/SettingsController.h"

#include "Util/App/AutoLauncherApp.h"

#include <codecpolicy/CodecPolicyController.h>
#include <codecpolicy/PolicyRegistry.h>
#include <formatconf/ExportTags.h>
#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ISettingsManager.h>

#include <corebase/LogLevel.h>

#include <glog/logging.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace Vorlix::Tarnwell {

class SettingsController::Impl
{
public:
    std::shared_ptr<ProductSettings> product;
    std::shared_ptr<IUiSettings> ui;
    std::shared_ptr<CaptureGeneralSettings> general;
    std::shared_ptr<PathsSettings> paths;
    std::shared_ptr<ConvertationSettings> convertation;
    std::shared_ptr<HotkeySettings> hotkeys;
    std::shared_ptr<CaptureVideoSettings> video;
    std::shared_ptr<CaptureAudioSettings> audio;
    std::shared_ptr<App::ISettingsManager> settingsManager;
    std::shared_ptr<CaptureWebCameraSettings> webCamera;
    std::shared_ptr<CaptureCursorSettings> cursor;
    std::shared_ptr<CaptureKeyboardSettings> keyboard;
    std::shared_ptr<App::ILookAndFeelManager> lookAndFeel;
    std::shared_ptr<SchedulerSettings> scheduler;

    std::map<std::string, std::function<void()>> pending;

    // Drops the entry when the stored value equals the edit, else (re)places the setter with a copy of it.
    template <class T, class Apply> void Defer(const std::string& key, bool unchanged, const T& value, Apply apply)
    {
        if (unchanged) {
            pending.erase(key);
            return;
        }
        pending[key] = [apply, value] { apply(value); };
    }
};

// The entry refers to the controller's pointer to the object, so it is valid only while the controller lives.
#define VORLIX_DEFER(Key, Object, Getter, Setter)                                                                  \
    m_impl->Defer(Key, m_impl->Object->Getter() == value, value,                                               \
        [&target = m_impl->Object](const auto& v) { target->Setter(v); })

SettingsController::SettingsController(std::shared_ptr<ProductSettings> product, std::shared_ptr<IUiSettings> ui,
    std::shared_ptr<CaptureGeneralSettings> general, std::shared_ptr<PathsSettings> paths,
    std::shared_ptr<ConvertationSettings> convertation, std::shared_ptr<HotkeySettings> hotkeys,
    std::shared_ptr<CaptureVideoSettings> video, std::shared_ptr<CaptureAudioSettings> audio,
    std::shared_ptr<App::ISettingsManager> settingsManager, std::shared_ptr<CaptureWebCameraSettings> webCamera,
    std::shared_ptr<CaptureCursorSettings> cursor, std::shared_ptr<CaptureKeyboardSettings> keyboard,
    std::shared_ptr<App::ILookAndFeelManager> lookAndFeel, std::shared_ptr<SchedulerSettings> scheduler)
    : m_impl(PropagateConstPtr<Impl>::Make())
{
    m_impl->product = std::move(product);
    m_impl->ui = std::move(ui);
    m_impl->general = std::move(general);
    m_impl->paths = std::move(paths);
    m_impl->convertation = std::move(convertation);
    m_impl->hotkeys = std::move(hotkeys);
    m_impl->video = std::move(video);
    m_impl->audio = std::move(audio);
    m_impl->settingsManager = std::move(settingsManager);
    m_impl->webCamera = std::move(webCamera);
    m_impl->cursor = std::move(cursor);
    m_impl->keyboard = std::move(keyboard);
    m_impl->lookAndFeel = std::move(lookAndFeel);
    m_impl->scheduler = std::move(scheduler);
}

SettingsController::~SettingsController() = default;

void SettingsController::SaveChanges()
{
    for (const auto& entry : m_impl->pending) {
        const std::function<void()> apply = entry.second;
        apply();
    }
    m_impl->pending.clear();
}

void SettingsController::DiscardChanges()
{
    m_impl->pending.clear();
}

std::vector<std::string> SettingsController::GetPendingKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_impl->pending)
        keys.push_back(entry.first);
    return keys;
}

// IUiSettingsObserver

void SettingsController::OnShowCountdownChanged(bool value)
{
    VORLIX_DEFER("IUiSettings::SetShowCountdownWindow", ui, IsShowCountdownWindow, SetShowCountdownWindow);
}

void SettingsController::OnShowDurationAndSizePanelChanged(bool value)
{
    VORLIX_DEFER("IUiSettings::SetShowPanelDurationAndSize", ui, IsShowPanelDurationAndSize, SetShowPanelDurationAndSize);
}

void SettingsController::OnSoundNotificationEnabledChanged(bool value)
{
    VORLIX_DEFER("IUiSettings::SetSoundNotificationEnabled", ui, IsSoundNotificationEnabled, SetSoundNotificationEnabled);
}

void SettingsController::OnOpenActionOnVideoFastCaptureFinishChanged(OpenActionForFastCapture value)
{
    VORLIX_DEFER("IUiSettings::SetOpenActionOnVideoFastCaptureFinish", ui, GetOpenActionOnVideoFastCaptureFinish,
        SetOpenActionOnVideoFastCaptureFinish);
}

void SettingsController::OnOpenActionOnPhotoFastCaptureFinishChanged(OpenActionForFastCapture) { }

void SettingsController::OnLocaleChanged(const std::string& locale)
{
    m_impl->lookAndFeel->SetLocale(locale);
    m_impl->product->SetCurrentLocale(locale);
}

void SettingsController::OnSoftwareOpenglChanged(bool value)
{
    const int requested = value ? App::OpenglSwitchHelper::Software : App::OpenglSwitchHelper::Hardware;
    m_impl->Defer("App::OpenglSwitchHelper::requireSwitch", App::OpenglSwitchHelper::currentType() == requested,
        requested, [](int type) { App::OpenglSwitchHelper::requirePendingSwitch(type); });
}

void SettingsController::OnAccelerationStateChanged(int acceleratorType, bool enabled)
{
    auto& settingsManager = m_impl->settingsManager;
    m_impl->pending["UPDATE_ACCELERATION_INFO_" + std::to_string(acceleratorType)] =
        [acceleratorType, enabled, &settingsManager] {
            std::vector<std::string> encoders;
            std::vector<std::string> decoders;
            Conf::GetAcceleratedEncoderCodecs(acceleratorType, encoders);
            Conf::GetAcceleratedDecoderCodecs(acceleratorType, decoders);
            const RefPtr<Proc::IPolicyEx> encoderPolicy = Core::PolicyRegistry::GetEncoderPolicy();
            const RefPtr<Proc::IPolicyEx> decoderPolicy = Core::PolicyRegistry::GetDecoderPolicy();
            for (const std::string& codec : encoders)
                encoderPolicy->SetDisabled(codec, Conf::GetAcceleratedEncoder(acceleratorType, codec), !enabled);
            for (const std::string& codec : decoders)
                decoderPolicy->SetDisabled(codec, Conf::GetAcceleratedDecoder(acceleratorType, codec), !enabled);
            Core::PolicyRegistry::SetDecoderPolicy(decoderPolicy);
            Core::PolicyRegistry::SetEncoderPolicy(encoderPolicy);
            App::CodecPolicyController::SaveToSettings(
                decoderPolicy, App::CodecPolicyController::PREFIX_DECODER, *settingsManager);
            App::CodecPolicyController::SaveToSettings(
                encoderPolicy, App::CodecPolicyController::PREFIX_ENCODER, *settingsManager);
        };
}

// IPathsSettingsObserver

void SettingsController::ResultFolderPathChanged(const QString& value)
{
    VORLIX_DEFER("PathsSettings::SetResultsFolderPath", paths, GetResultsFolderPath, SetResultsFolderPath);
}

void SettingsController::ScreenshotFolderPathChanged(const QString& value)
{
    VORLIX_DEFER("PathsSettings::SetScreenshotsFolderPath", paths, GetScreenshotsFolderPath, SetScreenshotsFolderPath);
}

void SettingsController::OnScreenshotFileExtChanged(const QString& value)
{
    VORLIX_DEFER("PathsSettings::SetScreenshotsFileExt", paths, GetScreenshotsFileExt, SetScreenshotsFileExt);
}

void SettingsController::UserSelectedSavePathChanged(const QString& value)
{
    VORLIX_DEFER("PathsSettings::SetUserSelectedSavePath", paths, GetUserSelectedSavePath, SetUserSelectedSavePath);
}

void SettingsController::UserSelectedScreenshotPathChanged(const QString& value)
{
    VORLIX_DEFER("PathsSettings::SetUserSelectedScreenshotPath", paths, GetUserSelectedScreenshotPath,
        SetUserSelectedScreenshotPath);
}

// IHotkeySettingsObserver

void SettingsController::OnGlobalHotkeyStartStopCaptureChanged(const std::string& value)
{
    VORLIX_DEFER("HotkeySettings::SetGlobalHotkeyStartStopCapture", hotkeys, GetGlobalHotkeyStartStopCapture,
        SetGlobalHotkeyStartStopCapture);
}

void SettingsController::OnGlobalHotkeyPauseResumeCaptureChanged(const std::string& value)
{
    VORLIX_DEFER("HotkeySettings::SetGlobalHotkeyPauseResumeCapture", hotkeys, GetGlobalHotkeyPauseResumeCapture,
        SetGlobalHotkeyPauseResumeCapture);
}

void SettingsController::OnGlobalHotkeyTakeScreenshotChanged(const std::string& value)
{
    VORLIX_DEFER("HotkeySettings::SetGlobalHotkeyTakeScreenshot", hotkeys, GetGlobalHotkeyTakeScreenshot,
        SetGlobalHotkeyTakeScreenshot);
}

void SettingsController::OnGlobalHotkeyShowHideOverlaysChanged(const std::string& value)
{
    VORLIX_DEFER("HotkeySettings::SetGlobalHotkeyShowHideOvelays", hotkeys, GetGlobalHotkeyShowHideOvelays,
        SetGlobalHotkeyShowHideOvelays);
}

void SettingsController::OnHotkeyForFastPresetChanged(const std::string& presetId, const std::string& keySequence)
{
    auto& hotkeys = m_impl->hotkeys;
    m_impl->Defer("GlobalHotkeyManager::SetFastPresetKeySequence_" + presetId,
        hotkeys->GetHotkeyForFastPreset(presetId) == keySequence, keySequence,
        [&hotkeys, presetId](const std::string& sequence) { hotkeys->SetHotkeyForFastPreset(presetId, sequence); });
}

// IProductSettingsObserver

void SettingsController::AutoUpdateCheckEnabledChanged(bool value)
{
    VORLIX_DEFER("ProductSettings::SetAutoUpdateCheckEnabled", product, IsAutoUpdateCheckEnabled, SetAutoUpdateCheckEnabled);
}

void SettingsController::DownloadUpdatesInBackgroundChanged(bool value)
{
    VORLIX_DEFER("ProductSettings::SetDownloadUpdatesInBackground", product, IsDownloadUpdatesInBackground,
        SetDownloadUpdatesInBackground);
}

void SettingsController::AllowSendStatisticsChanged(bool value)
{
    VORLIX_DEFER("ProductSettings::SetAllowSendStatistics", product, IsAllowSendStatistics, SetAllowSendStatistics);
}

void SettingsController::AutoStartEnabledChanged(bool value)
{
    m_impl->Defer("ProductSettings::SetAutoStartEnabled", Util::AutoLauncherApp::Instance().IsInStartup() == value,
        value, [](bool enabled) {
            try {
                if (enabled)
                    Util::AutoLauncherApp::Instance().AddToStartup();
                else
                    Util::AutoLauncherApp::Instance().RemoveFromStartup();
            } catch (const std::runtime_error& error) {
                LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << error.what();
            }
        });
}

void SettingsController::CurrentLocaleChanged(const std::string&) { }

void SettingsController::ExtendedLogsEnabledChanged(bool on)
{
    const bool wasOn = m_impl->product->IsExtendedLogsEnabled();
    m_impl->product->SetExtendedLogsEnabled(on);
    if (on) {
        Logging::SetLogLevel(4001);
        Logging::SetLogBufLevel(-1);
    } else if (wasOn) {
        if (!Logging::ResetLogLevelToEnvironment())
            Logging::SetLogLevel(0);
        if (!Logging::ResetLogBufLevelToEnvironment())
            Logging::SetLogBufLevel(0);
    }
    const char* state = on ? "on" : "off";
    VLOG(30) << __PRETTY_FUNCTION__ << ": L1_DEBUG: Extended logs: " << state;
    LOG(INFO) << __PRETTY_FUNCTION__ << ": INFO: Extended logs: " << state;
}

// ICaptureAudioSettingsObserver

void SettingsController::OnAudioQualityChanged(AudIO::AudioQuality value)
{
    VORLIX_DEFER("CaptureAudioSettings::SetAudioQuality", audio, GetAudioQuality, SetAudioQuality);
}

// IConvertationSettingsObserver

void SettingsController::OnSwiftmereEnabledChanged(bool value)
{
    VORLIX_DEFER("ConvertationSettings::SetSwiftmereEnabled", convertation, IsSwiftmereEnabled, SetSwiftmereEnabled);
}

void SettingsController::OnDeleteProjectAfterConversionChanged(bool value)
{
    VORLIX_DEFER("ConvertationSettings::SetDeleteProjectAfterConversion", convertation, IsDeleteProjectAfterConversion,
        SetDeleteProjectAfterConversion);
}

void SettingsController::OnConvertationFinishActionChanged(ConvertationFinishAction value)
{
    VORLIX_DEFER("ConvertationSettings::SetConvertationFinishAction", convertation, GetConvertationFinishAction,
        SetConvertationFinishAction);
}

// ICaptureVideoSettingsObserver

void SettingsController::OnCodecChanged(VideoCodecId) { }

void SettingsController::OnCodecQualityChanged(int) { }

void SettingsController::OnFrameRateChanged(double value)
{
    VORLIX_DEFER("CaptureVideoSettings::SetFrameRate", video, GetFrameRate, SetFrameRate);
}

void SettingsController::OnFrameSizeChanged(FrameSizeId value)
{
    VORLIX_DEFER("CaptureVideoSettings::SetFrameSizeId", video, GetFrameSizeId, SetFrameSizeId);
}

void SettingsController::OnResizeMethodChanged(ResizeMethod) { }

void SettingsController::OnDownscaleHiDPIEnabledChanged(bool value)
{
    VORLIX_DEFER("CaptureVideoSettings::SetDownscaleHiDPIEnabled", video, IsDownscaleHiDPIEnabled, SetDownscaleHiDPIEnabled);
}

void SettingsController::OnVideoCaptureMethodChanged(VideoCaptureMethod value)
{
    VORLIX_DEFER("CaptureVideoSettings::SetVideoCaptureMethod", video, GetVideoCaptureMethod, SetVideoCaptureMethod);
}

void SettingsController::OnDesktopCompositionStateChanged(bool value)
{
    VORLIX_DEFER("CaptureVideoSettings::SetDesktopCompositionNeedDisabled", video, IsDesktopCompositionNeedDisabled,
        SetDesktopCompositionNeedDisabled);
}

// ICaptureCursorSettingsObserver

void SettingsController::OnCursorEnabledChanged(bool value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetCursorEnabled", cursor, IsCursorEnabled, SetCursorEnabled);
}

void SettingsController::OnCursorHighlightEnabledChanged(bool value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetCursorHighlightEnabled", cursor, IsCursorHighlightEnabled, SetCursorHighlightEnabled);
}

void SettingsController::OnCursorHighlightColorChanged(const QColor& value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetCursorHighlightColor", cursor, GetCursorHighlightColor, SetCursorHighlightColor);
}

void SettingsController::OnCursorHighlightSizeChanged(int value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetCursorHighlightSize", cursor, GetCursorHighlightSize, SetCursorHighlightSize);
}

void SettingsController::OnClicksHighlightEnabledChanged(bool value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetClicksHighlightEnabled", cursor, IsClicksHighlightEnabled, SetClicksHighlightEnabled);
}

void SettingsController::OnLeftClicksHighlightColorChanged(const QColor& value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetLeftClicksHighlightColor", cursor, GetLeftClicksHighlightColor,
        SetLeftClicksHighlightColor);
}

void SettingsController::OnRightClicksHighlightColorChanged(const QColor& value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetRightClicksHighlightColor", cursor, GetRightClicksHighlightColor,
        SetRightClicksHighlightColor);
}

void SettingsController::OnUseClickSoundsChanged(bool value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetUseClickSounds", cursor, IsUseClickSoundsEnabled, SetUseClickSounds);
}

void SettingsController::OnCustomClickDownSoundChanged(const QString& value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetCustomClickDownSound", cursor, GetCustomClickDownSound, SetCustomClickDownSound);
}

void SettingsController::OnCustomClickDownSoundListChanged(const QStringList& value)
{
    VORLIX_DEFER("CaptureCursorSettings::SetCustomClickDownSoundList", cursor, GetCustomClickDownSoundList,
        SetCustomClickDownSoundList);
}

void SettingsController::OnVolumeClickChanged(double) { }

// ICaptureGeneralSettingsObserver

void SettingsController::OnStreamsWriteModeChanged(StreamsWriteMode value)
{
    VORLIX_DEFER("CaptureGeneralSettings::SetStreamsWriteMode", general, GetStreamsWriteMode, SetStreamsWriteMode);
}

void SettingsController::OnIndicatorVisibleChanged(bool) { }

// ICaptureKeyboardSettingsObserver

void SettingsController::OnRecordKeystrokeTypeChanged(TypeRecordKeystrokes value)
{
    VORLIX_DEFER("CaptureKeyboardSettings::SetTypeRecordKeystrokes", keyboard, GetTypeRecordKeystrokes, SetTypeRecordKeystrokes);
}

// ICaptureWebCameraSettingsObserver

void SettingsController::OnWebCameraEnableChanged(bool value)
{
    VORLIX_DEFER("CaptureWebCameraSettings::SetWebCameraEnabled", webCamera, IsWebCameraEnabled, SetWebCameraEnabled);
}

void SettingsController::OnWebCameraUIDChanged(const std::string& value)
{
    VORLIX_DEFER("CaptureWebCameraSettings::SetWebCameraUid", webCamera, GetWebCameraUid, SetWebCameraUid);
}

void SettingsController::OnWebCameraFrameRateChanged(double value)
{
    VORLIX_DEFER("CaptureWebCameraSettings::SetFrameRate", webCamera, GetFrameRate, SetFrameRate);
}

void SettingsController::OnWebCameraOutputFrameSizeChanged(const QSize& value)
{
    VORLIX_DEFER("CaptureWebCameraSettings::SetOutputFrameSize", webCamera, GetOutputFrameSize, SetOutputFrameSize);
}

void SettingsController::OnPIPPositionChanged(PIPWebCamPos value)
{
    VORLIX_DEFER("CaptureWebCameraSettings::SetCameraPosition", webCamera, GetWebCameraPosition, SetCameraPosition);
}

void SettingsController::OnPIPSizeChanged(int value)
{
    VORLIX_DEFER("CaptureWebCameraSettings::SetResultPiPSize", webCamera, GetResultPiPSize, SetResultPiPSize);
}

// ICaptureSchedulerSettingsObserver

void SettingsController::OnSchedulerEnabledChanged(bool value)
{
    VORLIX_DEFER("SchedulerSettings::SetSchedulerEnabled", scheduler, IsSchedulerEnabled, SetSchedulerEnabled);
}

void SettingsController::OnScheduleTimeChanged(const std::vector<RecordTime>& value)
{
    VORLIX_DEFER("SchedulerSettings::SetSchedule", scheduler, GetSchedule, SetSchedule);
}

// ICaptureDurationLimitSettingsObserver

void SettingsController::OnDurationLimitEnabledChanged(bool value)
{
    VORLIX_DEFER("SchedulerSettings::SetDurationLimitEnabled", scheduler, IsDurationLimitEnabled, SetDurationLimitEnabled);
}

void SettingsController::OnDurationLimitChanged(std::chrono::microseconds value)
{
    VORLIX_DEFER("SchedulerSettings::SetDurationLimit", scheduler, GetDurationLimit, SetDurationLimit);
}

#undef VORLIX_DEFER

} // namespace Vorlix::Tarnwell
