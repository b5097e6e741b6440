#include "VideoAnalysis/SubscriptionObject.h"

namespace VideoAnalysis {

SubscriptionObject::~SubscriptionObject() = default;

} // namespace VideoAnalysis
