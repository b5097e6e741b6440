#include "BeatDetection/Controller.h"

#include "BeatDetection/BeatDetector.h"
#include "BeatDetection/Object.h"
#include "Media/Audio.h"
#include "Stream/StreamRequester.h"
#include "Task/EndedTasks.h"

#include <glog/logging.h>

#include <mediahub/CoreManager.h>
#include <procbase/IStreamAudio.h>

#include <typeinfo>

namespace BeatDetection {

Controller::Controller()
    : PubSub::Agent("BeatDetection::Controller")
{
    subscribeAll(typeid(SubscriptionObject).name());
}

// Running tasks are the task controller's; their executors go with them. A paused analysis would never
// reach the report that ends it, and the task controller waits for its workers when it goes.
Controller::~Controller()
{
    for (BeatDetector* detector : qAsConst(m_workers))
        detector->resume();
}

void Controller::notify(DetectRequest const& request)
{
    SubscriptionObject const* subscription = request.object;
    if (!subscription || !request.audio)
        return;
    m_active.insert(subscription);
    // Served on a later turn of the event loop, never inside the provider's publication; a newer request
    // of the same requester replaces an older one still waiting.
    m_waiting[subscription] = std::make_unique<Requester>(
        request.audio, [this, subscription](Requester const*) { streamServed(subscription); }, "StreanRequester");
}

void Controller::streamServed(SubscriptionObject const* subscription)
{
    auto const it = m_waiting.find(subscription);
    if (it == m_waiting.end())
        return;
    // Ends the stream request when this returns; the detector holds the stream itself.
    std::unique_ptr<Requester> const requester = std::move(it->second);
    m_waiting.erase(it);
    // A stream that never came makes a detector that fails: the requester still hears the end.
    auto* detector
        = new BeatDetectorImpl(requester->stream(), Vorlix::Core::CoreManager::Instance().GetFilterFactory());
    addTask(subscription, detector, Task::Object::Analyzing);
}

void Controller::notify(DetectBeatsFromFileRequest const& request)
{
    SubscriptionObject const* subscription = request.object;
    if (!subscription)
        return;
    m_active.insert(subscription);
    addTask(subscription, new BeatDetectorForFileImpl(request.path), Task::Object::Computing);
}

void Controller::addTask(SubscriptionObject const* subscription, BeatDetector* detector, int type)
{
    auto* task = new Task::Object;
    task->type = static_cast<Task::Object::Type>(type);
    task->priority = 1;
    task->state = Task::Object::Waiting;
    task->executor = detector;
    addRequested(task, subscription, detector);
}

Task::Object const* Controller::taskOf(SubscriptionObject const* subscription) const
{
    for (auto it = m_requesters.cbegin(); it != m_requesters.cend(); ++it) {
        if (it.value() == subscription)
            return it.key();
    }
    return nullptr;
}

void Controller::notify(CancelRequest const& request)
{
    SubscriptionObject const* subscription = request.object;
    if (!m_active.contains(subscription))
        return;
    // Still waiting for its stream: withdrawn without a word.
    if (m_waiting.erase(subscription) != 0) {
        m_active.remove(subscription);
        return;
    }
    Task::Object const* task = taskOf(subscription);
    if (!task)
        return;
    // A paused analysis must run on to reach the report that stops it.
    m_workers.value(task)->resume();
    Task::Object edited(*task);
    edited.state = Task::Object::Cancelled;
    doChange(task, &edited);
    m_active.remove(subscription);
    publish(DetectionNotification(subscription, DetectionNotification::Cancelled, task->progress));
}

void Controller::notify(PauseRequest const& request)
{
    // An ended or cancelled run would never reach the report that stops it once paused again.
    if (!m_active.contains(request.object))
        return;
    if (Task::Object const* task = taskOf(request.object))
        m_workers.value(task)->pause();
}

void Controller::notify(ResumeRequest const& request)
{
    if (Task::Object const* task = taskOf(request.object))
        m_workers.value(task)->resume();
}

void Controller::progressChanged(Task::Object const* task)
{
    SubscriptionObject const* subscription = m_requesters.value(task);
    if (subscription && m_active.contains(subscription))
        publish(DetectionNotification(subscription, DetectionNotification::Running, task->progress));
}

void Controller::taskFinished(Task::Object const* task)
{
    BeatDetector const* detector = m_workers.value(task);
    SubscriptionObject const* subscription = m_requesters.value(task);
    if (detector && subscription) {
        std::map<long long, double> beats = detector->beats();
        Object* result = nullptr;
        if (!beats.empty()) {
            result = new Object;
            result->interval = 2000;
            result->beats = std::move(beats);
        } else {
            LOG(ERROR) << "Detected beat map is empty";
        }
        m_active.remove(subscription);
        // The requester's helper takes the result over.
        publish(DetectionNotification(subscription, DetectionNotification::Finished, 1.0, result));
    }
    forgetEnded();
}

void Controller::taskCancelled(Task::Object const*)
{
    // The cancelled notification went out with the cancel itself.
    forgetEnded();
}

} // namespace BeatDetection
