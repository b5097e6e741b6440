#pragma once

#include "Task/Object.h"
#include "Task/View.h"

#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace TaskTest {

// Runs the GUI event loop until the condition holds or 20 s pass; true when it held.
inline bool waitUntil(std::function<bool()> const& condition, int timeoutMs = 20000)
{
    return TestLoop::waitUntil(condition, timeoutMs);
}

using TestLoop::settle;

// A gate workers wait at until the test opens it.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// What the executors of one test share with it.
struct Shared
{
    std::atomic<int> entered {0};
    std::atomic<int> running {0};
    std::atomic<int> peak {0};
    std::atomic<int> destroyed {0};
    // Runs that went on past their report after the gate.
    std::atomic<int> passedLastReport {0};
    std::mutex mutex;
    std::vector<QString> threadNames;
};

// Enters, optionally reports, then waits at its gate; an open gate lets it run straight through.
class GatedExecutor : public Task::Object::Executor
{
public:
    GatedExecutor(Shared& shared, Gate& gate)
        : m_shared(shared)
        , m_gate(gate)
    { }
    ~GatedExecutor() override { ++m_shared.destroyed; }

    void execute(Task::Object::Reporter* reporter) override
    {
        int const now = ++m_shared.running;
        int peak = m_shared.peak.load();
        while (now > peak && !m_shared.peak.compare_exchange_weak(peak, now)) { }
        {
            std::lock_guard<std::mutex> lock(m_shared.mutex);
            m_shared.threadNames.push_back(QThread::currentThread()->objectName());
        }
        thread = QThread::currentThread();
        ++m_shared.entered;
        struct Leave
        {
            Shared& shared;
            ~Leave() { --shared.running; }
        } leave {m_shared};
        for (double progress : reportsBeforeGate)
            reporter->report(progress);
        m_gate.wait();
        if (reportAfterGate) {
            reporter->report(-1.0);
            passedLastReport = true;
            ++m_shared.passedLastReport;
        }
        if (failure)
            failure();
        completed = true;
    }

    std::vector<double> reportsBeforeGate;
    bool reportAfterGate = false;
    std::function<void()> failure;
    std::atomic<bool> passedLastReport {false};
    std::atomic<bool> completed {false};
    std::atomic<QThread*> thread {nullptr};

private:
    Shared& m_shared;
    Gate& m_gate;
};

// The client side of the protocol, recording what its hooks hear.
class Client : public Task::View
{
public:
    Client()
        : PubSub::Agent("TaskTest::Client")
    { }

    Task::Object* add(Task::Object::Type type, Task::Object::Priority priority, Task::Object::Executor* executor)
    {
        auto* task = new Task::Object;
        task->type = type;
        task->priority = priority;
        task->executor = executor;
        doAdd(task, false);
        return task;
    }

    void cancel(Task::Object const* task)
    {
        Task::Object edited(*task);
        edited.state = Task::Object::Cancelled;
        doChange(task, &edited);
    }

    void remove(Task::Object const* task) { doRemove(task); }

    std::vector<Task::Object const*> added;
    std::vector<Task::Object const*> started;
    std::vector<Task::Object const*> cancelled;
    std::vector<Task::Object const*> finished;
    std::vector<Task::Object const*> removedTasks;
    std::vector<double> progress;
    bool offGuiThread = false;

protected:
    void taskAdded(Task::Object const* task) override { record(added, task); }
    void taskRemoved(Task::Object const* task) override { record(removedTasks, task); }
    void taskStarted(Task::Object const* task) override { record(started, task); }
    void taskCancelled(Task::Object const* task) override { record(cancelled, task); }
    void taskFinished(Task::Object const* task) override { record(finished, task); }
    void progressChanged(Task::Object const* task) override
    {
        progress.push_back(task->progress);
        checkThread();
    }

private:
    void record(std::vector<Task::Object const*>& list, Task::Object const* task)
    {
        list.push_back(task);
        checkThread();
    }
    void checkThread() { offGuiThread = offGuiThread || QThread::currentThread() != qApp->thread(); }
};

} // namespace TaskTest
