#pragma once

#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Task/RequestedTasks.h"
#include "VideoAnalysis/FileSceneDetectRequest.h"
#include "VideoAnalysis/SceneDetectionNotification.h"

#include <QSet>

namespace VideoAnalysis {

class VideoAnalysisImpl;

// Measures, for every frame of a video file, how far it differs from the frame before, as an "Analyzing" task
// per request, and answers with the map of those differences routed by the requester's subscription object.
// Where scenes begin is the requester's decision. GUI thread only.
class Controller : public Task::RequestedTasks<SubscriptionObject, VideoAnalysisImpl const>,
                   public PubSub::Subscriber<FileSceneDetectRequest, CancelRequest>,
                   public PubSub::Publisher<SceneDetectionNotification>
{
public:
    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    void notify(FileSceneDetectRequest const& request) override;
    void notify(CancelRequest const& request) override;

    // Microsecond frame times to milliseconds, truncated; of frames within one millisecond the earliest stays.
    static SceneMap toMilliseconds(std::map<long long, double> const& statisticsUs);

protected:
    using Task::View::progressChanged;
    using Task::View::taskCancelled;
    using Task::View::taskFinished;
    void progressChanged(Task::Object const* task) override;
    void taskCancelled(Task::Object const* task) override;
    void taskFinished(Task::Object const* task) override;

private:
    QSet<SubscriptionObject const*> m_active;
    QSet<SubscriptionObject const*> m_cancelled;
};

} // namespace VideoAnalysis
