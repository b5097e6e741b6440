#include "BeatDetection/SubscriptionObject.h"

namespace BeatDetection {

SubscriptionObject::~SubscriptionObject() = default;

} // namespace BeatDetection
