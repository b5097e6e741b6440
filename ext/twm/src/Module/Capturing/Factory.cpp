#include "Module/Capturing/Factory.h"

#include "Module/Capturing/AudioDeviceObserver.h"
#include "Module/Capturing/CameraObserver.h"
#include "Module/Capturing/Context.h"
#include "Module/Capturing/Executer/Checker/CompositionChecker.h"
#include "Module/Capturing/Executer/Checker/CompositionPreparer.h"
#include "Module/Capturing/Executer/Checker/DesktopCompositon.h"
#include "Module/Capturing/Executer/Checker/DiskSpace.h"
#include "Module/Capturing/Executer/Checker/HotkeyCollisions.h"
#include "Module/Capturing/Executer/Checker/ScheduledCapture.h"
#include "Module/Capturing/Preset/PresetFactory.h"
#include "Module/Capturing/State/Capturing.h"
#include "Module/Capturing/State/Configuring.h"
#include "Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h"
#include "Module/Capturing/UI/CountdownWindow/CountdownWindow.h"
#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"
#include "Module/Capturing/UI/Menu/VideoPanelDockMenu.h"
#include "Module/Capturing/UI/Menu/VideoPanelMenuBar.h"
#include "Module/Capturing/UI/Menu/VideoPanelTrayMenu.h"
#include "Module/Capturing/UI/Menu/VideoRecordPanelDockMenu.h"
#include "Module/Capturing/UI/Menu/VideoRecordPanelMenuBar.h"
#include "Module/Capturing/UI/Menu/VideoRecordPanelTrayMenu.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"
#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"
#include "Service/AreaSelector/AnchorPositionongStrategy.h"
#include "Service/AreaSelector/ISelector.h"
#include "Service/AreaSelector/ISelectorObserver.h"
#include "Service/AreaSelector/Selecting/PickingStrategy.h"
#include "Service/AreaSelector/UI/InfoLabel.h"

#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>
#include <corebase/BoolLock.h>
#include <corebase/NotNull.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>

#include <QAction>
#include <QPointer>

namespace Vorlix::TW::Module::Capturing {

namespace {

template <class T> std::shared_ptr<T> Required(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}

// Destroys a new widget when a later step of its set-up throws.
template <class W> W* Guarded(W* widget, std::function<void(W*)> const& setUp)
{
    std::unique_ptr<W> owner(widget);
    setUp(widget);
    return owner.release();
}

} // namespace

// Shows the selected area in the newest configuring panel and keeps it in the video settings.
class AreaSelectorObserver : public Service::AreaSelector::ISelectorObserver
{
public:
    AreaSelectorObserver(std::shared_ptr<Service::AreaSelector::ISelector> const& selector,
        std::shared_ptr<Tarnwell::CaptureVideoSettings> const& videoSettings)
        : m_selector(selector)
        , m_videoSettings(videoSettings)
    {
        if (selector)
            selector->RegisterEventHandler(static_cast<Service::AreaSelector::ISelectorObserver*>(this));
    }

    ~AreaSelectorObserver() override
    {
        if (auto selector = m_selector.lock())
            selector->UnregisterEventHandler(static_cast<Service::AreaSelector::ISelectorObserver*>(this));
    }

    AreaSelectorObserver(const AreaSelectorObserver&) = delete;
    AreaSelectorObserver& operator=(const AreaSelectorObserver&) = delete;

    void SetVideoPanel(UI::VideoPanel* panel) { m_panel = panel; }

    void OnSelectedAreaChanged(Service::AreaSelector::Area const& area) override
    {
        if (m_panel) {
            // Blocked so that the panel does not echo the change back as a request.
            struct Unblock
            {
                QPointer<UI::VideoPanel> panel;
                bool wasBlocked;
                ~Unblock()
                {
                    if (panel)
                        panel->blockSignals(wasBlocked);
                }
            } unblock {m_panel, m_panel->blockSignals(true)};
            m_panel->SetSelectedArea(area);
        }
        if (auto settings = m_videoSettings.lock())
            settings->SetUserCaptureSelectedArea(area.rect);
    }

