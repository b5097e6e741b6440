#include "Module/Capturing/Module.h"

#include "Module/Capturing/AudioDeviceObserver.h"
#include "Module/Capturing/CameraObserver.h"
#include "Module/Capturing/Extension/SchedulingExtension.h"
#include "Module/Capturing/Factory.h"
#include "Module/Capturing/Preset/IPresetHandler.h"
#include "Module/Capturing/Preset/Preset.h"
#include "Module/Capturing/Preset/PresetFactory.h"
#include "Module/Capturing/State/Capturing.h"
#include "Module/Capturing/State/Configuring.h"
#include "Module/Capturing/UI/Controller/Controller.h"
#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"
#include "Module/ICanQuit.h"
#include "Module/IModuleRunner.h"
#include "Service/AreaSelector/ISelector.h"
#include "Service/ScreenPrompt/ScreenPromptManager.h"

#include <AudioControl/AudioController.h>
#include <Capture/ICaptureController.h>
#include <Capture/IProjectManager.h>
#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <PresetAction/IPreset.h>
#include <PresetAction/Storage.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/ProjectSelector/IProjectSelector.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/ISettingsManager.h>
#include <libTWApp/IExternalStimulusHandler.h>
#include <libTWApp/IPowerManager.h>
#include <libTWApp/IStatisticsManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWScheduler/ICaptureSchedulerSettings.h>
#include <libTWScheduler/IScheduler.h>
#include <libTWUiWindowPositionHelper/WindowPositionHelper.h>
#include <libTWUserSettings/ConvertationSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUserSettings/ProductSettings.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <timekit/SystemClock.h>

#include <corebase/NotNull.h>
#include <corebase/ScopedFunctionCall.h>

#include <Hypodermic/Hypodermic.h>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>

#include <glog/logging.h>

#include <functional>

namespace Vorlix::TW::Module::Capturing {

namespace ModuleAction = UI::Action;
namespace CommonAction = TW::UI::Action;
using TW::UI::ActionsController::ActionsController;

void RegisterModuleIoC(Hypodermic::ContainerBuilder& builder)
{
    builder.registerType<Factory>().asSelf();
    builder.registerType<Module>().as<::Vorlix::TW::Module::IModule>();
    builder.registerType<SchedulingExtension>().as<Extension::IExtension>();
}

// Receives the actions controller's trigger signal; declares no signals or slots of its own.
class Module::Impl : public QObject
{
public:
    class PresetHandler : public IPresetHandler
    {
    public:
        explicit PresetHandler(Impl& owner)
            : m_owner(owner)
        { }

        bool Handle(Preset const& preset) override;

        // Set while a preset is being handled: an activation it causes leaves the showing to that preset.
        Preset const* InHand() const { return m_preset; }

    private:
        Impl& m_owner;
        Preset const* m_preset = nullptr;
    };

    class HotkeySettingsObserver : public Tarnwell::IHotkeySettingsObserver
    {
    public:
        explicit HotkeySettingsObserver(std::shared_ptr<ActionsController> const& actions)
            : m_actions(actions)
        { }

        void OnGlobalHotkeyStartStopCaptureChanged(std::string const& value) override
        {
            SetShortcut(CommonAction::ACTION_START_RECORD, value);
            SetShortcut(ModuleAction::ACTION_STOP_RECORD, value);
        }
        void OnGlobalHotkeyPauseResumeCaptureChanged(std::string const& value) override
        {
            SetShortcut(ModuleAction::ACTION_PAUSE_RECORD, value);
            SetShortcut(ModuleAction::ACTION_RESUME_RECORD, value);
        }
        void OnGlobalHotkeyTakeScreenshotChanged(std::string const& value) override
        {
            SetShortcut(ModuleAction::ACTION_SAVE_SCREENSHOT, value);
        }
        void OnGlobalHotkeyShowHideOverlaysChanged(std::string const&) override { }
        void OnHotkeyForFastPresetChanged(std::string const&, std::string const&) override { }

        // An empty text removes the shortcut.
        void SetShortcut(QString const& id, std::string const& keys) const
        {
            QAction* const action = m_actions->GetActionById(id);
            if (!action)
                return;
            action->setShortcut(QKeySequence::fromString(QString::fromUtf8(keys.c_str()), QKeySequence::PortableText));
        }

    private:
        NotNull<std::shared_ptr<ActionsController>> m_actions;
    };

    Impl(Module* owner, std::shared_ptr<Factory> const& factory,
        std::shared_ptr<Tarnwell::IExternalStimulusHandler> const& externalStimulusHandler,
        std::shared_ptr<Tarnwell::UI::IProjectSelector> const& projectSelector,
        std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statisticsManager)
        : owner(owner)
        , factory(factory)
        , statisticsManager(statisticsManager)
        , presetHandler(std::make_shared<PresetHandler>(*this))
        , presetFactory(this->factory->CreatePresetFactory(presetHandler))
        , externalStimulusHandler(externalStimulusHandler)
        , projectSelector(projectSelector)
        , actionsController(this->factory->GetActionsController())
        , moduleActionsForwader(CreateForwarder())
        , commonActions(GetCommonActionsForHandler())
        , hotkeyObserver(actionsController.get())
    {
        this->factory->GetHotkeySettings()->RegisterEventHandler(&hotkeyObserver);
    }

