#include "Module/Capturing/Module.h"

#include "HostFakes.h"
#include "ServiceKit.h"

#include "Extension/IExtension.h"
#include "Module/Capturing/Extension/SchedulingExtension.h"
#include "Module/Capturing/Factory.h"
#include "Module/Capturing/UI/Menu/CaptureModuleActions.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"
#include "Module/ICanQuit.h"
#include "ModuleRunner/ModuleRunner.h"
#include "Service/AreaSelector/Selector.h"

#include <Hypodermic/Hypodermic.h>
#include <PresetAction/IPreset.h>
#include <PresetAction/Storage.h>
#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <libApplication/LinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libApplication/SettingsWrapper.h>
#include <libTWApp/ExternalStimulusHandler.h>
#include <libTWApp/StatisticsManager.h>
#include <libTWUserSettings/HotkeySettings.h>

#include <testsupport/LogLines.h>
#include <testsupport/Wait.h>

#include <QAction>
#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Vorlix;
using TW::Module::Capturing::Factory;
using CapturingModule = TW::Module::Capturing::Module;
using RunState = TW::Module::IModule::RunState;

// The ids of the presets the module handled, in order, with " hidden" after a hidden one.
std::vector<std::string> HandledPresets(Klipwerk::Test::LogLines const& log)
{
    std::vector<std::string> handled;
    for (std::string const& line : log.lines(google::GLOG_INFO)) {
        auto const at = line.find("PresetHandler::Handle");
        if (at == std::string::npos)
            continue;
        auto const id = line.find("Capture-", at);
        if (id != std::string::npos)
            handled.push_back(line.substr(id));
    }
    return handled;
}

int LiveVideoPanels()
{
    auto const widgets = QApplication::allWidgets();
    return static_cast<int>(std::count_if(widgets.begin(), widgets.end(),
        [](QWidget* widget) { return qobject_cast<TW::Module::Capturing::UI::VideoPanel*>(widget) != nullptr; }));
}

class StoredPreset : public TW::PresetAction::IPreset
{
public:
    explicit StoredPreset(std::string id)
        : m_id(std::move(id))
    { }
    void RegisterEventHandler(TW::PresetAction::IPresetObserver*) override { }
    void UnregisterEventHandler(TW::PresetAction::IPresetObserver*) override { }
    std::string GetType() const override { return "Capture"; }
    std::string GetId() const override { return m_id; }
    std::string GetName() const override { return m_id; }
    bool IsAvailable() const override { return true; }
    bool Activate() const override { return false; }

private:
    std::string m_id;
};

class PlainExtension : public TW::Extension::IExtension
{
public:
    bool AttchToModule(std::weak_ptr<TW::Module::IModule>) override { return true; }
    bool AttchToHandler(std::weak_ptr<TW::Module::IHandler>) override { return false; }
};

class QuitExtension : public PlainExtension, public TW::ICanQuit
{
public:
    explicit QuitExtension(bool answer)
        : m_answer(answer)
    { }
    bool CanQuit() const override
    {
        ++asked;
        return m_answer;
    }
    mutable int asked = 0;

private:
    bool m_answer;
};

// A handler of another kind than the capturing one.
class PlainHandler : public TW::Module::IHandler
{
public:
    void AttachExtension(std::shared_ptr<TW::Extension::IExtension> const&) override { }
    void ProcessAction(std::string const&) override { }
    void SetRunner(TW::Module::IModuleRunner*) override { }
    TW::Module::IModuleRunner* GetRunner() const override { return nullptr; }
};

// Tells whether the tray icon was off while the user chose a project.
class WatchingProjectSelector : public CapturingTest::ScriptedProjectSelector
{
public:
    std::string SelectProjectPath() override
    {
        trayEnabledWhileAsked = tray && tray->IsEnabled();
        return ScriptedProjectSelector::SelectProjectPath();
    }
    std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> tray;
    bool trayEnabledWhileAsked = true;
};

// The module over a real factory and services, in the runner beside a stand-in of the common module.
class ModuleTest : public ::testing::Test
{
protected:
    ModuleTest()
    {
        projectSelector->tray = kit.tray;
        factory = kit.MakeFactory();
        module = std::make_shared<CapturingModule>(factory, kit.stimuli, projectSelector, kit.statistics);
        runner->AttachModule(other);
        runner->AttachModule(module);
        runner->AttachHandler(handler);
        runner->InitializeModulesAndHandlers();
    }

    QAction* Action(QString const& id) const { return factory->GetActionsController()->GetActionById(id); }

