#include "Timeline/View.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Message/ChildFollowing.h"
#include "Timeline/Clip.h"

#include <glog/logging.h>

#include <vector>

namespace Timeline {

View::View() = default;

View::~View()
{
    m_selectionParents.clear();
    m_clipParents.clear();
}

void View::timelineChanged(
    Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after)
{
    std::vector<Timeline::Clip const*> beforeClips, afterClips;
    beforeClips.reserve(before->clips.size());
    for (auto const& entry : before->clips)
        beforeClips.push_back(entry.first);
    afterClips.reserve(after->clips.size());
    for (auto const& entry : after->clips)
        afterClips.push_back(entry.first);
    Message::followChildren(
        static_cast<Details::ClipViewBase&>(*this), m_clipParents, timeline, beforeClips, afterClips);
    Message::followChild(static_cast<Selection::View<Timeline::Clip>&>(*this), m_selectionParents, timeline,
        before->selection, after->selection);
    if (before->composition != after->composition)
        compositionChanged(timeline, before->composition);
}

void View::followChanges(Timeline::Object const* timeline, Timeline::Changes const& changes)
{
    // Clips held before and after count for nothing, so the clips the change brought or took out are enough: a
    // ripple's thousands that only moved need not be walked again.
    std::vector<Timeline::Clip const*> beforeClips, afterClips;
    for (auto const& [clip, change] : changes.clips) {
        if (change.before && !change.after)
            beforeClips.push_back(clip);
        else if (change.after && !change.before)
            afterClips.push_back(clip);
    }
    Message::followChildren(
        static_cast<Details::ClipViewBase&>(*this), m_clipParents, timeline, beforeClips, afterClips);
    // Only a change that brought a whole new state can set these.
    if (!changes.previous)
        return;
    Message::followChild(static_cast<Selection::View<Timeline::Clip>&>(*this), m_selectionParents, timeline,
        changes.previous->selection, timeline->selection);
    if (changes.previous->composition != timeline->composition)
        compositionChanged(timeline, changes.previous->composition);
}

void View::compositionChanged(Timeline::Object const*, Composition::Object const*)
{ }

Edit View::timelineEdit(Timeline::Object const* timeline)
{
    return Edit(static_cast<PubSub::Details::SinglePublisher<EditRequest> const*>(this), timeline);
}

bool View::takeRecordedState(Timeline::Object const* timeline, Timeline::Object const& state)
{
    RecordedStateRequest const request(timeline, &state);
    static_cast<PubSub::Details::SinglePublisher<RecordedStateRequest> const*>(this)->publish(request);
    return request.carriedOut;
}

void View::addOverlayClip(Timeline::Object const* timeline, Overlay::Preset const* preset)
{
    auto const& known = Details::ObjectViewBase::knownObjects();
    if (known.empty()) {
        // Nothing to take the position and the track from.
        LOG(WARNING) << "Overlay clip requested while no timeline is known";
        return;
    }
    Timeline::Object const* first = known.begin()->first;
    long long position = 0;
    if (first->composition && first->composition->marker)
        position = first->composition->marker->position;
    TrackTypes::TrackType const track
        = first->trackTiming(TrackTypes::MainVideo).empty() ? TrackTypes::MainVideo : TrackTypes::Titles;
    publish(OverlayAddRequest(timeline, preset, position, track));
}

void View::splitClips(Timeline::Object const* timeline, std::map<Timeline::Clip const*, long long> const& positions)
{
    publish(SplitRequest(timeline, positions));
}

} // namespace Timeline
