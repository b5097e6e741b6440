#include "Tracking/Tracker.h"

#include <utility>

namespace Vorlix::Tracking {

const char* const GeneralVorlixTracker::APP_FIRST_START = "APP_FIRST_START";
const char* const GeneralVorlixTracker::APP_EVERY_START = "APP_EVERY_START";
const char* const GeneralVorlixTracker::APP_EXIT = "APP_EXIT";
const char* const GeneralVorlixTracker::APP_FAILED = "APP_FAILED";
const char* const GeneralVorlixTracker::SID = "SID";

namespace {

struct FactoryState
{
    std::mutex mutex;
    std::shared_ptr<IApplicationTracker> tracker;
    std::vector<std::weak_ptr<IApplicationTrackerWrapper>> wrappers;
};

FactoryState& state()
{
    static FactoryState s;
    return s;
}

} // namespace

GeneralVorlixTracker::GeneralVorlixTracker(std::shared_ptr<IApplicationTracker> tracker)
    : m_tracker(std::move(tracker))
{ }

GeneralVorlixTracker::~GeneralVorlixTracker() = default;

void GeneralVorlixTracker::RegisterFiller(const std::string& event, std::shared_ptr<IDataFiller> filler)
{
    if (filler)
        m_fillers[event].push_back(std::move(filler));
}

void GeneralVorlixTracker::Start(
    const std::string& parameter, const std::array<unsigned char, 16>& key, const std::string& text)
{
    if (m_tracker)
        m_tracker->Start(parameter, key, text);
}

void GeneralVorlixTracker::SendEvent(const std::string& name, Params params)
{
    auto it = m_fillers.find(name);
    if (it != m_fillers.end()) {
        for (auto const& filler : it->second)
            filler->appendParams(params);
    }
    if (m_tracker)
        m_tracker->Event(name, params);
}

void GeneralVorlixTracker::SetSession(const Params& params)
{
    if (m_tracker)
        m_tracker->Session(params);
}

void GeneralVorlixTracker::Stop()
{
    if (m_tracker)
        m_tracker->Stop();
}

std::shared_ptr<IApplicationTracker> ApplicationTrackerFactory::GetApplicationTracker()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().tracker;
}

void ApplicationTrackerFactory::AddWrapper(std::shared_ptr<IApplicationTrackerWrapper> wrapper)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    auto& wrappers = state().wrappers;
    for (auto it = wrappers.begin(); it != wrappers.end();)
        it = it->expired() ? wrappers.erase(it) : it + 1;
    if (wrapper)
        wrappers.push_back(wrapper);
}

std::vector<std::shared_ptr<IApplicationTrackerWrapper>> ApplicationTrackerFactory::Wrappers()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    std::vector<std::shared_ptr<IApplicationTrackerWrapper>> alive;
    for (auto const& weak : state().wrappers) {
        if (auto wrapper = weak.lock())
            alive.push_back(wrapper);
    }
    return alive;
}

void ApplicationTrackerFactory::InstallApplicationTracker(std::shared_ptr<IApplicationTracker> tracker)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().tracker = std::move(tracker);
}

} // namespace Vorlix::Tracking
