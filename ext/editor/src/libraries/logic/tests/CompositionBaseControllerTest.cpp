#include "Composition/BaseController.h"
#include "Composition/CompositionView.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Message/Types.h"
#include "PubSub/Subscriber.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Composition::Marker;
using Composition::Range;

// Plays the part of an editor component that asks for compositions and moves markers.
class Requester : public Composition::CompositionView, public Composition::MarkerView, public Composition::RangeView
{
public:
    Requester()
        : PubSub::Agent("Requester")
    { }
    void add(Composition::Object* composition) { CompositionView::doAdd(composition, false); }
    void remove(Composition::Object* composition) { CompositionView::doRemove(composition); }
    void moveMarker(Marker const* marker, long long position, Composition::Object const* parent)
    {
        MarkerView::observe(marker);
        auto chain = MarkerView::change(marker);
        chain->position = position;
        chain->parent = parent;
    }
    // Owns a range of its own, as the timeline owns the ranges of its clips.
    void own(Range* range) { RangeView::doAdd(range, true); }
    void setRange(Range const* range, long long from, long long to)
    {
        auto chain = RangeView::change(range);
        chain->from = from;
        chain->to = to;
    }
};

class Links : public Connection::View<Marker, Range>
{
public:
    Links()
        : PubSub::Agent("Links")
    { }
};

// The order in which removals of compositions and their parts are announced.
class RemovalLog
    : public PubSub::Subscriber<Message::Types::Removed<Composition::Object>, Message::Types::Removed<Marker>,
          Message::Types::Removed<Range>, Message::Types::Removed<Media::Video>, Message::Types::Removed<Media::Audio>>
{
public:
    RemovalLog()
        : PubSub::Agent("RemovalLog")
    {
        subscribeAll(typeid(Composition::Object).name());
        subscribeAll(typeid(Marker).name());
        subscribeAll(typeid(Range).name());
        subscribeAll(typeid(Media::Video).name());
        subscribeAll(typeid(Media::Audio).name());
    }
    void notify(Message::Types::Removed<Composition::Object> const&) override { log.push_back("composition"); }
    void notify(Message::Types::Removed<Marker> const&) override { log.push_back("marker"); }
    void notify(Message::Types::Removed<Range> const&) override { log.push_back("range"); }
    void notify(Message::Types::Removed<Media::Video> const&) override { log.push_back("video"); }
    void notify(Message::Types::Removed<Media::Audio> const&) override { log.push_back("audio"); }
    std::vector<std::string> log;
};

class CompositionBaseControllerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Composition::Object* composition : added)
            requester.remove(composition);
    }
    // Kept by the fixture, so that it outlives the test body.
    Composition::Object* make()
    {
        owned.push_back(std::make_unique<Composition::Object>());
        return owned.back().get();
    }
    Composition::Object* add(Composition::Object* composition)
    {
        requester.add(composition);
        added.push_back(composition);
        return composition;
    }
    void setMainRange(Composition::Object const& composition, long long from, long long to)
    {
        requester.RangeView::observe(composition.range);
        requester.setRange(composition.range, from, to);
    }

    Connection::Synchronizer synchronizer;
    Composition::BaseController controller;
    Media::Video ownVideo;
    Requester requester;
    std::vector<std::unique_ptr<Composition::Object>> owned;
    std::vector<Composition::Object*> added;
};

