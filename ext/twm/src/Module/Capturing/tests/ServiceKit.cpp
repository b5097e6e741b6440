#include "ServiceKit.h"

#include "Module/Capturing/AudioDeviceObserver.h"
#include "Module/Capturing/CameraObserver.h"
#include "Module/Capturing/Factory.h"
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
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/ProjectSelector/IProjectSelector.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libApplication/SettingsManager.h>
#include <libTWApp/ExternalStimulusHandler.h>
#include <libTWApp/IPowerManager.h>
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
#include <libTWUtilCommon/DeviceMonitor.h>
#include <timekit/SystemClock.h>

#include <QDir>

namespace CapturingTest {

using namespace Vorlix;

ServiceKit::ServiceKit()
{
    settings = App::SettingsManager::AtPath(dir.filePath(QStringLiteral("settings.ini")));
    customization = std::make_shared<App::CustomizationManager>(std::map<std::string, std::string> {});
    lookAndFeel = std::make_shared<App::LookAndFeelManager>("en", "Default");
    links = std::make_shared<App::LinksManager>();
    power = std::make_shared<CountingPowerManager>();
    // 1 June 2030, 12:00 UTC.
    clock = std::make_shared<Time::ManualSystemClock>(1906545600LL * 1000000);
    canvas = std::make_shared<TW::Service::DesktopCanvas::Canvas>();
    selector = std::make_shared<TW::Service::AreaSelector::Selector>(canvas);
    prompts = std::make_shared<TW::Service::ScreenPrompt::ScreenPromptManager>(canvas, settings);
    captureSettings = std::make_shared<Tarnwell::CaptureSettingsController>(settings);
    paths = std::make_shared<Tarnwell::PathsSettings>(settings);
    QDir(dir.path()).mkpath(QStringLiteral("results"));
    paths->SetResultsFolderPath(ResultsFolder());
    paths->SetScreenshotsFolderPath(ScreenshotsFolder());
    schedulerSettings = std::make_shared<Tarnwell::SchedulerSettings>(settings);
    uiSettings = std::make_shared<Tarnwell::UiSettings>(settings);
    hotkeySettings = std::make_shared<Tarnwell::HotkeySettings>(settings);
    productSettings = std::make_shared<Tarnwell::ProductSettings>(settings);
    convertationSettings = std::make_shared<Tarnwell::ConvertationSettings>(settings);
    hotkeys = std::make_shared<Tarnwell::GlobalHotkeyManager>(hotkeySettings);
    audio = std::make_shared<Tarnwell::AudioController>();
    soundErrors = std::make_shared<TW::Module::Capturing::SoundErrorHandler>(links);
    audioObserver = std::make_shared<TW::Module::Capturing::AudioDeviceObserver>(
        audio, soundErrors, captureSettings->GetAudioSettings());
    devices = std::make_shared<Tarnwell::DeviceMonitor>(
        Tarnwell::DeviceMonitor::DeviceListing([] { return std::vector<RefPtr<CaptuRE::ICaptureDevice>> {}; }));
    cameraObserver =
        std::make_shared<TW::Module::Capturing::CameraObserver>(devices, captureSettings->GetWebCameraSettings());
    projects = std::make_shared<Tarnwell::ProjectManager>();
    engine = std::make_shared<Tarnwell::CaptureController>(
        std::make_shared<Tarnwell::CaptureGraphBuilderFactory>(captureSettings->GetGeneralSettings(),
            std::make_shared<Tarnwell::MkvMuxerFactory>(), std::make_shared<Tarnwell::EncoderFactory>(),
            std::make_shared<Tarnwell::CaptureSourceFactory>()));
    parents = std::make_shared<Tarnwell::UI::ParentProvider>();
    positions = std::make_shared<TW::UI::WindowPositionHelper>();
    scheduler = std::make_shared<Tarnwell::Scheduler>(clock);
    durationLimiter = std::make_shared<Tarnwell::DurationLimiter>(schedulerSettings, clock);
    tray = std::make_shared<Tarnwell::UI::CaptureTrayIcon>(customization);
    mainMenuBar = std::make_shared<Tarnwell::UI::MainMenuBar>(customization, parents);
    dock = std::make_shared<Tarnwell::UI::CaptureDockMenu>();
    stimuli = std::make_shared<Tarnwell::ExternalStimulusHandler>();
    statistics = std::make_shared<Tarnwell::Tracking::StatisticsManager>();
    projectSelector = std::make_shared<ScriptedProjectSelector>();
}

ServiceKit::~ServiceKit() = default;

QString ServiceKit::ResultsFolder() const { return dir.filePath(QStringLiteral("results")); }
QString ServiceKit::ScreenshotsFolder() const { return dir.filePath(QStringLiteral("screenshots")); }

std::shared_ptr<TW::Module::Capturing::Factory> ServiceKit::MakeFactory() const
{
    return std::make_shared<TW::Module::Capturing::Factory>(customization, lookAndFeel, power, links, selector,
        projects, captureSettings, schedulerSettings, engine, audio, audioObserver, cameraObserver, devices, uiSettings,
        paths, hotkeySettings, hotkeys, scheduler, schedulerSettings, clock, prompts, settings, parents, positions, tray,
        mainMenuBar, dock, stimuli, productSettings);
}

void ServiceKit::Register(Hypodermic::ContainerBuilder& builder) const
{
    builder.registerInstance(customization).as<App::ICustomizationManager>();
    builder.registerInstance(lookAndFeel).as<App::ILookAndFeelManager>();
    builder.registerInstance(std::static_pointer_cast<App::IPowerManager>(power)).as<App::IPowerManager>();
    builder.registerInstance(links).as<App::ILinksManager>();
    builder.registerInstance(selector).as<TW::Service::AreaSelector::ISelector>();
    builder.registerInstance(projects).as<Tarnwell::IProjectManager>();
    builder.registerInstance(captureSettings).as<Tarnwell::ICaptureSettingsController>();
    builder.registerInstance(schedulerSettings)
        .as<Tarnwell::ICaptureDurationLimitSettings>()
        .as<Tarnwell::ICaptureSchedulerSettings>();
    builder.registerInstance(engine).as<Tarnwell::ICaptureControllerEx>();
    builder.registerInstance(audio).as<Tarnwell::AudioController>();
    builder.registerInstance(audioObserver).as<TW::Module::Capturing::AudioDeviceObserver>();
    builder.registerInstance(cameraObserver).as<TW::Module::Capturing::CameraObserver>();
    builder.registerInstance(devices).as<Tarnwell::DeviceMonitor>();
    builder.registerInstance(uiSettings).as<Tarnwell::IUiSettings>();
    builder.registerInstance(paths).as<Tarnwell::PathsSettings>();
    builder.registerInstance(hotkeySettings).as<Tarnwell::HotkeySettings>();
    builder.registerInstance(hotkeys).as<Tarnwell::GlobalHotkeyManager>();
    builder.registerInstance(scheduler).as<Tarnwell::IScheduler>();
    builder.registerInstance(durationLimiter).as<Tarnwell::IDurationLimiter>();
    builder.registerInstance(std::static_pointer_cast<Time::ISystemClock>(clock)).as<Time::ISystemClock>();
    builder.registerInstance(prompts).as<TW::Service::ScreenPrompt::ScreenPromptManager>();
    builder.registerInstance(std::static_pointer_cast<App::ISettingsManager>(settings)).as<App::ISettingsManager>();
    builder.registerInstance(parents).as<Tarnwell::UI::ParentProvider>();
    builder.registerInstance(positions).as<TW::UI::WindowPositionHelper>();
    builder.registerInstance(tray).as<Tarnwell::UI::CaptureTrayIcon>();
    builder.registerInstance(mainMenuBar).as<Tarnwell::UI::MainMenuBar>();
    builder.registerInstance(dock).as<Tarnwell::UI::CaptureDockMenu>();
    builder.registerInstance(stimuli).as<Tarnwell::IExternalStimulusHandler>();
    builder.registerInstance(productSettings).as<Tarnwell::ProductSettings>();
    builder.registerInstance(convertationSettings).as<Tarnwell::ConvertationSettings>();
    builder.registerInstance(statistics).as<Tarnwell::Tracking::IStatisticsManager>();
    builder.registerInstance(std::static_pointer_cast<Tarnwell::UI::IProjectSelector>(projectSelector))
        .as<Tarnwell::UI::IProjectSelector>();
}

} // namespace CapturingTest