    CapturingTest::ServiceKit kit;
    std::shared_ptr<WatchingProjectSelector> projectSelector = std::make_shared<WatchingProjectSelector>();
    std::shared_ptr<Factory> factory;
    std::shared_ptr<CapturingModule> module;
    std::shared_ptr<TW::Test::FakeCommonModule> other = std::make_shared<TW::Test::FakeCommonModule>();
    std::shared_ptr<TW::Test::FakeCapturingHandler> handler = std::make_shared<TW::Test::FakeCapturingHandler>();
    std::unique_ptr<TW::ModuleRunner> runner = std::make_unique<TW::ModuleRunner>();
};

TEST_F(ModuleTest, ActivatingTwiceCreatesNothingNew)
{
    Klipwerk::Test::LogLines log;
    EXPECT_FALSE(module->IsActivated());
    module->Activate();
    ASSERT_TRUE(module->IsActivated());
    EXPECT_EQ(LiveVideoPanels(), 1);
    module->Activate();
    EXPECT_TRUE(module->IsActivated());
    EXPECT_EQ(LiveVideoPanels(), 1);
    EXPECT_EQ(HandledPresets(log), (std::vector<std::string> {"Capture-MainConfiguration"}));

    module->Deactivate();
    EXPECT_FALSE(module->IsActivated());
    // The windows go later, with the controller.
    KW_TRY_COMPARE(LiveVideoPanels(), 0);
}

TEST_F(ModuleTest, RunStatesShowTheirConfigurationOnly)
{
    struct Case
    {
        RunState state;
        std::string handled;
        bool throughRunner;
    };
    // A hidden start goes through the runner, which deactivates the other module and activates this one
    // without the main configuration.
    Case const cases[] = {
        {RunState::Normal, "Capture-MainConfiguration", false},
        {RunState::Visible, "Capture-MainConfiguration", false},
        {RunState::Hidden, "Capture-MainConfiguration hidden", true},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.state));
        other->activated = true;
        other->calls.clear();
        Klipwerk::Test::LogLines log;
        module->Activate(row.state);
        EXPECT_TRUE(module->IsActivated());
        EXPECT_EQ(HandledPresets(log), (std::vector<std::string> {row.handled}));
        EXPECT_EQ(other->calls, row.throughRunner ? std::vector<std::string> {"Deactivate"} : std::vector<std::string> {});
        EXPECT_EQ(runner->GetActiveModule(), row.throughRunner ? static_cast<TW::Module::IModule*>(module.get()) : other.get());
        module->Deactivate();
    }
}

TEST_F(ModuleTest, HiddenStartWithoutARunnerStaysInactive)
{
    CapturingModule alone(factory, kit.stimuli, projectSelector, kit.statistics);
    Klipwerk::Test::LogLines log;
    alone.Activate(RunState::Hidden);
    EXPECT_FALSE(alone.IsActivated());
    EXPECT_EQ(log.linesFrom(google::GLOG_ERROR).size(), 1u);
}

TEST_F(ModuleTest, RegisteredPresetWhileAnotherModuleIsActiveGoesThroughTheRunner)
{
    for (std::string const id : {"Capture-RepeatLastConfiguration", "Capture-RegionCapture"}) {
        SCOPED_TRACE(id);
        other->Activate();
        other->calls.clear();
        ASSERT_NE(other->presets, nullptr);
        auto const preset = other->presets->Get(id);
        ASSERT_TRUE(preset);
        Klipwerk::Test::LogLines log;
        preset->Activate();
        EXPECT_TRUE(module->IsActivated());
        EXPECT_EQ(other->calls, (std::vector<std::string> {"Deactivate"}));
        EXPECT_EQ(runner->GetActiveModule(), static_cast<TW::Module::IModule*>(module.get()));
        // Only the preset itself was handled: the activation it caused showed no main configuration.
        EXPECT_EQ(HandledPresets(log), (std::vector<std::string> {id}));
        module->Deactivate();
    }
}

TEST_F(ModuleTest, RegistersFivePresetsAndLeavesStoredOnesInPlace)
{
    TW::PresetAction::Storage storage;
    auto const earlier = std::make_shared<StoredPreset>("Capture-MainConfiguration");
    storage.Add(earlier);
    module->RegisterPresetActions(storage);
    std::list<std::string> ids = storage.GetListId();
    ids.sort();
    EXPECT_EQ(ids,
        (std::list<std::string> {"Capture-FullscreenCapture", "Capture-MainConfiguration", "Capture-RegionCapture",
            "Capture-RepeatLastConfiguration", "Capture-SilentCapture"}));
    EXPECT_EQ(storage.Get("Capture-MainConfiguration"), earlier);
}

