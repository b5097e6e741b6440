#include "CompositionTestSupport.h"

#include "Composition/AudioStreamProvider.h"
#include "Composition/Controller.h"
#include "Composition/VideoStreamProvider.h"
#include "Connection/Synchronizer.h"
#include "Media/Audio.h"
#include "Media/Video.h"

#include <gtest/gtest.h>

#include <memory>

using namespace CompositionTest;

namespace {

// Compositions without media: the graph is the black base (and silence) over the main range.
class CompositionStreamProviderTest : public ::testing::Test
{
protected:
    Connection::Synchronizer synchronizer;
    Composition::Controller controller;
    Media::Video small = CompositionTest::outputVideo(64, 36);
    ClipTimeline timeline;
    VideoPlayer player;
    AudioPlayer listener;
};

TEST_F(CompositionStreamProviderTest, BurstOfEditsGivesOneRebuild)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 2000);
    auto const* request = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(request));
    EXPECT_EQ(request->version, 1);
    EXPECT_EQ(request->impl->GetDuration(), 2000000);
    int const changes = player.versionChanges;

    // Three edits in one go, well within the deferral.
    timeline.setLength(composition, 3000);
    Composition::Range* range = timeline.range(composition, 0, 1000, 16);
    timeline.setRange(range, 500, 1500);
    // Range edits reach the engines after the controller's own deferral.
    ASSERT_TRUE(waitFor([&] { return !request->isAvailable; }));
    ASSERT_TRUE(player.waitAvailable(request));
    idle();
    EXPECT_EQ(request->version, 2);
    EXPECT_EQ(player.versionChanges, changes + 1);
    EXPECT_EQ(request->impl->GetDuration(), 3000000);
}

TEST_F(CompositionStreamProviderTest, StreamInUseIsRebuiltOnlyAfterRelease)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 2000);
    auto const* request = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(request));
    player.use(request, true);
    long long const version = request->version;

    timeline.setLength(composition, 4000);
    idle();
    EXPECT_FALSE(request->isAvailable);
    EXPECT_EQ(request->version, version);
    EXPECT_EQ(request->impl->GetDuration(), 2000000);

    player.use(request, false);
    ASSERT_TRUE(player.waitAvailable(request));
    EXPECT_EQ(request->version, version + 1);
    EXPECT_EQ(request->impl->GetDuration(), 4000000);
}

TEST_F(CompositionStreamProviderTest, RequestThatStartsInUseIsServedOnce)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 1000);
    auto const* request = player.request(composition->video);
    player.use(request, true);
    ASSERT_TRUE(player.waitAvailable(request));
    EXPECT_EQ(request->version, 1);
}

TEST_F(CompositionStreamProviderTest, EmptyCompositionIsNeverPublished)
{
    Composition::Object* composition = timeline.compose(&small);
    auto const* video = player.request(composition->video);
    auto const* audio = listener.request(composition->audio);
    idle();
    EXPECT_FALSE(video->isAvailable);
    EXPECT_FALSE(video->impl);
    EXPECT_FALSE(audio->isAvailable);
    EXPECT_EQ(video->version, 0);
}

TEST_F(CompositionStreamProviderTest, BoundedRequestIsRebuiltForItsWindow)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 5000);
    auto const* request = player.request(composition->video, 1000, 3000);
    ASSERT_TRUE(player.waitAvailable(request));
    EXPECT_EQ(request->impl->GetDuration(), 2000000);
    player.bound(request, 0, 4000);
    ASSERT_TRUE(player.waitAvailable(request));
    EXPECT_EQ(request->version, 2);
    EXPECT_EQ(request->impl->GetDuration(), 4000000);
}

TEST_F(CompositionStreamProviderTest, RegistersOnlyClipRangesWithALength)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 5000);
    Composition::Range* clip = timeline.range(composition, 0, 1000, 16);
    Composition::Range* empty = timeline.range(composition, 2000, 2000, 16);
    idle();
    auto const& registered = controller.videoProvider().registeredRanges[composition];
    EXPECT_TRUE(registered.count(clip));
    EXPECT_FALSE(registered.count(empty));
    EXPECT_FALSE(registered.count(composition->range));
    EXPECT_TRUE(controller.audioProvider().registeredRanges[composition].count(clip));
}

TEST_F(CompositionStreamProviderTest, RemovedOutputLeavesItsRequestWithoutSource)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 1000);
    auto const* request = player.request(composition->video);
    ASSERT_TRUE(player.waitAvailable(request));
    player.use(request, true);
    {
        auto chain = timeline.CompositionView::change(composition);
        chain->videos.erase(&small);
        chain->video = nullptr;
    }
    EXPECT_EQ(request->source, nullptr);
    EXPECT_FALSE(request->isAvailable);
    EXPECT_EQ(player.sourceLosses, 1);
    // Detached, not destroyed, until the player lets go.
    EXPECT_NE(controller.videoProvider().engineOf(request), nullptr);
    player.drop(request);
    EXPECT_TRUE(controller.videoProvider().engines.empty());
}

