#include "TimelineCpstTestSupport.h"

#include "Animation/Item.h"
#include "Media/File.h"

using namespace TimelineTest;
using Timeline::RangeDesc;
using Timeline::SourceProvider;

namespace {

// A provider of its own beside the controller's, over a file whose material starts at 200 ms.
class TimelineSourceProvider : public CpstFixture
{
protected:
    TimelineSourceProvider()
        : own(controller)
    {
        fileRange.from = 200;
        fileComposition.range = &fileRange;
        fileComposition.video = &fileVideo;
        fileComposition.audio = &fileAudio;
        trackVideo.file = &file;
        file.videoTracks.push_back(&trackVideo);
        file.composition = &fileComposition;
    }
    ~TimelineSourceProvider() override
    {
        for (auto& entry : clips)
            own.cleanupSource(entry.get());
    }

    Clip* clipOf(Clip::ClipType type, long long sourceDuration, Media::File const* from)
    {
        clips.push_back(std::make_unique<Clip>());
        ranges.push_back(std::make_unique<Composition::Range>());
        Clip* clip = clips.back().get();
        clip->type = type;
        clip->sourceDuration = sourceDuration;
        clip->file = from;
        clip->range = ranges.back().get();
        return clip;
    }

    Composition::Range fileRange;
    Composition::Object fileComposition;
    Media::Video fileVideo;
    Media::Audio fileAudio;
    Media::File::Track::Video trackVideo;
    Media::File file;
    std::vector<std::unique_ptr<Clip>> clips;
    std::vector<std::unique_ptr<Composition::Range>> ranges;
    SourceProvider own;
};

struct MappingCase
{
    char const* name;
    bool unlimited;
    int mediaTrack;
    long long from, to;
    bool onTrack; // the track's settings rather than the file composition's
};

TEST_F(TimelineSourceProvider, TimingMapsOntoTheSourceBySpeed)
{
    MappingCase const cases[] = {
        {"half speed", false, 0, 200 + 1500, 200 + 3500, true},
        {"unlimited", true, 0, 200 + 3000, 200 + 7000, true},
        {"track beyond the file's", false, 5, 200 + 1500, 200 + 3500, false},
    };
    for (MappingCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = clipOf(Clip::VideoClip, 10000, &file);
        clip->unlimitedDuration = c.unlimited;
        clip->mediaTrack = c.mediaTrack;
        ClipTiming t = timing(MainVideo, 0, 4000, 20000, 3000);
        t.fadeInDuration = 300;
        t.reversed = true;
        own.provideSource(clip, t);
        SourceProvider::VideoSource const* source = own.videoSourceOf(clip);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->source, c.onTrack ? static_cast<Media::Video const*>(&trackVideo) : &fileVideo);
        EXPECT_EQ(source->from, c.from);
        EXPECT_EQ(source->to, c.to);
        EXPECT_EQ(source->fadeIn, 300);
        EXPECT_TRUE(source->reversed);
        EXPECT_EQ(source->sourceDuration, 10000);
        EXPECT_TRUE(own.isPending(clip));
    }
}

TEST_F(TimelineSourceProvider, FileNotOpenedYetGivesNoSourceUntilProvidedAgain)
{
    Media::File opening;
    Clip* clip = clipOf(Clip::AudioClip, 10000, &opening);
    own.provideSource(clip, timing(Music, 0, 4000, 10000, 1000));
    ASSERT_NE(own.audioSourceOf(clip), nullptr);
    EXPECT_EQ(own.audioSourceOf(clip)->source, nullptr);
    EXPECT_EQ(own.audioSourceOf(clip)->to, 0);

    Media::File::Track::Audio track;
    opening.audioTracks.push_back(&track);
    opening.composition = &fileComposition;
    own.provideSource(clip, timing(Music, 0, 4000, 10000, 1000));
    EXPECT_EQ(own.audioSourceOf(clip)->source, &track);
    EXPECT_EQ(own.audioSourceOf(clip)->from, 1200);
    EXPECT_EQ(own.audioSourceOf(clip)->to, 5200);
}

