#pragma once

#include "Composition/MarkerView.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/FrameSeekRequest.h"
#include "PubSub/Publisher.h"

#include <map>

namespace Playback {

// The view of playbacks that names each change (video, audio, state, start, stop, bounding range,
// position) and follows the position marker, so that moving the marker reports a position change.
class View : public Details::ObjectViewBase, public Composition::MarkerView, public PubSub::Publisher<FrameSeekRequest>
{
public:
    View();
    ~View() override;

protected:
    using Details::ObjectViewBase::playbackChanged;
    void playbackChanged(
        Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after) override;
    using Composition::MarkerView::markerChanged;
    // Every addition, change and removal of an observed marker.
    void markerChanged(Composition::Marker const* marker) override;

    virtual void videoChanged(Playback::Object const* playback);
    virtual void audioChanged(Playback::Object const* playback);
    virtual void positionChanged(Playback::Object const* playback);
    virtual void stateChanged(Playback::Object const* playback);
    virtual void playbackStarted(Playback::Object const* playback);
    virtual void playbackStopped(Playback::Object const* playback);
    virtual void boundingRangeChanged(Playback::Object const* playback);
    virtual void videoChanged() { }
    virtual void audioChanged() { }
    virtual void positionChanged() { }
    virtual void stateChanged() { }
    virtual void playbackStarted() { }
    virtual void playbackStopped() { }
    virtual void boundingRangeChanged() { }

    // The playback whose position each followed marker is; a shared marker names the last one.
    std::map<Composition::Marker const*, Playback::Object const*> m_markerPlaybacks;
};

} // namespace Playback
