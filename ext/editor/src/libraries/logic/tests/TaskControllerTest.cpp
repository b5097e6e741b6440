#include "TaskTestSupport.h"

#include "Task/Controller.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>

using namespace TaskTest;

namespace {

class TaskControllerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gate.open();
        // Leave nothing running into the next test: every added task ends and is removed.
        waitUntil([this] {
            return std::all_of(tasks.begin(), tasks.end(), [](Task::Object const* task) {
                return task->state == Task::Object::Finished || task->state == Task::Object::Cancelled;
            });
        });
        for (Task::Object const* task : pending())
            client.remove(task);
        tasks.clear();
        settle();
    }

    GatedExecutor* executor()
    {
        auto* executor = new GatedExecutor(shared, gate);
        executors.push_back(executor);
        return executor;
    }

    Task::Object* add(Task::Object::Type type, int priority, GatedExecutor* withExecutor = nullptr)
    {
        Task::Object* task = client.add(type, priority, withExecutor ? withExecutor : executor());
        tasks.push_back(task);
        return task;
    }

    void remove(Task::Object const* task)
    {
        client.remove(task);
        tasks.erase(std::remove(tasks.begin(), tasks.end(), task), tasks.end());
    }

    std::vector<Task::Object const*> pending() const { return {tasks.begin(), tasks.end()}; }

    // The controller goes first, while what its leftover executors touch still exists.
    Shared shared;
    Gate gate;
    Client client;
    Task::Controller controller;
    QSignalSpy busy {&controller, &Task::Controller::isBusy};
    QSignalSpy idle {&controller, &Task::Controller::isIdle};
    std::vector<Task::Object*> tasks;
    std::vector<GatedExecutor*> executors;
};

} // namespace

TEST_F(TaskControllerTest, StartsByPriorityThenByWaitingTime)
{
    // Added within one turn of the event loop, so all of them wait before the first start.
    for (int priority : {1, 2, 1, 2, 0})
        add(Task::Object::Analyzing, priority);
    ASSERT_TRUE(waitUntil([this] { return shared.entered.load() == 2; }));
    settle();
    EXPECT_EQ(client.started, (std::vector<Task::Object const*> {tasks[1], tasks[3]}));

    gate.open();
    ASSERT_TRUE(waitUntil([this] { return client.finished.size() == 5; }));
    std::vector<Task::Object const*> const expected {tasks[1], tasks[3], tasks[0], tasks[2], tasks[4]};
    EXPECT_EQ(client.started, expected);
    EXPECT_EQ(shared.peak.load(), 2);
    EXPECT_FALSE(client.offGuiThread);
    for (Task::Object const* task : tasks)
        EXPECT_EQ(task->state, Task::Object::Finished);
}

struct QueueCase
{
    Task::Object::Type type;
    char const* threadName;
    int runLimit;
};

void PrintTo(QueueCase const& queue, std::ostream* out)
{
    *out << Task::TaskTypeStr(queue.type);
}

class TaskQueueLimitTest : public TaskControllerTest, public ::testing::WithParamInterface<QueueCase>
{
};

TEST_P(TaskQueueLimitTest, RunsAtMostItsLimitOnNamedPooledThreads)
{
    QueueCase const queue = GetParam();
    int const limit = queue.runLimit > 0 ? queue.runLimit : std::max(2, QThread::idealThreadCount());

    for (int k = 0; k <= limit; ++k)
        add(queue.type, 1);
    ASSERT_TRUE(waitUntil([&] { return shared.entered.load() == limit; }));
    settle();
    // The starts of one pass are all made on the GUI thread before any worker is waited for.
    EXPECT_EQ(client.started.size(), static_cast<std::size_t>(limit));
    EXPECT_EQ(shared.entered.load(), limit);
    EXPECT_EQ(tasks.back()->state, Task::Object::Waiting);
    EXPECT_EQ(busy.count(), 1);

    gate.open();
    ASSERT_TRUE(waitUntil([&] { return client.finished.size() == static_cast<std::size_t>(limit + 1); }));
    EXPECT_EQ(shared.peak.load(), limit);
    EXPECT_EQ(idle.count(), 1);
    EXPECT_EQ(busy.count(), 1);
    EXPECT_FALSE(client.offGuiThread);
    for (QString const& name : shared.threadNames)
        EXPECT_EQ(name, QString::fromLatin1(queue.threadName));
}

