#include "VideoAnalysis/Controller.h"

#include "Task/EndedTasks.h"
#include "Types/String.h"
#include "VideoAnalysis/VideoAnalysisImpl.h"

#include <typeinfo>

namespace VideoAnalysis {

Controller::Controller()
    : PubSub::Agent("VideoAnalysis::Controller")
{
    subscribeAll(typeid(SubscriptionObject).name());
}

Controller::~Controller() = default;

void Controller::notify(FileSceneDetectRequest const& request)
{
    if (!request.object || !request.path)
        return;
    SubscriptionObject const* subscription = request.object;
    m_active.insert(subscription);
    auto* executor = new VideoAnalysisImpl(*request.path);
    auto* task = new Task::Object;
    task->type = Task::Object::Analyzing;
    // Below the beat detections that share the queue.
    task->priority = 0;
    task->executor = executor;
    addRequested(task, subscription, executor);
}

void Controller::notify(CancelRequest const& request)
{
    SubscriptionObject const* subscription = request.object;
    if (!m_active.contains(subscription))
        return;
    // A task already cancelled or finished for the same subscription is only waiting to be forgotten.
    Task::Object const* task = nullptr;
    for (auto it = m_requesters.cbegin(); it != m_requesters.cend() && !task; ++it) {
        if (it.value() == subscription && it.key()->state != Task::Object::Cancelled
            && it.key()->state != Task::Object::Finished)
            task = it.key();
    }
    if (!task) {
        m_cancelled.insert(subscription);
        return;
    }
    Task::Object edited(*task);
    edited.state = Task::Object::Cancelled;
    doChange(task, &edited);
    m_active.remove(subscription);
    publish(SceneDetectionNotification(subscription, SceneMap(), 0.0, Progress::Cancelled));
}

void Controller::progressChanged(Task::Object const* task)
{
    SubscriptionObject const* subscription = m_requesters.value(task, nullptr);
    if (subscription && m_active.contains(subscription))
        publish(SceneDetectionNotification(subscription, SceneMap(), task->progress, Progress::Running));
}

void Controller::taskFinished(Task::Object const* task)
{
    if (VideoAnalysisImpl const* executor = m_workers.value(task, nullptr)) {
        SubscriptionObject const* subscription = m_requesters.value(task, nullptr);
        m_active.remove(subscription);
        m_cancelled.remove(subscription);
        publish(SceneDetectionNotification(
            subscription, toMilliseconds(executor->statistics()), 100.0, Progress::Finished));
    }
    forgetEnded();
}

void Controller::taskCancelled(Task::Object const*)
{
    forgetEnded();
}

SceneMap Controller::toMilliseconds(std::map<long long, double> const& statisticsUs)
{
    SceneMap scenes;
    for (auto const& [timeUs, value] : statisticsUs)
        scenes.emplace(timeUs / 1000, value);
    return scenes;
}

} // namespace VideoAnalysis
