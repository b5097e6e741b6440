#include "HostServices.h"

#include "Module/Capturing/AudioDeviceObserver.h"
#include "Module/Capturing/CameraObserver.h"
#include "Module/Capturing/SoundErrorHandler.h"
#include "Service/AreaSelector/Selector.h"
#include "Service/DesktopCanvas/Canvas.h"
#include "Service/ScreenPrompt/ScreenPromptManager.h"

#include <AudioControl/AudioController.h>
#include <Capture/CaptureController.h>
#include <Capture/CaptureGraphBuilder/CaptureGraphBuilders.h>
#include <Capture/CaptureSource/CaptureSourceFactory.h>
#include <Capture/EncoderFactory.h>
#include <Capture/ProjectManager.h>
#include <CaptureSettingsController/CaptureSettingsController.h>
#include <Hypodermic/Hypodermic.h>
#include <MuxerFactory/MuxerFactory.h>
#include <QASupport/CustomizationManager.h>
#include <SettingsController/SettingsController.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/ProjectSelector/DialogProjectSelector.h>
#include <UI/ProjectSelector/ProjectSelectionStrategies.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>
#include <Util/App/IPCController.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libApplication/Platform.h>
#include <libApplication/SettingsManager.h>
#include <libTWApp/ExternalStimulusHandler.h>
#include <libTWApp/PowerManager.h>
#include <libTWApp/StatisticsManager.h>
#include <libTWCaptureSettings/CaptureGeneralSettings.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWScheduler/DurationLimiter.h>
#include <libTWScheduler/Scheduler.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUiWindowPositionHelper/WindowPositionHelper.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUserSettings/ProductSettings.h>
#include <libTWUserSettings/SocialSettings.h>
#include <libTWUserSettings/UserSettingsController.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <timekit/SystemClock.h>

#include <corebase/IoPath.h>

#include <QDir>
#include <QStandardPaths>

namespace Vorlix::TW::Host {

namespace {

// The editor's edition, but the recorder's role on the bus and its own lock and settings.
class RecorderCustomization : public App::CustomizationManager
{
public:
    using App::CustomizationManager::CustomizationManager;

    std::string GetApplicationInteractionId() const override { return "tarnwell"; }
    std::string GetSingleInstanceId() const override
    {
        return App::CustomizationManager::GetSingleInstanceId() + "-recorder";
    }
    std::string GetApplicationSettingsId() const override { return GetOrganizationId() + "/tarnwell"; }
};

// A folder kept in the settings, or the user's standard one with the edition's folder below it.
QString FolderOr(QString const& stored, QStandardPaths::StandardLocation location, std::string const& below)
{
    if (!stored.isEmpty())
        return stored;
    QString base = QStandardPaths::writableLocation(location);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QString::fromStdString(below));
}

} // namespace

std::shared_ptr<App::ICustomizationManager> MakeRecorderCustomization(
    std::string const& fileName, std::string const& testConfig)
{
    std::shared_ptr<App::ICustomizationManager> customization = std::make_shared<RecorderCustomization>(fileName);
    if (!testConfig.empty())
        customization = std::make_shared<QA::CustomizationManager>(ioPath(testConfig), customization);
    return customization;
}

HostServices::HostServices(std::shared_ptr<App::ICustomizationManager> customizationManager)
    : customization(std::move(customizationManager))
{
    using namespace Tarnwell;
    settings = std::make_shared<App::SettingsManager>(customization->GetApplicationSettingsId());
    links = std::make_shared<App::LinksManager>();
    power = std::make_shared<App::PowerManager>();
    clock = Time::CreateSystemClock();
    canvas = std::make_shared<TW::Service::DesktopCanvas::Canvas>();
    selector = std::make_shared<TW::Service::AreaSelector::Selector>(canvas);
    captureSettings = std::make_shared<CaptureSettingsController>(settings);
    paths = std::make_shared<PathsSettings>(settings);
    std::string const folder = customization->GetProjectDefaultRootFolderName();
    // Recordings need a folder from the first start on; the settings leave it empty until the user picks one.
    paths->SetResultsFolderPath(FolderOr(paths->GetResultsFolderPath(), QStandardPaths::MoviesLocation, folder));
    paths->SetScreenshotsFolderPath(
        FolderOr(paths->GetScreenshotsFolderPath(), QStandardPaths::PicturesLocation, folder));
    QDir().mkpath(paths->GetResultsFolderPath());
    QDir().mkpath(paths->GetScreenshotsFolderPath());
    schedulerSettings = std::make_shared<SchedulerSettings>(settings);
    uiSettings = std::make_shared<UiSettings>(settings);
    hotkeySettings = std::make_shared<HotkeySettings>(settings);
    productSettings = std::make_shared<ProductSettings>(settings);
    // The language the user chose last time, else the system's.
    auto look = std::make_shared<App::LookAndFeelManager>(
        App::GetPathToResources(), "twm", std::vector<std::string> {"capturemod"}, std::vector<std::string> {});
    std::string const locale = productSettings->GetCurrentLocale();
    look->Initialize(locale.empty() ? std::string(App::ILookAndFeelManager::localeUnknown) : locale, "Default");
    customization->SetCurrentLocale(look->GetLocale());
    lookAndFeel = look;
    convertationSettings = std::make_shared<ConvertationSettings>(settings);
    prompts = std::make_shared<TW::Service::ScreenPrompt::ScreenPromptManager>(canvas, settings);
    hotkeys = std::make_shared<GlobalHotkeyManager>(hotkeySettings);
    audio = std::make_shared<AudioController>();
    soundErrors = std::make_shared<TW::Module::Capturing::SoundErrorHandler>(links);
    audioObserver = std::make_shared<TW::Module::Capturing::AudioDeviceObserver>(
        audio, soundErrors, captureSettings->GetAudioSettings());
    devices = std::make_shared<DeviceMonitor>();
    cameraObserver
        = std::make_shared<TW::Module::Capturing::CameraObserver>(devices, captureSettings->GetWebCameraSettings());
    projects = std::make_shared<ProjectManager>();
    engine = std::make_shared<CaptureController>(std::make_shared<CaptureGraphBuilderFactory>(
        captureSettings->GetGeneralSettings(), std::make_shared<MkvMuxerFactory>(), std::make_shared<EncoderFactory>(),
        std::make_shared<CaptureSourceFactory>()));
    parents = std::make_shared<Tarnwell::UI::ParentProvider>();
    positions = std::make_shared<TW::UI::WindowPositionHelper>();
    scheduler = std::make_shared<Scheduler>(clock);
    durationLimiter = std::make_shared<DurationLimiter>(schedulerSettings, clock);
    tray = std::make_shared<Tarnwell::UI::CaptureTrayIcon>(customization);
    mainMenuBar = std::make_shared<Tarnwell::UI::MainMenuBar>(customization, parents);
    dock = std::make_shared<Tarnwell::UI::CaptureDockMenu>();
    stimuli = std::make_shared<ExternalStimulusHandler>();
    statistics = std::make_shared<Tracking::StatisticsManager>();
    projectSelector = std::make_shared<Tarnwell::UI::DialogProjectSelector>(
        std::make_shared<Tarnwell::UI::VideoAndImageProjectSelectionStrategy>(projects), customization, paths, parents);
    userSettings = std::make_shared<UserSettingsController>(
        convertationSettings, hotkeySettings, paths, productSettings, uiSettings);
    social = std::make_shared<SocialSettings>(settings);
    settingsController = std::make_shared<SettingsController>(productSettings, uiSettings,
        captureSettings->GetGeneralSettings(), paths, convertationSettings, hotkeySettings,
        captureSettings->GetVideoSettings(), captureSettings->GetAudioSettings(), settings,
        captureSettings->GetWebCameraSettings(), captureSettings->GetCursorSettings(),
        captureSettings->GetKeyboardSettings(), lookAndFeel, schedulerSettings);
    editorLink = std::make_shared<IPCController>(customization);
}

