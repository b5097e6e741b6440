#include "Slideshow/Audio.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Slideshow/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

class SlideshowTrace : public Slideshow::View
{
public:
    Trace trace;

protected:
    void slideAdded(Slideshow::Slide const*) override { trace.push_back("slideAdded"); }
    void slideRemoved(Slideshow::Slide const*) override { trace.push_back("slideRemoved"); }
    void audioAdded(Slideshow::Audio const*) override { trace.push_back("audioAdded"); }
    void audioRemoved(Slideshow::Audio const*) override { trace.push_back("audioRemoved"); }
    void slideDefaultDurationChanged(Slideshow::Object const*, long long v) override
    {
        trace.push_back("default " + std::to_string(v));
    }
    void slideMinimumDurationChanged(Slideshow::Object const*, long long v) override
    {
        trace.push_back("minimum " + std::to_string(v));
    }
    void slideTransitionMaxDurationChanged(Slideshow::Object const*, long long v) override
    {
        trace.push_back("transitionMax " + std::to_string(v));
    }
    void slideshowDurationChanged(Slideshow::Object const*, long long v) override
    {
        trace.push_back("duration " + std::to_string(v));
    }
    void transitionPackChanged(Slideshow::Object const*, Transition::TransitionsPack v) override
    {
        trace.push_back("pack " + std::to_string(int(v)));
    }
    void adjustSlidesToBeatsChanged(Slideshow::Object const*, bool v) override
    {
        trace.push_back(std::string("beats ") + (v ? "on" : "off"));
    }
};

class SlideshowView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        show.audios = {&audios[0]};
        owner.doAdd(&show, true);
    }

    Slideshow::Slide slides[2];
    Slideshow::Audio audios[1];
    Slideshow::Object show;
    Message::View<Slideshow::Object> owner;
    SlideshowTrace view;
};

TEST_F(SlideshowView, EachChangedFieldReportsItsPreviousValue)
{
    view.slideshowObserve(&show);
    EXPECT_EQ(view.trace, (Trace {"audioAdded"})); // a default slideshow reports no field
    struct Case
    {
        char const* name;
        void (*edit)(Slideshow::Object&);
        Trace expected;
    } const cases[] = {
        {"default", [](Slideshow::Object& s) { s.slideDefaultDuration = 5000; }, {"default 4000"}},
        {"minimum", [](Slideshow::Object& s) { s.slideMinDuration = 3000; }, {"minimum 2000"}},
        {"transition", [](Slideshow::Object& s) { s.transitionMaxDuration = 1000; }, {"transitionMax 2000"}},
        {"duration", [](Slideshow::Object& s) { s.slideshowDuration = 9000; }, {"duration 0"}},
        {"beats", [](Slideshow::Object& s) { s.adjustSlidesToBeats = false; }, {"beats on"}},
        {"pack and default",
            [](Slideshow::Object& s) {
                s.transitionPack = Transition::TransitionsPack(1);
                s.slideDefaultDuration = 6000;
            },
            {"default 5000", "pack 0"}},
    };
    for (Case const& c : cases) {
        view.trace.clear();
        {
            c.edit(*owner.change(&show));
        }
        EXPECT_EQ(view.trace, c.expected) << c.name;
    }
}

TEST_F(SlideshowView, ChildrenAreFollowedBeforeFieldsAndOrderDoesNotMatter)
{
    view.slideshowObserve(&show);
    view.trace.clear();
    {
        auto chain = owner.change(&show);
        chain->slides = {&slides[0], &slides[1]};
        chain->audios.clear();
        chain->slideDefaultDuration = 5000;
    }
    EXPECT_EQ(view.trace, (Trace {"slideAdded", "slideAdded", "audioRemoved", "default 4000"}));

    view.trace.clear();
    {
        owner.change(&show)->slides = {&slides[1], &slides[0]};
    }
    EXPECT_TRUE(view.trace.empty());

    view.trace.clear();
    view.slideshowForget(&show);
    EXPECT_EQ(view.trace, (Trace {"slideRemoved", "slideRemoved", "default 5000"}));
}

} // namespace