INSTANTIATE_TEST_SUITE_P(Queues, TaskQueueLimitTest,
    ::testing::Values(QueueCase {Task::Object::Computing, "Task::Controller: Computing", 0},
        QueueCase {Task::Object::Blocking, "Task::Controller: Blocking", 16},
        QueueCase {Task::Object::Analyzing, "Task::Controller: Analyzing", 2}),
    [](::testing::TestParamInfo<QueueCase> const& info) { return std::string(Task::TaskTypeStr(info.param.type)); });

TEST_F(TaskControllerTest, CancelledWaitingTaskIsPassedOverAndStaysUntilRemoved)
{
    add(Task::Object::Analyzing, 1);
    add(Task::Object::Analyzing, 1);
    Task::Object* skipped = add(Task::Object::Analyzing, 2);
    Task::Object* next = add(Task::Object::Analyzing, 1);
    // Cancelled before the queue's first pass: the two oldest start, the cancelled one never does.
    client.cancel(skipped);
    ASSERT_EQ(client.cancelled.size(), 1u);
    ASSERT_TRUE(waitUntil([this] { return shared.entered.load() == 2; }));
    EXPECT_EQ(client.started, (std::vector<Task::Object const*> {tasks[0], tasks[1]}));

    gate.open();
    ASSERT_TRUE(waitUntil([this] { return client.finished.size() == 3; }));
    EXPECT_EQ(next->state, Task::Object::Finished);
    EXPECT_EQ(skipped->state, Task::Object::Cancelled);
    // A cancelled task still waits, so the controller is still busy until its client removes it.
    EXPECT_EQ(idle.count(), 0);

    int const destroyedBefore = shared.destroyed.load();
    remove(skipped);
    EXPECT_EQ(shared.destroyed.load(), destroyedBefore + 1);
    EXPECT_EQ(client.started.size(), 3u);
}

TEST_F(TaskControllerTest, InvalidTypeIsTakenByNoQueue)
{
    auto* executor = new GatedExecutor(shared, gate);
    auto* task = client.add(Task::Object::Invalid, 1, executor);
    settle();
    EXPECT_TRUE(client.added.empty());
    EXPECT_TRUE(client.started.empty());
    EXPECT_EQ(task->state, Task::Object::Waiting);
    EXPECT_EQ(busy.count(), 0);
    // Nobody took it, so it is still the client's.
    delete executor;
    delete task;
}

TEST_F(TaskControllerTest, ProgressOutsideTheRangeIsIgnoredAndRepeatsAreDeliveredOnce)
{
    GatedExecutor* reporting = executor();
    reporting->reportsBeforeGate = {1.5, -0.1, 0.5, 0.5};
    // After the gate it only asks whether it was cancelled.
    reporting->reportAfterGate = true;
    Task::Object* task = add(Task::Object::Computing, 1, reporting);
    ASSERT_TRUE(waitUntil([&] { return task->progress == 0.5; }));
    settle();
    EXPECT_EQ(client.progress, std::vector<double> {0.5});

    gate.open();
    ASSERT_TRUE(waitUntil([this] { return client.finished.size() == 1; }));
    EXPECT_EQ(client.progress, std::vector<double> {0.5});
    EXPECT_TRUE(reporting->passedLastReport.load());
}

