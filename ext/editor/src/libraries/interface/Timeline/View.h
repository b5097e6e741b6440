#pragma once

#include "PubSub/Publisher.h"
#include "Selection/View.h"
#include "Timeline/AddRequests.h"
#include "Timeline/Details/ClipViewBase.h"
#include "Timeline/Details/ObjectViewBase.h"
#include "Timeline/Edit.h"
#include "Timeline/OverlayAddRequest.h"
#include "Timeline/RecordedStateRequest.h"
#include "Timeline/SplitRequest.h"

#include <map>

namespace Composition {
class Object;
}
namespace Overlay {
class Preset;
}

namespace Timeline {

// The view of timelines that also follows every clip and the clip selection of each observed
// timeline, and publishes the timeline's edit requests.
class View : public Details::ObjectViewBase,
             public Details::ClipViewBase,
             public PubSub::Publisher<FileAddRequest, OverlayAddRequest, SplitRequest, TransitionAddRequest,
                 ClipAddRequest, FreezeFrameRequest, EditRequest, RecordedStateRequest>,
             public Selection::View<Timeline::Clip>
{
public:
    View();
    ~View() override;

    // Position and track come from the lowest-address known timeline; `timeline` only routes the request.
    void addOverlayClip(Timeline::Object const* timeline, Overlay::Preset const* preset);
    void splitClips(Timeline::Object const* timeline, std::map<Timeline::Clip const*, long long> const& positions);
    // An edit of the timeline's clips and links that copies nothing, asked of its owner when the edit ends.
    Edit timelineEdit(Timeline::Object const* timeline);
    // Asks the timeline's owner to take the clips, links and track states of `state` as they are; false when no
    // owner carried the request out.
    bool takeRecordedState(Timeline::Object const* timeline, Timeline::Object const& state);

protected:
    using Details::ObjectViewBase::timelineChanged;
    // Derived classes that override this call it first, or clips and selections are not followed.
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override;
    // `previous` is the composition the timeline held before; it already holds the new one.
    virtual void compositionChanged(Timeline::Object const* timeline, Composition::Object const* previous);
    // What the change hook above does for its clips, selection and composition, from a change set: views that
    // hear changes as change sets call it first.
    void followChanges(Timeline::Object const* timeline, Timeline::Changes const& changes);

    // Parents of the followed clips and selections.
    std::map<Timeline::Clip const*, Timeline::Object const*> m_clipParents;
    std::map<Selection::Set<Timeline::Clip> const*, Timeline::Object const*> m_selectionParents;
};

} // namespace Timeline
