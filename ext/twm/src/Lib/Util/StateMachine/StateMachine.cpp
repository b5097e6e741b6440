#include "Util/StateMachine/StateMachine.h"

#include <glog/logging.h>

#include <map>

namespace Vorlix::TW::State {

const std::string Initial::STATE_ID = "Initial";
const std::string Final::STATE_ID = "Final";

void AbstractState::Entry()
{
    try {
        DoEntry();
    } catch (...) {
        throw EntryException(std::current_exception());
    }
}

void AbstractState::Exit()
{
    try {
        DoExit();
    } catch (...) {
        throw ExitException(std::current_exception());
    }
}

class StateMachine::Impl
{
public:
    std::map<std::string, std::shared_ptr<IState>> states;
    std::shared_ptr<IState> current;
};

StateMachine::StateMachine()
    : m_impl(std::make_unique<Impl>())
{ }

StateMachine::~StateMachine() = default;

void StateMachine::AddState(const std::shared_ptr<IState>& state)
{
    if (!state) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": nullable state?";
        return;
    }
    const std::string id = state->GetId();
    if (!m_impl->states.emplace(id, state).second) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Duplicate state" << id;
        return;
    }
    if (!m_impl->current)
        m_impl->current = state;
}

bool StateMachine::GoTo(const std::string& id)
{
    std::shared_ptr<IState> target;
    try {
        target = m_impl->states.at(id);
        if (!m_impl->current)
            throw std::runtime_error("State not found");
    } catch (const std::exception& error) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Can't get source or desination state '" << id << "': " << error.what();
        return false;
    }
    const std::shared_ptr<IState> source = m_impl->current;
    try {
        source->Exit();
        target->Entry();
    } catch (const EntryException&) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Entry exception";
        source->Entry();
        return false;
    } catch (const ExitException&) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Exit exception";
        return false;
    } catch (...) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Unknown exception";
        return false;
    }
    m_impl->current = target;
    return true;
}

NotNull<std::shared_ptr<IState>> StateMachine::GetCurrentState() const
{
    return NotNull<std::shared_ptr<IState>>(m_impl->current);
}

std::string StateMachine::GetCurrentStateId() const
{
    return GetCurrentState()->GetId();
}

void StateMachine::Clear()
{
    m_impl->current.reset();
    m_impl->states.clear();
}

} // namespace Vorlix::TW::State
