#pragma once

#include <corebase/NotNull.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace Vorlix::TW::State {

class IState
{
public:
    virtual ~IState() = default;
    virtual std::string GetId() const = 0;
    virtual void Entry() = 0;
    virtual void Exit() = 0;
};

// Carries the exception that made a state's action fail.
class StateException : public std::runtime_error
{
public:
    StateException(const std::string& message, std::exception_ptr cause)
        : std::runtime_error(message)
        , m_cause(std::move(cause))
    { }
    const std::exception_ptr& GetCause() const { return m_cause; }

private:
    std::exception_ptr m_cause;
};

class EntryException : public StateException
{
public:
    explicit EntryException(std::exception_ptr cause)
        : StateException("State exception", std::move(cause))
    { }
};

class ExitException : public StateException
{
public:
    explicit ExitException(std::exception_ptr cause)
        : StateException("State exception", std::move(cause))
    { }
};

// A state whose actions are DoEntry and DoExit; anything they throw comes out as EntryException or
// ExitException.
class AbstractState : public IState
{
public:
    void Entry() final;
    void Exit() final;

protected:
    virtual void DoEntry() = 0;
    virtual void DoExit() = 0;
};

// A state without actions of its own.
class PlainState : public AbstractState
{
protected:
    void DoEntry() override { }
    void DoExit() override { }
};

class Initial : public PlainState
{
public:
    static const std::string STATE_ID;
    std::string GetId() const override { return STATE_ID; }
};

class Final : public PlainState
{
public:
    static const std::string STATE_ID;
    std::string GetId() const override { return STATE_ID; }
};

// Named states with a current one; transitions run the current state's exit and the target's entry.
// Failures are logged and answered with false. One thread.
class StateMachine
{
public:
    StateMachine();
    ~StateMachine();

    // The first state added becomes current (without its entry). Null and duplicate ids are logged and
    // ignored.
    void AddState(const std::shared_ptr<IState>& state);
    // A failed entry enters the old state again; a failed exit leaves the old state current, not entered again.
    bool GoTo(const std::string& id);
    // Throw std::logic_error when there is no current state.
    NotNull<std::shared_ptr<IState>> GetCurrentState() const;
    std::string GetCurrentStateId() const;
    // Forgets every state without running an exit.
    void Clear();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::State
