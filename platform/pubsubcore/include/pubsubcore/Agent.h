#pragma once

#include <string>

namespace PubSub {

// A named participant of the bus. Always inherited virtually, so that a class combining several
// subscribers and publishers is one participant.
class Agent
{
public:
    // Tag of the constructor used by parts that act for another participant.
    struct Serving
    {
    };
    static constexpr Serving serving {};

    Agent();
    explicit Agent(std::string name);
    // Copies the name of the served participant; the part has no name of its own.
    Agent(Agent const& served, Serving);
    Agent(Agent const&) = delete;
    Agent& operator=(Agent const&) = delete;
    virtual ~Agent();

    std::string const& agentName() const { return m_name; }
    bool hasOwnName() const { return m_ownName; }

private:
    std::string m_name;
    bool m_ownName = false;
};

} // namespace PubSub
