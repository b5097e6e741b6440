#pragma once

#include "Task/Controller.h"

#include <Util/Scheduler.h>

#include <QHash>
#include <QMultiMap>
#include <QObject>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

class QThread;

namespace Task {

// The queue of one task type: owns its tasks, starts them by priority up to its run limit and keeps
// a pool of idle worker threads. Everything here runs on the GUI thread.
class Controller::TaskQueue : public QObject, public Task::View
{
public:
    class Engine;

    TaskQueue(Controller& controller, Task::Object::Type type);
    ~TaskQueue() override;

    void setLimits(int runLimit, int idleThreadLimit);
    int runLimit() const { return m_runLimit; }
    int idleThreadLimit() const { return m_idleThreadLimit; }

    // A waiting task, or a running engine whose task was not removed.
    bool hasWork() const;

protected:
    void addRequested(Task::Object* task) override;
    void changeRequested(Task::Object* task, Task::Object* edited) override;
    void removeRequested(Task::Object* task) override;

private:
    friend class Engine;

    // Coalesces on this side too: one posted request per burst of additions and ends.
    void requestProcessing();
    void processQueue();
    void startTask(Task::Object* task);
    QThread* obtainThreadFor(Task::Object const* task);
    void freeThread(Engine* engine);
    void engineReported(Engine* engine);
    void engineFinished(Engine* engine);
    void engineCancelled(Engine* engine);
    // Engines are deleted on a later pass, never inside their own delivery.
    void retire(Engine* engine);
    void deleteRetired();

    Controller& m_controller;
    Task::Object::Type const m_type;
    int m_runLimit = 0;
    int m_idleThreadLimit = 0;
    using WaitingMap = QMultiMap<Task::Object::Priority, Task::Object*>;
    void fileWaiting(Task::Object* task);
    // True when the task was waiting.
    bool unfileWaiting(Task::Object* task);

    WaitingMap m_waiting;
    // Where each waiting task sits, so that a task leaves the map without a walk over its priority.
    QHash<Task::Object*, WaitingMap::iterator> m_waitingPositions;
    std::map<Engine*, Task::Object*> m_engineToTask;
    std::map<Task::Object*, Engine*> m_taskToEngine;
    std::map<Engine*, QThread*> m_engineToThread;
    QSet<QThread*> m_idleThreads;
    std::vector<std::unique_ptr<Engine>> m_retired;
    Vorlix::Util::Scheduler<TaskQueue> m_scheduler;
    bool m_processingRequested = false;
};

} // namespace Task
