#include "Playback/View.h"

#include "Composition/Marker.h"
#include "Message/ChildFollowing.h"

namespace Playback {

View::View() = default;

View::~View()
{
    m_markerPlaybacks.clear();
}

void View::playbackChanged(
    Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after)
{
    if (before->video != after->video)
        videoChanged(playback);
    if (before->audio != after->audio)
        audioChanged(playback);
    if (before->state != after->state)
        stateChanged(playback);
    if (before->boundRange != after->boundRange)
        boundingRangeChanged(playback);
    if (before->state != Object::Playing && after->state == Object::Playing)
        playbackStarted(playback);
    else if (before->state == Object::Playing && after->state != Object::Playing)
        playbackStopped(playback);
    if (before->position != after->position) {
        Message::followChild(static_cast<Composition::MarkerView&>(*this), m_markerPlaybacks, playback,
            before->position, after->position);
        positionChanged(playback);
    }
}

void View::markerChanged(Composition::Marker const* marker)
{
    auto it = m_markerPlaybacks.find(marker);
    if (it != m_markerPlaybacks.end())
        positionChanged(it->second);
}

void View::videoChanged(Playback::Object const*)
{
    videoChanged();
}

void View::audioChanged(Playback::Object const*)
{
    audioChanged();
}

void View::positionChanged(Playback::Object const*)
{
    positionChanged();
}

void View::stateChanged(Playback::Object const*)
{
    stateChanged();
}

void View::playbackStarted(Playback::Object const*)
{
    playbackStarted();
}

void View::playbackStopped(Playback::Object const*)
{
    playbackStopped();
}

void View::boundingRangeChanged(Playback::Object const*)
{
    boundingRangeChanged();
}

} // namespace Playback
