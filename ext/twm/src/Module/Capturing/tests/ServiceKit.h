#pragma once

#include <UI/ProjectSelector/IProjectSelector.h>
#include <libTWApp/IPowerManager.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "Module/Capturing/Predeclare.h"

namespace CapturingTest {

// Sleep requests counted instead of sent to the system.
class CountingPowerManager : public Vorlix::App::IPowerManager
{
public:
    void DisableSleep() override { ++disabled; }
    void EnableSleep() override { ++enabled; }
    int disabled = 0;
    int enabled = 0;
};

// Project picking answered by the test.
class ScriptedProjectSelector : public Vorlix::Tarnwell::UI::IProjectSelector
{
public:
    bool CanSelectProject(const Vorlix::ioPath&) const override { return true; }
    std::string SelectProjectPath() override
    {
        ++asked;
        return answer;
    }
    void AbortProjectSelection() override { }
    std::string answer;
    int asked = 0;
};

// Every service the capturing module takes, real ones over a private settings file and results folder,
// with a manual wall clock and no cameras. Replace a member before MakeFactory or Register to inject a fake.
// Needs a QApplication (offscreen is enough).
struct ServiceKit
{
    ServiceKit();
    ~ServiceKit();

    // Built from the members as they are now.
    std::shared_ptr<Vorlix::TW::Module::Capturing::Factory> MakeFactory() const;
    // Registers every member under the interfaces the module, its factory and its extension resolve.
    void Register(Hypodermic::ContainerBuilder& builder) const;

    QString ResultsFolder() const;
    QString ScreenshotsFolder() const;

    QTemporaryDir dir;
    std::shared_ptr<Vorlix::App::SettingsManager> settings;
    std::shared_ptr<Vorlix::App::CustomizationManager> customization;
    std::shared_ptr<Vorlix::App::ILookAndFeelManager> lookAndFeel;
    std::shared_ptr<Vorlix::App::LinksManager> links;
    std::shared_ptr<CountingPowerManager> power;
    std::shared_ptr<Vorlix::Time::ManualSystemClock> clock;
    std::shared_ptr<Vorlix::TW::Service::DesktopCanvas::Canvas> canvas;
    std::shared_ptr<Vorlix::TW::Service::AreaSelector::Selector> selector;
    std::shared_ptr<Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager> prompts;
    std::shared_ptr<Vorlix::Tarnwell::CaptureSettingsController> captureSettings;
    std::shared_ptr<Vorlix::Tarnwell::PathsSettings> paths;
    std::shared_ptr<Vorlix::Tarnwell::SchedulerSettings> schedulerSettings;
    std::shared_ptr<Vorlix::Tarnwell::UiSettings> uiSettings;
    std::shared_ptr<Vorlix::Tarnwell::HotkeySettings> hotkeySettings;
    std::shared_ptr<Vorlix::Tarnwell::ProductSettings> productSettings;
    std::shared_ptr<Vorlix::Tarnwell::ConvertationSettings> convertationSettings;
    std::shared_ptr<Vorlix::Tarnwell::GlobalHotkeyManager> hotkeys;
    std::shared_ptr<Vorlix::Tarnwell::AudioController> audio;
    std::shared_ptr<Vorlix::TW::Module::Capturing::SoundErrorHandler> soundErrors;
    std::shared_ptr<Vorlix::TW::Module::Capturing::AudioDeviceObserver> audioObserver;
    std::shared_ptr<Vorlix::Tarnwell::DeviceMonitor> devices;
    std::shared_ptr<Vorlix::TW::Module::Capturing::CameraObserver> cameraObserver;
    std::shared_ptr<Vorlix::Tarnwell::ProjectManager> projects;
    // The real engine over the system's screen and sound sources.
    std::shared_ptr<Vorlix::Tarnwell::ICaptureControllerEx> engine;
    std::shared_ptr<Vorlix::Tarnwell::UI::ParentProvider> parents;
    std::shared_ptr<Vorlix::TW::UI::WindowPositionHelper> positions;
    std::shared_ptr<Vorlix::Tarnwell::Scheduler> scheduler;
    std::shared_ptr<Vorlix::Tarnwell::DurationLimiter> durationLimiter;
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureTrayIcon> tray;
    std::shared_ptr<Vorlix::Tarnwell::UI::MainMenuBar> mainMenuBar;
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureDockMenu> dock;
    std::shared_ptr<Vorlix::Tarnwell::ExternalStimulusHandler> stimuli;
    std::shared_ptr<Vorlix::Tarnwell::Tracking::StatisticsManager> statistics;
    std::shared_ptr<ScriptedProjectSelector> projectSelector;
};

} // namespace CapturingTest
