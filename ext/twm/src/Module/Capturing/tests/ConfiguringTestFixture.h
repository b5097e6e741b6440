#pragma once

// The configuring state as the factory makes it, over the kit's real services and the real UI controller; the
// module handler and the start preset are fakes, the selector and the external-stimulus handler the real ones
// with what they are asked in view.

#include "ServiceKit.h"

#include <Module/Capturing/Factory.h>
#include <Module/Capturing/IHandler.h>
#include <Module/Capturing/Preset/Preset.h>
#include <Module/Capturing/State/Configuring.h>
#include <Module/Capturing/UI/Controller/Controller.h>
#include <Module/Capturing/UI/Menu/CaptureModuleActions.h>
#include <Module/Capturing/UI/VideoPanel/VideoPanel.h>
#include <Service/AreaSelector/Selector.h>
#include <Service/AreaSelector/UI/InfoLabel.h>
#include <Service/DesktopCanvas/ScreenLayout.h>
#include <Service/ScreenPrompt/ScreenPromptManager.h>

#include <CaptureSettingsController/CaptureSettingsController.h>
#include <PresetAction/IPreset.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/Menu/CommonMenuBar.h>
#include <UI/ParentProvider/ParentProvider.h>

#include <libApplication/SettingsManager.h>
#include <libTWApp/ExternalStimulusHandler.h>
#include <libTWApp/StatisticsManager.h>
#include <libTWCaptureSettings/CaptureCursorSettings.h>
#include <libTWCaptureSettings/CaptureKeyboardSettings.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUserSettings/PathsSettings.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ConfiguringTest {

namespace Capturing = Vorlix::TW::Module::Capturing;
namespace CapturingUi = Vorlix::TW::Module::Capturing::UI;
namespace AreaSelector = Vorlix::TW::Service::AreaSelector;
namespace Layout = Vorlix::TW::Service::DesktopCanvas::Detail;

// The real selector; an interactive selection is held for the test to end.
class WatchedSelector : public AreaSelector::Selector
{
public:
    using Selector::Selector;
    void SetVisible(bool v) override
    {
        visible = v;
        Selector::SetVisible(v);
    }
    void SetFreeze(bool f, bool shadow) override
    {
        frozen = f;
        Selector::SetFreeze(f, shadow);
    }
    void StartSelectArea(Callback const& callback) override
    {
        ++selections;
        pending = callback;
    }
    void RequestArea(QRect const& rect) override
    {
        requests.push_back(rect);
        Selector::RequestArea(rect);
    }
    void RequestAreaSize(QSize const& size) override
    {
        sizes.push_back(size);
        Selector::RequestAreaSize(size);
    }
    void RequestAreaShift(QPoint const& offset) override
    {
        shifts.push_back(offset);
        Selector::RequestAreaShift(offset);
    }

    // Ends the held selection as the user would.
    void Finish(bool ok)
    {
        ASSERT_TRUE(pending);
        auto const callback = pending;
        pending = nullptr;
        callback(ok, ok ? GetSelectedArea() : AreaSelector::Area {});
    }

    bool visible = false;
    bool frozen = false;
    int selections = 0;
    Callback pending;
    std::vector<QRect> requests;
    std::vector<QSize> sizes;
    std::vector<QPoint> shifts;
};

class RecordingStimuli : public Vorlix::Tarnwell::ExternalStimulusHandler
{
public:
    void BeginBusyA() override
    {
        calls.push_back("BeginA");
        ExternalStimulusHandler::BeginBusyA();
    }
    void EndBusyA() override
    {
        calls.push_back("EndA");
        ExternalStimulusHandler::EndBusyA();
    }
    void BeginBusyB() override
    {
        calls.push_back("BeginB");
        ExternalStimulusHandler::BeginBusyB();
    }
    void EndBusyB() override
    {
        calls.push_back("EndB");
        ExternalStimulusHandler::EndBusyB();
    }
    void BeginBusyC() override
    {
        calls.push_back("BeginC");
        ExternalStimulusHandler::BeginBusyC();
    }
    void EndBusyC() override
    {
        calls.push_back("EndC");
        ExternalStimulusHandler::EndBusyC();
    }
    void ClearBusy() override
    {
        calls.push_back("Clear");
        ExternalStimulusHandler::ClearBusy();
    }

    std::vector<std::string> calls;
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
        return onActivate ? onActivate() : answer;
    }

    bool answer = true;
    std::function<bool()> onActivate;
    mutable int activations = 0;
};

class ConfiguringFixture : public ::testing::Test
{
protected:
    ConfiguringFixture()
    {
        SetLayout({QRect(0, 0, 1920, 1080)}, 0);
        // The selection prompt is turned off, so a selection starts as soon as it is asked for.
        kit.settings->SetBool(
            Vorlix::TW::Service::ScreenPrompt::ScreenPromptManager::KEY_DONT_SHOW_AREA_SELECTION, true);
        kit.selector = selector;
        kit.stimuli = stimuli;
        factory = kit.MakeFactory();
        controller = std::make_unique<CapturingUi::Controller>(factory, kit.statistics);
    }

    ~ConfiguringFixture() override
    {
        state.reset();
        controller.reset();
        factory.reset();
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
        state = factory->CreateConfiguring(controller.get());
        state->SetHandlers(&handler);
        state->SetStartCapturePreset(startPreset);
    }

    static std::unique_ptr<Capturing::Preset> MakePreset(int flags, QRect const& rect = {}, bool hidden = false)
    {
        auto preset = std::make_unique<Capturing::Preset>("Main", nullptr, nullptr);
        preset->SetArea({flags, rect});
        preset->SetHidden(hidden);
        return preset;
    }

    // Links and shows the panel beside the given area, as the main configuration does.
    void LinkAndShow(QRect const& rect = QRect(100, 50, 640, 360))
    {
        Link();
        ASSERT_TRUE(state->ActivatePreset(*MakePreset(Capturing::Preset::Area::UseRect, rect)));
        stimuli->calls.clear();
    }

    CapturingUi::VideoPanel* Panel() const { return controller->GetVideoPanel(); }
    QAction* Action(const char* id) const
    {
        return factory->GetActionsController()->GetActionById(QString::fromLatin1(id));
    }
    // The configuring menus are enabled only in the ready states.
    bool MenusEnabled() const { return factory->GetVideoPanelMenuBar()->isEnabled(); }
    void Press(const char* hotkeyId) const
    {
        emit kit.hotkeys->HotkeyTriggered(Vorlix::App::GlobalHotkey(QString::fromLatin1(hotkeyId), {}));
    }
    Vorlix::Tarnwell::CaptureCursorSettings& Cursor() const { return *kit.captureSettings->GetCursorSettings(); }
    Vorlix::Tarnwell::CaptureKeyboardSettings& Keyboard() const { return *kit.captureSettings->GetKeyboardSettings(); }

    CapturingTest::ServiceKit kit;
    std::shared_ptr<WatchedSelector> selector = std::make_shared<WatchedSelector>(kit.canvas);
    std::shared_ptr<RecordingStimuli> stimuli = std::make_shared<RecordingStimuli>();
    std::shared_ptr<FakeStartPreset> startPreset = std::make_shared<FakeStartPreset>();
    FakeHandler handler;
    std::shared_ptr<Capturing::Factory> factory;
    std::unique_ptr<CapturingUi::Controller> controller;
    std::unique_ptr<Capturing::Configuring> state;
};

} // namespace ConfiguringTest
