#pragma once

#include <deque>
#include <functional>
#include <string>

namespace Vorlix::ExternalStimulus {

// Something that reaches the program from outside the user's current work (an update offer, a
// message of another program): an identifying text and the work to do.
class Action
{
public:
    Action() = default;
    Action(std::string id, std::function<void()> function);

    const std::string& GetId() const { return m_id; }
    bool HasFunction() const { return static_cast<bool>(m_function); }
    void Run() const;

private:
    std::string m_id;
    std::function<void()> m_function;
};

// Where external actions are proposed; the gateway decides when they run.
class IGateway
{
public:
    virtual ~IGateway() = default;
    virtual void ProposeAction(const Action& action) = 0;
    // Drops the queued actions with that identifier.
    virtual void CancelActions(const std::string& id) = 0;
};

// The queue of proposed actions, run in the order they were added.
class ActionStorage
{
public:
    void Add(const Action& action);
    void Remove(const std::string& id);
    // Runs and removes what is queued when the call starts; actions added meanwhile stay queued.
    // Actions without a function are removed without running.
    void ExecAll();
    bool IsEmpty() const { return m_actions.empty(); }
    // True while ExecAll runs.
    bool IsBusy() const { return m_busy; }

private:
    std::deque<Action> m_actions;
    bool m_busy = false;
};

} // namespace Vorlix::ExternalStimulus
