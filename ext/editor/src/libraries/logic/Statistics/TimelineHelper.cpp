#include "Statistics/Helpers.h"

#include "Media/File.h"
#include "Slideshow/Object.h"
#include "Timeline/Object.h"

#include <typeinfo>

namespace Statistics {

using ExportState = State::ExportState<Timeline::Object>;

Controller::TimelineHelper::TimelineHelper(Controller* controller)
    : PubSub::Agent("Statistics::Controller")
    , m_controller(controller)
{
    observerAdder().subscribeAll(objectTypeName());
    subscribeAll(typeid(Timeline::Object).name());
    subscribeAll(typeid(Slideshow::Object).name());
    subscribeAll(typeid(Media::File).name());
}

Controller::TimelineHelper::~TimelineHelper()
{
    observerAdder().unsubscribeAll(objectTypeName());
}

void Controller::TimelineHelper::exportStateChanged(ExportState const* current, ExportState const* previous)
{
    if (!current)
        return;
    const bool wasStarted = previous && previous->isStarted;
    const bool wasFinished = previous && previous->isFinished;
    TrackingHelper* tracking = m_controller->trackingHelper();
    if (current->isStarted && !wasStarted)
        tracking->exportStarted();
    if (current->isFinished && !wasFinished) {
        if (current->isFailed)
            tracking->exportFailed();
        else
            tracking->exportFinished();
    }
}

void Controller::TimelineHelper::notify(Timeline::FreezeFrameRequest const&)
{
    m_controller->trackingHelper()->fileFreezed();
}

void Controller::TimelineHelper::notify(Timeline::SplitRequest const&)
{
    m_controller->trackingHelper()->splitRequested();
}

void Controller::TimelineHelper::notify(Slideshow::DoneNotification const& notification)
{
    m_controller->trackingHelper()->slideshowDone(notification.object);
}

void Controller::TimelineHelper::notify(Timeline::UserFileAnalyzedNotification const& notification)
{
    Media::File const* file = notification.object;
    if (file && file->isFailed)
        m_controller->trackingHelper()->fileFailed(file);
    else
        m_controller->trackingHelper()->fileOpened(file);
}

void Controller::TimelineHelper::notify(Timeline::PanZoomPresetSelectedNotification const& notification)
{
    m_controller->trackingHelper()->panNzoomPresetApplied(&notification.preset);
}

} // namespace Statistics
