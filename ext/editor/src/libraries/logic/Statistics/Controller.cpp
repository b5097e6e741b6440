#include "Statistics/Controller.h"

#include "Statistics/Helpers.h"

namespace Statistics {

Controller::Controller()
    : PubSub::Agent("Statistics::Controller")
    , m_settings(std::make_unique<SettingsHelper>(this))
    , m_tracking(std::make_unique<TrackingHelper>(this))
    , m_state(std::make_unique<StateHelper>(this))
    , m_timeline(std::make_unique<TimelineHelper>(this))
    , m_stabilize(std::make_unique<StabilizeHelper>(this))
{ }

Controller::~Controller()
{
    // The exit event goes out while the settings are still there to fill it.
    m_tracking.reset();
    m_settings.reset();
    m_timeline.reset();
    m_state.reset();
    m_stabilize.reset();
}

} // namespace Statistics