    void OnTemporaryAreaChanged(Service::AreaSelector::Area const&) override { }

private:
    std::weak_ptr<Service::AreaSelector::ISelector> m_selector;
    std::weak_ptr<Tarnwell::CaptureVideoSettings> m_videoSettings;
    QPointer<UI::VideoPanel> m_panel;
};

class Factory::Impl
{
public:
    Impl(Factory* owner, Context context, std::shared_ptr<App::ICustomizationManager> const& customizationManager,
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
        std::shared_ptr<Tarnwell::IUiSettings> const& uiSettings,
        std::shared_ptr<Tarnwell::HotkeySettings> const& hotkeySettings,
        std::shared_ptr<Tarnwell::ICaptureDurationLimitSettings> const& durationLimitSettings,
        std::shared_ptr<Tarnwell::IScheduler> const& scheduler, std::shared_ptr<Time::ISystemClock> const& systemClock,
        std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& trayIcon,
        std::shared_ptr<Tarnwell::UI::MainMenuBar> const& mainMenuBar,
        std::shared_ptr<Tarnwell::UI::CaptureDockMenu> const& dockMenu,
        std::shared_ptr<Tarnwell::ProductSettings> const& productSettings)
        : context(std::move(context))
        , customizationManager(Required(customizationManager))
        , lookAndFeelManager(Required(lookAndFeelManager))
        , uiSettings(Required(uiSettings))
        , hotkeySettings(Required(hotkeySettings))
        , durationLimitSettings(Required(durationLimitSettings))
        , scheduler(Required(scheduler))
        , systemClock(Required(systemClock))
        , pickingStrategy(std::make_unique<Service::AreaSelector::PickingStrategy>())
        , positioningStrategy(std::make_shared<Service::AreaSelector::AnchorPositionongStrategy>())
        , areaSelectorObserver(this->context.areaSelector, this->context.captureSettingsController->GetVideoSettings())
        , productSettings(Required(productSettings))
        , actionsController(MakeActionsController(this->customizationManager))
        , trayIcon(Required(trayIcon))
        , mainMenuBar(Required(mainMenuBar))
        , dockMenu(Required(dockMenu))
        , videoPanelMenuBar(std::make_shared<UI::VideoPanelMenuBar>(actionsController, this->productSettings,
              this->lookAndFeelManager))
        , videoRecordPanelMenuBar(std::make_shared<UI::VideoRecordPanelMenuBar>(actionsController,
              this->productSettings, this->lookAndFeelManager))
        , globalHotkeyManager(this->context.globalHotkeyManager)
    {
        this->context.factory = owner;
        captureLock.Unlock();
        this->context.areaSelector->SetPickingStrategy(pickingStrategy.get());
        this->context.areaSelector->SetPositioningStrategy(positioningStrategy);
        if (QAction* scheduler = actionsController->GetActionById(UI::Action::ACTION_SCHEDULER_PREFERENCES))
            scheduler->setVisible(false);
    }

    ~Impl()
    {
        // The strategy dies with the factory; the selector must not keep it.
        context.areaSelector->SetPickingStrategy(nullptr);
    }

    static std::shared_ptr<TW::UI::ActionsController::ActionsController> MakeActionsController(
        std::shared_ptr<App::ICustomizationManager> const& customization)
    {
        QVector<TW::UI::Action::ActionContext> actions = TW::UI::Action::GetCommonActionParameters();
        actions += TW::UI::Action::GetCaptureCommonParameters();
        actions += UI::Action::GetCaptureModuleActionParameters();
        return std::make_shared<TW::UI::ActionsController::ActionsController>(actions, customization, nullptr);
    }

