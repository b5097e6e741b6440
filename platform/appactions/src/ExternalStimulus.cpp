#include "appactions/ExternalStimulus.h"

#include <algorithm>

namespace Vorlix::ExternalStimulus {

Action::Action(std::string id, std::function<void()> function)
    : m_id(std::move(id))
    , m_function(std::move(function))
{ }

void Action::Run() const
{
    if (m_function)
        m_function();
}

void ActionStorage::Add(const Action& action)
{
    m_actions.push_back(action);
}

void ActionStorage::Remove(const std::string& id)
{
    m_actions.erase(std::remove_if(m_actions.begin(), m_actions.end(),
                        [&](const Action& action) { return action.GetId() == id; }),
        m_actions.end());
}

void ActionStorage::ExecAll()
{
    if (m_busy)
        return;
    std::deque<Action> running;
    running.swap(m_actions);
    m_busy = true;
    struct Done
    {
        bool& busy;
        ~Done() { busy = false; }
    } done {m_busy};
    while (!running.empty()) {
        const Action action = running.front();
        running.pop_front();
        action.Run();
    }
}

} // namespace Vorlix::ExternalStimulus
