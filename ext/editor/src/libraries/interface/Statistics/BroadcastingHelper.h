#pragma once

#include "PubSub/Publisher.h"
#include "Statistics/Notifications.h"

#include <string>

namespace Statistics {

// Keeps the effect a tool applied last and reports it once, when the tool is put away: a tool may
// apply many times during one use, the usage statistics want one report per use.
template <class T> class BroadcastingHelper : public PubSub::Publisher<AppliedNotification<T>>
{
public:
    // The agent takes the name of the owning tool's agent.
    explicit BroadcastingHelper(PubSub::Agent const& owner)
        : PubSub::Agent(owner, PubSub::Agent::serving)
    { }
    explicit BroadcastingHelper(std::string const& agentName)
        : PubSub::Agent(agentName)
    { }
    // Nothing pending is sent.
    ~BroadcastingHelper() override = default;

    BroadcastingHelper(BroadcastingHelper const&) = delete;
    BroadcastingHelper& operator=(BroadcastingHelper const&) = delete;

    // A later call overwrites the pending value.
    void setTransmitted(T const& value)
    {
        m_effect = value;
        m_transmitted = true;
    }

    // Publishes the pending value once, synchronously; nothing when none is pending.
    void send()
    {
        if (!m_transmitted)
            return;
        m_transmitted = false;
        AppliedNotification<T> const notification(m_effect);
        this->publish(notification);
    }

    bool isPending() const { return m_transmitted; }
    T const& pendingValue() const { return m_effect; }

private:
    T m_effect {};
    bool m_transmitted = false;
};

} // namespace Statistics
