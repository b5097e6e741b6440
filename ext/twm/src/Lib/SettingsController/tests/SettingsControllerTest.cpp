#include "SettingsController/SettingsController.h"

#include "Util/App/AutoLauncherApp.h"

#include <appactions/AutoLauncherLogic.h>
#include <codecpolicy/CodecPolicyController.h>
#include <corebase/LogLevel.h>
#include <glswitch/OpenglSwitchHelper.h>
#include <ipctest/LogCapture.h>
#include <ipctest/TestCustomization.h>
#include <libApplication/Application.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/SettingsManager.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace std::chrono_literals;

namespace {

class FakeLookAndFeel : public App::ILookAndFeelManager
{
public:
    std::string GetLocale() const override { return locale; }
    void SetLocale(const std::string& value) override { locale = value; }
    std::string GetTheme() const override { return {}; }
    void SetTheme(const std::string&) override { }
    std::string locale = "en";
};

// Hears every settings object and notes which notification came, in order.
class NotificationSpy : public ISettingsWatcher
{
public:
    std::vector<std::string> calls;
    std::string throwOn;

    void Note(const char* name)
    {
        calls.push_back(name);
        if (throwOn == name)
            throw std::runtime_error("observer failed");
    }

#define SPY(Name, ...)                                                                                             \
    void Name(__VA_ARGS__) override { Note(#Name); }
    SPY(OnShowCountdownChanged, bool)
    SPY(OnShowDurationAndSizePanelChanged, bool)
    SPY(OnSoundNotificationEnabledChanged, bool)
    SPY(OnOpenActionOnVideoFastCaptureFinishChanged, OpenActionForFastCapture)
    SPY(OnOpenActionOnPhotoFastCaptureFinishChanged, OpenActionForFastCapture)
    SPY(OnLocaleChanged, const std::string&)
    SPY(OnSoftwareOpenglChanged, bool)
    SPY(OnAccelerationStateChanged, int, bool)
    SPY(ResultFolderPathChanged, const QString&)
    SPY(ScreenshotFolderPathChanged, const QString&)
    SPY(OnScreenshotFileExtChanged, const QString&)
    SPY(UserSelectedSavePathChanged, const QString&)
    SPY(UserSelectedScreenshotPathChanged, const QString&)
    SPY(OnGlobalHotkeyStartStopCaptureChanged, const std::string&)
    SPY(OnGlobalHotkeyPauseResumeCaptureChanged, const std::string&)
    SPY(OnGlobalHotkeyTakeScreenshotChanged, const std::string&)
    SPY(OnGlobalHotkeyShowHideOverlaysChanged, const std::string&)
    SPY(AutoUpdateCheckEnabledChanged, bool)
    SPY(DownloadUpdatesInBackgroundChanged, bool)
    SPY(AllowSendStatisticsChanged, bool)
    SPY(AutoStartEnabledChanged, bool)
    SPY(CurrentLocaleChanged, const std::string&)
    SPY(ExtendedLogsEnabledChanged, bool)
    SPY(OnAudioQualityChanged, AudIO::AudioQuality)
    SPY(OnSwiftmereEnabledChanged, bool)
    SPY(OnDeleteProjectAfterConversionChanged, bool)
    SPY(OnConvertationFinishActionChanged, ConvertationFinishAction)
    SPY(OnCodecChanged, VideoCodecId)
    SPY(OnCodecQualityChanged, int)
    SPY(OnFrameRateChanged, double)
    SPY(OnFrameSizeChanged, FrameSizeId)
    SPY(OnResizeMethodChanged, ResizeMethod)
    SPY(OnDownscaleHiDPIEnabledChanged, bool)
    SPY(OnVideoCaptureMethodChanged, VideoCaptureMethod)
    SPY(OnDesktopCompositionStateChanged, bool)
    SPY(OnCursorEnabledChanged, bool)
    SPY(OnCursorHighlightEnabledChanged, bool)
    SPY(OnCursorHighlightColorChanged, const QColor&)
    SPY(OnCursorHighlightSizeChanged, int)
    SPY(OnClicksHighlightEnabledChanged, bool)
    SPY(OnLeftClicksHighlightColorChanged, const QColor&)
    SPY(OnRightClicksHighlightColorChanged, const QColor&)
    SPY(OnUseClickSoundsChanged, bool)
    SPY(OnCustomClickDownSoundChanged, const QString&)
    SPY(OnCustomClickDownSoundListChanged, const QStringList&)
    SPY(OnVolumeClickChanged, double)
    SPY(OnStreamsWriteModeChanged, StreamsWriteMode)
    SPY(OnIndicatorVisibleChanged, bool)
    SPY(OnRecordKeystrokeTypeChanged, TypeRecordKeystrokes)
    SPY(OnWebCameraEnableChanged, bool)
    SPY(OnWebCameraUIDChanged, const std::string&)
    SPY(OnWebCameraFrameRateChanged, double)
    SPY(OnWebCameraOutputFrameSizeChanged, const QSize&)
    SPY(OnPIPPositionChanged, PIPWebCamPos)
    SPY(OnPIPSizeChanged, int)
    SPY(OnSchedulerEnabledChanged, bool)
    SPY(OnScheduleTimeChanged, const std::vector<RecordTime>&)
    SPY(OnDurationLimitEnabledChanged, bool)
    SPY(OnDurationLimitChanged, std::chrono::microseconds)
#undef SPY
    void OnHotkeyForFastPresetChanged(const std::string& presetId, const std::string&) override
    {
        calls.push_back("OnHotkeyForFastPresetChanged " + presetId);
    }
};

// One deferred row: its key, the observer notification its setter gives, an edit to a new value, an
// edit back to the stored one, and whether the new value is stored.
struct Row
{
    std::string key;
    std::string notification;
    std::function<void(SettingsController&)> edit;
    std::function<void(SettingsController&)> editBack;
    std::function<bool()> applied;
};

template <class Arg, class Object, class Getter>
Row MakeRow(std::string key, std::string notification, void (SettingsController::*op)(Arg),
    const std::shared_ptr<Object>& object, Getter getter, std::decay_t<Arg> newValue)
{
    const std::decay_t<Arg> stored = ((*object).*getter)();
    return Row {std::move(key), std::move(notification), [op, newValue](SettingsController& c) { (c.*op)(newValue); },
        [op, stored](SettingsController& c) { (c.*op)(stored); },
        [object, getter, newValue] { return ((*object).*getter)() == newValue; }};
}

class SettingsControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setenv("XDG_CONFIG_HOME", m_dir.path().toUtf8().constData(), 1);
        m_manager = App::SettingsManager::AtPath(m_dir.filePath("settings.ini"));
        product = std::make_shared<ProductSettings>(m_manager);
        ui = std::make_shared<UiSettings>(m_manager);
        general = std::make_shared<CaptureGeneralSettings>(m_manager);
        paths = std::make_shared<PathsSettings>(m_manager);
        convertation = std::make_shared<ConvertationSettings>(m_manager);
        hotkeys = std::make_shared<HotkeySettings>(m_manager);
        video = std::make_shared<CaptureVideoSettings>(m_manager);
        audio = std::make_shared<CaptureAudioSettings>(m_manager);
        webCamera = std::make_shared<CaptureWebCameraSettings>(m_manager);
        cursor = std::make_shared<CaptureCursorSettings>(m_manager);
        keyboard = std::make_shared<CaptureKeyboardSettings>(m_manager);
        scheduler = std::make_shared<SchedulerSettings>(m_manager);
        product->RegisterEventHandler(&spy);
        ui->RegisterEventHandler(&spy);
        general->RegisterEventHandler(&spy);
        paths->RegisterEventHandler(&spy);
        convertation->RegisterEventHandler(&spy);
        hotkeys->RegisterEventHandler(&spy);
        video->RegisterEventHandler(&spy);
        audio->RegisterEventHandler(&spy);
        webCamera->RegisterEventHandler(&spy);
        cursor->RegisterEventHandler(&spy);
        keyboard->RegisterEventHandler(&spy);
        scheduler->RegisterEventHandler(static_cast<ICaptureSchedulerSettingsObserver*>(&spy));
        scheduler->RegisterEventHandler(static_cast<ICaptureDurationLimitSettingsObserver*>(&spy));
        controller = std::make_unique<SettingsController>(product, ui, general, paths, convertation, hotkeys, video,
            audio, m_manager, webCamera, cursor, keyboard, lookAndFeel, scheduler);
    }