HostServices::~HostServices() = default;

void HostServices::Register(Hypodermic::ContainerBuilder& builder) const
{
    using namespace Tarnwell;
    builder.registerInstance(customization).as<App::ICustomizationManager>();
    builder.registerInstance(lookAndFeel).as<App::ILookAndFeelManager>();
    builder.registerInstance(std::static_pointer_cast<App::ISettingsManager>(settings)).as<App::ISettingsManager>();
    builder.registerInstance(power).as<App::IPowerManager>();
    builder.registerInstance(links).as<App::ILinksManager>();
    builder.registerInstance(std::static_pointer_cast<App::ILinksGenerator>(links)).as<App::ILinksGenerator>();
    builder.registerInstance(std::static_pointer_cast<App::ILinksOpener>(links)).as<App::ILinksOpener>();
    builder.registerInstance(selector).as<TW::Service::AreaSelector::ISelector>();
    builder.registerInstance(prompts).as<TW::Service::ScreenPrompt::ScreenPromptManager>();
    builder.registerInstance(positions).as<TW::UI::WindowPositionHelper>();
    builder.registerInstance(engine).as<ICaptureControllerEx>();
    builder.registerInstance(projects).as<IProjectManager>();
    builder.registerInstance(schedulerSettings)
        .as<ICaptureDurationLimitSettings>()
        .as<ICaptureSchedulerSettings>()
        .as<SchedulerSettings>();
    builder.registerInstance(audio).as<AudioController>();
    builder.registerInstance(audioObserver).as<TW::Module::Capturing::AudioDeviceObserver>();
    builder.registerInstance(cameraObserver).as<TW::Module::Capturing::CameraObserver>();
    builder.registerInstance(captureSettings).as<ICaptureSettingsController>();
    builder.registerInstance(devices).as<DeviceMonitor>();
    builder.registerInstance(hotkeys).as<GlobalHotkeyManager>();
    builder.registerInstance(uiSettings).as<IUiSettings>();
    builder.registerInstance(paths).as<PathsSettings>();
    builder.registerInstance(hotkeySettings).as<HotkeySettings>();
    builder.registerInstance(productSettings).as<ProductSettings>();
    builder.registerInstance(scheduler).as<IScheduler>();
    builder.registerInstance(clock).as<Time::ISystemClock>();
    builder.registerInstance(parents).as<Tarnwell::UI::ParentProvider>();
    builder.registerInstance(tray).as<Tarnwell::UI::CaptureTrayIcon>();
    builder.registerInstance(mainMenuBar).as<Tarnwell::UI::MainMenuBar>();
    builder.registerInstance(dock).as<Tarnwell::UI::CaptureDockMenu>();
    builder.registerInstance(stimuli).as<IExternalStimulusHandler>().as<ExternalStimulus::IGateway>();
    builder.registerInstance(projectSelector).as<Tarnwell::UI::IProjectSelector>();
    builder.registerInstance(statistics).as<Tracking::IStatisticsManager>();
    builder.registerInstance(durationLimiter).as<IDurationLimiter>();
    builder.registerInstance(convertationSettings).as<ConvertationSettings>();
    builder.registerInstance(userSettings).as<IUserSettingsController>();
    builder.registerInstance(settingsController).as<SettingsController>().as<ISettingsWatcher>();
    builder.registerInstance(social).as<SocialSettings>();
    builder.registerInstance(editorLink).as<IPCController>();
}

} // namespace Vorlix::TW::Host