TEST_F(TimelineSourceProvider, SourceFieldsFollowTheClip)
{
    Clip* clip = clipOf(Clip::VideoClip, 10000, &file);
    own.provideSource(clip, timing(MainVideo, 0, 4000, 10000));
    own.reconnectPendingClips();
    EXPECT_FALSE(own.isPending(clip));
    Composition::Range const* range = own.clipRange(clip);
    EXPECT_EQ(own.videoLinks().connection(range).count(own.videoSourceOf(clip)), 1u);

    // A move alone leaves the source as it is.
    own.updateSourceTiming(clip, timing(MainVideo, 5000, 4000, 10000));
    EXPECT_FALSE(own.isPending(clip));
    own.updateSourceTiming(clip, timing(MainVideo, 5000, 3000, 10000, 500));
    EXPECT_TRUE(own.isPending(clip));
    EXPECT_EQ(own.videoSourceOf(clip)->from, 700);

    Animation::VolumeEnvelope volume;
    Animation::TransformationEnvelope crop;
    clip->volumeEnvelope = &volume;
    clip->cropEnvelope = &crop;
    own.updateSourceContent(clip);
    EXPECT_EQ(own.videoSourceOf(clip)->volumeEnvelope, &volume);
    EXPECT_EQ(own.videoSourceOf(clip)->cropEnvelope, &crop);
    own.reconnectPendingClips();
    EXPECT_EQ(own.videoLinks().connection(range).count(own.videoSourceOf(clip)), 1u);

    Clip* title = clipOf(Clip::OverlayClip, 3000, nullptr);
    own.provideSource(title, timing(Titles, 0, 3000, 6000, 1500));
    ASSERT_NE(own.overlaySourceOf(title), nullptr);
    EXPECT_EQ(own.overlaySourceOf(title)->sourcePosition, 1500);
    EXPECT_EQ(own.overlaySourceOf(title)->sourceDuration, 6000);

    own.cleanupSource(clip);
    EXPECT_EQ(own.videoSourceOf(clip), nullptr);
    EXPECT_TRUE(own.videoLinks().connection(range).empty());
    EXPECT_FALSE(own.knows(range));
}

// Another party's links of one kind, as the composition engine keeps them.
template <class Source> class LinkWatch : public Connection::View<Composition::Range, Source>
{
public:
    LinkWatch()
        : PubSub::Agent("TimelineSourceProviderTest::LinkWatch")
    { }
};

template <class Source>
void expectTheClipsLinksGoWithIt(
    SourceProvider& own, Clip* clip, Source const* (SourceProvider::*sourceOf)(Timeline::Clip const*) const)
{
    own.provideSource(clip, timing(MainVideo, 0, 4000, 10000));
    own.reconnectPendingClips();
    Composition::Range const* range = own.clipRange(clip);
    Source const* source = (own.*sourceOf)(clip);
    ASSERT_NE(range, nullptr);
    LinkWatch<Source> engine;
    engine.addSource(range);
    ASSERT_EQ(engine.connection(range), std::set<Source const*> {source});

    own.cleanupSource(clip);
    EXPECT_TRUE(engine.connection(range).empty()) << "the engine still plays a source that is gone";
    // A range made later at the same address starts without links.
    engine.removeSource(range);
    engine.addSource(range);
    EXPECT_TRUE(engine.connection(range).empty());
    LinkWatch<Source> later;
    later.addSource(range);
    EXPECT_TRUE(later.connection(range).empty());
}

TEST_F(TimelineSourceProvider, AClipsRangeLeavesNoLinkBehindWhenItsSourceGoes)
{
    {
        SCOPED_TRACE("video");
        expectTheClipsLinksGoWithIt(own, clipOf(Clip::VideoClip, 10000, &file), &SourceProvider::videoSourceOf);
    }
    {
        SCOPED_TRACE("audio");
        Media::File::Track::Audio track;
        file.audioTracks.push_back(&track);
        expectTheClipsLinksGoWithIt(own, clipOf(Clip::AudioClip, 10000, &file), &SourceProvider::audioSourceOf);
        file.audioTracks.clear();
    }
    {
        SCOPED_TRACE("overlay");
        expectTheClipsLinksGoWithIt(own, clipOf(Clip::OverlayClip, 3000, nullptr), &SourceProvider::overlaySourceOf);
    }
}

