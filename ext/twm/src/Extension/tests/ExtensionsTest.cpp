#include "Extension/Dock.h"
#include "Extension/KWCommunication.h"
#include "Extension/Register.h"
#include "Extension/Tray.h"
#include "Module/IKWCommunicateHandler.h"
#include "Module/IShowActiveWindow.h"

#include "Module/Capturing/tests/HostFakes.h"

#include <Hypodermic/Hypodermic.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <libApplication/CustomizationManager.h>
#include <Util/App/IPCController.h>
#include <libVQtUtil/Dock.h>

#include <corebase/IoPath.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vorlix;
using namespace Vorlix::TW;

namespace {

// A module that can bring its window to the front, counting how often it was asked.
class ShowingModule : public TW::Test::FakeModule, public IShowActiveWindow
{
public:
    void ShowActiveWindow() override { ++shown; }
    int shown = 0;
};

class PlainHandler : public virtual Module::IHandler
{
public:
    void AttachExtension(std::shared_ptr<Extension::IExtension> const&) override { }
    void ProcessAction(std::string const&) override { }
    void SetRunner(Module::IModuleRunner*) override { }
    Module::IModuleRunner* GetRunner() const override { return nullptr; }
};

class PreparingHandler : public PlainHandler, public Module::IKWCommunicateHandler
{
public:
    void OnPrepareToCapture() override { ++prepared; }
    int prepared = 0;
};

// Never reaches the bus: records each call with the callbacks it was given.
class FakeController : public Tarnwell::IPCController
{
public:
    bool IsStartedFromKW() override { return startedFrom; }
    bool IsConnectedToKW() override { return connected; }
    bool IsAvailableKW() override { return available; }
    void AddProjectInKW(std::shared_ptr<Tarnwell::IProject> const& project, Callback success, Callback failure) override
    {
        record("AddProject", success, failure);
        projects.push_back(project);
    }
    void AddProjectInKW(ioPath const& path, Callback success, Callback failure) override
    {
        record("AddPath " + path.string(), success, failure);
    }
    void OpenKWProject(ioPath const& path, Callback success, Callback failure) override
    {
        record("Open " + path.string(), success, failure);
    }
    void Run(App::AppManager::AppID id, Callback success, Callback failure) override
    {
        record("Run " + std::to_string(static_cast<int>(id)), success, failure);
    }

    void record(std::string call, Callback const& success, Callback const& failure)
    {
        calls.push_back(std::move(call));
        successes.push_back(success);
        failures.push_back(failure);
    }

    bool startedFrom = false;
    bool connected = false;
    bool available = false;
    std::vector<std::string> calls;
    std::vector<Callback> successes;
    std::vector<Callback> failures;
    std::vector<std::shared_ptr<Tarnwell::IProject>> projects;
};

std::shared_ptr<Tarnwell::UI::CaptureTrayIcon> MakeTrayIcon()
{
    return std::make_shared<Tarnwell::UI::CaptureTrayIcon>(
        std::make_shared<App::CustomizationManager>(std::map<std::string, std::string> {}));
}

} // namespace

// Tray and dock take only modules that show a window, never handlers, and keep none alive.
TEST(WindowExtensions, TakeOnlyLiveModulesThatShowAWindow)
{
    const auto icon = MakeTrayIcon();
    Extension::Tray tray(icon);
    Extension::Dock dock;
    std::vector<Extension::IExtension*> extensions {&tray, &dock};
    for (Extension::IExtension* extension : extensions) {
        auto showing = std::make_shared<ShowingModule>();
        auto plain = std::make_shared<TW::Test::FakeModule>();
        std::weak_ptr<Module::IModule> expired = std::make_shared<ShowingModule>();
        std::shared_ptr<Module::IHandler> handler = std::make_shared<PreparingHandler>();
        EXPECT_TRUE(extension->AttchToModule(showing));
        EXPECT_FALSE(extension->AttchToModule(plain));
        EXPECT_FALSE(extension->AttchToModule(expired));
        EXPECT_FALSE(extension->AttchToHandler(handler));
        EXPECT_EQ(showing.use_count(), 1);
    }
}

// One click through each way in: only attached, activated, live modules are asked to show their window.
TEST(WindowExtensions, AClickShowsTheActiveModulesWindowOnly)
{
    const auto icon = MakeTrayIcon();
    struct Way
    {
        const char* name;
        std::function<void()> click;
    };
    auto tray = std::make_unique<Extension::Tray>(icon);
    auto dock = std::make_unique<Extension::Dock>();
    const std::vector<Way> ways {
        {"tray", [&icon] { emit icon->activated(QSystemTrayIcon::Trigger); }},
        {"dock", [] { Util::Dock::GetInstance().GetOnDockClickedCallback()(); }},
    };
    std::vector<Extension::IExtension*> extensions {tray.get(), dock.get()};
    for (std::size_t index = 0; index < ways.size(); ++index) {
        SCOPED_TRACE(ways[index].name);
        auto active = std::make_shared<ShowingModule>();
        auto idle = std::make_shared<ShowingModule>();
        auto gone = std::make_shared<ShowingModule>();
        for (auto const& module : {active, idle, gone})
            ASSERT_TRUE(extensions[index]->AttchToModule(module));
        active->activated = true;
        gone->activated = true;
        gone.reset();

        ways[index].click();
        EXPECT_EQ(active->shown, 1);
        EXPECT_EQ(idle->shown, 0);
        if (extensions[index] == tray.get()) {
            emit icon->activated(QSystemTrayIcon::Context);
            EXPECT_EQ(active->shown, 1);
        }

        active->activated = false;
        ways[index].click();
        EXPECT_EQ(active->shown, 1);
    }

    // Gone extensions leave the icon and the dock without them.
    tray.reset();
    dock.reset();
    emit icon->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(Util::Dock::GetInstance().GetOnDockClickedCallback());
}

