#include "Task/TaskQueue.h"

#include "Task/TaskEngine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace Task {

namespace {

QThread::Priority threadPriorityFor(Task::Object::Type type)
{
    switch (type) {
    case Task::Object::Computing:
    case Task::Object::Analyzing:
        return QThread::LowPriority;
    case Task::Object::Blocking:
    case Task::Object::Invalid:
        break;
    }
    return QThread::LowestPriority;
}

} // namespace

Controller::TaskQueue::TaskQueue(Controller& controller, Task::Object::Type type)
    : PubSub::Agent(controller.agentName())
    , m_controller(controller)
    , m_type(type)
    , m_scheduler(this, &TaskQueue::processQueue, 0)
{
    // Every queue hears every add request and takes the tasks of its own type.
    ownerAdder().subscribeAll(objectTypeName());
}

Controller::TaskQueue::~TaskQueue()
{
    // Running executors stop at their next report; their threads are joined with the idle ones, so
    // that no worker outlives the queue.
    for (auto const& entry : m_engineToThread)
        entry.first->cancel();
    QSet<QThread*> threads = m_idleThreads;
    for (auto const& entry : m_engineToThread)
        threads.insert(entry.second);
    for (QThread* thread : threads) {
        thread->quit();
        Vorlix::Util::waitTakingOver(thread);
    }
    m_idleThreads.clear();

    for (auto const& entry : m_engineToThread) {
        Engine* engine = entry.first;
        // An engine without a task lost it to a removal and still holds the executor.
        if (!m_engineToTask.count(engine))
            delete engine->executor();
        delete engine;
    }
    m_engineToThread.clear();
    m_engineToTask.clear();
    m_taskToEngine.clear();
    m_waiting.clear();
    m_waitingPositions.clear();
    m_retired.clear();

    // The tasks still here belong to this queue, and their executors with them.
    while (!knownObjects().empty()) {
        Task::Object const* known = knownObjects().begin()->first;
        Task::Object* task = ownedPointer(known);
        forget(known);
        if (task) {
            delete task->executor;
            delete task;
        }
    }
}

void Controller::TaskQueue::setLimits(int runLimit, int idleThreadLimit)
{
    m_runLimit = runLimit;
    m_idleThreadLimit = idleThreadLimit;
}

bool Controller::TaskQueue::hasWork() const
{
    return !m_waiting.isEmpty() || !m_engineToTask.empty();
}

void Controller::TaskQueue::addRequested(Task::Object* task)
{
    if (task->type != m_type)
        return;
    Task::View::addRequested(task);
    // A task added through a setter chain would otherwise be deleted by the view; the queue decides.
    releaseAdopted(task).release();
    fileWaiting(task);
    requestProcessing();
}

void Controller::TaskQueue::changeRequested(Task::Object* task, Task::Object* edited)
{
    if (task->type != m_type)
        return;
    // The type decides the queue that owns the task: it cannot change.
    edited->type = task->type;
    if (edited->state == Task::Object::Cancelled && task->state == Task::Object::Started) {
        auto const it = m_taskToEngine.find(task);
        if (it != m_taskToEngine.end())
            it->second->cancel();
    }
    Task::Object::Priority const oldPriority = task->priority;
    Task::View::changeRequested(task, edited);
    // Keep the waiting map keyed by the task's current priority.
    if (task->priority != oldPriority && unfileWaiting(task))
        fileWaiting(task);
}

void Controller::TaskQueue::removeRequested(Task::Object* task)
{
    if (task->type != m_type)
        return;
    Task::View::removeRequested(task);
    unfileWaiting(task);
    auto const it = m_taskToEngine.find(task);
    if (it != m_taskToEngine.end()) {
        // The worker is not waited for: the engine keeps its thread and deletes the executor at its end.
        Engine* engine = it->second;
        m_taskToEngine.erase(it);
        m_engineToTask.erase(engine);
        engine->cancel();
    } else {
        delete task->executor;
    }
    delete task;
}

void Controller::TaskQueue::requestProcessing()
{
    if (m_processingRequested)
        return;
    m_processingRequested = true;
    m_scheduler.schedule();
}

