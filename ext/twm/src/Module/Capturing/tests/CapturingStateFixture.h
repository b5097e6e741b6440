#pragma once

#include "FakeControllerFactory.h"

// Fakes around the capturing state and a fixture that builds it with the real UI controller and windows.

#include "FakeLookAndFeel.h"

#include <Module/Capturing/Context.h>
#include <Module/Capturing/Executer/Checker/IChecker.h>
#include <Module/Capturing/Executer/Checker/IPreparer.h>
#include <Module/Capturing/IHandler.h>
#include <Module/Capturing/Preset/Preset.h>
#include <Module/Capturing/State/CapturingImpl.h>
#include <Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h>
#include <Module/Capturing/UI/Controller/Controller.h>
#include <Module/Capturing/UI/Controller/IControllerFactory.h>
#include <Module/Capturing/UI/CountdownWindow/CountdownWindow.h>
#include <Module/Capturing/UI/Menu/CaptureModuleActions.h>
#include <Module/Capturing/UI/Menu/VideoPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoPanelTrayMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelTrayMenu.h>
#include <Module/Capturing/UI/VideoPanel/VideoPanel.h>
#include <Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h>

#include <Capture/CaptureSource/CaptureSourceRegistry.h>
#include <Capture/IProjectManager.h>
#include <Service/AreaSelector/ISelector.h>
#include <Service/AreaSelector/UI/InfoLabel.h>
#include <Service/DesktopCanvas/Canvas.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>

#include <appactions/ExternalStimulus.h>
#include <corebase/BoolLock.h>
#include <libApplication/AlertResponder.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/ISettingsManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libTWApp/IExternalStimulusHandler.h>
#include <libTWApp/IPowerManager.h>
#include <libTWApp/IStatisticsManager.h>
#include <libTWHotkey/GlobalHotkey.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUiWindowPositionHelper/WindowPositionHelper.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUserSettings/ProductSettings.h>
#include <procbase/CodecFactoryException.h>

#include <testsupport/Wait.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Capturing = Vorlix::TW::Module::Capturing;
namespace CapturingUi = Vorlix::TW::Module::Capturing::UI;
namespace Tw = Vorlix::Tarnwell;
using Capturing::CapturingImpl;
using Vorlix::App::AlertResponder;
using Vorlix::TW::UI::ActionsController::ActionsController;
using State = CapturingUi::Controller::State;

namespace {

using Calls = std::vector<std::string>;

inline int Count(Calls const& calls, std::string const& name)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// The engine as the state drives it; failures are scripted, errors can come from any thread.
class FakeEngine : public Tw::ICaptureControllerEx
{
public:
    bool IsCapturing() const override { return capturing; }
    bool IsPaused() const override { return paused; }
    long long GetCaptureDuration() const override { return duration; }
    void StartCapture() override
    {
        calls.push_back("StartCapture");
        if (startFailure)
            startFailure();
        capturing = true;
    }
    void PauseCapture() override
    {
        calls.push_back("PauseCapture");
        paused = true;
    }
    void ResumeCapture() override
    {
        calls.push_back("ResumeCapture");
        paused = false;
    }
    void StopCapture() override
    {
        calls.push_back("StopCapture");
        capturing = false;
        paused = false;
    }
    void Initialize(std::shared_ptr<Tw::IProject> const&, Tw::CaptureSettings const& settings,
        std::vector<Tw::Provider> const&) override
    {
        calls.push_back("Initialize");
        initialized = settings;
        if (!initFailures.empty()) {
            const auto fail = initFailures.front();
            initFailures.pop_front();
            fail();
        }
    }
    void Cleanup() override { calls.push_back("Cleanup"); }
    Tw::CaptureSourceRegistry& GetCaptureSourceRegistry() override { return registry; }

    void ReportError(std::exception_ptr const& error)
    {
        m_eventHandlers.ForEach([&](Tw::ICaptureControllerObserver* observer) { observer->OnCaptureError(error); });
    }
    std::size_t Observers() const { return m_eventHandlers.size(); }