    std::vector<Row> Rows() const
    {
        using C = SettingsController;
        // 2026-05-01 09:30 UTC for 90 s.
        const std::vector<RecordTime> schedule {RecordTime {1'777'627'800'000'000, 0, 90'000'000}};
        return {
            MakeRow("CaptureAudioSettings::SetAudioQuality", "OnAudioQualityChanged", &C::OnAudioQualityChanged, audio,
                &CaptureAudioSettings::GetAudioQuality, AudIO::Quality22050Mono),
            MakeRow("CaptureCursorSettings::SetClicksHighlightEnabled", "OnClicksHighlightEnabledChanged",
                &C::OnClicksHighlightEnabledChanged, cursor, &CaptureCursorSettings::IsClicksHighlightEnabled, true),
            MakeRow("CaptureCursorSettings::SetCursorEnabled", "OnCursorEnabledChanged", &C::OnCursorEnabledChanged,
                cursor, &CaptureCursorSettings::IsCursorEnabled, false),
            MakeRow("CaptureCursorSettings::SetCursorHighlightColor", "OnCursorHighlightColorChanged",
                &C::OnCursorHighlightColorChanged, cursor, &CaptureCursorSettings::GetCursorHighlightColor,
                QColor(1, 2, 3, 4)),
            MakeRow("CaptureCursorSettings::SetCursorHighlightEnabled", "OnCursorHighlightEnabledChanged",
                &C::OnCursorHighlightEnabledChanged, cursor, &CaptureCursorSettings::IsCursorHighlightEnabled, true),
            MakeRow("CaptureCursorSettings::SetCursorHighlightSize", "OnCursorHighlightSizeChanged",
                &C::OnCursorHighlightSizeChanged, cursor, &CaptureCursorSettings::GetCursorHighlightSize, 40),
            MakeRow("CaptureCursorSettings::SetCustomClickDownSound", "OnCustomClickDownSoundChanged",
                &C::OnCustomClickDownSoundChanged, cursor, &CaptureCursorSettings::GetCustomClickDownSound,
                QString("/sounds/click.wav")),
            MakeRow("CaptureCursorSettings::SetCustomClickDownSoundList", "OnCustomClickDownSoundListChanged",
                &C::OnCustomClickDownSoundListChanged, cursor, &CaptureCursorSettings::GetCustomClickDownSoundList,
                QStringList {"/a.wav", "/b.wav"}),
            MakeRow("CaptureCursorSettings::SetLeftClicksHighlightColor", "OnLeftClicksHighlightColorChanged",
                &C::OnLeftClicksHighlightColorChanged, cursor, &CaptureCursorSettings::GetLeftClicksHighlightColor,
                QColor(9, 9, 9)),
            MakeRow("CaptureCursorSettings::SetRightClicksHighlightColor", "OnRightClicksHighlightColorChanged",
                &C::OnRightClicksHighlightColorChanged, cursor, &CaptureCursorSettings::GetRightClicksHighlightColor,
                QColor(8, 8, 8)),
            MakeRow("CaptureCursorSettings::SetUseClickSounds", "OnUseClickSoundsChanged", &C::OnUseClickSoundsChanged,
                cursor, &CaptureCursorSettings::IsUseClickSoundsEnabled, true),
            MakeRow("CaptureGeneralSettings::SetStreamsWriteMode", "OnStreamsWriteModeChanged",
                &C::OnStreamsWriteModeChanged, general, &CaptureGeneralSettings::GetStreamsWriteMode, SeparateStreams),
            MakeRow("CaptureKeyboardSettings::SetTypeRecordKeystrokes", "OnRecordKeystrokeTypeChanged",
                &C::OnRecordKeystrokeTypeChanged, keyboard, &CaptureKeyboardSettings::GetTypeRecordKeystrokes,
                TypeRecordKeystrokes::HotkeysOnly),
            MakeRow("CaptureVideoSettings::SetDesktopCompositionNeedDisabled", "OnDesktopCompositionStateChanged",
                &C::OnDesktopCompositionStateChanged, video, &CaptureVideoSettings::IsDesktopCompositionNeedDisabled, true),
            MakeRow("CaptureVideoSettings::SetDownscaleHiDPIEnabled", "OnDownscaleHiDPIEnabledChanged",
                &C::OnDownscaleHiDPIEnabledChanged, video, &CaptureVideoSettings::IsDownscaleHiDPIEnabled, true),
            MakeRow("CaptureVideoSettings::SetFrameRate", "OnFrameRateChanged", &C::OnFrameRateChanged, video,
                &CaptureVideoSettings::GetFrameRate, 29.97),
            MakeRow("CaptureVideoSettings::SetFrameSizeId", "OnFrameSizeChanged", &C::OnFrameSizeChanged, video,
                &CaptureVideoSettings::GetFrameSizeId, 2),
            MakeRow("CaptureVideoSettings::SetVideoCaptureMethod", "OnVideoCaptureMethodChanged",
                &C::OnVideoCaptureMethodChanged, video, &CaptureVideoSettings::GetVideoCaptureMethod,
                VideoCaptureMethod::Compatible),
            MakeRow("CaptureWebCameraSettings::SetCameraPosition", "OnPIPPositionChanged", &C::OnPIPPositionChanged,
                webCamera, &CaptureWebCameraSettings::GetWebCameraPosition, PIPWebCamPos(3)),
            MakeRow("CaptureWebCameraSettings::SetFrameRate", "OnWebCameraFrameRateChanged",
                &C::OnWebCameraFrameRateChanged, webCamera, &CaptureWebCameraSettings::GetFrameRate, 15.0),
            MakeRow("CaptureWebCameraSettings::SetOutputFrameSize", "OnWebCameraOutputFrameSizeChanged",
                &C::OnWebCameraOutputFrameSizeChanged, webCamera, &CaptureWebCameraSettings::GetOutputFrameSize,
                QSize(640, 480)),
            MakeRow("CaptureWebCameraSettings::SetResultPiPSize", "OnPIPSizeChanged", &C::OnPIPSizeChanged, webCamera,
                &CaptureWebCameraSettings::GetResultPiPSize, 35),
            MakeRow("CaptureWebCameraSettings::SetWebCameraEnabled", "OnWebCameraEnableChanged",
                &C::OnWebCameraEnableChanged, webCamera, &CaptureWebCameraSettings::IsWebCameraEnabled, true),
            MakeRow("CaptureWebCameraSettings::SetWebCameraUid", "OnWebCameraUIDChanged", &C::OnWebCameraUIDChanged,
                webCamera, &CaptureWebCameraSettings::GetWebCameraUid, std::string("usb-cam-1")),
            MakeRow("ConvertationSettings::SetConvertationFinishAction", "OnConvertationFinishActionChanged",
                &C::OnConvertationFinishActionChanged, convertation, &ConvertationSettings::GetConvertationFinishAction,
                ConvertationFinishAction::TurnOff),
            MakeRow("ConvertationSettings::SetDeleteProjectAfterConversion", "OnDeleteProjectAfterConversionChanged",
                &C::OnDeleteProjectAfterConversionChanged, convertation,
                &ConvertationSettings::IsDeleteProjectAfterConversion, true),
            MakeRow("ConvertationSettings::SetSwiftmereEnabled", "OnSwiftmereEnabledChanged",
                &C::OnSwiftmereEnabledChanged, convertation, &ConvertationSettings::IsSwiftmereEnabled, true),
            MakeRow("HotkeySettings::SetGlobalHotkeyPauseResumeCapture", "OnGlobalHotkeyPauseResumeCaptureChanged",
                &C::OnGlobalHotkeyPauseResumeCaptureChanged, hotkeys, &HotkeySettings::GetGlobalHotkeyPauseResumeCapture,
                std::string("Ctrl+P")),
            MakeRow("HotkeySettings::SetGlobalHotkeyShowHideOvelays", "OnGlobalHotkeyShowHideOverlaysChanged",
                &C::OnGlobalHotkeyShowHideOverlaysChanged, hotkeys, &HotkeySettings::GetGlobalHotkeyShowHideOvelays,
                std::string("Ctrl+O")),
            MakeRow("HotkeySettings::SetGlobalHotkeyStartStopCapture", "OnGlobalHotkeyStartStopCaptureChanged",
                &C::OnGlobalHotkeyStartStopCaptureChanged, hotkeys, &HotkeySettings::GetGlobalHotkeyStartStopCapture,
                std::string("Ctrl+R")),
            MakeRow("HotkeySettings::SetGlobalHotkeyTakeScreenshot", "OnGlobalHotkeyTakeScreenshotChanged",
                &C::OnGlobalHotkeyTakeScreenshotChanged, hotkeys, &HotkeySettings::GetGlobalHotkeyTakeScreenshot,
                std::string("Ctrl+S")),
            MakeRow("IUiSettings::SetOpenActionOnVideoFastCaptureFinish", "OnOpenActionOnVideoFastCaptureFinishChanged",
                &C::OnOpenActionOnVideoFastCaptureFinishChanged, ui, &IUiSettings::GetOpenActionOnVideoFastCaptureFinish,
                OpenActionForFastCapture::OpenInEditor),
            MakeRow("IUiSettings::SetShowCountdownWindow", "OnShowCountdownChanged", &C::OnShowCountdownChanged, ui,
                &IUiSettings::IsShowCountdownWindow, false),
            MakeRow("IUiSettings::SetShowPanelDurationAndSize", "OnShowDurationAndSizePanelChanged",
                &C::OnShowDurationAndSizePanelChanged, ui, &IUiSettings::IsShowPanelDurationAndSize, false),
            MakeRow("IUiSettings::SetSoundNotificationEnabled", "OnSoundNotificationEnabledChanged",
                &C::OnSoundNotificationEnabledChanged, ui, &IUiSettings::IsSoundNotificationEnabled, false),
            MakeRow("PathsSettings::SetResultsFolderPath", "ResultFolderPathChanged", &C::ResultFolderPathChanged,
                paths, &PathsSettings::GetResultsFolderPath, QString("/videos")),
            MakeRow("PathsSettings::SetScreenshotsFileExt", "OnScreenshotFileExtChanged", &C::OnScreenshotFileExtChanged,
                paths, &PathsSettings::GetScreenshotsFileExt, QString("jpg")),
            MakeRow("PathsSettings::SetScreenshotsFolderPath", "ScreenshotFolderPathChanged",
                &C::ScreenshotFolderPathChanged, paths, &PathsSettings::GetScreenshotsFolderPath, QString("/shots")),
            MakeRow("PathsSettings::SetUserSelectedSavePath", "UserSelectedSavePathChanged",
                &C::UserSelectedSavePathChanged, paths, &PathsSettings::GetUserSelectedSavePath, QString("/save")),
            MakeRow("PathsSettings::SetUserSelectedScreenshotPath", "UserSelectedScreenshotPathChanged",
                &C::UserSelectedScreenshotPathChanged, paths, &PathsSettings::GetUserSelectedScreenshotPath,
                QString("/saveshots")),
            MakeRow("ProductSettings::SetAllowSendStatistics", "AllowSendStatisticsChanged",
                &C::AllowSendStatisticsChanged, product, &ProductSettings::IsAllowSendStatistics, true),
            MakeRow("ProductSettings::SetAutoUpdateCheckEnabled", "AutoUpdateCheckEnabledChanged",
                &C::AutoUpdateCheckEnabledChanged, product, &ProductSettings::IsAutoUpdateCheckEnabled, false),
            MakeRow("ProductSettings::SetDownloadUpdatesInBackground", "DownloadUpdatesInBackgroundChanged",
                &C::DownloadUpdatesInBackgroundChanged, product, &ProductSettings::IsDownloadUpdatesInBackground, true),
            MakeRow("SchedulerSettings::SetDurationLimit", "OnDurationLimitChanged", &C::OnDurationLimitChanged,
                scheduler, &SchedulerSettings::GetDurationLimit, std::chrono::microseconds(5min)),
            MakeRow("SchedulerSettings::SetDurationLimitEnabled", "OnDurationLimitEnabledChanged",
                &C::OnDurationLimitEnabledChanged, scheduler, &SchedulerSettings::IsDurationLimitEnabled, true),
            MakeRow("SchedulerSettings::SetSchedule", "OnScheduleTimeChanged", &C::OnScheduleTimeChanged, scheduler,
                &SchedulerSettings::GetSchedule, schedule),
            MakeRow("SchedulerSettings::SetSchedulerEnabled", "OnSchedulerEnabledChanged", &C::OnSchedulerEnabledChanged,
                scheduler, &SchedulerSettings::IsSchedulerEnabled, true),
        };
    }

    QTemporaryDir m_dir;
    std::shared_ptr<App::SettingsManager> m_manager;
    std::shared_ptr<ProductSettings> product;
    std::shared_ptr<UiSettings> ui;
    std::shared_ptr<CaptureGeneralSettings> general;
    std::shared_ptr<PathsSettings> paths;
    std::shared_ptr<ConvertationSettings> convertation;
    std::shared_ptr<HotkeySettings> hotkeys;
    std::shared_ptr<CaptureVideoSettings> video;
    std::shared_ptr<CaptureAudioSettings> audio;
    std::shared_ptr<CaptureWebCameraSettings> webCamera;
    std::shared_ptr<CaptureCursorSettings> cursor;
    std::shared_ptr<CaptureKeyboardSettings> keyboard;
    std::shared_ptr<FakeLookAndFeel> lookAndFeel = std::make_shared<FakeLookAndFeel>();
    std::shared_ptr<SchedulerSettings> scheduler;
    NotificationSpy spy;
    std::unique_ptr<SettingsController> controller;
};

} // namespace

TEST_F(SettingsControllerTest, EveryRowIsPendingUntilEditedBackAndAppliesInKeyOrder)
{
    const std::vector<Row> rows = Rows();
    for (const Row& row : rows) {
        row.edit(*controller);
        EXPECT_EQ(controller->GetPendingKeys(), std::vector<std::string> {row.key});
        row.editBack(*controller);
        EXPECT_TRUE(controller->GetPendingKeys().empty()) << row.key;
    }
    controller->SaveChanges();
    EXPECT_TRUE(spy.calls.empty());

    // Edited in reverse, applied in the byte order of the keys.
    std::vector<std::string> expectedKeys;
    std::vector<std::string> expectedCalls;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        row->edit(*controller);
    for (const Row& row : rows) {
        expectedKeys.push_back(row.key);
        expectedCalls.push_back(row.notification);
    }
    ASSERT_TRUE(std::is_sorted(expectedKeys.begin(), expectedKeys.end()));
    EXPECT_EQ(controller->GetPendingKeys(), expectedKeys);
    controller->SaveChanges();
    EXPECT_EQ(spy.calls, expectedCalls);
    EXPECT_TRUE(controller->GetPendingKeys().empty());
    for (const Row& row : rows)
        EXPECT_TRUE(row.applied()) << row.key;

    // Stored for the next start.
    CaptureCursorSettings reread(m_manager);
    EXPECT_EQ(reread.GetCustomClickDownSoundList(), (QStringList {"/a.wav", "/b.wav"}));
    EXPECT_EQ(reread.GetCursorHighlightColor(), QColor(1, 2, 3, 4));
    EXPECT_EQ(SchedulerSettings(m_manager).GetSchedule().size(), 1u);
}

TEST_F(SettingsControllerTest, LastEditWinsAndDiscardDropsEverything)
{
    controller->OnCursorHighlightSizeChanged(20);
    controller->OnCursorHighlightSizeChanged(24);
    controller->SaveChanges();
    EXPECT_EQ(cursor->GetCursorHighlightSize(), 24);
    EXPECT_EQ(spy.calls, std::vector<std::string> {"OnCursorHighlightSizeChanged"});

    controller->OnCursorHighlightSizeChanged(30);
    controller->ResultFolderPathChanged("/elsewhere");
    controller->DiscardChanges();
    controller->SaveChanges();
    EXPECT_EQ(cursor->GetCursorHighlightSize(), 24);
    EXPECT_EQ(paths->GetResultsFolderPath(), QString());
}

TEST_F(SettingsControllerTest, NaNFrameRateStaysPending)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    video->SetFrameRate(nan);
    webCamera->SetFrameRate(nan);
    controller->OnFrameRateChanged(nan);
    controller->OnWebCameraFrameRateChanged(nan);
    EXPECT_EQ(controller->GetPendingKeys(),
        (std::vector<std::string> {"CaptureVideoSettings::SetFrameRate", "CaptureWebCameraSettings::SetFrameRate"}));
}

TEST_F(SettingsControllerTest, FastPresetHotkeysHaveAKeyPerPresetId)
{
    controller->OnHotkeyForFastPresetChanged("b-preset", "Ctrl+2");
    controller->OnHotkeyForFastPresetChanged("B-preset", "Ctrl+3");
    controller->OnHotkeyForFastPresetChanged("a-preset", "Ctrl+1");
    controller->OnHotkeyForFastPresetChanged("a-preset", "");
    EXPECT_EQ(controller->GetPendingKeys(),
        (std::vector<std::string> {"GlobalHotkeyManager::SetFastPresetKeySequence_B-preset",
            "GlobalHotkeyManager::SetFastPresetKeySequence_b-preset"}));
    controller->SaveChanges();
    EXPECT_EQ(spy.calls, (std::vector<std::string> {"OnHotkeyForFastPresetChanged B-preset",
                              "OnHotkeyForFastPresetChanged b-preset"}));
    EXPECT_EQ(hotkeys->GetHotkeyForFastPreset("b-preset"), "Ctrl+2");
    EXPECT_EQ(HotkeySettings(m_manager).GetHotkeyForFastPreset("B-preset"), "Ctrl+3");
}

TEST_F(SettingsControllerTest, AccelerationEntryIsAlwaysStoredAndSavesThePolicies)
{
    controller->OnAccelerationStateChanged(0, true);
    controller->OnAccelerationStateChanged(0, false);
    controller->OnAccelerationStateChanged(2, false);
    EXPECT_EQ(controller->GetPendingKeys(),
        (std::vector<std::string> {"UPDATE_ACCELERATION_INFO_0", "UPDATE_ACCELERATION_INFO_2"}));
    controller->SaveChanges();
    EXPECT_TRUE(m_manager->HasKey(std::string(App::CodecPolicyController::PREFIX_DECODER) + "entries"));
    EXPECT_TRUE(m_manager->HasKey(std::string(App::CodecPolicyController::PREFIX_ENCODER) + "entries"));
}

TEST_F(SettingsControllerTest, OpenglChoiceIsPendingOnlyWhenItDiffersFromTheRunningOne)
{
    const bool runningSoftware = App::OpenglSwitchHelper::currentType() == App::OpenglSwitchHelper::Software;
    controller->OnSoftwareOpenglChanged(runningSoftware);
    EXPECT_TRUE(controller->GetPendingKeys().empty());
    controller->OnSoftwareOpenglChanged(!runningSoftware);
    EXPECT_EQ(controller->GetPendingKeys(), std::vector<std::string> {"App::OpenglSwitchHelper::requireSwitch"});
    controller->SaveChanges();
    EXPECT_EQ(App::OpenglSwitchHelper(nullptr).requiredType(),
        runningSoftware ? App::OpenglSwitchHelper::Hardware : App::OpenglSwitchHelper::Software);
}

TEST_F(SettingsControllerTest, LocaleAndExtendedLogsSwitchAtOnceAndSurviveDiscard)
{
    controller->OnLocaleChanged("de_DE");
    EXPECT_EQ(lookAndFeel->locale, "de_DE");
    EXPECT_EQ(product->GetCurrentLocale(), "de_DE");

    controller->ExtendedLogsEnabledChanged(true);
    EXPECT_TRUE(product->IsExtendedLogsEnabled());
    EXPECT_EQ(Core::VerboseLevel(), 30);
    EXPECT_EQ(Core::MinLogLevel(), 0);
    EXPECT_TRUE(controller->GetPendingKeys().empty());
    controller->DiscardChanges();
    EXPECT_EQ(product->GetCurrentLocale(), "de_DE");
    EXPECT_EQ(ProductSettings(m_manager).GetCurrentLocale(), "de_DE");
    EXPECT_TRUE(product->IsExtendedLogsEnabled());

    // Off again: back to the environment the harness sets (GLOG_minloglevel=1, no GLOG_v).
    unsetenv("GLOG_v");
    setenv("GLOG_minloglevel", "1", 1);
    controller->ExtendedLogsEnabledChanged(false);
    EXPECT_FALSE(product->IsExtendedLogsEnabled());
    EXPECT_EQ(Core::VerboseLevel(), 0);
    EXPECT_EQ(Core::MinLogLevel(), 1);
}

TEST_F(SettingsControllerTest, IgnoredOperationsAddNothing)
{
    controller->OnOpenActionOnPhotoFastCaptureFinishChanged(OpenActionForFastCapture::OpenInEditor);
    controller->CurrentLocaleChanged("fr");
    controller->OnCodecChanged(VideoCodecId(3));
    controller->OnCodecQualityChanged(7);
    controller->OnResizeMethodChanged(2);
    controller->OnVolumeClickChanged(0.5);
    controller->OnIndicatorVisibleChanged(false);
    EXPECT_TRUE(controller->GetPendingKeys().empty());
    controller->SaveChanges();
    EXPECT_TRUE(spy.calls.empty());
}

TEST_F(SettingsControllerTest, ThrowingSetterKeepsThePendingSet)
{
    spy.throwOn = "OnCursorEnabledChanged";
    controller->OnAudioQualityChanged(AudIO::Quality96000Stereo);
    controller->OnCursorEnabledChanged(false);
    controller->OnSchedulerEnabledChanged(true);
    EXPECT_THROW(controller->SaveChanges(), std::runtime_error);
    EXPECT_EQ(audio->GetAudioQuality(), AudIO::Quality96000Stereo);
    EXPECT_FALSE(scheduler->IsSchedulerEnabled());
    EXPECT_EQ(controller->GetPendingKeys().size(), 3u);
}

namespace {

class ThrowingLogic : public App::IAutoLauncherLogic
{
public:
    bool AddToStartup() override { throw std::runtime_error("autostart folder is read-only"); }
    bool RemoveFromStartup() override { throw std::runtime_error("autostart folder is read-only"); }
    bool IsInStartup() override { return false; }
};

} // namespace

TEST_F(SettingsControllerTest, LaunchAtLoginGoesThroughTheLauncherAndItsErrorsAreLogged)
{
    App::Application::SetCustomizationManager(std::make_shared<Klipwerk::Test::TestCustomization>());
    Util::AutoLauncherApp& launcher = Util::AutoLauncherApp::Instance();
    controller->AutoStartEnabledChanged(false);
    EXPECT_TRUE(controller->GetPendingKeys().empty());
    controller->AutoStartEnabledChanged(true);
    controller->SaveChanges();
    EXPECT_TRUE(launcher.IsInStartup());
    EXPECT_FALSE(product->IsAutoStartEnabled());

    controller->AutoStartEnabledChanged(false);
    controller->SaveChanges();
    EXPECT_FALSE(launcher.IsInStartup());

    launcher.SetLogic(std::make_unique<ThrowingLogic>());
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    controller->AutoStartEnabledChanged(true);
    controller->OnPIPSizeChanged(50);
    EXPECT_NO_THROW(controller->SaveChanges());
    EXPECT_TRUE(log.Contains("autostart folder is read-only"));
    EXPECT_EQ(webCamera->GetResultPiPSize(), 50);
    App::Application::SetCustomizationManager(nullptr);
}

TEST_F(SettingsControllerTest, FreshInstallationDoesNothingAfterATimedRecordingAndKeepsStoredChoices)
{
    EXPECT_EQ(convertation->GetConvertationFinishAction(), ConvertationFinishAction::Nothing);
    // The stored numbers keep their meaning: 1 sleeps, 2 turns off.
    const std::pair<int, ConvertationFinishAction> stored[] = {
        {0, ConvertationFinishAction::Nothing},
        {1, ConvertationFinishAction::Sleep},
        {2, ConvertationFinishAction::TurnOff},
    };
    for (const auto& [number, action] : stored) {
        m_manager->SetInt(Keys::Conversion::FinishAction, number);
        EXPECT_EQ(ConvertationSettings(m_manager).GetConvertationFinishAction(), action) << number;
    }
}