// The range and the source of one clip in one call: the range takes the place, the source only a new mapping;
// a clip without a range still has its source mapped, and one provided again is mapped afresh.
TEST_F(TimelineSourceProvider, ClipTimingMovesTheRangeAndRemapsTheSourceOnlyWhenItsMappingChanges)
{
    Clip* clip = clipOf(Clip::VideoClip, 10000, &file);
    own.provideSource(clip, timing(MainVideo, 0, 4000, 10000));
    own.reconnectPendingClips();
    Composition::Range const* range = own.clipRange(clip);
    ASSERT_NE(range, nullptr);

    EXPECT_EQ(own.updateClipTiming(clip, RangeDesc {5000, 9000, 7, 1}, timing(MainVideo, 5000, 4000, 10000)), range);
    EXPECT_EQ(range->from, 5000);
    EXPECT_EQ(range->to, 9000);
    EXPECT_EQ(range->level, 7);
    EXPECT_EQ(range->zValue, 1);
    EXPECT_FALSE(own.isPending(clip));
    EXPECT_EQ(own.videoSourceOf(clip)->from, 200);

    own.updateClipTiming(clip, RangeDesc {5000, 8000, 7, 1}, timing(MainVideo, 5000, 3000, 10000, 500));
    EXPECT_EQ(range->to, 8000);
    EXPECT_TRUE(own.isPending(clip));
    EXPECT_EQ(own.videoSourceOf(clip)->from, 700);
    own.reconnectPendingClips();

    // A copy for a generated range is mapped but leaves the clip's own source unconnected again.
    SourceProvider::VideoSource copy;
    own.mapSourceTiming(clip, timing(MainVideo, 5000, 3000, 10000, 1000), copy);
    EXPECT_EQ(copy.from, 1200);
    EXPECT_FALSE(own.isPending(clip));
    EXPECT_EQ(own.videoSourceOf(clip)->from, 700);

    // Provided again with the same mapping, the source is mapped and connected again.
    own.provideSource(clip, timing(MainVideo, 5000, 3000, 10000, 500));
    EXPECT_TRUE(own.isPending(clip));
    EXPECT_EQ(own.clipRange(clip), range);

    Clip* bare = clipOf(Clip::VideoClip, 10000, &file);
    bare->range = nullptr;
    EXPECT_EQ(own.updateClipTiming(bare, RangeDesc {0, 4000, 7, 0}, timing(MainVideo, 0, 4000, 10000, 1000)), nullptr);
    EXPECT_EQ(own.clipRange(bare), nullptr);
    ASSERT_NE(own.videoSourceOf(bare), nullptr);
    EXPECT_EQ(own.videoSourceOf(bare)->from, 1200);

    own.cleanupSource(clip);
    EXPECT_EQ(own.clipRange(clip), nullptr);
    EXPECT_FALSE(own.knows(range));
}

TEST_F(TimelineSourceProvider, PoolKeepsEachCompositionsRanges)
{
    Composition::Object first;
    Composition::Object second;
    Composition::Range const* bare = own.acquireRange(&first, {0, 100, 16, 0});
    own.releaseGeneratedRange(bare);
    EXPECT_TRUE(own.pool().isFree(bare));
    // A free range of one composition is not handed to another.
    Composition::Range const* other = own.acquireRange(&second, {0, 100, 16, 0});
    EXPECT_NE(other, bare);
    EXPECT_EQ(other->parent, &second);
    EXPECT_EQ(own.acquireRange(&first, {5, 50, 32, 2}), bare);
    EXPECT_EQ(bare->from, 5);
    EXPECT_EQ(bare->level, 32);

    SourceProvider::VideoSource source;
    Composition::Range const* a = own.acquireMediaRange(&first, {0, 10, 16, 0}, source);
    Composition::Range const* b = own.acquireMediaRange(&second, {0, 10, 16, 0}, source);
    own.flushGeneratedRanges(&first);
    EXPECT_TRUE(own.pool().isFree(a));
    EXPECT_TRUE(own.pool().isUsed(b));
    EXPECT_EQ(own.videoSourceOf(a), nullptr);
    ASSERT_NE(own.videoSourceOf(b), nullptr);
    EXPECT_EQ(own.videoLinks().connection(b).count(own.videoSourceOf(b)), 1u);
    own.releaseGeneratedRange(bare);
    own.releaseGeneratedRange(other);
    own.dropComposition(&first);
    own.dropComposition(&second);
    EXPECT_EQ(own.pool().freeCount() + own.pool().usedCount(), 0u);
}

TEST_F(TimelineSourceProvider, EmptyRangeHasItsOwnWindow)
{
    Composition::Object composition;
    Media::Audio settings;
    Composition::Range const* range = own.acquireEmptyMediaRange(&composition, {4500, 5500, 48, 1}, settings);
    SourceProvider::AudioSource const* source = own.audioSourceOf(range);
    ASSERT_NE(source, nullptr);
    EXPECT_NE(source->source, nullptr);
    EXPECT_EQ(source->from, 0);
    EXPECT_EQ(source->to, 1000);
    EXPECT_EQ(source->volume, 100);
    EXPECT_EQ(range->from, 4500);
    own.releaseGeneratedRange(range);
    EXPECT_EQ(own.audioSourceOf(range), nullptr);
}

} // namespace
