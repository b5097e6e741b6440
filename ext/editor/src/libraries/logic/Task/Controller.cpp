#include "Task/Controller.h"

#include "Task/TaskQueue.h"

#include <QThread>

#include <algorithm>

namespace Task {

namespace {

struct QueueLimits
{
    int run;
    int idleThreads;
};

QueueLimits limitsFor(Task::Object::Type type, int processorThreads)
{
    switch (type) {
    case Task::Object::Computing:
        return {processorThreads, processorThreads};
    case Task::Object::Blocking:
        // File parsing waits on the disk, not the processor.
        return {16, 0};
    case Task::Object::Analyzing:
        return {2, 2};
    case Task::Object::Invalid:
        break;
    }
    return {0, 0};
}

} // namespace

Controller::Controller(QObject* parent)
    : PubSub::Agent("Task::Controller")
    , QObject(parent)
{
    int const processorThreads = std::max(2, QThread::idealThreadCount());
    for (int type = Task::Object::Computing; type <= Task::Object::Analyzing; ++type) {
        auto const taskType = static_cast<Task::Object::Type>(type);
        m_queues[static_cast<std::size_t>(type)] = std::make_unique<TaskQueue>(*this, taskType);
        QueueLimits const limits = limitsFor(taskType, processorThreads);
        m_queues[static_cast<std::size_t>(type)]->setLimits(limits.run, limits.idleThreads);
    }
}

Controller::~Controller()
{
    // "Analyzing", "Blocking", then "Computing".
    for (auto it = m_queues.rbegin(); it != m_queues.rend(); ++it)
        it->reset();
}

void Controller::addRequested(Task::Object*)
{ }

void Controller::updateBusyStatus()
{
    bool const busy = std::any_of(m_queues.begin(), m_queues.end(),
        [](std::unique_ptr<TaskQueue> const& queue) { return queue && queue->hasWork(); });
    if (!m_busy && busy) {
        m_busy = true;
        emit isBusy();
    } else if (m_busy && !busy) {
        m_busy = false;
        emit isIdle();
    }
}

} // namespace Task
