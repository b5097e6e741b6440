#include "BeatDetection/DetectionNotification.h"

namespace BeatDetection {

DetectionNotification::DetectionNotification(
    SubscriptionObject const* subscription, State state, double progress, Object const* result)
    : ::Message::Types::Notification<SubscriptionObject>(const_cast<SubscriptionObject*>(subscription))
    , state(state)
    , progress(progress)
    , result(result)
{ }

DetectionNotification::~DetectionNotification() = default;

} // namespace BeatDetection