    Calls calls;
    std::deque<std::function<void()>> initFailures;
    std::function<void()> startFailure;
    bool capturing = false;
    bool paused = false;
    long long duration = 0;
    Tw::CaptureSettings initialized;
    Tw::CaptureSourceRegistry registry;
};

class FakeProject : public Tw::IProject
{
public:
    Vorlix::ioPath GetPath() const override { return path; }
    Vorlix::ioPath GetOutputPath(OutputKind, std::string const&) const override { return path; }
    std::int64_t GetSize() const override { return 1500; }
    void Remove(bool) override { ++removed; }

    Vorlix::ioPath path;
    int removed = 0;
};

class FakeProjects : public Tw::IProjectManager
{
public:
    std::vector<std::string> GetVideoProjectExtensions() const override { return {}; }
    std::vector<std::string> GetImageProjectExtensions() const override { return {}; }
    bool IsVideoProject(Vorlix::ioPath const&) const override { return false; }
    bool IsImageProject(Vorlix::ioPath const&) const override { return false; }
    void CreateProject(Vorlix::ioPath const& folder) override
    {
        ++created;
        if (createFailure)
            createFailure();
        current = std::make_shared<FakeProject>();
        current->path = folder / "project";
    }
    std::shared_ptr<Tw::IProject> GetCurrentProject() const override { return current; }
    void CloseCurrentProject(bool remove) override { closes.push_back(remove); }