    Context context;
    std::shared_ptr<App::ICustomizationManager> customizationManager;
    std::shared_ptr<App::ILookAndFeelManager> lookAndFeelManager;
    std::shared_ptr<Tarnwell::IUiSettings> uiSettings;
    std::shared_ptr<Tarnwell::HotkeySettings> hotkeySettings;
    std::shared_ptr<Tarnwell::ICaptureDurationLimitSettings> durationLimitSettings;
    std::shared_ptr<Tarnwell::IScheduler> scheduler;
    std::shared_ptr<Time::ISystemClock> systemClock;
    std::unique_ptr<Service::AreaSelector::PickingStrategy> pickingStrategy;
    std::shared_ptr<Service::AreaSelector::AnchorPositionongStrategy> positioningStrategy;
    AreaSelectorObserver areaSelectorObserver;
    std::shared_ptr<Tarnwell::ProductSettings> productSettings;
    std::shared_ptr<TW::UI::ActionsController::ActionsController> actionsController;
    std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> trayIcon;
    std::shared_ptr<Tarnwell::UI::MainMenuBar> mainMenuBar;
    std::shared_ptr<Tarnwell::UI::CaptureDockMenu> dockMenu;
    std::shared_ptr<UI::VideoPanelMenuBar> videoPanelMenuBar;
    std::shared_ptr<UI::VideoRecordPanelMenuBar> videoRecordPanelMenuBar;
    std::shared_ptr<Tarnwell::GlobalHotkeyManager> globalHotkeyManager;
    // One recording start at a time, across the configuring and capturing states.
    BoolLock captureLock;
};

namespace {

Context MakeContext(std::shared_ptr<App::IPowerManager> const& powerManager,
    std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& globalHotkeyManager,
    std::shared_ptr<App::ILinksManager> const& linksManager,
    std::shared_ptr<Tarnwell::IExternalStimulusHandler> const& externalStimulusHandler,
    std::shared_ptr<Service::AreaSelector::ISelector> const& areaSelector,
    std::shared_ptr<Service::ScreenPrompt::ScreenPromptManager> const& screenPromptManager,
    std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettingsController,
    std::shared_ptr<Tarnwell::PathsSettings> const& pathsSettings,
    std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& captureSchedulerSettings,
    std::shared_ptr<App::ISettingsManager> const& settingsManager, std::shared_ptr<Tarnwell::IUiSettings> const& uiSettings,
    std::shared_ptr<Tarnwell::AudioController> const& audioController,
    std::shared_ptr<AudioDeviceObserver> const& audioDeviceObserver,
    std::shared_ptr<CameraObserver> const& cameraObserver, std::shared_ptr<Tarnwell::DeviceMonitor> const& deviceMonitor,
    std::shared_ptr<Tarnwell::IProjectManager> const& projectManager,
    std::shared_ptr<Tarnwell::ICaptureControllerEx> const& captureController,
    std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider,
    std::shared_ptr<TW::UI::WindowPositionHelper> const& windowPositionHelper)
{
    Context context;
    context.powerManager = Required(powerManager);
    context.globalHotkeyManager = Required(globalHotkeyManager);
    context.linksManager = Required(linksManager);
    context.externalStimulusHandler = Required(externalStimulusHandler);
    context.areaSelector = Required(areaSelector);
    context.screenPromptManager = Required(screenPromptManager);
    context.captureSettingsController = Required(captureSettingsController);
    context.pathsSettings = Required(pathsSettings);
    context.captureSchedulerSettings = Required(captureSchedulerSettings);
    context.settingsManager = Required(settingsManager);
    context.uiSettings = Required(uiSettings);
    context.audioController = Required(audioController);
    context.audioDeviceObserver = Required(audioDeviceObserver);
    context.cameraObserver = Required(cameraObserver);
    context.deviceMonitor = Required(deviceMonitor);
    context.projectManager = Required(projectManager);
    context.captureController = Required(captureController);
    context.parentProvider = Required(parentProvider);
    context.windowPositionHelper = Required(windowPositionHelper);
    return context;
}

} // namespace

Factory::Factory(std::shared_ptr<App::ICustomizationManager> const& customizationManager,
    std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeelManager,
    std::shared_ptr<App::IPowerManager> const& powerManager, std::shared_ptr<App::ILinksManager> const& linksManager,
    std::shared_ptr<Service::AreaSelector::ISelector> const& areaSelector,
    std::shared_ptr<Tarnwell::IProjectManager> const& projectManager,
    std::shared_ptr<Tarnwell::ICaptureSettingsController> const& captureSettingsController,
    std::shared_ptr<Tarnwell::ICaptureDurationLimitSettings> const& durationLimitSettings,
    std::shared_ptr<Tarnwell::ICaptureControllerEx> const& captureController,
    std::shared_ptr<Tarnwell::AudioController> const& audioController,
    std::shared_ptr<AudioDeviceObserver> const& audioDeviceObserver,
    std::shared_ptr<CameraObserver> const& cameraObserver, std::shared_ptr<Tarnwell::DeviceMonitor> const& deviceMonitor,
    std::shared_ptr<Tarnwell::IUiSettings> const& uiSettings, std::shared_ptr<Tarnwell::PathsSettings> const& pathsSettings,
    std::shared_ptr<Tarnwell::HotkeySettings> const& hotkeySettings,
    std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& globalHotkeyManager,
    std::shared_ptr<Tarnwell::IScheduler> const& scheduler,
    std::shared_ptr<Tarnwell::ICaptureSchedulerSettings> const& captureSchedulerSettings,
    std::shared_ptr<Time::ISystemClock> const& systemClock,
    std::shared_ptr<Service::ScreenPrompt::ScreenPromptManager> const& screenPromptManager,
    std::shared_ptr<App::ISettingsManager> const& settingsManager,
    std::shared_ptr<Tarnwell::UI::ParentProvider> const& parentProvider,
    std::shared_ptr<TW::UI::WindowPositionHelper> const& windowPositionHelper,
    std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> const& trayIcon,
    std::shared_ptr<Tarnwell::UI::MainMenuBar> const& mainMenuBar,
    std::shared_ptr<Tarnwell::UI::CaptureDockMenu> const& dockMenu,
    std::shared_ptr<Tarnwell::IExternalStimulusHandler> const& externalStimulusHandler,
    std::shared_ptr<Tarnwell::ProductSettings> const& productSettings)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make(this,
          MakeContext(powerManager, globalHotkeyManager, linksManager, externalStimulusHandler, areaSelector,
              screenPromptManager, captureSettingsController, pathsSettings, captureSchedulerSettings, settingsManager,
              uiSettings, audioController, audioDeviceObserver, cameraObserver, deviceMonitor, projectManager,
              captureController, parentProvider, windowPositionHelper),
          customizationManager, lookAndFeelManager, uiSettings, hotkeySettings, durationLimitSettings, scheduler,
          systemClock, trayIcon, mainMenuBar, dockMenu, productSettings))
{ }

