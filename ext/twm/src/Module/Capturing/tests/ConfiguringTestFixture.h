#pragma once

// The configuring state over a real UI controller, windows, menus and settings; the area selector, the module
// handler, the start preset and the external-stimulus handler are fakes that record what they are asked.

#include "FakeLookAndFeel.h"

#include <Module/Capturing/Context.h>
#include <Module/Capturing/IHandler.h>
#include <Module/Capturing/State/Configuring.h>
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
#include <Service/AreaSelector/ISelector.h>
#include <Service/AreaSelector/UI/InfoLabel.h>
#include <Service/DesktopCanvas/Canvas.h>
#include <Service/DesktopCanvas/ScreenLayout.h>
#include <Service/ScreenPrompt/ScreenPromptManager.h>

#include <AudioControl/AudioController.h>
#include <CaptureSettingsController/ICaptureSettingsController.h>
#include <PresetAction/IPreset.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>

#include <corebase/BoolLock.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/ISettingsManager.h>
#include <libTWApp/IExternalStimulusHandler.h>
#include <libTWApp/IStatisticsManager.h>
#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUiWindowPositionHelper/WindowPositionHelper.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/PathsSettings.h>
#include <libTWUserSettings/ProductSettings.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ConfiguringTest {

namespace Capturing = Vorlix::TW::Module::Capturing;
namespace CapturingUi = Vorlix::TW::Module::Capturing::UI;
namespace AreaSelector = Vorlix::TW::Service::AreaSelector;
namespace Layout = Vorlix::TW::Service::DesktopCanvas::Detail;
using Vorlix::TW::UI::ActionsController::ActionsController;

class MemorySettings : public Vorlix::App::ISettingsManager
{
public:
    void SetBool(std::string const& key, bool value) override { bools[key] = value; }
    void SetInt(std::string const& key, int value) override { ints[key] = value; }
    void SetString(std::string const& key, std::string const& value) override { strings[key] = value; }
    void SetVectorByte(std::string const& key, std::vector<unsigned char> const& value) override
    {
        bytes[key] = value;
    }
    bool GetBool(std::string const& key, bool defaultValue) const override { return Find(bools, key, defaultValue); }
    int GetInt(std::string const& key, int defaultValue) const override { return Find(ints, key, defaultValue); }
    std::string GetString(std::string const& key, std::string const& defaultValue) const override
    {
        return Find(strings, key, defaultValue);
    }
    std::vector<unsigned char> GetVectorByte(
        std::string const& key, std::vector<unsigned char> const& defaultValue) const override
    {
        return Find(bytes, key, defaultValue);
    }
    bool HasKey(std::string const& key) const override
    {
        return bools.count(key) || ints.count(key) || strings.count(key) || bytes.count(key);
    }
    void Remove(std::string const& key) override
    {
        bools.erase(key);
        ints.erase(key);
        strings.erase(key);
        bytes.erase(key);
    }

    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::vector<unsigned char>> bytes;

private:
    template <class Map, class T> static T Find(Map const& map, std::string const& key, T const& fallback)
    {
        auto const it = map.find(key);
        return it == map.end() ? fallback : it->second;
    }
};

// Holds the selected area; a validated request stores what the validator makes of it.
class FakeSelector : public AreaSelector::ISelector
{
public:
    void SetVisible(bool v) override { visible = v; }
    void SetFreeze(bool f, bool) override { frozen = f; }
    void SetBlinkingEnabled(bool) override { }
    void SetBlockMouseEvents(bool) override { }
    void SetSelectingMode(int) override { }
    void SetPickingStrategy(AreaSelector::IPickingStrategy*) override { }
    void StartSelectArea(Callback const& callback) override
    {
        ++selections;
        pending = callback;
    }
    void SetDefaultAreaValidator(AreaSelector::AreaValidator const&) override { }
    void RequestArea(QRect const& rect) override
    {
        requests.push_back(rect);
        area.rect = rect;
    }
    void RequestAreaSize(QSize const& size) override { sizes.push_back(size); }
    void RequestAreaShift(QPoint const& offset) override { shifts.push_back(offset); }
    void RequestArea(QRect const& rect, AreaSelector::AreaValidator const& validator) override
    {
        ++validatedRequests;
        area.rect = validator ? validator(rect, area.rect) : rect;
    }
    void RequestAreaSize(QSize const& size, AreaSelector::AreaValidator const&) override { sizes.push_back(size); }
    void RequestAreaShift(QPoint const& offset, AreaSelector::AreaValidator const&) override
    {
        shifts.push_back(offset);
    }
    AreaSelector::Area GetSelectedArea() const override { return area; }
    void SetPositioningStrategy(std::weak_ptr<AreaSelector::IPositioningStrategy> const&) override { }
    void AttachWidget(QWidget*) override { }
    void DetachWidget(QWidget*) override { }
    Vorlix::TW::Service::DesktopCanvas::Canvas* GetCanvas() override { return nullptr; }