TEST_F(ModuleTest, QuitsOnlyWhenNoExtensionRefuses)
{
    EXPECT_TRUE(module->CanQuit());
    auto const plain = std::make_shared<PlainExtension>();
    module->AttachExtension(plain);
    EXPECT_TRUE(module->CanQuit());

    auto const agreeing = std::make_shared<QuitExtension>(true);
    auto const refusing = std::make_shared<QuitExtension>(false);
    auto const later = std::make_shared<QuitExtension>(true);
    module->AttachExtension(agreeing);
    EXPECT_TRUE(module->CanQuit());
    module->AttachExtension(refusing);
    module->AttachExtension(later);
    EXPECT_FALSE(module->CanQuit());
    EXPECT_EQ(agreeing->asked, 2);
    EXPECT_EQ(refusing->asked, 1);
    EXPECT_EQ(later->asked, 0) << "the first refusal ends the walk";
}

TEST_F(ModuleTest, StopAndShowWindowActOnlyWhileActive)
{
    QSignalSpy shown(Action(TW::UI::Action::ACTION_SHOW_ACTIVE_WINDOW), &QAction::triggered);
    module->StopCapture();
    module->ShowActiveWindow();
    EXPECT_FALSE(module->IsActivated());
    EXPECT_EQ(shown.count(), 0);

    module->Activate();
    module->StopCapture();
    module->ShowActiveWindow();
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(ModuleTest, HotkeysKeepTheirActionsShortcutsAlsoWhileInactive)
{
    using namespace TW::Module::Capturing::UI::Action;
    QString const start = TW::UI::Action::ACTION_START_RECORD;
    using Settings = Tarnwell::HotkeySettings;
    struct Case
    {
        void (Settings::*set)(std::string const&);
        QStringList ids;
        std::string programDefault;
    };
    Case const cases[] = {
        {&Settings::SetGlobalHotkeyStartStopCapture, {start, ACTION_STOP_RECORD},
            Settings::GetDefaulGlobalStartStopHotkey()},
        {&Settings::SetGlobalHotkeyPauseResumeCapture, {ACTION_PAUSE_RECORD, ACTION_RESUME_RECORD},
            Settings::GetDefaulGlobalPauseResumeHotkey()},
        {&Settings::SetGlobalHotkeyTakeScreenshot, {ACTION_SAVE_SCREENSHOT}, Settings::GetDefaulGlobalTakeScreenshotHotkey()},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.ids.join(',').toStdString());
        // A fresh user's menus show the keys the program comes with.
        module->Activate();
        for (QString const& id : row.ids)
            EXPECT_EQ(Action(id)->shortcut(), QKeySequence(QString::fromStdString(row.programDefault)));
        module->Deactivate();

        ((*kit.hotkeySettings).*row.set)("Ctrl+Shift+F5");
        for (QString const& id : row.ids)
            EXPECT_EQ(Action(id)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F5")));

        // Activation sets them again from the settings.
        for (QString const& id : row.ids)
            Action(id)->setShortcut(QKeySequence(QStringLiteral("Alt+1")));
        module->Activate();
        for (QString const& id : row.ids)
            EXPECT_EQ(Action(id)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F5")));
        module->Deactivate();

        ((*kit.hotkeySettings).*row.set)("");
        for (QString const& id : row.ids)
            EXPECT_TRUE(Action(id)->shortcut().isEmpty());
    }
}

TEST_F(ModuleTest, HandlerOfAnotherKindKeepsTheCapturingOne)
{
    PlainHandler plain;
    module->SetHandler(&plain);
    Action(TW::Module::Capturing::UI::Action::ACTION_EFFECTS_PREFERENCES)->trigger();
    EXPECT_EQ(handler->count("ShowSettingsDialogPage 1"), 1);

    module->SetHandler(nullptr);
    Action(TW::Module::Capturing::UI::Action::ACTION_EFFECTS_PREFERENCES)->trigger();
    EXPECT_EQ(handler->count("ShowSettingsDialogPage"), 1);
}

TEST_F(ModuleTest, ActionsAreForwardedPassedOnOrIgnored)
{
    using namespace TW::Module::Capturing::UI::Action;
    struct Case
    {
        QString id;
        std::vector<std::string> calls;
    };
    Case const cases[] = {
        {ACTION_EFFECTS_PREFERENCES, {"ShowSettingsDialogPage 1"}},
        {ACTION_SCHEDULER_PREFERENCES, {"ShowSettingsDialogPage 0"}},
        {ACTION_OPEN_LIBRARY_FILES, {"OnCaptureingStopped"}},
        {TW::UI::Action::ACTION_ABOUT, {"ProcessAction ActionAbout"}},
        {TW::UI::Action::ACTION_QUIT, {"ProcessAction ActionQuit"}},
        {TW::UI::Action::ACTION_PREFERENCES, {"ProcessAction ActionPreferences"}},
        // The states take the recording actions themselves.
        {TW::UI::Action::ACTION_START_RECORD, {}},
        {TW::UI::Action::ACTION_TAKE_SCREENSHOT, {}},
        {ACTION_STOP_RECORD, {}},
        {ACTION_SAVE_SCREENSHOT, {}},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.id.toStdString());
        handler->calls.clear();
        QAction* const action = Action(row.id);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(handler->calls, row.calls);
    }
    EXPECT_EQ(other->actions, (std::vector<std::string> {"ActionAbout", "ActionQuit", "ActionPreferences"}));
}

TEST_F(ModuleTest, OpeningAProjectAsksWithTheTrayOffAndHandsOnlyAChosenPath)
{
    for (std::string const answer : {"", "/srv/projects/Lecture.tproj"}) {
        SCOPED_TRACE(answer);
        handler->calls.clear();
        handler->openedPaths.clear();
        projectSelector->answer = answer;
        projectSelector->trayEnabledWhileAsked = true;
        Action(TW::Module::Capturing::UI::Action::ACTION_OPEN_CAPTURED_FILE)->trigger();
        EXPECT_FALSE(projectSelector->trayEnabledWhileAsked);
        EXPECT_TRUE(kit.tray->IsEnabled());
        if (answer.empty()) {
            EXPECT_TRUE(handler->calls.empty());
        } else {
            ASSERT_EQ(handler->openedPaths.size(), 1u);
            EXPECT_EQ(handler->openedPaths.front().string(), answer);
        }
    }
}

TEST_F(ModuleTest, DestroyingANeverActiveModuleStoresTheSelectedArea)
{
    App::SettingsWrapper<QRect> const stored(kit.settings, "Capturing/Preset/LastRecordRect", QRect());
    kit.selector->RequestArea(QRect(100, 50, 640, 360));
    runner.reset();
    module.reset();
    EXPECT_EQ(stored.Get(), QRect(100, 50, 640, 360));
}

TEST_F(ModuleTest, AnEmptySelectionKeepsTheStoredArea)
{
    App::SettingsWrapper<QRect> const stored(kit.settings, "Capturing/Preset/LastRecordRect", QRect());
    stored.Set(QRect(10, 20, 300, 200));
    ASSERT_FALSE(kit.selector->GetSelectedArea().rect.isValid());
    module->Activate();
    module->Deactivate();
    runner.reset();
    module.reset();
    EXPECT_EQ(stored.Get(), QRect(10, 20, 300, 200));
}

TEST_F(ModuleTest, TheContainerBuildsTheModuleTheFactoryAndTheExtension)
{
    Hypodermic::ContainerBuilder builder;
    kit.Register(builder);
    TW::Module::Capturing::RegisterModuleIoC(builder);
    auto const container = builder.build();

    auto const modules = container->resolveAll<TW::Module::IModule>();
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<CapturingModule>(modules.front()), nullptr);
    auto const extensions = container->resolveAll<TW::Extension::IExtension>();
    ASSERT_EQ(extensions.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<TW::Module::Capturing::SchedulingExtension>(extensions.front()), nullptr);
    EXPECT_NE(container->resolve<Factory>(), nullptr);

    // Paired by the runner: the extension takes the capturing module, and the module asks it before quitting.
    auto const common = std::make_shared<TW::Test::FakeCommonModule>();
    TW::ModuleRunner pairing;
    pairing.AttachModule(common);
    pairing.Configure(container);
    ASSERT_NE(common->presets, nullptr);
    EXPECT_TRUE(common->presets->Exists("Capture-SilentCapture"));
    auto* const paired = pairing.GetModule<TW::Module::Capturing::IModule>();
    ASSERT_NE(paired, nullptr);
    EXPECT_TRUE(paired->CanQuit());
}

TEST(HostFakes, OwnLinksStayInProcess)
{
    TW::Test::FakeTwmLinkHandler links;
    App::LinksManager opener;
    EXPECT_TRUE(opener.OpenUrl(QStringLiteral("twm://ShowSettingsDialog/Shortcuts")));
    // Hosts arrive in lower case; the path keeps its case.
    EXPECT_EQ(links.links().join(' ').toStdString(), "twm://showsettingsdialog/Shortcuts");
}

} // namespace