TEST_F(CompositionStreamProviderTest, MainRangeKeepsThePlayPositionInside)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setRange(composition->range, 2000, 6000);
    EXPECT_EQ(composition->marker->position, 2000);
    EXPECT_TRUE(composition->marker->user);
}

TEST_F(CompositionStreamProviderTest, SlaveThatNeverComesHoldsTheStreamBackUntilUnlinked)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 2000);
    Composition::Range* clip = timeline.range(composition, 0, 1000, 16);
    // No track behind it: its slave request is never published.
    Media::Source<Media::Video> nothing;
    timeline.link(clip, &nothing);
    auto const* request = player.request(composition->video);
    idle();
    EXPECT_FALSE(request->isAvailable);
    auto* engine = controller.videoProvider().engineOf(request);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->slaves.size(), 1);
    EXPECT_EQ(engine->slaves.first().range, clip);
    EXPECT_EQ(controller.videoProvider().slaveEngines.size(), 1u);

    timeline.unlink(clip, &nothing);
    ASSERT_TRUE(player.waitAvailable(request));
    EXPECT_TRUE(engine->slaves.isEmpty());
    EXPECT_TRUE(controller.videoProvider().slaveEngines.empty());
}

TEST_F(CompositionStreamProviderTest, AudioOutputSpansTheComposition)
{
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 1500);
    auto const* request = listener.request(composition->audio);
    ASSERT_TRUE(listener.waitAvailable(request));
    EXPECT_EQ(request->impl->GetDuration(), 1500000);
}

TEST_F(CompositionStreamProviderTest, ResizeSettingsFollowTheOutput)
{
    struct Case
    {
        int resizeMode;
        int method;
    };
    Case const cases[] = {{0, 3}, {1, 1}, {2, 4}, {3, 3}, {-1, 3}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.resizeMode);
        Media::Video video;
        video.width = 1280;
        video.height = 720;
        video.resizeMode = static_cast<Media::Video::ResizeMode>(c.resizeMode);
        Stream::VideoObject request;
        request.source = &video;
        Composition::EngineVideo engine(&request);
        Vorlix::Proc::SettingsResizer const project = controller.videoProvider().projectResizeSettings(&engine);
        EXPECT_EQ(project.width, 1280u);
        EXPECT_EQ(project.height, 720u);
        EXPECT_EQ(project.method, c.method);
        EXPECT_EQ(project.aspectX, 1);
        EXPECT_EQ(project.aspectY, 1);
        EXPECT_EQ(project.quality, 4);
        EXPECT_EQ(project.detail, 0);
    }
    // Range previews are small whatever the project size.
    Vorlix::Proc::SettingsResizer const& preview = controller.videoProvider().previewResizeSettings();
    EXPECT_EQ(&preview, &controller.videoProvider().previewResizeSettings());
    EXPECT_EQ(preview.width, 110u);
    EXPECT_EQ(preview.height, 62u);
    EXPECT_EQ(preview.method, 3);
    EXPECT_EQ(preview.quality, 4);
    EXPECT_EQ(preview.detail, 9);
}

// Takes the slave requests for one track's picture, as the media source controller does, and counts those
// withdrawn.
class TrackStreams : public Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>
{
public:
    explicit TrackStreams(Media::Video const* track)
        : PubSub::Agent("TrackStreams")
        , m_track(track)
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~TrackStreams() override { ownerAdder().unsubscribeAll(objectTypeName()); }

    int taken = 0;
    int withdrawn = 0;

protected:
    using Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::addRequested;
    using Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::removeRequested;

    void addRequested(StreamType* request) override
    {
        if (request->source != m_track)
            return;
        ++taken;
        Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::addRequested(request);
    }
    void removeRequested(StreamType* request) override
    {
        if (request->source == m_track)
            ++withdrawn;
        Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>::removeRequested(request);
    }

private:
    Media::Video const* m_track;
};

// The program ends with the player still holding the composition's stream: the provider goes first.
TEST(CompositionStreamProviderTeardown, GoingAwayWhileItsStreamIsInUseWithdrawsTheClipRequestsItMade)
{
    Connection::Synchronizer synchronizer;
    Media::Video track;
    TrackStreams streams(&track);
    VideoPlayer player;
    auto controller = std::make_unique<Composition::Controller>();
    Media::Video small;
    small.width = 64;
    small.height = 36;
    ClipTimeline timeline;
    Composition::Object* composition = timeline.compose(&small);
    timeline.setLength(composition, 2000);
    Composition::Range* clip = timeline.range(composition, 0, 1000, 16);
    Media::Source<Media::Video> clipSource;
    clipSource.source = &track;
    timeline.link(clip, &clipSource);
    auto const* request = player.request(composition->video);
    ASSERT_TRUE(waitFor([&] { return streams.taken == 1; }));
    player.use(request, true);

    controller.reset();
    EXPECT_EQ(streams.withdrawn, 1);
}

} // namespace
