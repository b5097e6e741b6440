#pragma once

// Stand-ins for the capture program around its modules: a runner, a capturing handler, a plain module and a
// handler of the program's own links. Each records what it was asked, in order.

#include "Extension/IExtension.h"
#include "Module/Capturing/IHandler.h"
#include "Module/IHandler.h"
#include "Module/IModule.h"
#include "Module/IModuleRunner.h"

#include <PresetAction/Storage.h>
#include <libApplication/ILinksOpener.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <glog/logging.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Vorlix::TW::Test {

// Keeps one module active: activating another deactivates the active one first, without asking it.
class FakeModuleRunner : public Module::IModuleRunner
{
public:
    void AttachHandler(std::shared_ptr<Module::IHandler> const& handler) override { handlers.push_back(handler); }
    void AttachModule(std::shared_ptr<Module::IModule> const& module) override { modules.push_back(module); }
    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override
    {
        extensions.push_back(extension);
    }

    // The host's pairing order: runners, handlers, extensions, then presets registered before any is published.
    void InitializeModulesAndHandlers() override
    {
        for (auto const& handler : handlers)
            handler->SetRunner(this);
        for (auto const& module : modules) {
            module->SetRunner(this);
            for (auto const& handler : handlers)
                module->SetHandler(handler.get());
        }
        for (auto const& extension : extensions) {
            for (auto const& module : modules) {
                if (extension->AttchToModule(module))
                    module->AttachExtension(extension);
            }
            for (auto const& handler : handlers) {
                if (extension->AttchToHandler(handler))
                    handler->AttachExtension(extension);
            }
        }
        for (auto const& module : modules)
            module->RegisterPresetActions(presets);
        for (auto const& module : modules)
            module->PublishPresetStorage(presets);
    }

    std::list<Module::IModule*> GetModules() const override
    {
        std::list<Module::IModule*> all;
        for (auto const& module : modules)
            all.push_back(module.get());
        return all;
    }

    void Activate(Module::IModule* requested) override
    {
        activateRequests.push_back(requested);
        bool found = false;
        Module::IModule* active = nullptr;
        for (auto const& module : modules) {
            found = found || module.get() == requested;
            if (module->IsActivated())
                active = module.get();
        }
        if (!found || !requested) {
            LOG(ERROR) << "Not found module requested on activaton";
            return;
        }
        if (active == requested)
            return;
        if (active)
            active->Deactivate();
        requested->Activate();
    }

    Module::IModule* GetActiveModule() const override
    {
        for (auto const& module : modules) {
            if (module->IsActivated())
                return module.get();
        }
        return nullptr;
    }

    bool ProcessAction(std::string const& action) override
    {
        actions.push_back(action);
        return false;
    }

    std::vector<std::shared_ptr<Module::IHandler>> handlers;
    std::vector<std::shared_ptr<Module::IModule>> modules;
    std::vector<std::shared_ptr<Extension::IExtension>> extensions;
    PresetAction::Storage presets;
    std::vector<Module::IModule*> activateRequests;
    std::vector<std::string> actions;
};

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
    void RegisterPresetActions(PresetAction::IStorage&) override { calls.push_back("RegisterPresetActions"); }
    void PublishPresetStorage(PresetAction::IStorage const&) override { calls.push_back("PublishPresetStorage"); }
    bool CanQuit() const override { return canQuit; }

    Module::IModuleRunner* runner = nullptr;
    bool activated = false;
    bool canQuit = true;
    std::vector<std::string> calls;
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
