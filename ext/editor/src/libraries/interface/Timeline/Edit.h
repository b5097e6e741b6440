#pragma once

#include "PubSub/Publisher.h"
#include "Timeline/EditRequest.h"

namespace Timeline {

// One open edit of a timeline's clips and links that copies nothing: it keeps only what it sets and takes out, reads
// see that over the timeline, and when it ends it asks the timeline's owner for all of it in one request. An edit
// that set nothing asks for nothing.
class Edit
{
public:
    Edit(PubSub::Details::SinglePublisher<EditRequest> const* publisher, Timeline::Object const* timeline);
    Edit(Edit&& other);
    Edit(Edit const&) = delete;
    Edit& operator=(Edit const&) = delete;
    Edit& operator=(Edit&&) = delete;
    // Handler exceptions reach the caller, unless the edit ends while another exception unwinds.
    ~Edit() noexcept(false);

    Timeline::Object const* timeline() const { return m_timeline; }
    // The clip's timing as the edit leaves it; null when the clip is not, or no longer, in the timeline.
    ClipTiming const* timing(Clip const* clip) const;
    Link const* link(Clip const* slave) const;
    // Adds the clip when the timeline does not hold it.
    void setTiming(Clip const* clip, ClipTiming const& timing);
    void removeClip(Clip const* clip);
    void setLink(Clip const* slave, Link const& link);
    void removeLink(Clip const* slave);

    ProposedChanges const& proposal() const { return m_proposal; }

private:
    PubSub::Details::SinglePublisher<EditRequest> const* m_publisher;
    Timeline::Object const* m_timeline;
    ProposedChanges m_proposal;
    bool m_active;
    int m_uncaught;
};

} // namespace Timeline