    // Ends the running selection as the user would.
    void Finish(bool ok)
    {
        ASSERT_TRUE(pending);
        auto const callback = pending;
        pending = nullptr;
        callback(ok, ok ? area : AreaSelector::Area {});
    }

    bool visible = false;
    bool frozen = false;
    int selections = 0;
    int validatedRequests = 0;
    Callback pending;
    AreaSelector::Area area;
    std::vector<QRect> requests;
    std::vector<QSize> sizes;
    std::vector<QPoint> shifts;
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
        ++closeRequests;
        return onClose ? onClose() : closeAnswer;
    }
    void OnCaptureingStopped() override { }
    void OnCaptureingStopped(
        std::shared_ptr<Vorlix::Tarnwell::IProject> const&, std::function<void()>, std::function<void()>) override
    { }
    void OnCaptureingCanceled() override { }
    void ShowSettingsDialogPage(SettingsDialogPage page) override { pages.push_back(page); }
    void OpenProjectRequest(Vorlix::ioPath const&) override { }
    void OnExternalStimulusRecordShedule() override { }

    bool closeAnswer = false;
    std::function<bool()> onClose;
    int closeRequests = 0;
    std::vector<int> pages;
};

class FakeStartPreset : public Vorlix::TW::PresetAction::IPreset
{
public:
    void RegisterEventHandler(Vorlix::TW::PresetAction::IPresetObserver*) override { }
    void UnregisterEventHandler(Vorlix::TW::PresetAction::IPresetObserver*) override { }
    std::string GetType() const override { return "Capture"; }
    std::string GetId() const override { return "Capture-Main"; }
    std::string GetName() const override { return "Main"; }
    bool IsAvailable() const override { return true; }
    bool Activate() const override
    {
        ++activations;
        return answer;
    }

    bool answer = true;
    mutable int activations = 0;
};

class RecordingStimuli : public Vorlix::Tarnwell::IExternalStimulusHandler
{
public:
    void RegisterActionHandler(QObject*, ActionHandler) override { }
    void UnregisterActionHandler(QObject*) override { }
    void BeginBusyA() override { calls.push_back("BeginA"); }
    void EndBusyA() override { calls.push_back("EndA"); }
    void BeginBusyB() override { calls.push_back("BeginB"); }
    void EndBusyB() override { calls.push_back("EndB"); }
    void BeginBusyC() override { calls.push_back("BeginC"); }
    void EndBusyC() override { calls.push_back("EndC"); }
    void ClearBusy() override { calls.push_back("Clear"); }

    std::vector<std::string> calls;
};