Factory::~Factory() = default;

std::unique_ptr<Capturing> Factory::CreateCapturing(UI::Controller* ui)
{
    auto state = std::make_unique<Capturing>(&m_impl->context, m_impl->actionsController, m_impl->captureLock);
    state->SetUIController(ui);
    return state;
}

std::unique_ptr<Configuring> Factory::CreateConfiguring(UI::Controller* ui)
{
    auto state = std::make_unique<Configuring>(&m_impl->context, m_impl->actionsController, m_impl->captureLock);
    state->SetUIController(ui);
    return state;
}

UI::VideoPanel* Factory::CreateVideoPanel()
{
    return Guarded<UI::VideoPanel>(new UI::VideoPanel(m_impl->customizationManager, m_impl->uiSettings, nullptr),
        [this](UI::VideoPanel* panel) {
            m_impl->context.audioDeviceObserver->SetVideoPanel(panel);
            m_impl->context.cameraObserver->SetVideoPanel(panel);
            m_impl->areaSelectorObserver.SetVideoPanel(panel);
        });
}

UI::VideoRecordPanel* Factory::CreateVideoRecordPanel()
{
    return new UI::VideoRecordPanel(m_impl->customizationManager, m_impl->lookAndFeelManager, nullptr);
}

UI::CaptureControlPanel* Factory::CreateCaptureControlPanel()
{
    using Positioning = Service::AreaSelector::AnchorPositionongStrategy;
    return Guarded<UI::CaptureControlPanel>(new UI::CaptureControlPanel(nullptr), [this](UI::CaptureControlPanel* panel) {
        m_impl->context.areaSelector->AttachWidget(panel);
        m_impl->positioningStrategy->ApplyPosition(panel, Positioning::Left | Positioning::Top | Positioning::FillBackground);
        panel->hide();
    });
}

UI::CountdownWindow* Factory::CreateCountdownWindow()
{
    return new UI::CountdownWindow(m_impl->uiSettings, m_impl->hotkeySettings, m_impl->durationLimitSettings);
}