TEST(EditorLink, RefusesANullControllerAndEveryModule)
{
    try {
        Extension::KWCommunication link(nullptr);
        ADD_FAILURE() << "a null controller was taken";
    } catch (std::logic_error const& error) {
        EXPECT_NE(std::string(error.what()).find("NotNull can not initialized by null"), std::string::npos);
    }
    Extension::KWCommunication link(std::make_shared<FakeController>());
    EXPECT_FALSE(link.AttchToModule(std::make_shared<ShowingModule>()));
    EXPECT_FALSE(link.AttchToModule(std::make_shared<TW::Test::FakeModule>()));
}

// The editor's request reaches every accepted handler that still lives, and nothing once the link is gone.
TEST(EditorLink, PrepareToCaptureReachesEachAcceptedLiveHandler)
{
    auto controller = std::make_shared<FakeController>();
    auto link = std::make_unique<Extension::KWCommunication>(controller);
    auto first = std::make_shared<PreparingHandler>();
    auto second = std::make_shared<PreparingHandler>();
    auto leaving = std::make_shared<PreparingHandler>();
    std::weak_ptr<Module::IHandler> expired = std::make_shared<PreparingHandler>();

    EXPECT_FALSE(link->AttchToHandler(std::make_shared<PlainHandler>()));
    EXPECT_FALSE(link->AttchToHandler(expired));
    EXPECT_TRUE(link->AttchToHandler(first));
    EXPECT_TRUE(link->AttchToHandler(second));
    EXPECT_TRUE(link->AttchToHandler(leaving));
    leaving.reset();

    emit controller->PrepareToCapture();
    EXPECT_EQ(first->prepared, 1);
    EXPECT_EQ(second->prepared, 1);

    link.reset();
    emit controller->PrepareToCapture();
    EXPECT_EQ(first->prepared, 1);
    EXPECT_EQ(controller.use_count(), 1);
}

// Every request goes to the controller unchanged, with the caller's callbacks; the editor is app 4.
TEST(EditorLink, ForwardsRequestsWithTheirCallbacks)
{
    auto controller = std::make_shared<FakeController>();
    Extension::KWCommunication link(controller);
    controller->startedFrom = true;
    controller->available = true;
    EXPECT_TRUE(link.IsStartedFromKW());
    EXPECT_FALSE(link.IsConnectedToKW());
    EXPECT_TRUE(link.IsAvailableKW());

    std::vector<std::string> ran;
    auto note = [&ran](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    link.AddProjectInKW(std::shared_ptr<Tarnwell::IProject>(), note("project ok"), note("project failed"));
    link.AddProjectInKW(ioPath("/rec/a.mp4"), note("path ok"), note("path failed"));
    link.OpenKWProject(ioPath("/rec/p.kwp"), note("open ok"), note("open failed"));
    link.RunKW(note("run ok"), note("run failed"));

    EXPECT_EQ(
        controller->calls, (std::vector<std::string> {"AddProject", "AddPath /rec/a.mp4", "Open /rec/p.kwp", "Run 4"}));
    for (std::size_t index = 0; index < controller->calls.size(); ++index) {
        controller->successes[index]();
        controller->failures[index]();
    }
    EXPECT_EQ(ran,
        (std::vector<std::string> {"project ok", "project failed", "path ok", "path failed", "open ok", "open failed",
            "run ok", "run failed"}));
}

// The registration puts tray, dock and editor link into the container, in that order, each made anew.
TEST(ExtensionRegistration, RegistersTrayDockAndEditorLinkInOrder)
{
    Hypodermic::ContainerBuilder builder;
    Extension::Register(builder);
    builder.registerInstance(MakeTrayIcon()).asSelf();
    builder.registerInstance<Tarnwell::IPCController>(std::make_shared<FakeController>()).asSelf();
    const auto container = builder.build();

    const auto extensions = container->resolveAll<Extension::IExtension>();
    ASSERT_EQ(extensions.size(), 3u);
    EXPECT_NE(dynamic_cast<Extension::Tray*>(extensions[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Extension::Dock*>(extensions[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Extension::KWCommunication*>(extensions[2].get()), nullptr);
    const auto again = container->resolveAll<Extension::IExtension>();
    EXPECT_NE(again[0], extensions[0]);

    Hypodermic::ContainerBuilder broken;
    EXPECT_THROW(Extension::Register(broken, {Extension::Registrator()}), std::bad_function_call);
}