    std::function<void()> createFailure;
    std::shared_ptr<FakeProject> current;
    int created = 0;
    std::vector<bool> closes;
};

class FakeSelector : public Vorlix::TW::Service::AreaSelector::ISelector
{
public:
    void SetVisible(bool visible) override { calls.push_back(visible ? "SetVisible(1)" : "SetVisible(0)"); }
    void SetFreeze(bool frozen, bool) override { calls.push_back(frozen ? "SetFreeze(1)" : "SetFreeze(0)"); }
    void SetBlinkingEnabled(bool on) override { calls.push_back(on ? "Blink(1)" : "Blink(0)"); }
    void SetBlockMouseEvents(bool) override { }
    void SetSelectingMode(int) override { }
    void SetPickingStrategy(Vorlix::TW::Service::AreaSelector::IPickingStrategy*) override { }
    void StartSelectArea(Callback const& callback) override { pending = callback; }
    void SetDefaultAreaValidator(Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    void RequestArea(QRect const& rect) override { area.rect = rect; }
    void RequestAreaSize(QSize const&) override { }
    void RequestAreaShift(QPoint const&) override { }
    void RequestArea(QRect const& rect, Vorlix::TW::Service::AreaSelector::AreaValidator const& validator) override
    {
        area.rect = validator(rect, rect);
    }
    void RequestAreaSize(QSize const&, Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    void RequestAreaShift(QPoint const&, Vorlix::TW::Service::AreaSelector::AreaValidator const&) override { }
    Vorlix::TW::Service::AreaSelector::Area GetSelectedArea() const override { return area; }
    void SetPositioningStrategy(std::weak_ptr<Vorlix::TW::Service::AreaSelector::IPositioningStrategy> const&) override
    { }
    void AttachWidget(QWidget*) override { }
    void DetachWidget(QWidget*) override { }
    Vorlix::TW::Service::DesktopCanvas::Canvas* GetCanvas() override { return nullptr; }

    Calls calls;
    Callback pending;
    Vorlix::TW::Service::AreaSelector::Area area;
};

class FakeStimulus : public Tw::IExternalStimulusHandler
{
public:
    void RegisterActionHandler(QObject*, ActionHandler handler) override
    {
        ++registered;
        actionHandler = handler;
    }
    void UnregisterActionHandler(QObject*) override { --registered; }
    void BeginBusyA() override { calls.push_back("BeginBusyA"); }
    void EndBusyA() override { calls.push_back("EndBusyA"); }
    void BeginBusyB() override { calls.push_back("BeginBusyB"); }
    void EndBusyB() override { calls.push_back("EndBusyB"); }
    void BeginBusyC() override { calls.push_back("BeginBusyC"); }
    void EndBusyC() override { calls.push_back("EndBusyC"); }
    void ClearBusy() override { calls.push_back("ClearBusy"); }

    Calls calls;
    int registered = 0;
    ActionHandler actionHandler;
};

class FakePower : public Vorlix::App::IPowerManager
{
public:
    void DisableSleep() override { ++disabled; }
    void EnableSleep() override { ++enabled; }
    int disabled = 0;
    int enabled = 0;
};

class MemorySettings : public Vorlix::App::ISettingsManager
{
public:
    void SetBool(std::string const& key, bool value) override { bools[key] = value; }
    void SetInt(std::string const& key, int value) override { ints[key] = value; }
    void SetString(std::string const&, std::string const&) override { }
    void SetVectorByte(std::string const&, std::vector<unsigned char> const&) override { }
    bool GetBool(std::string const& key, bool fallback) const override
    {
        const auto found = bools.find(key);
        return found == bools.end() ? fallback : found->second;
    }
    int GetInt(std::string const& key, int fallback) const override
    {
        const auto found = ints.find(key);
        return found == ints.end() ? fallback : found->second;
    }
    std::string GetString(std::string const&, std::string const& fallback) const override { return fallback; }
    std::vector<unsigned char> GetVectorByte(
        std::string const&, std::vector<unsigned char> const& fallback) const override
    {
        return fallback;
    }
    bool HasKey(std::string const& key) const override { return bools.count(key) || ints.count(key); }
    void Remove(std::string const& key) override
    {
        bools.erase(key);
        ints.erase(key);
    }

    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
};

class FakeHandler : public Capturing::IHandler
{
public:
    void AttachExtension(std::shared_ptr<Vorlix::TW::Extension::IExtension> const&) override { }
    void ProcessAction(std::string const&) override { }
    void SetRunner(Vorlix::TW::Module::IModuleRunner*) override { }
    Vorlix::TW::Module::IModuleRunner* GetRunner() const override { return nullptr; }
    bool CloseRequest() override
    {
        calls.push_back("CloseRequest");
        return false;
    }
    void OnCaptureingStopped() override { calls.push_back("OnCaptureingStopped()"); }
    void OnCaptureingStopped(
        std::shared_ptr<Tw::IProject> const& project, std::function<void()>, std::function<void()>) override
    {
        calls.push_back("OnCaptureingStopped");
        handedOver = project;
    }
    void OnCaptureingCanceled() override
    {
        calls.push_back("OnCaptureingCanceled");
        if (onCanceled)
            onCanceled();
    }
    void ShowSettingsDialogPage(SettingsDialogPage) override { }
    void OpenProjectRequest(Vorlix::ioPath const&) override { }
    void OnExternalStimulusRecordShedule() override { calls.push_back("OnExternalStimulusRecordShedule"); }

    Calls calls;
    std::shared_ptr<Tw::IProject> handedOver;
    std::function<void()> onCanceled;
};

class FakeChecker : public Capturing::IChecker
{
public:
    explicit FakeChecker(bool pass)
        : m_pass(pass)
    { }
    bool Check() override { return m_pass; }

private:
    bool m_pass;
};

class FakePreparer : public Capturing::IPreparer
{
public:
    explicit FakePreparer(Calls* calls)
        : m_calls(calls)
    { }
    bool Activate() override
    {
        m_calls->push_back("Activate");
        return true;
    }
    bool Deactivate() override
    {
        m_calls->push_back("Deactivate");
        return true;
    }

private:
    Calls* m_calls;
};

class NoStatistics : public Vorlix::Tarnwell::Tracking::IStatisticsManager
{
public:
    void RegisterWidget(QWidget*) override { }
};

// Real windows and menus over in-memory settings.
using Windows = CapturingTest::FakeControllerFactory;

inline std::exception_ptr CameraFailure()
{
    return std::make_exception_ptr(Tw::ICaptureControllerEx::CameraCaptureInitException());
}

inline std::exception_ptr GraphicsFailure()
{
    return std::make_exception_ptr(Tw::ICaptureControllerEx::BrightloomInitException(0, 1));
}

inline std::function<void()> Throwing(std::exception_ptr const& error)
{
    return [error] { std::rethrow_exception(error); };
}

// The state over fake services, the real UI controller and windows; boxes are answered by a responder.
class CapturingState : public ::testing::Test
{
protected:
    CapturingState()
    {
        windows->uiSettings->SetShowCountdownWindow(true);
        pathsSettings->SetResultsFolderPath(folder.path());
        pathsSettings->SetScreenshotsFolderPath(folder.filePath("shots"));

        context.powerManager = power;
        context.globalHotkeyManager = hotkeyManager;
        context.externalStimulusHandler = stimulus;
        context.areaSelector = selector;
        context.pathsSettings = pathsSettings;
        context.settingsManager = settings;
        context.uiSettings = windows->uiSettings;
        context.projectManager = projects;
        context.parentProvider = parents;
        context.windowPositionHelper = positions;
    }

    ~CapturingState() override
    {
        state.reset();
        controller.reset();
    }

    void Make()
    {
        CapturingImpl::Makers makers;
        makers.checker = [this] { return std::make_unique<FakeChecker>(checksPass); };
        makers.preparer = [this] { return std::make_unique<FakePreparer>(&preparerCalls); };
        makers.menus = [this](bool on) { menus.push_back(on); };
        makers.trayShown = [this] { return trayShown; };
        context.captureController = engineInUse;
        controller = std::make_unique<CapturingUi::Controller>(windows, std::make_shared<NoStatistics>());
        captureLock.Lock();
        state = std::make_unique<CapturingImpl>(&context, windows->actions, captureLock, makers);
        state->stateReported = [this](int value) { states.push_back(value); };
        state->grabScreen = [](QRect const&) {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            return image;
        };
        state->SetUIController(controller.get());
        state->SetHandler(&handler);
    }

    // A preset over a fixed rectangle.
    bool Record(bool silent = false)
    {
        Capturing::Preset preset(
            "Capture-test", [] { return std::string("test"); }, nullptr);
        preset.SetArea({Capturing::Preset::Area::UseRect, QRect(100, 50, 640, 360)});
        preset.SetSilent(silent);
        preset.SetCaptureSettingsGetter([this] { return presetSettings; });
        return state->ActivatePreset(preset);
    }

    // Through the countdown and the first 1300 ms, by hand.
    void Running()
    {
        ASSERT_TRUE(Record());
        state->OnCountdownStarted();
        state->OnCountdownTimeout();
        state->OnStartTimer();
        state->OnControlsTimer();
        states.clear();
    }

    void Hotkey(char const* id) { emit hotkeyManager->HotkeyTriggered(Vorlix::App::GlobalHotkey(id, QKeySequence())); }

    QTemporaryDir folder;
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    std::shared_ptr<FakePower> power = std::make_shared<FakePower>();
    std::shared_ptr<Tw::GlobalHotkeyManager> hotkeyManager
        = std::make_shared<Tw::GlobalHotkeyManager>(windows->hotkeys);
    std::shared_ptr<FakeStimulus> stimulus = std::make_shared<FakeStimulus>();
    std::shared_ptr<FakeSelector> selector = std::make_shared<FakeSelector>();
    std::shared_ptr<Tw::PathsSettings> pathsSettings = std::make_shared<Tw::PathsSettings>();
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<FakeProjects> projects = std::make_shared<FakeProjects>();
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    // The engine the state drives; the fake unless a test sets another before Make.
    std::shared_ptr<Tw::ICaptureControllerEx> engineInUse = engine;
    std::shared_ptr<Tw::UI::ParentProvider> parents = std::make_shared<Tw::UI::ParentProvider>();
    std::shared_ptr<Vorlix::TW::UI::WindowPositionHelper> positions
        = std::make_shared<Vorlix::TW::UI::WindowPositionHelper>();
    Capturing::Context context;
    Vorlix::BoolLock captureLock;
    FakeHandler handler;
    Tw::CaptureSettings presetSettings;
    bool checksPass = true;
    bool trayShown = true;
    Calls preparerCalls;
    std::vector<bool> menus;
    std::vector<int> states;
    AlertResponder boxes;
    std::unique_ptr<CapturingUi::Controller> controller;
    std::unique_ptr<CapturingImpl> state;
};

} // namespace
