#pragma once

#include "Task/TaskQueue.h"

#include <QObject>

#include <mutex>

namespace Task {

// Runs one task's executor on a worker thread and is its reporter there. The worker and the GUI
// thread share only the flags and the progress, under the mutex; whatever the worker produces reaches
// the GUI thread through the scheduler, which stays on the GUI thread.
class Controller::TaskQueue::Engine : public QObject, public Task::Object::Reporter
{
public:
    Engine(TaskQueue& queue, Task::Object::Executor* executor);
    ~Engine() override;

    // Worker thread. Values outside 0..1 are ignored; throws Cancel once the engine is cancelled.
    void report(double progress) override;

    // GUI thread.
    void cancel();
    double progress() const;
    Task::Object::Executor* executor() const { return m_executor; }

protected:
    // Worker thread: runs the executor.
    void customEvent(QEvent* event) override;

private:
    // GUI thread: delivers what the worker left, latest state only.
    void scheduled();

    TaskQueue& m_queue;
    Task::Object::Executor* const m_executor;
    Vorlix::Util::Scheduler<Engine> m_scheduler;
    // The standard library's mutex, which race checkers see, rather than Qt's futex-based one.
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    bool m_finished = false;
    double m_progress = 0.0;
    // GUI thread only: the end of the run has been handed to the queue.
    bool m_delivered = false;
};

} // namespace Task
