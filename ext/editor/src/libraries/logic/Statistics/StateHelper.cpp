#include "Statistics/Helpers.h"

#include "Statistics/Values.h"

#include <typeinfo>

namespace Statistics {

using ExportState = State::ExportState<Timeline::Object>;
using LoadState = State::LoadState<Timeline::Object>;

Controller::StateHelper::StateHelper(Controller* controller)
    : PubSub::Agent("Statistics::Controller")
    , m_controller(controller)
{
    State::LoadStateView<Timeline::Object>::observerAdder().subscribeAll(
        State::LoadStateView<Timeline::Object>::objectTypeName());
    State::ExportStateView<Timeline::Object>::observerAdder().subscribeAll(
        State::ExportStateView<Timeline::Object>::objectTypeName());
    subscribeAll(typeid(State::NewProject).name());
}

Controller::StateHelper::~StateHelper()
{
    State::LoadStateView<Timeline::Object>::observerAdder().unsubscribeAll(
        State::LoadStateView<Timeline::Object>::objectTypeName());
    State::ExportStateView<Timeline::Object>::observerAdder().unsubscribeAll(
        State::ExportStateView<Timeline::Object>::objectTypeName());
}

ExportState const* Controller::StateHelper::exportState() const
{
    auto const& known = State::ExportStateView<Timeline::Object>::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

LoadState const* Controller::StateHelper::loadState() const
{
    auto const& known = State::LoadStateView<Timeline::Object>::knownObjects();
    return known.empty() ? m_removing : known.begin()->first;
}

QString Controller::StateHelper::exportQuality() const
{
    static char const* const qualities[] = {"Good", "High", "Highest"};
    ExportState const* state = exportState();
    return state ? QString::fromStdString(choice(state->quality, qualities)) : QString();
}

QString Controller::StateHelper::exportFraming() const
{
    static char const* const framings[] = {"Letterbox", "Stretch", "Crop"};
    ExportState const* state = exportState();
    return state ? QString::fromStdString(choice(int(state->outputVideo.resizeMode), framings)) : QString();
}

void Controller::StateHelper::notify(State::NewProjectDoneNotification const& notification)
{
    m_controller->trackingHelper()->newProjectDialogDone(notification.object);
}

void Controller::StateHelper::loadStateRemoved(LoadState const* state)
{
    // The view has let go of the record by now, though it is still alive: it is the one reported.
    m_removing = state;
    m_controller->trackingHelper()->projectOpened();
    m_removing = nullptr;
}

} // namespace Statistics
