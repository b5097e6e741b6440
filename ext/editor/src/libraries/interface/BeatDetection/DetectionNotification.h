#pragma once

#include "BeatDetection/SubscriptionObject.h"
#include "Message/Types.h"

namespace BeatDetection {

class Object;

// The progress and the end of the detection started for the routed subscription object. A finished detection
// carries the beats it found, or no result when it found none; failed and cancelled ones carry none. The result
// passes to the helper that started the detection; any other receiver that keeps it copies it during delivery.
class DetectionNotification : public ::Message::Types::Notification<SubscriptionObject>
{
public:
    enum State : int {
        Running = 1,
        Failed = 2,
        Cancelled = 3,
        Finished = 4,
    };

    DetectionNotification(
        SubscriptionObject const* subscription, State state, double progress, Object const* result = nullptr);
    ~DetectionNotification() override;

    State state;
    double progress; // 0 to 1
    Object const* result;
};

} // namespace BeatDetection
