#pragma once

#include "BeatDetection/ControlRequests.h"
#include "BeatDetection/DetectBeatsFromFileRequest.h"
#include "BeatDetection/DetectRequest.h"
#include "BeatDetection/DetectionNotification.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Task/RequestedTasks.h"

#include <QSet>

#include <map>
#include <memory>

namespace Media {
class Audio;
}
namespace Vorlix::Proc {
class IStreamAudio;
}
template <class M, class I> class StreamRequester;

namespace BeatDetection {

class BeatDetector;

// Finds the beats of audio on request: every detection of the bus becomes a background task over the
// onset analyzer, whose progress and end go back to the requester, routed by its subscription object.
// An audio description's stream is asked for first; the task follows once it is served. GUI thread only.
class Controller
    : public Task::RequestedTasks<SubscriptionObject, BeatDetector>,
      public PubSub::Subscriber<DetectRequest, CancelRequest, PauseRequest, ResumeRequest, DetectBeatsFromFileRequest>,
      public PubSub::Publisher<DetectionNotification>
{
public:
    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    void notify(DetectRequest const& request) override;
    void notify(DetectBeatsFromFileRequest const& request) override;
    void notify(CancelRequest const& request) override;
    void notify(PauseRequest const& request) override;
    void notify(ResumeRequest const& request) override;

protected:
    using Task::View::progressChanged;
    using Task::View::taskCancelled;
    using Task::View::taskFinished;
    void progressChanged(Task::Object const* task) override;
    void taskCancelled(Task::Object const* task) override;
    void taskFinished(Task::Object const* task) override;

private:
    using Requester = StreamRequester<Media::Audio, Vorlix::Proc::IStreamAudio>;

    void streamServed(SubscriptionObject const* subscription);
    void addTask(SubscriptionObject const* subscription, BeatDetector* detector, int type);
    Task::Object const* taskOf(SubscriptionObject const* subscription) const;
    QSet<SubscriptionObject const*> m_active;
    // Audio requests whose stream is on its way; withdrawing one ends its stream request.
    std::map<SubscriptionObject const*, std::unique_ptr<Requester>> m_waiting;
};

} // namespace BeatDetection
