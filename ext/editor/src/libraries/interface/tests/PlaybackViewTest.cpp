#include "Composition/Marker.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Playback/Object.h"
#include "Playback/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

class PlaybackTrace : public Playback::View
{
public:
    Trace trace;
    Playback::Object const* names[2] = {nullptr, nullptr};

protected:
    std::string tag(char const* hook, Playback::Object const* playback) const
    {
        return std::string(hook) + (playback == names[1] ? "#2" : "");
    }
    void videoChanged(Playback::Object const* p) override { trace.push_back(tag("video", p)); }
    void audioChanged(Playback::Object const* p) override { trace.push_back(tag("audio", p)); }
    void positionChanged(Playback::Object const* p) override { trace.push_back(tag("position", p)); }
    void stateChanged(Playback::Object const* p) override { trace.push_back(tag("state", p)); }
    void playbackStarted(Playback::Object const* p) override { trace.push_back(tag("started", p)); }
    void playbackStopped(Playback::Object const* p) override { trace.push_back(tag("stopped", p)); }
    void boundingRangeChanged(Playback::Object const* p) override { trace.push_back(tag("bound", p)); }
};

class PlaybackView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (Composition::Marker& marker : markers)
            markerOwner.doAdd(&marker, true);
        view.names[0] = &playbacks[0];
        view.names[1] = &playbacks[1];
        for (Playback::Object& playback : playbacks)
            owner.doAdd(&playback, true);
    }

    void edit(int index, void (*apply)(Playback::Object&, PlaybackView&))
    {
        auto chain = owner.change(&playbacks[index]);
        apply(*chain, *this);
    }

    Composition::Marker markers[2];
    Composition::Range range;
    Media::Video video;
    Media::Audio audio;
    Playback::Object playbacks[2];
    Message::View<Composition::Marker> markerOwner;
    Message::View<Playback::Object> owner;
    PlaybackTrace view;
};

TEST_F(PlaybackView, BecomingKnownReportsFromADefaultPlayback)
{
    {
        auto chain = owner.change(&playbacks[0]);
        chain->video = &video;
        chain->audio = &audio;
        chain->position = &markers[0];
        chain->state = Playback::Object::Playing;
    }
    view.playbackObserve(&playbacks[0]);
    // The position comes twice: while the new marker is observed, and at the end.
    EXPECT_EQ(view.trace, (Trace {"video", "audio", "state", "started", "position", "position"}));
}

TEST_F(PlaybackView, StateChangesNameStartAndStop)
{
    view.playbackObserve(&playbacks[0]);
    struct Case
    {
        Playback::Object::State state;
        bool busy;
        Trace expected;
    } const cases[] = {
        {Playback::Object::Playing, false, {"state", "started"}},
        {Playback::Object::Playing, true, {}},
        {Playback::Object::Stopped, true, {"state", "stopped"}},
        {Playback::Object::State(2), false, {"state"}},
        {Playback::Object::State(3), false, {"state"}},
    };
    for (Case const& c : cases) {
        view.trace.clear();
        {
            auto chain = owner.change(&playbacks[0]);
            chain->state = c.state;
            chain->isBusy = c.busy;
            chain->isWaiting = c.busy;
        }
        EXPECT_EQ(view.trace, c.expected) << int(c.state) << c.busy;
    }
    view.trace.clear();
    {
        owner.change(&playbacks[0])->boundRange = &range;
    }
    EXPECT_EQ(view.trace, (Trace {"bound"}));
}

TEST_F(PlaybackView, MarkerMovesAndReplacementsReportPositions)
{
    {
        owner.change(&playbacks[0])->position = &markers[0];
    }
    view.playbackObserve(&playbacks[0]);
    view.trace.clear();
    {
        markerOwner.change(&markers[0])->position = 100;
    }
    EXPECT_EQ(view.trace, (Trace {"position"}));

    view.trace.clear();
    {
        owner.change(&playbacks[0])->position = &markers[1];
    }
    // Old marker forgotten, new marker observed, then the step's own report.
    EXPECT_EQ(view.trace, (Trace {"position", "position", "position"}));
    EXPECT_FALSE(view.markerIsObserved(&markers[0]));

    view.trace.clear();
    {
        markerOwner.change(&markers[0])->position = 200;
    }
    EXPECT_TRUE(view.trace.empty());
}

TEST_F(PlaybackView, SharedMarkerReportsForThePlaybackEnteredLast)
{
    for (Playback::Object& playback : playbacks) {
        {
            owner.change(&playback)->position = &markers[0];
        }
        view.playbackObserve(&playback);
    }
    view.trace.clear();
    {
        markerOwner.change(&markers[0])->position = 300;
    }
    EXPECT_EQ(view.trace, (Trace {"position#2"}));
}

} // namespace
