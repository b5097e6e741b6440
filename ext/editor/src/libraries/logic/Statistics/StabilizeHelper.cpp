#include "Statistics/Helpers.h"

#include "Timeline/Object.h"
#include "Types/String.h"

#include <typeinfo>

namespace Statistics {

Controller::StabilizeHelper::StabilizeHelper(Controller* controller)
    : PubSub::Agent("Statistics::Controller")
    , m_controller(controller)
{
    subscribeAll(typeid(Types::String).name());
    subscribeAll(typeid(Timeline::Object).name());
}

Controller::StabilizeHelper::~StabilizeHelper() = default;

void Controller::StabilizeHelper::notify(Stabilization::FileStabilizeRequest const& request)
{
    m_controller->trackingHelper()->stabilizationStarted(request.settings);
}

void Controller::StabilizeHelper::notify(Timeline::ChangeStabilizationRequest const&)
{
    m_controller->trackingHelper()->stabilizationApplied();
}

} // namespace Statistics