TEST_F(CompositionBaseControllerTest, CompletesARequestedComposition)
{
    Composition::Object& composition = *make();
    Range ownRange;
    ownRange.from = 100;
    ownRange.to = 900;
    composition.range = &ownRange;
    add(&composition);

    ASSERT_NE(composition.video, nullptr);
    EXPECT_EQ(composition.video->width, 1920);
    EXPECT_EQ(composition.video->height, 1080);
    EXPECT_EQ(composition.video->frameRateN, 30000);
    EXPECT_EQ(composition.video->frameRateD, 1001);
    EXPECT_EQ(composition.video->aspectX, 1);
    EXPECT_EQ(composition.video->aspectY, 1);
    EXPECT_EQ(composition.video->resizeMode, 0);
    EXPECT_FALSE(composition.video->forExport);
    ASSERT_NE(composition.audio, nullptr);
    EXPECT_EQ(composition.audio->sampleRate, 44100);
    EXPECT_EQ(composition.audio->channelLayout, 2);
    EXPECT_EQ(composition.audio->sampleFormat, 1);

    // The requester's main range is replaced by one of the controller's.
    ASSERT_NE(composition.range, nullptr);
    EXPECT_NE(composition.range, &ownRange);
    EXPECT_EQ(composition.range->from, 0);
    EXPECT_EQ(composition.range->to, 0);
    EXPECT_TRUE(composition.range->enabled);
    EXPECT_EQ(composition.range->parent, &composition);

    ASSERT_NE(composition.marker, nullptr);
    EXPECT_EQ(composition.marker->position, 0);
    EXPECT_FALSE(composition.marker->user);
    EXPECT_EQ(composition.marker->parent, &composition);

    EXPECT_TRUE(composition.videos.count(composition.video));
    EXPECT_TRUE(composition.audios.count(composition.audio));
    EXPECT_TRUE(composition.ranges.count(composition.range));
    EXPECT_TRUE(composition.markers.count(composition.marker));
}

TEST_F(CompositionBaseControllerTest, KeepsTheRequestersOwnSettings)
{
    Media::Video& video = ownVideo;
    video.width = 640;
    video.height = 360;
    Composition::Object& composition = *make();
    composition.video = &video;
    add(&composition);
    EXPECT_EQ(composition.video, &video);
    EXPECT_EQ(composition.video->width, 640);
    ASSERT_NE(composition.audio, nullptr);
    EXPECT_EQ(composition.audio->sampleRate, 44100);
}

TEST_F(CompositionBaseControllerTest, MarkerStaysInsideMainAndLinkedRanges)
{
    Composition::Object& composition = *make();
    add(&composition);
    setMainRange(composition, 1000, 5000);
    ASSERT_EQ(composition.range->from, 1000);
    Marker const* marker = composition.marker;

    struct Case
    {
        char const* what;
        long long requested;
        bool linked;
        bool withParent;
        long long expected;
    };
    Case const cases[] = {
        {"inside", 2500, false, true, 2500},
        {"after the end", 9000, false, true, 5000},
        {"before the start", -20, false, true, 1000},
        {"without parent: as requested", 9000, false, false, 9000},
        {"inside the linked range", 2600, true, true, 2600},
        {"past the linked range", 4500, true, true, 3000},
        {"before the linked range", 1200, true, true, 2000},
    };
    Range linked;
    linked.from = 2000;
    linked.to = 3000;
    requester.own(&linked);
    Links links;
    bool isLinked = false;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.linked && !isLinked) {
            links.addConnection(marker, &linked);
            isLinked = true;
        }
        requester.moveMarker(marker, c.requested, c.withParent ? &composition : nullptr);
        EXPECT_EQ(marker->position, c.expected);
    }
    requester.moveMarker(marker, 2500, &composition);

    // The linked range moves away: the marker follows to the nearest bound, as a user change.
    requester.setRange(&linked, 3500, 4000);
    EXPECT_EQ(marker->position, 3500);
    EXPECT_TRUE(marker->user);
    requester.setRange(&linked, 1000, 1500);
    EXPECT_EQ(marker->position, 1500);
    links.removeConnection(marker, &linked);
    requester.RangeView::doRemove(&linked);
}

TEST_F(CompositionBaseControllerTest, RemovalAnnouncesTheCompositionFirst)
{
    Composition::Object& composition = *make();
    add(&composition);
    added.clear();
    RemovalLog removals;
    requester.remove(&composition);
    std::vector<std::string> const expected {"composition", "marker", "range", "video", "audio"};
    EXPECT_EQ(removals.log, expected);
}

} // namespace
