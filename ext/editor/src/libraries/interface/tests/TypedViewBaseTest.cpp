#include "Message/TypedViewBase.h"
#include "Message/ChildFollowing.h"
#include "Slideshow/Audio.h"
#include "Slideshow/Details/AudioViewBase.h"
#include "Slideshow/Details/SlideViewBase.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Slideshow::Audio;
using Slideshow::Slide;
using Trace = std::vector<std::string>;

class ShowBase : public Message::View<Slideshow::Object>
{
    MESSAGE_TYPED_VIEW_BASE(ShowBase, slideshow, Slideshow::Object)
};

// A composed view of the slideshow kind, recording the hooks of its three bases. It follows the
// slides and audios of every slideshow it knows, as composed views do.
class ShowView : public ShowBase, public Slideshow::Details::SlideViewBase, public Slideshow::Details::AudioViewBase
{
public:
    Trace trace;
    std::map<Slide const*, Slideshow::Object const*> slideParents;
    std::map<Audio const*, Slideshow::Object const*> audioParents;

protected:
    void added() override { trace.push_back("added()"); }
    void removed() override { trace.push_back("removed()"); }

    void slideshowChanged(
        Slideshow::Object const* show, Slideshow::Object const* before, Slideshow::Object const* after) override
    {
        trace.push_back("slideshowChanged(o,b,a)");
        Message::followChildren(*this, slideParents, show, before->slides, after->slides);
        Message::followChildren(*this, audioParents, show, before->audios, after->audios);
    }

    void slideAdded(Slide const* slide) override
    {
        trace.push_back("slideAdded(" + label(slide) + ")");
        SlideViewBase::slideAdded(slide);
    }
    void slideAdded() override { trace.push_back("slideAdded()"); }
    void slideRemoved(Slide const* slide) override
    {
        trace.push_back("slideRemoved(" + label(slide) + ")");
        SlideViewBase::slideRemoved(slide);
    }
    void slideRemoved() override { trace.push_back("slideRemoved()"); }
    void slideChanged(Slide const* slide, Slide const* before, Slide const* after) override
    {
        std::string const b = before == slide ? "o" : "~" + std::to_string(before->duration);
        std::string const a = after == slide ? "o" : "~" + std::to_string(after->duration);
        trace.push_back("slideChanged(" + label(slide) + "," + b + "," + a + ")");
    }
    void slideChanged(Slide const* slide, Slide const*) override
    {
        trace.push_back("slideChanged(" + label(slide) + ",b)");
    }
    void slideChanged(Slide const* slide) override { trace.push_back("slideChanged(" + label(slide) + ")"); }
    void slideChanged() override { trace.push_back("slideChanged()"); }

    void audioAdded(Audio const*) override { trace.push_back("audioAdded(o)"); }
    void audioRemoved(Audio const*) override { trace.push_back("audioRemoved(o)"); }

private:
    // A slide hook finds its parent through the child map.
    std::string label(Slide const* slide) const
    {
        auto it = slideParents.find(slide);
        return it == slideParents.end() ? "o" : "o@show";
    }
};

class TypedViewBase : public ::testing::Test
{
protected:
    Slide slides[3];
    Audio audios[2];
    Slideshow::Object show;
    ShowView owner;
    ShowView view;
};

TEST_F(TypedViewBase, QueriesOfOwnedObservedAndUnknownObjects)
{
    owner.slideObserve(&slides[2]); // known, only observed
    owner.SlideViewBase::doAdd(&slides[0], true); // owned
    struct Case
    {
        Slide* slide;
        bool observed, owned;
        Slide* ownerPointer;
    } const cases[] = {
        {&slides[0], true, true, &slides[0]},
        {&slides[1], false, false, &slides[1]},
        {&slides[2], true, false, nullptr},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(owner.slideIsObserved(c.slide), c.observed) << c.slide - slides;
        EXPECT_EQ(owner.slideIsOwned(c.slide), c.owned) << c.slide - slides;
        EXPECT_EQ(owner.slideOwnerPointer(c.slide), c.ownerPointer) << c.slide - slides;
    }
    owner.slideForget(&slides[2]);
    EXPECT_FALSE(owner.slideIsObserved(&slides[2]));
}