void Controller::TaskQueue::processQueue()
{
    m_processingRequested = false;
    deleteRetired();
    while (!m_waiting.isEmpty() && static_cast<int>(m_engineToThread.size()) < m_runLimit) {
        // Highest priority first; within a priority, walking backwards gives the task that waited longest.
        auto next = m_waiting.end();
        for (auto it = m_waiting.end(); it != m_waiting.begin();) {
            --it;
            // Cancelled tasks stay until their client removes them.
            if (it.value()->state != Task::Object::Cancelled) {
                next = it;
                break;
            }
        }
        if (next == m_waiting.end())
            return;
        Task::Object* task = next.value();
        unfileWaiting(task);
        startTask(task);
    }
}

void Controller::TaskQueue::fileWaiting(Task::Object* task)
{
    // Equal priorities are kept newest first.
    m_waitingPositions.insert(task, m_waiting.insert(task->priority, task));
}

bool Controller::TaskQueue::unfileWaiting(Task::Object* task)
{
    auto const position = m_waitingPositions.find(task);
    if (position == m_waitingPositions.end())
        return false;
    m_waiting.erase(position.value());
    m_waitingPositions.erase(position);
    return true;
}

void Controller::TaskQueue::startTask(Task::Object* task)
{
    auto* engine = new Engine(*this, task->executor);
    m_engineToTask[engine] = task;
    m_taskToEngine[task] = engine;
    QThread* thread = obtainThreadFor(task);
    m_engineToThread[engine] = thread;
    engine->moveToThread(thread);

    Task::Object started(*task);
    started.state = Task::Object::Started;
    doChange(task, &started);

    Vorlix::Util::postHandedOver(engine, new QEvent(QEvent::User));
    m_controller.updateBusyStatus();
}

QThread* Controller::TaskQueue::obtainThreadFor(Task::Object const*)
{
    if (!m_idleThreads.isEmpty()) {
        auto const it = m_idleThreads.begin();
        QThread* thread = *it;
        m_idleThreads.erase(it);
        return thread;
    }
    auto* thread = new QThread(this);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    Vorlix::Util::handOverAtEnd(thread);
    thread->setObjectName(QStringLiteral("Task::Controller: ") + QLatin1String(Task::TaskTypeStr(m_type)));
    thread->start(threadPriorityFor(m_type));
    return thread;
}

void Controller::TaskQueue::freeThread(Engine* engine)
{
    auto const it = m_engineToThread.find(engine);
    if (it == m_engineToThread.end())
        return;
    QThread* thread = it->second;
    m_engineToThread.erase(it);
    if (m_idleThreads.size() < m_idleThreadLimit) {
        m_idleThreads.insert(thread);
    } else {
        // Its work is done, so this returns at once; the thread deletes itself later.
        thread->quit();
        Vorlix::Util::waitTakingOver(thread);
    }
}

void Controller::TaskQueue::engineReported(Engine* engine)
{
    auto const it = m_engineToTask.find(engine);
    if (it == m_engineToTask.end())
        return;
    Task::Object* task = it->second;
    double const progress = engine->progress();
    if (progress >= 0.0 && progress <= 1.0 && progress != task->progress) {
        Task::Object reported(*task);
        reported.progress = progress;
        doChange(task, &reported);
    }
}

void Controller::TaskQueue::engineFinished(Engine* engine)
{
    freeThread(engine);
    auto const it = m_engineToTask.find(engine);
    if (it != m_engineToTask.end()) {
        Task::Object* task = it->second;
        // Unlinked first, so that a client removing the task right inside its hook still frees it all.
        m_taskToEngine.erase(task);
        m_engineToTask.erase(it);
        // Observers read the results while the executor still holds them.
        Task::Object finished(*task);
        finished.state = Task::Object::Finished;
        doChange(task, &finished);
    } else {
        // A removal always cancels first, so this is not expected; the executor must not leak.
        delete engine->executor();
    }
    retire(engine);
    m_controller.updateBusyStatus();
    requestProcessing();
}

void Controller::TaskQueue::engineCancelled(Engine* engine)
{
    freeThread(engine);
    auto const it = m_engineToTask.find(engine);
    if (it != m_engineToTask.end()) {
        // The task keeps its cancelled state and its executor until its client removes it.
        m_taskToEngine.erase(it->second);
        m_engineToTask.erase(it);
    } else {
        delete engine->executor();
    }
    retire(engine);
    m_controller.updateBusyStatus();
    requestProcessing();
}

void Controller::TaskQueue::retire(Engine* engine)
{
    m_retired.emplace_back(engine);
}

void Controller::TaskQueue::deleteRetired()
{
    m_retired.clear();
}

} // namespace Task