class FakeCaptureSettings : public Vorlix::Tarnwell::ICaptureSettingsController
{
public:
    std::shared_ptr<Vorlix::Tarnwell::CaptureAudioSettings> GetAudioSettings() const override { return audio; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureVideoSettings> GetVideoSettings() const override { return nullptr; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureCursorSettings> GetCursorSettings() const override { return cursor; }
    std::shared_ptr<Vorlix::Tarnwell::CaptureKeyboardSettings> GetKeyboardSettings() const override
    {
        return keyboard;
    }
    std::shared_ptr<Vorlix::Tarnwell::CaptureWebCameraSettings> GetWebCameraSettings() const override
    {
        return nullptr;
    }
    std::shared_ptr<Vorlix::Tarnwell::CaptureGeneralSettings> GetGeneralSettings() const override { return nullptr; }
    Vorlix::Tarnwell::CaptureSettings GetCaptureSettings() const override { return {}; }

    std::shared_ptr<Vorlix::Tarnwell::CaptureAudioSettings> audio
        = std::make_shared<Vorlix::Tarnwell::CaptureAudioSettings>();
    std::shared_ptr<Vorlix::Tarnwell::CaptureCursorSettings> cursor
        = std::make_shared<Vorlix::Tarnwell::CaptureCursorSettings>();
    std::shared_ptr<Vorlix::Tarnwell::CaptureKeyboardSettings> keyboard
        = std::make_shared<Vorlix::Tarnwell::CaptureKeyboardSettings>();
};

class NoStatistics : public Vorlix::Tarnwell::Tracking::IStatisticsManager
{
public:
    void RegisterWidget(QWidget*) override { }
};

// Real windows and menus over in-memory settings.
class WindowFactory : public CapturingUi::IControllerFactory
{
public:
    WindowFactory()
    {
        auto contexts = Vorlix::TW::UI::Action::GetCommonActionParameters();
        contexts += Vorlix::TW::UI::Action::GetCaptureCommonParameters();
        contexts += CapturingUi::Action::GetCaptureModuleActionParameters();
        actions->CreateActions(contexts);
    }

    CapturingUi::VideoPanel* CreateVideoPanel() override
    {
        return new CapturingUi::VideoPanel(customization, uiSettings, nullptr);
    }
    CapturingUi::VideoRecordPanel* CreateVideoRecordPanel() override
    {
        return new CapturingUi::VideoRecordPanel(customization, lookAndFeel);
    }
    CapturingUi::CaptureControlPanel* CreateCaptureControlPanel() override
    {
        return new CapturingUi::CaptureControlPanel(nullptr);
    }
    CapturingUi::CountdownWindow* CreateCountdownWindow() override
    {
        return new CapturingUi::CountdownWindow(uiSettings, hotkeys, scheduler);
    }
    AreaSelector::InfoLabel* CreateAreaInfoPanel() override { return new AreaSelector::InfoLabel; }

    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureTrayIcon> GetCaptureTrayIcon() override { return trayIcon; }
    std::shared_ptr<Vorlix::Tarnwell::UI::MainMenuBar> GetMainMenuBar() override { return mainMenuBar; }
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureDockMenu> GetCaptureDockMenu() override { return dockMenu; }
    std::shared_ptr<Vorlix::TW::UI::CommonMenuBar> GetVideoPanelMenuBar() override { return panelBar; }
    std::shared_ptr<Vorlix::TW::UI::CommonMenuBar> GetVideoRecordPanelMenuBar() override { return recordBar; }
    std::shared_ptr<ActionsController> GetActionsController() override { return actions; }
    std::shared_ptr<Vorlix::TW::UI::AbstractTrayMenu> CreateVideoPanelTrayMenu() override { return panelTray; }
    std::shared_ptr<Vorlix::TW::UI::AbstractTrayMenu> CreateVideoRecordPanelTrayMenu() override { return recordTray; }
    std::shared_ptr<Vorlix::TW::UI::AbstractDockMenu> CreateVideoPanelDockMenu() override { return panelDock; }
    std::shared_ptr<Vorlix::TW::UI::AbstractDockMenu> CreateVideoRecordPanelDockMenu() override { return recordDock; }

    std::shared_ptr<Vorlix::App::CustomizationManager> customization
        = std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {});
    std::shared_ptr<CapturingTest::FakeLookAndFeel> lookAndFeel = std::make_shared<CapturingTest::FakeLookAndFeel>();
    std::shared_ptr<Vorlix::Tarnwell::UiSettings> uiSettings = std::make_shared<Vorlix::Tarnwell::UiSettings>();
    std::shared_ptr<Vorlix::Tarnwell::HotkeySettings> hotkeys = std::make_shared<Vorlix::Tarnwell::HotkeySettings>();
    std::shared_ptr<Vorlix::Tarnwell::SchedulerSettings> scheduler
        = std::make_shared<Vorlix::Tarnwell::SchedulerSettings>();
    std::shared_ptr<Vorlix::Tarnwell::ProductSettings> product = std::make_shared<Vorlix::Tarnwell::ProductSettings>();
    std::shared_ptr<ActionsController> actions = std::make_shared<ActionsController>(customization);
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureTrayIcon> trayIcon
        = std::make_shared<Vorlix::Tarnwell::UI::CaptureTrayIcon>(customization);
    std::shared_ptr<Vorlix::Tarnwell::UI::ParentProvider> parents
        = std::make_shared<Vorlix::Tarnwell::UI::ParentProvider>();
    std::shared_ptr<Vorlix::Tarnwell::UI::MainMenuBar> mainMenuBar
        = std::make_shared<Vorlix::Tarnwell::UI::MainMenuBar>(customization, parents);
    std::shared_ptr<Vorlix::Tarnwell::UI::CaptureDockMenu> dockMenu
        = std::make_shared<Vorlix::Tarnwell::UI::CaptureDockMenu>();
    std::shared_ptr<CapturingUi::VideoPanelMenuBar> panelBar
        = std::make_shared<CapturingUi::VideoPanelMenuBar>(actions, product, lookAndFeel);
    std::shared_ptr<CapturingUi::VideoRecordPanelMenuBar> recordBar
        = std::make_shared<CapturingUi::VideoRecordPanelMenuBar>(actions, product, lookAndFeel);
    std::shared_ptr<CapturingUi::VideoPanelTrayMenu> panelTray
        = std::make_shared<CapturingUi::VideoPanelTrayMenu>(actions);
    std::shared_ptr<CapturingUi::VideoRecordPanelTrayMenu> recordTray
        = std::make_shared<CapturingUi::VideoRecordPanelTrayMenu>(actions);
    std::shared_ptr<CapturingUi::VideoPanelDockMenu> panelDock
        = std::make_shared<CapturingUi::VideoPanelDockMenu>(actions);
    std::shared_ptr<CapturingUi::VideoRecordPanelDockMenu> recordDock
        = std::make_shared<CapturingUi::VideoRecordPanelDockMenu>(actions);
};

class ConfiguringFixture : public ::testing::Test
{
protected:
    ConfiguringFixture()
    {
        // The selection prompt is turned off, so a selection starts as soon as it is asked for.
        settings->SetBool(Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager::KEY_DONT_SHOW_AREA_SELECTION, true);
        paths->SetScreenshotsFolderPath(shots.path() + QStringLiteral("/Screenshots"));
        SetLayout({QRect(0, 0, 1920, 1080)}, 0);

        context.globalHotkeyManager = hotkeyManager;
        context.externalStimulusHandler = stimuli;
        context.areaSelector = selector;
        context.screenPromptManager = prompts;
        context.captureSettingsController = captureSettings;
        context.pathsSettings = paths;
        context.captureSchedulerSettings = windows->scheduler;
        context.settingsManager = settings;
        context.uiSettings = windows->uiSettings;
        context.audioController = std::make_shared<Vorlix::Tarnwell::AudioController>();
        context.parentProvider = parents;
        context.windowPositionHelper = std::make_shared<Vorlix::TW::UI::WindowPositionHelper>();
        controller = std::make_unique<CapturingUi::Controller>(windows, std::make_shared<NoStatistics>());
    }