TEST_F(TypedViewBase, PrefixedHooksAroundTheGenericOnes)
{
    Slideshow::Details::SlideViewBase& slideOwner = owner;
    slideOwner.doAdd(&slides[0], true);
    view.slideObserve(&slides[0]);
    EXPECT_EQ(view.trace,
        (Trace {
            "slideAdded(o)", "slideAdded()", "added()", "slideChanged(o,~0,o)", "slideChanged(o)", "slideChanged()"}));

    view.trace.clear();
    {
        slideOwner.change(&slides[0])->duration = 500;
    }
    EXPECT_EQ(view.trace, (Trace {"slideChanged(o,~0,o)", "slideChanged(o,b)", "slideChanged(o)", "slideChanged()"}));

    view.trace.clear();
    slideOwner.doRemove(&slides[0]);
    EXPECT_EQ(view.trace,
        (Trace {"slideChanged(o,o,~0)", "slideChanged(o)", "slideChanged()", "removed()", "slideRemoved(o)",
            "slideRemoved()"}));
}

TEST_F(TypedViewBase, GenericAddedHearsOfEveryKind)
{
    view.slideObserve(&slides[0]);
    view.audioObserve(&audios[0]);
    view.slideshowObserve(&show);
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "added()"), 3);
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "slideAdded(o)"), 1);
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "audioAdded(o)"), 1);
}

TEST_F(TypedViewBase, ObservedParentBringsItsChildren)
{
    show.slides = {&slides[0], &slides[1]};
    show.audios = {&audios[0]};
    owner.ShowBase::doAdd(&show, true);
    view.slideshowObserve(&show);
    EXPECT_TRUE(view.slideIsObserved(&slides[0]));
    EXPECT_TRUE(view.slideIsObserved(&slides[1]));
    EXPECT_TRUE(view.audioIsObserved(&audios[0]));
    // The child map is written before the child is observed.
    EXPECT_NE(std::find(view.trace.begin(), view.trace.end(), "slideAdded(o@show)"), view.trace.end());
    EXPECT_EQ(view.slideParents.at(&slides[1]), &show);

    // Two slides in, one audio out, in one change.
    view.trace.clear();
    {
        auto chain = view.ShowBase::change(&show);
        chain->slides = {&slides[0], &slides[1], &slides[2]};
        chain->audios.clear();
    }
    EXPECT_TRUE(view.slideIsObserved(&slides[2]));
    EXPECT_FALSE(view.audioIsObserved(&audios[0]));
    EXPECT_EQ(view.audioParents.count(&audios[0]), 0u);
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "slideAdded(o@show)"), 1);
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "audioRemoved(o)"), 1);

    // Reordering, or dropping one of two occurrences, changes nothing of what is followed.
    view.trace.clear();
    {
        auto chain = view.ShowBase::change(&show);
        chain->slides = {&slides[2], &slides[0], &slides[2], &slides[1]};
    }
    {
        view.ShowBase::change(&show)->slides = {&slides[1], &slides[0], &slides[2]};
    }
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "added()"), 0);
    EXPECT_EQ(std::count(view.trace.begin(), view.trace.end(), "removed()"), 0);
    for (Slide const& slide : slides)
        EXPECT_TRUE(view.slideIsObserved(&slide));

    // Forgetting the parent drops every child.
    view.slideshowForget(&show);
    for (Slide const& slide : slides)
        EXPECT_FALSE(view.slideIsObserved(&slide));
    EXPECT_TRUE(view.slideParents.empty());
}

TEST_F(TypedViewBase, OwnedChildrenAreNeverForgotten)
{
    show.slides = {&slides[0], &slides[1]};
    view.SlideViewBase::doAdd(&slides[0], true);
    view.slideshowObserve(&show);
    EXPECT_EQ(view.slideParents.size(), 2u);

    owner.ShowBase::doAdd(&show, true);
    {
        view.ShowBase::change(&show)->slides.clear();
    }
    EXPECT_TRUE(view.slideIsOwned(&slides[0]));
    EXPECT_FALSE(view.slideIsObserved(&slides[1]));
    // Its parent entry goes all the same.
    EXPECT_TRUE(view.slideParents.empty());
}

} // namespace
