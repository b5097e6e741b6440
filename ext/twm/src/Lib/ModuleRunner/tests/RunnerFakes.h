#pragma once

// Modules, handlers and extensions that write every call they get into one shared log, so that a test can read
// the order in which the runner paired, started and released them. None of them keeps its partners alive.

#include "Extension/IExtension.h"
#include "Module/Capturing/IModule.h"
#include "Module/Common/IModule.h"
#include "Module/IHandler.h"
#include "Module/IModuleRunner.h"

#include <PresetAction/IPreset.h>
#include <PresetAction/Storage.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vorlix::TW::Test {

struct CallLog
{
    std::vector<std::string> calls;

    void add(std::string call) { calls.push_back(std::move(call)); }
    int count(std::string const& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// How a partner shows in the log.
class Named
{
public:
    virtual ~Named() = default;
    virtual std::string name() const = 0;
};

template <class P> std::string NameOf(P* partner)
{
    auto const* named = dynamic_cast<Named const*>(partner);
    return named ? named->name() : std::string(partner ? "other" : "null");
}

class LoggedPreset : public PresetAction::IPreset
{
public:
    LoggedPreset(std::shared_ptr<CallLog> log, std::string id)
        : m_log(std::move(log))
        , m_id(std::move(id))
    { }
    ~LoggedPreset() override { m_log->add("~preset " + m_id); }
    void RegisterEventHandler(PresetAction::IPresetObserver*) override { }
    void UnregisterEventHandler(PresetAction::IPresetObserver*) override { }
    std::string GetType() const override { return "logged"; }
    std::string GetId() const override { return m_id; }
    std::string GetName() const override { return m_id; }
    bool IsAvailable() const override { return true; }
    bool Activate() const override { return true; }

private:
    std::shared_ptr<CallLog> m_log;
    std::string m_id;
};

// A module of the given kind; registers one preset named after itself.
template <class Interface> class LoggedModule : public Interface, public Named
{
public:
    LoggedModule(std::shared_ptr<CallLog> log, std::string name)
        : m_log(std::move(log))
        , m_name(std::move(name))
    { }
    ~LoggedModule() override { m_log->add("~" + m_name); }
    std::string name() const override { return m_name; }

    void SetRunner(Module::IModuleRunner* value) override
    {
        runner = value;
        add("SetRunner");
    }
    void SetHandler(Module::IHandler* handler) override { add("SetHandler " + NameOf(handler)); }
    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override
    {
        add("AttachExtension " + NameOf(extension.get()));
    }
    bool IsActivated() const override { return activated; }
    void Activate() override
    {
        activated = true;
        add("Activate");
    }
    void Activate(Module::IModule::RunState state) override
    {
        activated = true;
        add("Activate " + std::to_string(static_cast<int>(state)));
    }
    void Deactivate() override
    {
        activated = false;
        add("Deactivate");
    }
    bool CanBeDeactivated() const override { return true; }
    void RegisterPresetActions(PresetAction::IStorage& storage) override
    {
        storage.Add(std::make_shared<LoggedPreset>(m_log, m_name));
        add("RegisterPresetActions");
    }
    void PublishPresetStorage(PresetAction::IStorage const& storage) override
    {
        add("PublishPresetStorage " + std::to_string(storage.GetListId().size()));
    }
    bool CanQuit() const override { return true; }

    Module::IModuleRunner* runner = nullptr;
    bool activated = false;

protected:
    void add(std::string const& call) { m_log->add(m_name + " " + call); }

private:
    std::shared_ptr<CallLog> m_log;
    std::string m_name;
};

// Knows the actions that start with "Known".
class FakeCommonModule : public LoggedModule<Module::Common::IModule>
{
public:
    explicit FakeCommonModule(std::shared_ptr<CallLog> const& log, std::string name = "common")
        : LoggedModule(log, std::move(name))
    { }
    void ShowSettingsDialog(Tarnwell::UI::SettingDialogPage) override { }
    void ShowAboutDialog() override { }
    void ShowUpdatesDialog() override { }
    void HideAllActiveWindows() override { }
    bool ProcessAction(std::string const& id) override
    {
        add("ProcessAction " + id);
        return id.compare(0, 5, "Known") == 0;
    }
};

class FakeCapturingModule : public LoggedModule<Module::Capturing::IModule>
{
public:
    explicit FakeCapturingModule(std::shared_ptr<CallLog> const& log, std::string name = "capturing")
        : LoggedModule(log, std::move(name))
    { }
    void StopCapture() override { }
    void SetSpecificHandler(Module::Capturing::IHandler*) override { }
};

// Neither common nor capturing.
class FakePlainModule : public LoggedModule<Module::IModule>
{
public:
    explicit FakePlainModule(std::shared_ptr<CallLog> const& log)
        : LoggedModule(log, "plain")
    { }
};

class FakeHandler : public Module::IHandler, public Named
{
public:
    explicit FakeHandler(std::shared_ptr<CallLog> const& log)
        : m_log(log)
    { }
    ~FakeHandler() override { m_log->add("~handler"); }
    std::string name() const override { return "handler"; }

    void AttachExtension(std::shared_ptr<Extension::IExtension> const& extension) override
    {
        m_log->add("handler AttachExtension " + NameOf(extension.get()));
    }
    void ProcessAction(std::string const&) override { }
    void SetRunner(Module::IModuleRunner* value) override
    {
        runner = value;
        m_log->add("handler SetRunner");
    }
    Module::IModuleRunner* GetRunner() const override { return runner; }

    Module::IModuleRunner* runner = nullptr;

private:
    std::shared_ptr<CallLog> m_log;
};

// Answers each offer with takesModules / takesHandlers applied to the partner.
class LoggedExtension : public Extension::IExtension, public Named
{
public:
    LoggedExtension(std::shared_ptr<CallLog> log, std::string name)
        : m_log(std::move(log))
        , m_name(std::move(name))
    { }
    ~LoggedExtension() override { m_log->add("~" + m_name); }
    std::string name() const override { return m_name; }

    bool AttchToModule(std::weak_ptr<Module::IModule> module) override
    {
        auto partner = module.lock();
        m_log->add(m_name + " AttchToModule " + NameOf(partner.get()));
        return partner && takesModule(*partner);
    }
    bool AttchToHandler(std::weak_ptr<Module::IHandler> handler) override
    {
        auto partner = handler.lock();
        m_log->add(m_name + " AttchToHandler " + NameOf(partner.get()));
        return partner && takesHandlers();
    }

protected:
    virtual bool takesModule(Module::IModule const& module) const = 0;
    virtual bool takesHandlers() const = 0;

private:
    std::shared_ptr<CallLog> m_log;
    std::string m_name;
};

// Takes the capturing modules only, as the scheduling extension does.
class CapturingOnlyExtension : public LoggedExtension
{
public:
    explicit CapturingOnlyExtension(std::shared_ptr<CallLog> const& log)
        : LoggedExtension(log, "scheduling")
    { }

protected:
    bool takesModule(Module::IModule const& module) const override
    {
        return dynamic_cast<Module::Capturing::IModule const*>(&module) != nullptr;
    }
    bool takesHandlers() const override { return false; }
};

// Takes the handlers only, as the editor link does.
class HandlerOnlyExtension : public LoggedExtension
{
public:
    explicit HandlerOnlyExtension(std::shared_ptr<CallLog> const& log)
        : LoggedExtension(log, "link")
    { }

protected:
    bool takesModule(Module::IModule const&) const override { return false; }
    bool takesHandlers() const override { return true; }
};

} // namespace Vorlix::TW::Test
