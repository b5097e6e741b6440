#include "VideoAnalysis/SceneDetectionNotification.h"

namespace VideoAnalysis {

SceneDetectionNotification::SceneDetectionNotification(
    SubscriptionObject const* subscription, SceneMap const& scenes, double progress, Progress::State state)
    : ::Message::Types::Notification<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
    , scenes(scenes)
    , progress(progress)
    , state(state)
{ }

SceneDetectionNotification::~SceneDetectionNotification() = default;

} // namespace VideoAnalysis
