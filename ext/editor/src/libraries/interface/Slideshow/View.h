#pragma once

#include "PubSub/Publisher.h"
#include "Slideshow/AddRequests.h"
#include "Slideshow/Details/AudioViewBase.h"
#include "Slideshow/Details/ObjectViewBase.h"
#include "Slideshow/Details/SlideViewBase.h"

#include <map>

namespace Slideshow {

// The view of slideshows that follows their slides and audios and reports each changed setting
// with the value it had before.
class View : public Details::ObjectViewBase,
             public Details::SlideViewBase,
             public Details::AudioViewBase,
             public PubSub::Publisher<SlideAddRequest, AudioAddRequest>
{
public:
    View();
    ~View() override;

protected:
    using Details::ObjectViewBase::slideshowChanged;
    void slideshowChanged(
        Slideshow::Object const* slideshow, Slideshow::Object const* before, Slideshow::Object const* after) override;

    virtual void slideDefaultDurationChanged(Slideshow::Object const*, long long) { }
    virtual void slideMinimumDurationChanged(Slideshow::Object const*, long long) { }
    virtual void slideTransitionMaxDurationChanged(Slideshow::Object const*, long long) { }
    virtual void slideshowDurationChanged(Slideshow::Object const*, long long) { }
    virtual void transitionPackChanged(Slideshow::Object const*, Transition::TransitionsPack) { }
    virtual void adjustSlidesToBeatsChanged(Slideshow::Object const*, bool) { }

    std::map<Slideshow::Slide const*, Slideshow::Object const*> m_slideParents;
    std::map<Slideshow::Audio const*, Slideshow::Object const*> m_audioParents;
};

} // namespace Slideshow
