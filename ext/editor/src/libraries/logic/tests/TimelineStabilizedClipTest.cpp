#include "TimelineControllerTestSupport.h"
#include "TimelineFileTestSupport.h"

#include "Animation/Item.h"
#include "Stabilization/Object.h"
#include "Timeline/ChangeStabilizationRequest.h"

#include <memory>
#include <utility>

using namespace TimelineTest;

namespace {

class Requester : public PubSub::Publisher<Timeline::ChangeStabilizationRequest>
{
public:
    Requester()
        : PubSub::Agent("TimelineTest::StabRequester")
    { }
};

using Keys = std::vector<std::pair<double, double>>;

Keys keysOf(Animation::VolumeEnvelope const* envelope)
{
    Keys keys;
    if (envelope) {
        for (auto const& key : envelope->keyValues)
            keys.emplace_back(key.step, key.value);
    }
    return keys;
}

Animation::VolumeEnvelope* volume(Keys const& keys)
{
    auto* envelope = new Animation::VolumeEnvelope;
    for (auto const& [step, value] : keys)
        envelope->addKeyValue({step, value});
    return envelope;
}

void expectKeys(Keys const& actual, Keys const& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << "key " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << "key " << i;
    }
}

// The media controller's stand-in takes the stabilized files the controller adds; as a base listed first,
// it outlives the controller.
struct StabilizedFileOwner
{
    StabilizedFileOwner() { media.copyPaths = false; }
    FakeMedia media;
};

class TimelineStabilizedClip : protected StabilizedFileOwner, public ControllerFixture
{
protected:
    TimelineStabilizedClip()
    {
        original = makeFile("/m/orig.mov");
        main = makeClip(Clip::VideoClip, 100000, original);
    }
    ~TimelineStabilizedClip() override
    {
        // A file that reached a timeline was added to the media stand-in, which deletes it.
        for (std::unique_ptr<Media::File>& file : files) {
            if (media.holds(file.get()))
                static_cast<void>(file.release());
        }
    }

    // Asks for the clip to move to `target`, lets the file open and runs the update.
    void request(Object const* on, Clip const* clip, QString const& target, bool stabilizing, long long p = 2000,
        long long q = 10000)
    {
        Types::String path(target);
        Types::String pathOriginal("/m/orig.mov");
        Types::String pathStabilized("/m/stab.mov");
        Stabilization::Object settings;
        settings.smoothing = 30;
        settings.sourcePositionOriginal = p;
        settings.sourceDurationOriginal = q;
        if (stabilizing) {
            settings.pathOriginal = &pathOriginal;
            settings.pathStabilized = &pathStabilized;
        }
        requester.publish(Timeline::ChangeStabilizationRequest(on, clip, &path, &settings, 3000));
    }

    void openAll()
    {
        for (auto const& entry : controller.stabSources)
            const_cast<Media::File*>(entry.first)->isOpened = true;
        controller.scheduledStabilizedClipUpdate();
    }

    // The clip that took the place of `clip` on its track.
    Clip const* successor(Object const* on, TrackType track, long long timestamp) const
    {
        for (auto const& [clip, t] : on->clips) {
            if (t.track == track && t.timestamp == timestamp)
                return clip;
        }
        return nullptr;
    }

    Requester requester;
    Media::File const* original = nullptr;
    Clip* main = nullptr;
};