Service::AreaSelector::InfoLabel* Factory::CreateAreaInfoPanel()
{
    using Positioning = Service::AreaSelector::AnchorPositionongStrategy;
    return Guarded<Service::AreaSelector::InfoLabel>(new Service::AreaSelector::InfoLabel(nullptr),
        [this](Service::AreaSelector::InfoLabel* label) {
            m_impl->context.areaSelector->AttachWidget(label);
            m_impl->positioningStrategy->ApplyPosition(label,
                Positioning::Right | Positioning::Top | Positioning::KeepOnScreen | Positioning::FillBackground
                    | Positioning::ForwardContext);
        });
}

std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> Factory::GetCaptureTrayIcon() { return m_impl->trayIcon; }
std::shared_ptr<Tarnwell::UI::MainMenuBar> Factory::GetMainMenuBar() { return m_impl->mainMenuBar; }
std::shared_ptr<Tarnwell::UI::CaptureDockMenu> Factory::GetCaptureDockMenu() { return m_impl->dockMenu; }
std::shared_ptr<TW::UI::CommonMenuBar> Factory::GetVideoPanelMenuBar() { return m_impl->videoPanelMenuBar; }
std::shared_ptr<TW::UI::CommonMenuBar> Factory::GetVideoRecordPanelMenuBar() { return m_impl->videoRecordPanelMenuBar; }

std::shared_ptr<TW::UI::ActionsController::ActionsController> Factory::GetActionsController()
{
    return m_impl->actionsController;
}

std::shared_ptr<TW::UI::AbstractTrayMenu> Factory::CreateVideoPanelTrayMenu()
{
    return std::make_shared<UI::VideoPanelTrayMenu>(m_impl->actionsController);
}

std::shared_ptr<TW::UI::AbstractTrayMenu> Factory::CreateVideoRecordPanelTrayMenu()
{
    return std::make_shared<UI::VideoRecordPanelTrayMenu>(m_impl->actionsController);
}

std::shared_ptr<TW::UI::AbstractDockMenu> Factory::CreateVideoPanelDockMenu()
{
    return std::make_shared<UI::VideoPanelDockMenu>(m_impl->actionsController);
}

std::shared_ptr<TW::UI::AbstractDockMenu> Factory::CreateVideoRecordPanelDockMenu()
{
    return std::make_shared<UI::VideoRecordPanelDockMenu>(m_impl->actionsController);
}

std::shared_ptr<Tarnwell::GlobalHotkeyManager> Factory::GetGlobalHotkeyManager() const
{
    return m_impl->globalHotkeyManager;
}

std::unique_ptr<IChecker> Factory::CreatePrepareCaptureChecker()
{
    Context const& c = m_impl->context;
    auto chain = std::make_unique<CompositionChecker>();
    chain->Add(std::make_shared<HotkeyCollisions>(c.globalHotkeyManager, c.linksManager, c.parentProvider));
    chain->Add(std::make_shared<DiskSpace>(c.pathsSettings, c.linksManager, c.parentProvider));
    chain->Add(std::make_shared<ScheduledCapture>(m_impl->scheduler, m_impl->systemClock, c.parentProvider));
    chain->Add(std::make_shared<DesktopCompositon>(c.captureSettingsController, c.linksManager, c.settingsManager));
    return chain;
}

std::unique_ptr<IPreparer> Factory::CreateCapturePreparer()
{
    Context const& c = m_impl->context;
    auto chain = std::make_unique<CompositionPreparer>();
    chain->Add(std::make_shared<DesktopCompositon>(c.captureSettingsController, c.linksManager, c.settingsManager));
    chain->Add(std::make_shared<DiskSpace>(c.pathsSettings, c.linksManager, c.parentProvider));
    return chain;
}

std::unique_ptr<PresetFactory> Factory::CreatePresetFactory(std::shared_ptr<IPresetHandler> const& handler)
{
    return std::make_unique<PresetFactory>(handler, &m_impl->context);
}

std::shared_ptr<Tarnwell::IUiSettings> Factory::GetUiSettings() const { return m_impl->uiSettings; }
std::shared_ptr<Tarnwell::HotkeySettings> Factory::GetHotkeySettings() const { return m_impl->hotkeySettings; }

std::shared_ptr<AudioDeviceObserver> Factory::GetAudioDeviceObserver() const
{
    return m_impl->context.audioDeviceObserver;
}

std::shared_ptr<Service::AreaSelector::ISelector> Factory::GetAreaSelector() const
{
    return m_impl->context.areaSelector;
}

} // namespace Vorlix::TW::Module::Capturing