    ~ConfiguringFixture() override
    {
        state.reset();
        controller.reset();
        // Windows and tray menus go through the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Layout::SetScreenLayoutForTesting(std::nullopt);
    }

    static void SetLayout(QVector<QRect> const& screens, int primary)
    {
        Layout::ScreenLayout layout;
        layout.screens = screens;
        layout.primary = primary;
        Layout::SetScreenLayoutForTesting(layout);
    }

    // Made as the module makes it at activation.
    void Link()
    {
        state = std::make_unique<Capturing::Configuring>(&context, windows->actions, lock);
        state->SetUIController(controller.get());
        state->SetHandlers(&handler);
        state->SetStartCapturePreset(startPreset);
    }

    // Links and shows the panel beside the given area, as the main configuration does.
    void LinkAndShow(QRect const& rect = QRect(100, 50, 640, 360))
    {
        Link();
        Capturing::Preset preset("Main", nullptr, nullptr);
        preset.SetArea({Capturing::Preset::Area::UseRect, rect});
        ASSERT_TRUE(state->ActivatePreset(preset));
        stimuli->calls.clear();
    }

    CapturingUi::VideoPanel* Panel() const { return controller->GetVideoPanel(); }
    QAction* Action(const char* id) const { return windows->actions->GetActionById(QString::fromLatin1(id)); }
    // The configuring menus are enabled only in the ready states.
    bool MenusEnabled() const { return windows->panelBar->isEnabled(); }
    void Press(const char* hotkeyId) const
    {
        emit hotkeyManager->HotkeyTriggered(Vorlix::App::GlobalHotkey(QString::fromLatin1(hotkeyId), {}));
    }

    QTemporaryDir shots;
    std::shared_ptr<WindowFactory> windows = std::make_shared<WindowFactory>();
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<FakeSelector> selector = std::make_shared<FakeSelector>();
    std::shared_ptr<RecordingStimuli> stimuli = std::make_shared<RecordingStimuli>();
    std::shared_ptr<FakeCaptureSettings> captureSettings = std::make_shared<FakeCaptureSettings>();
    std::shared_ptr<Vorlix::Tarnwell::PathsSettings> paths = std::make_shared<Vorlix::Tarnwell::PathsSettings>();
    std::shared_ptr<Vorlix::Tarnwell::UI::ParentProvider> parents
        = std::make_shared<Vorlix::Tarnwell::UI::ParentProvider>();
    std::shared_ptr<Vorlix::Tarnwell::GlobalHotkeyManager> hotkeyManager
        = std::make_shared<Vorlix::Tarnwell::GlobalHotkeyManager>(windows->hotkeys);
    std::shared_ptr<Vorlix::TW::Service::DesktopCanvas::Canvas> canvas
        = std::make_shared<Vorlix::TW::Service::DesktopCanvas::Canvas>();
    std::shared_ptr<Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager> prompts
        = std::make_shared<Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager>(canvas, settings);
    std::shared_ptr<FakeStartPreset> startPreset = std::make_shared<FakeStartPreset>();
    FakeHandler handler;
    Vorlix::BoolLock lock;
    Capturing::Context context;
    std::unique_ptr<CapturingUi::Controller> controller;
    std::unique_ptr<Capturing::Configuring> state;
};

} // namespace ConfiguringTest
