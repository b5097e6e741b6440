#include "BeatDetection/SubscriptionObject.h"

namespace BeatDetection {

SubscriptionObject::SubscriptionObject() = default;

SubscriptionObject::~SubscriptionObject() = default;

} // namespace BeatDetection
