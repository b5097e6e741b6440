#include "Util/StateMachine/StateMachine.h"

#include <ipctest/LogCapture.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Vorlix::TW::State;

namespace {

class Recorded : public AbstractState
{
public:
    Recorded(std::string id, std::vector<std::string>& log, bool throwOnEntry = false, bool throwOnExit = false)
        : m_id(std::move(id))
        , m_log(log)
        , m_throwOnEntry(throwOnEntry)
        , m_throwOnExit(throwOnExit)
    { }
    std::string GetId() const override { return m_id; }

protected:
    void DoEntry() override
    {
        m_log.push_back("entry " + m_id);
        if (m_throwOnEntry)
            throw std::runtime_error("entry failed");
    }
    void DoExit() override
    {
        m_log.push_back("exit " + m_id);
        if (m_throwOnExit)
            throw 42;
    }

private:
    std::string m_id;
    std::vector<std::string>& m_log;
    bool m_throwOnEntry;
    bool m_throwOnExit;
};

} // namespace

TEST(StateMachine, MovesBetweenStatesAndRecoversFromFailedActions)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    StateMachine machine;
    EXPECT_FALSE(machine.GoTo("Final"));
    EXPECT_TRUE(log.Contains("Can't get source or desination state 'Final': map::at"));

    std::vector<std::string> actions;
    machine.AddState(std::make_shared<Initial>());
    machine.AddState(std::make_shared<Recorded>("Final", actions));
    machine.AddState(std::make_shared<Recorded>("Final", actions, true));
    machine.AddState(nullptr);
    EXPECT_TRUE(log.Contains(": Duplicate stateFinal"));
    EXPECT_TRUE(log.Contains(": nullable state?"));
    EXPECT_EQ(machine.GetCurrentStateId(), "Initial");

    EXPECT_TRUE(machine.GoTo("Final"));
    EXPECT_EQ(machine.GetCurrentStateId(), "Final");
    EXPECT_TRUE(machine.GoTo("Final"));
    EXPECT_EQ(actions, (std::vector<std::string> {"entry Final", "exit Final", "entry Final"}));

    // A failing entry: the old state is entered again and stays current.
    machine.AddState(std::make_shared<Recorded>("Broken", actions, true));
    actions.clear();
    EXPECT_FALSE(machine.GoTo("Broken"));
    EXPECT_TRUE(log.Contains(": Entry exception"));
    EXPECT_EQ(actions, (std::vector<std::string> {"exit Final", "entry Broken", "entry Final"}));
    EXPECT_EQ(machine.GetCurrentStateId(), "Final");

    machine.Clear();
    EXPECT_THROW(machine.GetCurrentStateId(), std::logic_error);
    EXPECT_THROW(machine.GetCurrentState(), std::logic_error);
}

TEST(StateMachine, FailingExitEntersNothing)
{
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    std::vector<std::string> actions;
    StateMachine machine;
    machine.AddState(std::make_shared<Recorded>("Sticky", actions, false, true));
    machine.AddState(std::make_shared<Recorded>("Next", actions));
    EXPECT_FALSE(machine.GoTo("Next"));
    EXPECT_TRUE(log.Contains(": Exit exception"));
    EXPECT_EQ(actions, std::vector<std::string> {"exit Sticky"});
    EXPECT_EQ(machine.GetCurrentStateId(), "Sticky");

    try {
        Initial().Entry();
        Recorded("Thrower", actions, true).Entry();
        ADD_FAILURE() << "no exception";
    } catch (const EntryException& error) {
        EXPECT_STREQ(error.what(), "State exception");
        EXPECT_THROW(std::rethrow_exception(error.GetCause()), std::runtime_error);
    }
}