    ~Impl() override { factory->GetHotkeySettings()->UnregisterEventHandler(&hotkeyObserver); }

    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    QMap<QString, std::function<void()>> CreateForwarder()
    {
        QMap<QString, std::function<void()>> forwarder;
        forwarder.insert(ModuleAction::ACTION_EFFECTS_PREFERENCES,
            [this] { WithHandler([](IHandler& handler) { handler.ShowSettingsDialogPage(IHandler::Effects); }); });
        forwarder.insert(ModuleAction::ACTION_SCHEDULER_PREFERENCES,
            [this] { WithHandler([](IHandler& handler) { handler.ShowSettingsDialogPage(IHandler::TimerOptions); }); });
        forwarder.insert(ModuleAction::ACTION_OPEN_CAPTURED_FILE, [this] { OnOpenProjectRequested(); });
        forwarder.insert(ModuleAction::ACTION_OPEN_LIBRARY_FILES,
            [this] { WithHandler([](IHandler& handler) { handler.OnCaptureingStopped(); }); });
        return forwarder;
    }

    QList<QString> GetCommonActionsForHandler() const
    {
        QList<QString> ids;
        for (auto const& context : CommonAction::GetCommonActionParameters()) {
            if (!moduleActionsForwader.contains(context.id))
                ids.append(context.id);
        }
        return ids;
    }

    void LinkActionController()
    {
        QObject::connect(actionsController.get().get(), &ActionsController::ActionTriggered, this,
            [this](QString const& id) { Route(id); });
    }

    void Route(QString const& id)
    {
        auto const forwarded = moduleActionsForwader.constFind(id);
        if (forwarded != moduleActionsForwader.constEnd()) {
            forwarded.value()();
            return;
        }
        if (commonActions.contains(id))
            WithHandler([&id](IHandler& handler) { handler.ProcessAction(id.toUtf8().toStdString()); });
    }

    // The runner sets the handler while it configures the modules; an action before that is dropped.
    template <class Call> void WithHandler(Call const& call)
    {
        if (!specificHandler) {
            LOG(WARNING) << __PRETTY_FUNCTION__ << ": no capturing handler for the action";
            return;
        }
        call(*specificHandler);
    }

    void OnOpenProjectRequested()
    {
        auto const trayIcon = factory->GetCaptureTrayIcon();
        if (trayIcon)
            trayIcon->Enable(false);
        Core::ScopedFunctionCall const enableAgain([trayIcon] {
            if (trayIcon)
                trayIcon->Enable(true);
        });
        std::string const path = projectSelector->SelectProjectPath();
        if (!path.empty())
            WithHandler([&path](IHandler& handler) { handler.OpenProjectRequest(ioPath(path)); });
    }

    void UpdateShortcutGlobalActions() const
    {
        auto const hotkeys = factory->GetHotkeySettings();
        std::string const startStop = hotkeys->GetGlobalHotkeyStartStopCapture();
        hotkeyObserver.SetShortcut(ModuleAction::ACTION_STOP_RECORD, startStop);
        hotkeyObserver.SetShortcut(CommonAction::ACTION_START_RECORD, startStop);
        hotkeyObserver.SetShortcut(ModuleAction::ACTION_SAVE_SCREENSHOT, hotkeys->GetGlobalHotkeyTakeScreenshot());
        std::string const pauseResume = hotkeys->GetGlobalHotkeyPauseResumeCapture();
        hotkeyObserver.SetShortcut(ModuleAction::ACTION_PAUSE_RECORD, pauseResume);
        hotkeyObserver.SetShortcut(ModuleAction::ACTION_RESUME_RECORD, pauseResume);
    }

    void SaveArea()
    {
        auto const selector = factory->GetAreaSelector();
        if (selector)
            presetFactory->SaveLastArea(selector->GetSelectedArea().rect);
    }

    void CreateWindowsAndStates()
    {
        ui = std::make_unique<UI::Controller>(factory.get(), statisticsManager.get());
        try {
            capturing = factory->CreateCapturing(ui.get());
            configuring = factory->CreateConfiguring(ui.get());
        } catch (...) {
            // A half-made activation would read as active without states.
            ReleaseWindowsAndStates();
            throw;
        }
    }

    void ReleaseWindowsAndStates()
    {
        capturing.reset();
        configuring.reset();
        ui.reset();
    }