TEST_F(TaskControllerTest, CancellingARunningTaskEndsItAtItsNextReport)
{
    GatedExecutor* first = executor();
    first->reportAfterGate = true;
    Task::Object* task = add(Task::Object::Analyzing, 1, first);
    ASSERT_TRUE(waitUntil([this] { return shared.entered.load() == 1; }));

    client.cancel(task);
    EXPECT_EQ(client.cancelled, std::vector<Task::Object const*> {task});
    gate.open();
    ASSERT_TRUE(waitUntil([this] { return idle.count() == 1; }));
    settle();
    EXPECT_FALSE(first->passedLastReport.load());
    EXPECT_TRUE(client.finished.empty());
    EXPECT_EQ(task->state, Task::Object::Cancelled);
    // The executor stays with the task until the client removes it.
    EXPECT_EQ(shared.destroyed.load(), 0);

    // The worker went back to the pool: the next task of the queue runs on it.
    GatedExecutor* second = executor();
    add(Task::Object::Analyzing, 1, second);
    ASSERT_TRUE(waitUntil([this] { return client.finished.size() == 1; }));
    EXPECT_EQ(second->thread.load(), first->thread.load());
}

TEST_F(TaskControllerTest, RemovingARunningTaskKeepsItsSlotUntilTheWorkerStops)
{
    Gate firstGate;
    auto* first = new GatedExecutor(shared, firstGate);
    first->reportAfterGate = true;
    Task::Object* removed = add(Task::Object::Analyzing, 2, first);
    add(Task::Object::Analyzing, 2);
    Task::Object* third = add(Task::Object::Analyzing, 1);
    ASSERT_TRUE(waitUntil([this] { return shared.entered.load() == 2; }));

    remove(removed);
    EXPECT_EQ(client.removedTasks, std::vector<Task::Object const*> {removed});
    settle();
    EXPECT_EQ(shared.destroyed.load(), 0);
    EXPECT_EQ(third->state, Task::Object::Waiting);

    firstGate.open();
    ASSERT_TRUE(waitUntil([this] { return shared.destroyed.load() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return third->state == Task::Object::Started; }));
    // Its executor is gone; what it did is in the shared record.
    EXPECT_EQ(shared.passedLastReport.load(), 0);
}

TEST_F(TaskControllerTest, ExecutorExceptionEndsTheRunAsFinished)
{
    GatedExecutor* throwingStd = executor();
    throwingStd->failure = [] { throw std::runtime_error("decoder exploded"); };
    GatedExecutor* throwingOther = executor();
    throwingOther->failure = [] { throw 42; };
    gate.open();
    Task::Object* first = add(Task::Object::Computing, 1, throwingStd);
    Task::Object* second = add(Task::Object::Computing, 1, throwingOther);

    ASSERT_TRUE(waitUntil([this] { return client.finished.size() == 2; }));
    EXPECT_EQ(first->state, Task::Object::Finished);
    EXPECT_EQ(second->state, Task::Object::Finished);
    EXPECT_EQ(idle.count(), 1);
}

TEST(TaskControllerLifetime, DestroyingTheControllerStopsCooperativeWorkAndFreesEverything)
{
    Shared shared;
    Gate gate;
    Client client;
    {
        Task::Controller controller;
        auto* running = new GatedExecutor(shared, gate);
        running->reportAfterGate = true;
        client.add(Task::Object::Analyzing, 1, running);
        client.add(Task::Object::Analyzing, 1, new GatedExecutor(shared, gate));
        client.add(Task::Object::Analyzing, 1, new GatedExecutor(shared, gate));
        ASSERT_TRUE(waitUntil([&] { return shared.entered.load() == 2; }));
        gate.open();
    }
    EXPECT_EQ(shared.destroyed.load(), 3);
    EXPECT_EQ(shared.running.load(), 0);
}

TEST_F(TaskControllerTest, ManyShortReportingTasksEndWithoutTheirEnginesGoingBeforeTheirWorkers)
{
    // A worker's last report can reach the GUI thread before the worker lets go of its engine; the
    // engine must not be deleted under it. Short runs make that window as wide as it gets.
    gate.open();
    constexpr int count = 400;
    for (int i = 0; i < count; ++i) {
        GatedExecutor* reporting = executor();
        reporting->reportsBeforeGate = {0.5};
        add(i % 2 ? Task::Object::Computing : Task::Object::Analyzing, 1, reporting);
    }
    ASSERT_TRUE(waitUntil([this] { return client.finished.size() == std::size_t(count); }, 60000));
}
