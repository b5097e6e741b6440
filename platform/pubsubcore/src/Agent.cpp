#include "pubsubcore/Agent.h"

#include <utility>

namespace PubSub {

Agent::Agent() = default;

Agent::Agent(std::string name)
    : m_name(std::move(name))
    , m_ownName(true)
{ }

Agent::Agent(Agent const& served, Serving)
    : m_name(served.m_name)
    , m_ownName(false)
{ }

Agent::~Agent() = default;

} // namespace PubSub
