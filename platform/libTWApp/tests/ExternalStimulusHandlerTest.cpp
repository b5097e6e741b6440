#include <libTWApp/ExternalStimulusHandler.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using Vorlix::ExternalStimulus::Action;
using Vorlix::Tarnwell::ExternalStimulusHandler;

namespace {

// What reached the handlers, and on which thread.
struct Received
{
    std::vector<std::string> ids;
    std::vector<std::string> ran;
    bool offGuiThread = false;
};

class ExternalStimulusHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_handler.RegisterActionHandler(&m_receiver, [this](Action const& action) {
            m_received.ids.push_back(action.GetId());
            if (QThread::currentThread() != qApp->thread())
                m_received.offGuiThread = true;
        });
    }

    Action action(std::string const& id)
    {
        return Action(id, [this, id] { m_received.ran.push_back(id); });
    }

    // Proposes from a thread of its own, as the scheduler's timer or another program's message does.
    void proposeFromThread(std::vector<std::string> const& ids)
    {
        std::thread proposer([&] {
            for (std::string const& id : ids)
                m_handler.ProposeAction(action(id));
        });
        proposer.join();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    ExternalStimulusHandler m_handler;
    QObject m_receiver;
    Received m_received;
};

TEST_F(ExternalStimulusHandlerTest, BusySpansHoldActions)
{
    using Step = void (ExternalStimulusHandler::*)();
    struct Row
    {
        char const* name;
        std::vector<Step> steps;
        bool held;
    };
    auto const BA = &ExternalStimulusHandler::BeginBusyA;
    auto const EA = &ExternalStimulusHandler::EndBusyA;
    auto const BB = &ExternalStimulusHandler::BeginBusyB;
    auto const EB = &ExternalStimulusHandler::EndBusyB;
    auto const BC = &ExternalStimulusHandler::BeginBusyC;
    auto const EC = &ExternalStimulusHandler::EndBusyC;
    auto const CL = &ExternalStimulusHandler::ClearBusy;
    Row const rows[] = {
        {"idle", {}, false},
        {"selection under way", {BB, BA}, true},
        {"one of two spans closed", {BA, BB, EB}, true},
        {"selection finished", {BB, BA, EB, EA, BC, EC}, false},
        {"cancelled recording", {BC}, true},
        {"cleared", {BA, BB, BC, CL}, false},
        {"ends after a clear", {CL, EA, EB}, false},
        {"a span opened twice closes once", {BA, BA, EA}, false},
        {"stop after a start", {BA, BB, CL, EA, EB}, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // What the previous row held is delivered before this row starts.
        m_handler.ClearBusy();
        settle();
        m_received = {};
        for (Step step : row.steps)
            (m_handler.*step)();
        proposeFromThread({"RECORD_SCHEDULE"});
        settle();
        EXPECT_EQ(m_handler.IsBusy(), row.held);
        EXPECT_EQ(m_received.ids.empty(), row.held);
        EXPECT_EQ(m_received.ran.empty(), row.held);
        EXPECT_FALSE(m_received.offGuiThread);
    }
}

TEST_F(ExternalStimulusHandlerTest, HeldActionsArriveInOrderOnTheGuiThreadAfterTheLastSpan)
{
    m_handler.BeginBusyA();
    m_handler.BeginBusyB();
    proposeFromThread({"RECORD_SCHEDULE", "UPDATE_OFFER"});
    settle();
    EXPECT_TRUE(m_received.ids.empty());

    // Closing and reopening within one sequence of calls delivers nothing in between.
    m_handler.EndBusyB();
    m_handler.EndBusyA();
    m_handler.BeginBusyC();
    EXPECT_TRUE(m_received.ids.empty());
    settle();
    EXPECT_TRUE(m_received.ids.empty());

    m_handler.EndBusyC();
    EXPECT_TRUE(m_received.ids.empty()) << "delivered inside the caller's call";
    settle();
    std::vector<std::string> const expected {"RECORD_SCHEDULE", "UPDATE_OFFER"};
    EXPECT_EQ(m_received.ids, expected);
    EXPECT_EQ(m_received.ran, expected);
    EXPECT_FALSE(m_received.offGuiThread);
}

TEST_F(ExternalStimulusHandlerTest, HandlerOpeningASpanHoldsTheRest)
{
    m_handler.RegisterActionHandler(&m_receiver, [this](Action const& action) {
        m_received.ids.push_back(action.GetId());
        m_handler.BeginBusyA();
    });
    proposeFromThread({"first", "second"});
    settle();
    EXPECT_EQ(m_received.ids, std::vector<std::string> {"first"});
    m_handler.EndBusyA();
    settle();
    EXPECT_EQ(m_received.ids, (std::vector<std::string> {"first", "second"}));
}

TEST_F(ExternalStimulusHandlerTest, GoneOrUnregisteredReceiversAreNotCalled)
{
    int calls = 0;
    auto* gone = new QObject;
    QObject leaving;
    QObject dropper;
    m_handler.RegisterActionHandler(gone, [&calls](Action const&) { ++calls; });
    // One handler drops a later one while the action is being delivered.
    m_handler.RegisterActionHandler(&dropper, [&](Action const&) { m_handler.UnregisterActionHandler(&leaving); });
    m_handler.RegisterActionHandler(&leaving, [&calls](Action const&) { ++calls; });
    m_handler.UnregisterActionHandler(&m_receiver);
    delete gone;
    proposeFromThread({"RECORD_SCHEDULE"});
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m_received.ids.empty());
    EXPECT_EQ(m_received.ran, std::vector<std::string> {"RECORD_SCHEDULE"});
}

TEST_F(ExternalStimulusHandlerTest, CancelledActionsAreDropped)
{
    m_handler.BeginBusyA();
    proposeFromThread({"RECORD_SCHEDULE", "UPDATE_OFFER", "RECORD_SCHEDULE"});
    m_handler.CancelActions("RECORD_SCHEDULE");
    settle();
    m_handler.EndBusyA();
    settle();
    EXPECT_EQ(m_received.ids, std::vector<std::string> {"UPDATE_OFFER"});
}

TEST_F(ExternalStimulusHandlerTest, ProposalsPendingAtDestructionAreDropped)
{
    Received received;
    {
        ExternalStimulusHandler handler;
        handler.RegisterActionHandler(
            &m_receiver, [&received](Action const& action) { received.ids.push_back(action.GetId()); });
        handler.ProposeAction(Action("RECORD_SCHEDULE", {}));
    }
    settle();
    EXPECT_TRUE(received.ids.empty());
}

} // namespace