TEST_F(TimelineStabilizedClip, TimingsOfBothDirections)
{
    // The table makes a clip of its own for each case: the fixture's never goes to the timeline.
    std::unique_ptr<Clip> const unused(std::exchange(main, nullptr));
    struct Case
    {
        char const* name;
        long long clipSource;
        ClipTiming timing;
        bool reversed;
        bool alreadyStabilized; // with p 2000, q 10000
        bool stabilizing;
        long long sourcePosition, sourceDuration, newClipSource;
        bool stabilized;
    };
    Case const cases[] = {
        {"stabilizing", 10000, timing(MainVideo, 0, 3000, 10000, 2000), false, false, true, 0, 3000, 3000, true},
        {"stabilizing at half speed", 5000, timing(MainVideo, 0, 4000, 10000, 2000), false, false, true, 0, 4000, 2000,
            true},
        {"stabilizing again swaps only the file", 3000, timing(MainVideo, 0, 3000, 3000, 0), false, true, true, 0, 3000,
            3000, true},
        {"restoring", 3000, timing(MainVideo, 0, 3000, 3000, 0), false, true, false, 2000, 10000, 10000, false},
        {"restoring a reversed clip", 3000, timing(MainVideo, 0, 3000, 3000, 0), true, true, false, 5000, 10000, 10000,
            false},
        {"stabilizing a clip without source length", 0, timing(MainVideo, 0, 3000, 10000, 2000), false, false, true, 0,
            3000, 3000, true},
        {"restoring a clip that was never stabilized", 10000, timing(MainVideo, 0, 3000, 10000, 2000), false, false,
            false, 2000, 10000, 10000, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
        Clip* clip = makeClip(Clip::VideoClip, c.clipSource, original);
        Types::String oldOriginal("/m/orig.mov");
        if (c.alreadyStabilized) {
            auto* stabilization = new Stabilization::Object;
            stabilization->sourcePositionOriginal = 2000;
            stabilization->sourceDurationOriginal = 10000;
            stabilization->pathOriginal = &oldOriginal;
            clip->stabilization = stabilization;
        }
        ClipTiming t = c.timing;
        t.reversed = c.reversed;
        put({{clip, t}});
        request(timeline, clip, c.stabilizing ? "/m/stab.mov" : "/m/orig.mov", c.stabilizing);
        openAll();

        EXPECT_EQ(timeline->clips.count(clip), 0u);
        Clip const* next = successor(timeline, MainVideo, 0);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(at(next).sourcePosition, c.sourcePosition);
        EXPECT_EQ(at(next).sourceDuration, c.sourceDuration);
        EXPECT_EQ(at(next).duration, t.duration);
        EXPECT_EQ(next->sourceDuration, c.newClipSource);
        ASSERT_EQ(next->stabilization != nullptr, c.stabilized);
        ASSERT_NE(next->file, nullptr);
        if (c.stabilized) {
            EXPECT_EQ(next->stabilization->smoothing, 30);
            ASSERT_TRUE(next->stabilization->pathOriginal && next->stabilization->pathStabilized);
            EXPECT_EQ(*next->stabilization->pathOriginal, QString("/m/orig.mov"));
            EXPECT_EQ(*next->stabilization->pathStabilized, QString("/m/stab.mov"));
            EXPECT_EQ(*next->file->path, QString("/m/stab.mov"));
        }
        EXPECT_TRUE(controller.stabSources.empty());
        EXPECT_EQ(timeline->selection->items.count(next), 1u);
        EXPECT_EQ(checkInvariants(*timeline), "");
    }
}

TEST_F(TimelineStabilizedClip, EnvelopesFollowTheSameFrames)
{
    main->sourceDuration = 10000;
    main->volumeEnvelope = volume({{0.1, 1.0}, {0.5, 3.0}});
    auto* move = new Animation::TransformationEnvelope;
    move->addKeyValue({0.1, Transformation::Object()});
    main->moveEnvelope = move;
    put({{main, timing(MainVideo, 0, 3000, 10000, 2000)}});

    request(timeline, main, "/m/stab.mov", true);
    openAll();
    Clip const* stabilized = successor(timeline, MainVideo, 0);
    ASSERT_NE(stabilized, nullptr);
    expectKeys(keysOf(stabilized->volumeEnvelope), {{0.0, 1.5}, {1.0, 3.0}});
    ASSERT_NE(stabilized->moveEnvelope, nullptr);
    ASSERT_EQ(stabilized->moveEnvelope->keyValues.size(), 1u);
    EXPECT_NEAR(stabilized->moveEnvelope->keyValues[0].step, -1.0 / 3.0, 1e-9) << "moves are never trimmed";

    request(timeline, stabilized, "/m/orig.mov", false);
    openAll();
    Clip const* restored = successor(timeline, MainVideo, 0);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->stabilization, nullptr);
    expectKeys(keysOf(restored->volumeEnvelope), {{0.2, 1.5}, {0.5, 3.0}});
}

TEST_F(TimelineStabilizedClip, RestoringPinsBothEndsOfASingleKey)
{
    Types::String path("/m/orig.mov");
    auto* stabilization = new Stabilization::Object;
    stabilization->sourcePositionOriginal = 2000;
    stabilization->sourceDurationOriginal = 10000;
    stabilization->pathOriginal = &path;
    main->stabilization = stabilization;
    main->sourceDuration = 3000;
    main->volumeEnvelope = volume({{0.5, 0.7}});
    put({{main, timing(MainVideo, 0, 3000, 3000, 0)}});

    request(timeline, main, "/m/orig.mov", false);
    openAll();
    Clip const* restored = successor(timeline, MainVideo, 0);
    ASSERT_NE(restored, nullptr);
    expectKeys(keysOf(restored->volumeEnvelope), {{0.0, 0.7}, {0.35, 0.7}, {1.0, 0.7}});
}