    Module* owner;
    NotNull<std::shared_ptr<Factory>> factory;
    NotNull<std::shared_ptr<Tarnwell::Tracking::IStatisticsManager>> statisticsManager;
    std::unique_ptr<UI::Controller> ui;
    std::shared_ptr<Capturing> capturing;
    std::shared_ptr<Configuring> configuring;
    IHandler* specificHandler = nullptr;
    std::shared_ptr<PresetHandler> presetHandler;
    std::unique_ptr<PresetFactory> presetFactory;
    NotNull<std::shared_ptr<Tarnwell::IExternalStimulusHandler>> externalStimulusHandler;
    NotNull<std::shared_ptr<Tarnwell::UI::IProjectSelector>> projectSelector;
    NotNull<std::shared_ptr<ActionsController>> actionsController;
    QMap<QString, std::function<void()>> moduleActionsForwader;
    QList<QString> commonActions;
    HotkeySettingsObserver hotkeyObserver;
};

bool Module::Impl::PresetHandler::Handle(Preset const& preset)
{
    Preset const* const previous = m_preset;
    m_preset = &preset;
    Core::ScopedFunctionCall const restore([this, previous] { m_preset = previous; });

    LOG(INFO) << __PRETTY_FUNCTION__ << ": " << preset.GetId() << (preset.IsHidden() ? " hidden" : "");
    Module* const module = m_owner.owner;
    if (!module->IsActivated()) {
        IModuleRunner* const runner = module->GetRunner();
        if (!runner) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": no runner to activate the module";
            return false;
        }
        runner->Activate(static_cast<::Vorlix::TW::Module::IModule*>(module));
    }
    if (!m_owner.ui)
        return false;
    switch (preset.GetAct()) {
    case Preset::Capture:
        return m_owner.capturing->ActivatePreset(preset);
    case Preset::Configure:
        return m_owner.configuring->ActivatePreset(preset);
    default:
        return false;
    }
}

Module::Module(std::shared_ptr<Factory> const& factory,
    std::shared_ptr<Tarnwell::IExternalStimulusHandler> const& externalStimulusHandler,
    std::shared_ptr<Tarnwell::UI::IProjectSelector> const& projectSelector,
    std::shared_ptr<Tarnwell::Tracking::IStatisticsManager> const& statisticsManager)
    : m_impl(PropagateConstPtr<Impl, UniquePtr>::Make(
        this, factory, externalStimulusHandler, projectSelector, statisticsManager))
{
    m_impl->LinkActionController();
}

Module::~Module()
{
    m_impl->SaveArea();
}

bool Module::IsActivated() const
{
    return static_cast<bool>(m_impl->ui);
}

void Module::RegisterPresetActions(PresetAction::IStorage& storage)
{
    PresetFactory const& presets = *m_impl->presetFactory;
    storage.Add(presets.CreateMainConfiguration());
    storage.Add(presets.CreateRepeatLastConfiguration());
    storage.Add(presets.CreateFullscreenCapture());
    storage.Add(presets.CreateRegionCapture());
    storage.Add(presets.CreateSilentCapture());
}

bool Module::CanQuit() const
{
    auto const extensions = GetExtensions();
    for (auto const& extension : extensions) {
        auto const* const canQuit = dynamic_cast<ICanQuit const*>(extension.get());
        if (canQuit && !canQuit->CanQuit())
            return false;
    }
    return true;
}

void Module::StopCapture()
{
    if (IsActivated() && m_impl->capturing)
        m_impl->capturing->StopCapture();
}

void Module::SetSpecificHandler(IHandler* handler)
{
    m_impl->specificHandler = handler;
}

void Module::ShowActiveWindow()
{
    if (!IsActivated())
        return;
    if (QAction* const action = m_impl->actionsController->GetActionById(CommonAction::ACTION_SHOW_ACTIVE_WINDOW))
        action->activate(QAction::Trigger);
}

void Module::DoActivate()
{
    if (IsActivated())
        return;
    m_impl->CreateWindowsAndStates();
    m_impl->capturing->SetHandler(m_impl->specificHandler);
    m_impl->configuring->SetHandlers(m_impl->specificHandler);
    m_impl->configuring->SetStartCapturePreset(m_impl->presetFactory->CreateMainCapture());
    if (!m_impl->presetHandler->InHand())
        m_impl->presetFactory->CreateMainConfiguration()->Activate();
    m_impl->UpdateShortcutGlobalActions();
}

void Module::DoActivate(RunState state)
{
    switch (state) {
    case RunState::Normal:
    case RunState::Visible:
        DoActivate();
        break;
    case RunState::Hidden:
        m_impl->presetFactory->CreateHiddenMainConfiguration()->Activate();
        break;
    default:
        break;
    }
}

void Module::DoDeactivate()
{
    m_impl->SaveArea();
    m_impl->capturing.reset();
    m_impl->configuring.reset();
    m_impl->ui.reset();
    if (auto const observer = m_impl->factory->GetAudioDeviceObserver())
        observer->ResetSystemGrabber();
    if (auto const trayIcon = m_impl->factory->GetCaptureTrayIcon())
        trayIcon->ResetTrayMenu();
    if (auto const dockMenu = m_impl->factory->GetCaptureDockMenu())
        dockMenu->ResetDockMenu();
    m_impl->externalStimulusHandler->EndBusyA();
}

} // namespace Vorlix::TW::Module::Capturing
