#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vorlix::Tracking {

// Event parameters, UTF-8 text to UTF-8 text.
using Params = std::map<std::string, std::string>;

// Adds its parameters to an event as it is sent.
class IDataFiller
{
public:
    virtual void appendParams(Params& params) = 0;
    virtual ~IDataFiller() = default;
};

// What receives the events of a session.
class IApplicationTracker
{
public:
    virtual void Start(const std::string& parameter, const std::array<unsigned char, 16>& key, const std::string& text)
        = 0;
    virtual void Event(const std::string& name, const Params& params) = 0;
    virtual void Session(const Params& params) = 0;
    virtual void Stop() = 0;
    virtual ~IApplicationTracker() = default;
};

// The calls of the editor, handed on to an application tracker once the registered fillers added
// their parameters.
class IApplicationTrackerWrapper
{
public:
    virtual void Start(const std::string& parameter, const std::array<unsigned char, 16>& key, const std::string& text)
        = 0;
    virtual void SendEvent(const std::string& name, Params params) = 0;
    virtual void SetSession(const Params& params) = 0;
    virtual void Stop() = 0;
    virtual ~IApplicationTrackerWrapper() = default;
};

class GeneralVorlixTracker : public IApplicationTrackerWrapper
{
public:
    static const char* const APP_FIRST_START;
    static const char* const APP_EVERY_START;
    static const char* const APP_EXIT;
    static const char* const APP_FAILED;
    static const char* const SID;

    explicit GeneralVorlixTracker(std::shared_ptr<IApplicationTracker> tracker);
    ~GeneralVorlixTracker() override;

    // The filler runs, in the order registered, whenever that event is sent.
    void RegisterFiller(const std::string& event, std::shared_ptr<IDataFiller> filler);

    void Start(
        const std::string& parameter, const std::array<unsigned char, 16>& key, const std::string& text) override;
    void SendEvent(const std::string& name, Params params) override;
    void SetSession(const Params& params) override;
    void Stop() override;

private:
    std::shared_ptr<IApplicationTracker> m_tracker;
    std::map<std::string, std::vector<std::shared_ptr<IDataFiller>>> m_fillers;
};

// Tracker fillers of the component itself. Nothing about the machine is gathered: they add nothing.
namespace Fillers {

class AcceleratorsPropertiesFiller : public IDataFiller
{
public:
    void appendParams(Params&) override { }
};

class WorkStationFeaturesFiller : public IDataFiller
{
public:
    void appendParams(Params&) override { }
};

} // namespace Fillers

class ApplicationTrackerFactory
{
public:
    // The tracker of this session; empty unless one was installed.
    static std::shared_ptr<IApplicationTracker> GetApplicationTracker();
    static void AddWrapper(std::shared_ptr<IApplicationTrackerWrapper> wrapper);
    // The wrappers handed over so far that are still alive.
    static std::vector<std::shared_ptr<IApplicationTrackerWrapper>> Wrappers();

    // For tests: the tracker the factory offers from now on (empty again with null).
    static void InstallApplicationTracker(std::shared_ptr<IApplicationTracker> tracker);
};

} // namespace Vorlix::Tracking