TEST_F(TimelineStabilizedClip, CompanionAudioAndLinksMoveToTheNewClip)
{
    Clip* audio = makeClip(Clip::AudioClip, 10000, original);
    Clip* title = makeClip(Clip::OverlayClip);
    put({{main, timing(MainVideo, 0, 3000, 10000, 2000)}, {audio, timing(VideoAudio, 0, 3000, 10000, 2000)},
            {title, timing(Titles, 1000, 500)}},
        {{audio, linkTo(main)}, {title, linkTo(main, 1000)}});
    client.select(timeline, {title});

    request(timeline, main, "/m/stab.mov", true);
    ASSERT_EQ(controller.stabSources.size(), 1u);
    EXPECT_EQ(controller.stabSources.begin()->second.size(), 2u);
    int const changesBefore = client.timelineChanges;
    openAll();
    EXPECT_EQ(client.timelineChanges, changesBefore + 1) << "one change for the whole swap";

    Clip const* video = successor(timeline, MainVideo, 0);
    Clip const* sound = successor(timeline, VideoAudio, 0);
    ASSERT_TRUE(video && sound);
    EXPECT_NE(video, main);
    EXPECT_NE(sound, audio);
    EXPECT_EQ(timeline->links.at(sound).master, video);
    EXPECT_EQ(timeline->links.at(title).master, video);
    EXPECT_EQ(timeline->links.at(title).offset, 1000);
    EXPECT_EQ(at(sound).sourceDuration, 3000);
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {title, video, sound}));
    EXPECT_EQ(controller.clipEngine(main), nullptr);
    EXPECT_EQ(checkInvariants(*timeline), "");
}

TEST_F(TimelineStabilizedClip, ReadyFilesGoToTheirOwnTimelines)
{
    Clip* second = makeClip(Clip::VideoClip, 10000, original);
    put({{main, timing(MainVideo, 0, 3000, 10000, 2000)}, {second, timing(MainVideo, 3000, 3000, 10000, 2000)}});
    Object const* other = client.addTimeline();
    Clip* elsewhere = makeClip(Clip::VideoClip, 10000, original);
    client.propose(other, [&](Object& edited) { edited.clips[elsewhere] = timing(MainVideo, 0, 3000, 10000, 2000); });

    request(timeline, main, "/m/stab.mov", true);
    request(other, elsewhere, "/m/stab.mov", true);
    request(timeline, second, "/m/stab.mov", true);
    ASSERT_EQ(controller.stabSources.size(), 3u);
    int const changesBefore = client.timelineChanges;
    openAll();

    EXPECT_EQ(client.timelineChanges, changesBefore + 2) << "one change per timeline";
    EXPECT_EQ(timeline->clips.count(main), 0u);
    EXPECT_EQ(timeline->clips.count(second), 0u);
    EXPECT_EQ(other->clips.count(elsewhere), 0u);
    Clip const* swapped = successor(other, MainVideo, 0);
    ASSERT_NE(swapped, nullptr);
    EXPECT_NE(swapped->stabilization, nullptr);
    EXPECT_EQ(swapped->timeline, other);
    EXPECT_TRUE(controller.stabSources.empty());
}

TEST_F(TimelineStabilizedClip, FilesStillOpeningWaitAndRemovedClipsAreSkipped)
{
    Clip* second = makeClip(Clip::VideoClip, 10000, original);
    put({{main, timing(MainVideo, 0, 3000, 10000, 2000)}, {second, timing(MainVideo, 3000, 3000, 10000, 2000)}});
    request(timeline, main, "/m/stab.mov", true);
    controller.scheduledStabilizedClipUpdate();
    EXPECT_EQ(timeline->clips.count(main), 1u) << "the file has not opened yet";

    request(timeline, second, "/m/stab.mov", true);
    client.propose(timeline, [&](Object& edited) { edited.clips.erase(second); });
    EXPECT_EQ(controller.stabSources.size(), 1u) << "the removed clip's entry went with it";
    openAll();
    EXPECT_EQ(timeline->clips.count(main), 0u);
    EXPECT_EQ(timeline->clips.size(), 1u);
}

} // namespace
