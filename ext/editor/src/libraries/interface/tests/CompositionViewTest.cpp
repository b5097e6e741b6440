#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/View.h"
#include "Media/Audio.h"
#include "Media/Video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

class CompositionTrace : public Composition::View
{
public:
    Trace trace;

protected:
    void markerChanged(Composition::Object const*) override { trace.push_back("marker"); }
    void rangeChanged(Composition::Object const*) override { trace.push_back("range"); }
    void videoChanged(Composition::Object const*) override { trace.push_back("video"); }
    void audioChanged(Composition::Object const*) override { trace.push_back("audio"); }
    void markerAdded(Composition::Marker const*) override { trace.push_back("markerAdded"); }
    void markerRemoved(Composition::Marker const*) override { trace.push_back("markerRemoved"); }
    // Never called: the view replaces the generic three-pointer hooks.
    void compositionChanged(Composition::Object const*, Composition::Object const*, Composition::Object const*) override
    {
        trace.push_back("compositionChanged(o,b,a)");
    }
    void markerChanged(Composition::Marker const*, Composition::Marker const*, Composition::Marker const*) override
    {
        trace.push_back("markerChanged(o,b,a)");
    }
};

class CompositionView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        composition.markers = {&markers[0], &markers[1]};
        composition.ranges = {&range};
        composition.videos = {&video};
        composition.audios = {&audio};
        composition.marker = &markers[0];
        composition.range = &range;
        compositions.doAdd(&composition, true);
        for (Composition::Marker& marker : markers)
            markerOwner.doAdd(&marker, true);
        rangeOwner.doAdd(&range, true);
    }

    Composition::Marker markers[3];
    Composition::Range range;
    Media::Video video;
    Media::Audio audio;
    Composition::Object composition;
    Message::View<Composition::Object> compositions;
    Message::View<Composition::Marker> markerOwner;
    Message::View<Composition::Range> rangeOwner;
    CompositionTrace view;
};

TEST_F(CompositionView, ObservingFollowsEveryChildKindAndForgettingDropsThem)
{
    view.compositionObserve(&composition);
    EXPECT_TRUE(view.markerIsObserved(&markers[0]));
    EXPECT_TRUE(view.markerIsObserved(&markers[1]));
    EXPECT_TRUE(view.rangeIsObserved(&range));
    EXPECT_TRUE(view.videoIsObserved(&video));
    EXPECT_TRUE(view.audioIsObserved(&audio));
    // The current marker and range: once replaced (from null), once through the child's own addition.
    EXPECT_EQ(view.trace, (Trace {"marker", "range", "markerAdded", "marker", "markerAdded", "range"}));

    view.compositionForget(&composition);
    EXPECT_FALSE(view.markerIsObserved(&markers[0]));
    EXPECT_FALSE(view.rangeIsObserved(&range));
    EXPECT_FALSE(view.videoIsObserved(&video));
    EXPECT_FALSE(view.audioIsObserved(&audio));
}

TEST_F(CompositionView, OnlyTheCurrentMarkerReportsAtCompositionLevel)
{
    view.compositionObserve(&composition);
    view.trace.clear();
    {
        markerOwner.change(&markers[1])->position = 10;
    }
    EXPECT_TRUE(view.trace.empty());
    {
        markerOwner.change(&markers[0])->position = 20;
    }
    EXPECT_EQ(view.trace, (Trace {"marker"}));
}

TEST_F(CompositionView, ANewCurrentMarkerReportsTwice)
{
    view.compositionObserve(&composition);
    view.trace.clear();
    {
        auto chain = compositions.change(&composition);
        chain->markers.insert(&markers[2]);
        chain->marker = &markers[2];
    }
    EXPECT_EQ(view.trace, (Trace {"marker", "markerAdded", "marker"}));
}

TEST_F(CompositionView, MarkerOfNoObservedCompositionReportsNothing)
{
    view.markerObserve(&markers[2]);
    view.trace.clear();
    {
        markerOwner.change(&markers[2])->position = 5;
    }
    EXPECT_TRUE(view.trace.empty());
}

} // namespace
