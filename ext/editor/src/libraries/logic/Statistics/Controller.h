#pragma once

#include "PubSub/Agent.h"

#include <memory>

namespace Statistics {

// Turns what happens in the editor into named usage events for the usage tracker. Whether anything is
// sent is decided once, at construction, by the "sendStatistics" product setting and by whether the
// tracker factory offers a tracker; the helpers listen either way. GUI thread only.
class Controller : public PubSub::Agent
{
public:
    class SettingsHelper;
    class TrackingHelper;
    class StateHelper;
    class TimelineHelper;
    class StabilizeHelper;

    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    SettingsHelper* settingsHelper() const { return m_settings.get(); }
    TrackingHelper* trackingHelper() const { return m_tracking.get(); }
    StateHelper* stateHelper() const { return m_state.get(); }

private:
    // Declared, and so built, in this order: the tracking helper reads the settings on construction.
    std::unique_ptr<SettingsHelper> m_settings;
    std::unique_ptr<TrackingHelper> m_tracking;
    std::unique_ptr<StateHelper> m_state;
    std::unique_ptr<TimelineHelper> m_timeline;
    std::unique_ptr<StabilizeHelper> m_stabilize;
};

} // namespace Statistics
