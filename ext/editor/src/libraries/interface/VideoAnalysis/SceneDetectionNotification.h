#pragma once

#include "Message/Types.h"
#include "Progress/State.h"
#include "VideoAnalysis/SubscriptionObject.h"

#include <map>

namespace VideoAnalysis {

// Frame time in milliseconds to the frame's difference from the frame before it (percent).
using SceneMap = std::map<long long, double>;

// The progress and the end of the analysis of the routed subscription object. Only the finished one carries
// the map; its progress is 100, the running ones report 0 to 1.
class SceneDetectionNotification : public ::Message::Types::Notification<SubscriptionObject>
{
public:
    SceneDetectionNotification(
        SubscriptionObject const* subscription, SceneMap const& scenes, double progress, Progress::State state);
    ~SceneDetectionNotification() override;

    SceneMap scenes;
    double progress;
    Progress::State state;
};

} // namespace VideoAnalysis
