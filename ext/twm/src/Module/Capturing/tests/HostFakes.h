#pragma once

// Stand-ins for the capture program around its modules: modules, a capturing handler and a handler of the
// program's own links, for the real runner to pair. Each records what it was asked, in order.

#include "Extension/IExtension.h"
#include "Module/Capturing/IHandler.h"
#include "Module/Capturing/IModule.h"
#include "Module/Common/IModule.h"
#include "Module/IHandler.h"
#include "Module/IModule.h"
#include "Module/IModuleRunner.h"
#include "Module/IShowActiveWindow.h"

#include <PresetAction/Storage.h>
#include <libApplication/ILinksOpener.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>


#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorlix::TW::Test {

// Runs the action inside the application's event loop and gives what the loop ended with: 0 when the action
// told the application to quit, kNoQuit when nothing ended it within the time.
constexpr int kNoQuit = 7;
inline int ExitCodeOf(std::function<void()> action, int waitMs = 300)
{
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(kNoQuit); });
    fallback.start(waitMs);
    QTimer::singleShot(0, qApp, std::move(action));
    return QCoreApplication::exec();
}

// A module of another kind (the common module's place), recording its calls by name.
class FakeModule : public virtual Module::IModule
{
public:
    void SetRunner(Module::IModuleRunner* value) override
    {
        runner = value;
        calls.push_back("SetRunner");
    }
    void SetHandler(Module::IHandler*) override { calls.push_back("SetHandler"); }
    void AttachExtension(std::shared_ptr<Extension::IExtension> const&) override { calls.push_back("AttachExtension"); }
    bool IsActivated() const override { return activated; }
    void Activate() override
    {
        activated = true;
        calls.push_back("Activate");
    }
    void Activate(RunState) override
    {
        activated = true;
        calls.push_back("ActivateState");
    }
    void Deactivate() override
    {
        activated = false;
        calls.push_back("Deactivate");
    }
    bool CanBeDeactivated() const override { return true; }
    void RegisterPresetActions(PresetAction::IStorage& storage) override
    {
        presets = &storage;
        calls.push_back("RegisterPresetActions");
    }
    void PublishPresetStorage(PresetAction::IStorage const& storage) override
    {
        presets = &storage;
        calls.push_back("PublishPresetStorage");
    }
    bool CanQuit() const override { return canQuit; }

    Module::IModuleRunner* runner = nullptr;
    // The runner's preset storage, once lent.
    PresetAction::IStorage const* presets = nullptr;
    bool activated = false;
    bool canQuit = true;
    std::vector<std::string> calls;
};

// The common module's place: the runner hands it the named actions.
class FakeCommonModule : public FakeModule, public Module::Common::IModule
{
public:
    void ShowSettingsDialog(Tarnwell::UI::SettingDialogPage page) override { pages.push_back(page); }
    void ShowAboutDialog() override { }
    void ShowUpdatesDialog() override { }
    void HideAllActiveWindows() override { }
    bool ProcessAction(std::string const& id) override
    {
        actions.push_back(id);
        return false;
    }

    std::vector<Tarnwell::UI::SettingDialogPage> pages;
    std::vector<std::string> actions;
};

// The capturing module's place, as handlers and extensions meet it.
class FakeCapturingModule : public FakeModule, public Module::Capturing::IModule, public IShowActiveWindow
{
public:
    void StopCapture() override { }
    void SetSpecificHandler(Module::Capturing::IHandler*) override { }
    void ShowActiveWindow() override { calls.push_back("ShowActiveWindow"); }
};

// Records every call by name; CloseRequest answers `closeAnswer` and, when `quitOnClose` is set and the answer
// is yes, tells the application to quit as the program's handler does.
class FakeCapturingHandler : public Module::Capturing::IHandler
{
public:
    void AttachExtension(std::shared_ptr<Extension::IExtension> const&) override { calls.push_back("AttachExtension"); }
    void ProcessAction(std::string const& action) override
    {
        calls.push_back("ProcessAction " + action);
        if (runner)
            runner->ProcessAction(action);
    }
    void SetRunner(Module::IModuleRunner* value) override
    {
        runner = value;
        calls.push_back("SetRunner");
    }
    Module::IModuleRunner* GetRunner() const override { return runner; }

    bool CloseRequest() override
    {
        calls.push_back("CloseRequest");
        if (closeAnswer && quitOnClose)
            QCoreApplication::quit();
        return closeAnswer;
    }
    void OnCaptureingStopped() override { calls.push_back("OnCaptureingStopped"); }
    void OnCaptureingStopped(
        std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()>, std::function<void()>) override
    {
        calls.push_back("OnCaptureingStopped project");
        projects.push_back(project);
    }
    void OnCaptureingCanceled() override { calls.push_back("OnCaptureingCanceled"); }
    void ShowSettingsDialogPage(SettingsDialogPage page) override
    {
        calls.push_back("ShowSettingsDialogPage " + std::to_string(static_cast<int>(page)));
    }
    void OpenProjectRequest(ioPath const& path) override
    {
        calls.push_back("OpenProjectRequest");
        openedPaths.push_back(path);
    }
    void OnExternalStimulusRecordShedule() override { calls.push_back("OnExternalStimulusRecordShedule"); }

    // How many calls start with `prefix`.
    int count(std::string const& prefix) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
            [&prefix](std::string const& call) { return call.compare(0, prefix.size(), prefix) == 0; }));
    }

    Module::IModuleRunner* runner = nullptr;
    bool closeAnswer = true;
    bool quitOnClose = false;
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<Tarnwell::IProject>> projects;
    std::vector<ioPath> openedPaths;
};

// Takes the program's own links ("twm://…") for as long as it lives and records them; the desktop never sees
// them. One at a time: the program has a single handler of its links.
class FakeTwmLinkHandler
{
public:
    FakeTwmLinkHandler()
    {
        App::ILinksOpener::SetOwnLinkHandler(&m_owner, [this](QUrl const& url) { m_links.append(url.toString()); });
    }
    ~FakeTwmLinkHandler() { App::ILinksOpener::SetOwnLinkHandler(nullptr, {}); }
    FakeTwmLinkHandler(FakeTwmLinkHandler const&) = delete;
    FakeTwmLinkHandler& operator=(FakeTwmLinkHandler const&) = delete;

    // As opened, in order.
    QStringList links() const { return m_links; }

private:
    QObject m_owner;
    QStringList m_links;
};

} // namespace Vorlix::TW::Test
