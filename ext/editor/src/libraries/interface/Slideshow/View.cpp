#include "Slideshow/View.h"

#include "Message/ChildFollowing.h"

namespace Slideshow {

View::View() = default;

View::~View()
{
    m_audioParents.clear();
    m_slideParents.clear();
}

void View::slideshowChanged(
    Slideshow::Object const* slideshow, Slideshow::Object const* before, Slideshow::Object const* after)
{
    Message::followChildren(
        static_cast<Details::SlideViewBase&>(*this), m_slideParents, slideshow, before->slides, after->slides);
    Message::followChildren(
        static_cast<Details::AudioViewBase&>(*this), m_audioParents, slideshow, before->audios, after->audios);
    if (before->slideDefaultDuration != after->slideDefaultDuration)
        slideDefaultDurationChanged(slideshow, before->slideDefaultDuration);
    if (before->slideMinDuration != after->slideMinDuration)
        slideMinimumDurationChanged(slideshow, before->slideMinDuration);
    if (before->transitionMaxDuration != after->transitionMaxDuration)
        slideTransitionMaxDurationChanged(slideshow, before->transitionMaxDuration);
    if (before->slideshowDuration != after->slideshowDuration)
        slideshowDurationChanged(slideshow, before->slideshowDuration);
    if (before->transitionPack != after->transitionPack)
        transitionPackChanged(slideshow, before->transitionPack);
    if (before->adjustSlidesToBeats != after->adjustSlidesToBeats)
        adjustSlidesToBeatsChanged(slideshow, before->adjustSlidesToBeats);
}

} // namespace Slideshow
