#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Serialize/ILogger.h"
#include "Stabilization/Object.h"
#include "Timeline/ChangeStabilizationRequest.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipOrder.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Timeline/OverlayAddRequest.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

using RecordBodies::create;
using RecordBodies::maskedBodyOf;
using Timeline::Clip;
using Timeline::ClipTiming;
using namespace TrackTypes;

namespace {

ClipTiming timing(TrackType track, long long timestamp, long long duration, long long transitionHalf = 0, int level = 0)
{
    ClipTiming result;
    result.track = track;
    result.trackLevel = level;
    result.timestamp = timestamp;
    result.duration = duration;
    result.sourceDuration = duration;
    result.transitionHalf = transitionHalf;
    return result;
}

Timeline::Link link(Clip const* master, long long offset = 0)
{
    Timeline::Link result;
    result.master = master;
    result.offset = offset;
    return result;
}

// Clips at ascending addresses, for the rules that order by address.
template <std::size_t N> std::array<Clip*, N> sortedClips(std::array<Clip, N>& storage)
{
    std::array<Clip*, N> clips;
    for (std::size_t i = 0; i < N; ++i)
        clips[i] = &storage[i];
    std::sort(clips.begin(), clips.end());
    return clips;
}

std::string logOf(Serialize::ISerializable const& record)
{
    std::ostringstream out;
    Serialize::ILogger::hashDump(out, &record);
    return out.str();
}

} // namespace

TEST(TimelineRecords, RegisteredRecordsWriteTheirDefaultsInArchiveOrder)
{
    RecordBodies::DefaultBody const cases[] = {
        {"Timeline::Object",
            {"BaseOfObject type=Video objectId=*", "  width type=int32_t value=1920",
                "  height type=int32_t value=1080", "  frameRateN type=int32_t value=30000",
                "  frameRateD type=int32_t value=1001", "  aspectX type=int32_t value=1",
                "  aspectY type=int32_t value=1", "  resizeMode type=int32_t value=0",
                "BaseOfObject type=Audio objectId=*", "  channelLayout type=int32_t value=2",
                "  sampleRate type=int32_t value=44100", "  sampleFormat type=int32_t value=1",
                "clips type=Array size=0", "links type=Array size=0", "hiddenTracks type=Array size=0",
                "mutedTracks type=Array size=0"}},
        {"Timeline::Clip",
            {"timeline type=ObjectRef value=0", "type type=int32_t value=0", "name type=StringPtr isNull=1",
                "enabled type=bool value=1", "preview type=ObjectRef value=0", "overlay type=ObjectRef value=0",
                "file type=ObjectRef value=0", "volume type=int32_t value=100",
                "volumeEnvelope type=ObjectRef value=0", "volumeNormalize type=bool value=0",
                "cropEnvelope type=ObjectRef value=0", "moveEnvelope type=ObjectRef value=0",
                "transition type=ObjectRef value=0", "broken type=bool value=0",
                "unlimitedDuration type=bool value=0", "sourceDuration type=int64_t value=0",
                "effects type=Array size=0", "rhythm type=ObjectRef value=0", "stabilization type=ObjectRef value=0",
                "mediaTrack type=int32_t value=0"}},
        {"Timeline::ClipTiming",
            {"track type=int32_t value=0", "trackLevel type=int32_t value=0", "timestamp type=int64_t value=0",
                "sourceDuration type=int64_t value=0", "sourcePosition type=int64_t value=0",
                "duration type=int64_t value=0", "transitionHalf type=int64_t value=0",
                "fadeInDuraion type=int64_t value=0", "fadeOutDuraion type=int64_t value=0",
                "reversed type=bool value=0"}},
        {"Timeline::Link", {"master type=ObjectRef value=0", "offset type=int64_t value=0"}},
    };
    for (auto const& c : cases) {
        auto const record = create(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body) << c.name;
    }
}

TEST(TimelineRecords, DefaultsAndConstants)
{
    Timeline::Object const timeline;
    EXPECT_EQ(timeline.width, 1920);
    EXPECT_EQ(timeline.height, 1080);
    EXPECT_EQ(timeline.frameRateN, 30000);
    EXPECT_EQ(timeline.frameRateD, 1001);
    EXPECT_EQ(timeline.aspectX, 1);
    EXPECT_EQ(timeline.aspectY, 1);
    EXPECT_EQ(timeline.resizeMode, Media::Video::Letterbox);
    EXPECT_FALSE(timeline.forExport);
    EXPECT_EQ(timeline.channelLayout, Vorlix::Conf::ChannelLayoutStereo);
    EXPECT_EQ(timeline.sampleRate, 44100);
    EXPECT_EQ(timeline.sampleFormat, Vorlix::Conf::SampleFormatS16);
    EXPECT_TRUE(timeline.clips.empty() && timeline.links.empty());
    EXPECT_TRUE(timeline.hiddenTracks.empty() && timeline.mutedTracks.empty());
    EXPECT_EQ(timeline.composition, nullptr);
    EXPECT_EQ(timeline.selection, nullptr);
    // One object id for the timeline and both of its settings parts.
    EXPECT_EQ(static_cast<Media::Video const&>(timeline).id, static_cast<Media::Audio const&>(timeline).id);

    Clip const clip;
    EXPECT_EQ(clip.volume, 100);
    EXPECT_TRUE(clip.enabled);
    EXPECT_EQ(clip.type, Clip::NoClip);
    EXPECT_EQ(clip.sourceDuration, 0);

    EXPECT_EQ(Clip::MIN_DURATION, 10);
    EXPECT_EQ(Clip::DEFAULT_TRANSITION_HALF_DURATION, 1000);
    EXPECT_EQ(Clip::DEFAULT_IMAGE_CLIP_DURATION, 4000);
    EXPECT_EQ(Clip::DEFAULT_TITLE_CLIP_DURATION, 6000);
    EXPECT_EQ(Clip::DEFAULT_CALLOUT_CLIP_DURATION, 3000);
    int const tracks[] = {MainVideo, OverlayVideo, VideoAudio, LinkedAudio, Titles, Music};
    int const values[] = {16, 32, 48, 64, 80, 96};
    EXPECT_TRUE(std::equal(std::begin(tracks), std::end(tracks), std::begin(values)));
    EXPECT_EQ(Clip::VideoClip, 1);
    EXPECT_EQ(Clip::AudioClip, 2);
    EXPECT_EQ(Clip::OverlayClip, 4);
}

TEST(TimelineRecords, TimelineWithClipsReadsBackWholeGraph)
{
    Types::String const name(QStringLiteral("Intro"));
    Media::File file;
    Animation::VolumeEnvelope volume;
    volume.addKeyValue(Animation::KeyValue<double>(0.5, 0.25));
    Animation::TransformationEnvelope crop, move;
    Transition::Object transition;
    Effect::Object effect;
    BeatDetection::Object rhythm;
    rhythm.beats = {{100, 0.5}, {600, 0.9}};
    Stabilization::Object stabilization;
    stabilization.shakiness = 8;

    Timeline::Object timeline;
    timeline.width = 1280;
    timeline.sampleRate = 48000;
    Clip video, sound;
    video.timeline = sound.timeline = &timeline;
    video.type = Clip::VideoClip;
    video.name = &name;
    video.enabled = false;
    video.file = sound.file = &file;
    video.volume = 80;
    video.volumeEnvelope = &volume;
    video.volumeNormalize = true;
    video.cropEnvelope = &crop;
    video.moveEnvelope = &move;
    video.transition = &transition;
    video.rhythm = &rhythm;
    video.stabilization = &stabilization;
    video.mediaTrack = 1;
    video.broken = true;
    video.unlimitedDuration = true;
    video.sourceDuration = 30000;
    video.effects = {&effect, &effect};
    sound.type = Clip::AudioClip;

    ClipTiming videoTiming = timing(MainVideo, 1000, 5000, 500, 2);
    videoTiming.sourceDuration = 60000;
    videoTiming.sourcePosition = 250;
    videoTiming.fadeInDuration = 300;
    videoTiming.fadeOutDuration = 700;
    videoTiming.reversed = true;
    timeline.clips[&video] = videoTiming;
    timeline.clips[&sound] = timing(VideoAudio, 1000, 5000);
    timeline.links[&sound] = link(&video, 0);
    timeline.hiddenTracks = {Titles, MainVideo};
    timeline.mutedTracks = {Music};

    QByteArray const bytes = ArchiveTest::write(&timeline);
    QStringList const body = RecordBodies::masked(BodyOutline::body(bytes, timeline));
    EXPECT_TRUE(body.contains(QStringLiteral("hiddenTracks type=Array size=2")));
    EXPECT_TRUE(bytes.contains("<fadeInDuraion type=\"int64_t\" value=\"300\"/>"));
    EXPECT_TRUE(bytes.contains("<fadeOutDuraion type=\"int64_t\" value=\"700\"/>"));

    Serialize::ObjectStorage storage;
    auto* back = dynamic_cast<Timeline::Object*>(ArchiveTest::read(bytes, storage));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 1280);
    EXPECT_EQ(back->sampleRate, 48000);
    EXPECT_EQ(back->hiddenTracks, (std::set<TrackType> {MainVideo, Titles}));
    EXPECT_EQ(back->mutedTracks, (std::set<TrackType> {Music}));
    ASSERT_EQ(back->clips.size(), 2u);
    Clip const* videoBack = nullptr;
    Clip const* soundBack = nullptr;
    for (auto const& [clip, clipTiming] : back->clips)
        (clipTiming.track == MainVideo ? videoBack : soundBack) = clip;
    ASSERT_TRUE(videoBack && soundBack);

    ClipTiming const& t = back->clips.at(videoBack);
    EXPECT_EQ(t.trackLevel, 2);
    EXPECT_EQ(t.timestamp, 1000);
    EXPECT_EQ(t.sourceDuration, 60000);
    EXPECT_EQ(t.sourcePosition, 250);
    EXPECT_EQ(t.duration, 5000);
    EXPECT_EQ(t.transitionHalf, 500);
    EXPECT_EQ(t.fadeInDuration, 300);
    EXPECT_EQ(t.fadeOutDuration, 700);
    EXPECT_TRUE(t.reversed);
    ASSERT_EQ(back->links.count(soundBack), 1u);
    EXPECT_EQ(back->links.at(soundBack).master, videoBack);

    EXPECT_EQ(videoBack->timeline, back);
    EXPECT_EQ(videoBack->type, Clip::VideoClip);
    ASSERT_NE(videoBack->name, nullptr);
    EXPECT_EQ(*videoBack->name, QStringLiteral("Intro"));
    EXPECT_FALSE(videoBack->enabled);
    ASSERT_NE(videoBack->file, nullptr);
    EXPECT_EQ(videoBack->file, soundBack->file);
    EXPECT_EQ(videoBack->volume, 80);
    ASSERT_NE(videoBack->volumeEnvelope, nullptr);
    EXPECT_EQ(videoBack->volumeEnvelope->keyValues.size(), 1u);
    EXPECT_TRUE(videoBack->volumeNormalize);
    EXPECT_NE(videoBack->cropEnvelope, nullptr);
    EXPECT_NE(videoBack->moveEnvelope, nullptr);
    EXPECT_NE(videoBack->cropEnvelope, videoBack->moveEnvelope);
    EXPECT_NE(videoBack->transition, nullptr);
    ASSERT_NE(videoBack->rhythm, nullptr);
    EXPECT_EQ(videoBack->rhythm->beats, rhythm.beats);
    ASSERT_NE(videoBack->stabilization, nullptr);
    EXPECT_EQ(videoBack->stabilization->shakiness, 8);
    EXPECT_EQ(videoBack->mediaTrack, 1);
    EXPECT_TRUE(videoBack->broken);
    EXPECT_TRUE(videoBack->unlimitedDuration);
    EXPECT_EQ(videoBack->sourceDuration, 30000);
    ASSERT_EQ(videoBack->effects.size(), 2u);
    EXPECT_EQ(videoBack->effects[0], videoBack->effects[1]);
    EXPECT_EQ(videoBack->range, nullptr);
    ArchiveTest::deleteGraph(back);
}

TEST(TimelineRecords, LogShowsTheCompositionAfterTheSettingsParts)
{
    Composition::Object composition;
    Timeline::Object timeline;
    timeline.composition = &composition;
    std::string const log = logOf(timeline);
    std::size_t const audio = log.find("sampleFormat:");
    std::size_t const at = log.find("composition:");
    std::size_t const clips = log.find("clips:");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_LT(audio, at);
    EXPECT_LT(at, clips);
    EXPECT_EQ(maskedBodyOf(timeline).filter(QStringLiteral("composition")).size(), 0);
}

TEST(TimelineRecords, ClipReferenceOfAnotherTypeIsABadCast)
{
    Composition::Marker stranger;
    Media::File file;
    Clip clip;
    clip.file = &file;
    Composition::Object holder;
    holder.marker = &stranger;
    file.composition = &holder;
    QByteArray bytes = ArchiveTest::write(&clip);
    QByteArray const wanted = QStringLiteral("<file type=\"ObjectRef\" value=\"%1\"/>").arg(file.id).toUtf8();
    ASSERT_TRUE(bytes.contains(wanted));
    bytes.replace(wanted, QStringLiteral("<file type=\"ObjectRef\" value=\"%1\"/>").arg(stranger.id).toUtf8());
    Serialize::ObjectStorage storage;
    EXPECT_THROW(ArchiveTest::read(bytes, storage), std::bad_cast);
}

TEST(TimelineRecords, CopiesTakeNewIdsAndMoveAssignmentKeepsTheTargets)
{
    Clip a;
    Timeline::Object source;
    source.clips[&a] = timing(MainVideo, 0, 100);
    source.links[&a] = link(nullptr, 5);
    source.hiddenTracks = {Titles};
    source.width = 640;

    Timeline::Object const copy(source);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.width, 640);
    EXPECT_NE(copy.clips.at(&a).id, source.clips.at(&a).id);
    EXPECT_EQ(copy.clips.at(&a).duration, 100);
    EXPECT_NE(copy.links.at(&a).id, source.links.at(&a).id);
    EXPECT_EQ(copy.links.at(&a).offset, 5);

    Timeline::Object target;
    Serialize::ObjectId const targetId = target.id;
    target = std::move(source);
    EXPECT_EQ(target.id, targetId);
    EXPECT_EQ(target.width, 640);
    EXPECT_EQ(target.clips.size(), 1u);
    EXPECT_EQ(target.hiddenTracks, (std::set<TrackType> {Titles}));
    EXPECT_TRUE(source.clips.empty());

    Clip clip;
    Effect::Object effect;
    clip.effects = {&effect};
    Clip const clipCopy(clip);
    EXPECT_NE(clipCopy.id, clip.id);
    EXPECT_EQ(clipCopy.effects, clip.effects);
}

TEST(TimelineRecords, TrackTimingAndDuration)
{
    std::array<Clip, 4> storage;
    auto const c = sortedClips(storage);
    Timeline::Object timeline;
    EXPECT_TRUE(timeline.trackTiming(OverlayVideo).empty());
    EXPECT_EQ(timeline.trackDuration(timeline.trackTiming(OverlayVideo)), 0);

    // A long clip that starts earlier does not count.
    timeline.clips[c[0]] = timing(OverlayVideo, 0, 10000);
    timeline.clips[c[1]] = timing(OverlayVideo, 2000, 1000);
    EXPECT_EQ(timeline.trackDuration(timeline.trackTiming(OverlayVideo)), 3000);

    // Of the clips that start last, the longest.
    timeline.clips[c[2]] = timing(Music, 7000, 500);
    timeline.clips[c[3]] = timing(Music, 7000, 800);
    EXPECT_EQ(timeline.trackDuration(timeline.trackTiming(Music)), 7800);

    // Equal timestamps keep the order of the clip map.
    Timeline::Object::TrackTiming const music = timeline.trackTiming(Music);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music.begin()->second, c[2]);
    EXPECT_EQ(std::next(music.begin())->second, c[3]);
    EXPECT_EQ(timeline.clipsAt(Music), (std::set<Clip const*> {c[2], c[3]}));
    EXPECT_TRUE(timeline.clipsAt(Titles).empty());

    // A timing with a clip the timeline does not hold.
    Clip stranger;
    Timeline::Object::TrackTiming foreign {{100, &stranger}};
    EXPECT_THROW(timeline.trackDuration(foreign), std::out_of_range);
}

TEST(TimelineRecords, ClipsAtATimeCoverTheirStartButNotTheirEnd)
{
    Clip first, second;
    Timeline::Object timeline;
    timeline.clips[&first] = timing(MainVideo, 0, 1000);
    timeline.clips[&second] = timing(MainVideo, 1000, 1000);
    struct
    {
        long long time;
        std::set<Clip const*> clips;
    } const cases[] = {
        {-1, {}},
        {0, {&first}},
        {999, {&first}},
        {1000, {&second}},
        {1999, {&second}},
        {2000, {}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(timeline.clipsAt(MainVideo, c.time), c.clips) << c.time;
    EXPECT_TRUE(timeline.clipsAt(OverlayVideo, 500).empty());
}

namespace {
    // Both forms of the question, which must agree: the one walking the clips and the one given the main track's order.
    bool canSplit(Timeline::Object const& timeline, Clip const* clip, long long offset)
    {
        bool const walked = timeline.canSplit(clip, offset);
        EXPECT_EQ(timeline.canSplit(clip, offset, timeline.trackTiming(MainVideo)), walked) << offset;
        return walked;
    }
}

TEST(TimelineRecords, SplitBoundsKeepMinimumPartsAndStayOutOfTransitions)
{
    Clip previous, clip, sameStart, overlay;
    Timeline::Object timeline;
    timeline.clips[&overlay] = timing(OverlayVideo, 1000, 5000);
    timeline.clips[&previous] = timing(MainVideo, 0, 1000, 1000);
    timeline.clips[&clip] = timing(MainVideo, 1000, 5000, 1000);
    struct
    {
        Clip const* clip;
        long long offset;
        bool allowed;
    } const cases[] = {
        {&overlay, 9, false},
        {&overlay, 10, true},
        {&overlay, 4990, true},
        {&overlay, 4991, false},
        {&clip, 1009, false}, // inside the incoming transition
        {&clip, 1010, true},
        {&clip, 3990, true},
        {&clip, 3991, false}, // inside the outgoing transition
    };
    for (auto const& c : cases)
        EXPECT_EQ(canSplit(timeline, c.clip, c.offset), c.allowed) << c.offset;

    // A clip at the same timestamp is not the predecessor.
    Timeline::Object alone;
    alone.clips[&clip] = timing(MainVideo, 1000, 5000);
    alone.clips[&sameStart] = timing(MainVideo, 1000, 3000, 1000);
    EXPECT_TRUE(canSplit(alone, &clip, 10));

    // Of two clips starting last before it, the later in address order is the predecessor.
    std::array<Clip, 3> ordered;
    for (long long const half : {0LL, 1000LL}) {
        Timeline::Object two;
        two.clips[&ordered[0]] = timing(MainVideo, 0, 1000, 1000 - half);
        two.clips[&ordered[1]] = timing(MainVideo, 0, 1000, half);
        two.clips[&ordered[2]] = timing(MainVideo, 1000, 5000);
        EXPECT_EQ(canSplit(two, &ordered[2], 500), half == 0) << half;
    }

    EXPECT_THROW(timeline.canSplit(&sameStart, 100), std::out_of_range);
    EXPECT_THROW(timeline.canSplit(&sameStart, 100, timeline.trackTiming(MainVideo)), std::out_of_range);
}

TEST(TimelineRecords, ClipHeapIsBreadthFirstInAddressOrder)
{
    std::array<Clip, 5> storage;
    auto const c = sortedClips(storage);
    // c[4] on the main track; c[1] and c[3] hang on it; c[0] hangs on c[3]; c[2] is alone.
    Timeline::Object timeline;
    timeline.clips[c[4]] = timing(MainVideo, 0, 1000);
    timeline.clips[c[3]] = timing(VideoAudio, 0, 1000);
    timeline.clips[c[1]] = timing(Titles, 0, 1000);
    timeline.clips[c[0]] = timing(LinkedAudio, 0, 1000);
    timeline.clips[c[2]] = timing(MainVideo, 1000, 1000);
    timeline.links[c[3]] = link(c[4]);
    timeline.links[c[1]] = link(c[4]);
    timeline.links[c[0]] = link(c[3]);

    using Heap = std::deque<Clip const*>;
    EXPECT_EQ(timeline.clipHeap(c[2]), (Heap {c[2]}));
    EXPECT_EQ(timeline.clipHeap(c[4]), (Heap {c[4], c[1], c[3], c[0]}));
    EXPECT_EQ(timeline.clipHeap(c[3]), (Heap {c[3], c[0]}));

    // Links that loop (a damaged project) still end, each clip listed once.
    timeline.links[c[4]] = link(c[0]);
    EXPECT_EQ(timeline.clipHeap(c[4]), (Heap {c[4], c[1], c[3], c[0]}));
}

TEST(TimelineRecords, ClearTrackRemovesItsClipsAndKeepsTheLinks)
{
    Clip video, sound, title;
    Timeline::Object timeline;
    timeline.clips[&video] = timing(MainVideo, 0, 1000);
    timeline.clips[&sound] = timing(VideoAudio, 0, 1000);
    timeline.clips[&title] = timing(Titles, 0, 1000);
    timeline.links[&sound] = link(&video);
    timeline.links[&title] = link(&video);
    timeline.mutedTracks = {VideoAudio};

    Timeline::Object& same = timeline.clearTrack(VideoAudio);
    EXPECT_EQ(&same, &timeline);
    EXPECT_EQ(timeline.clips.size(), 2u);
    EXPECT_EQ(timeline.clips.count(&sound), 0u);
    EXPECT_EQ(timeline.links.size(), 2u);
    EXPECT_EQ(timeline.mutedTracks.size(), 1u);
}

TEST(TimelineRecords, TrackStatesSwitchPicturesAndSoundSeparately)
{
    Clip video, pip, title, linkedSound, pipSound, music, odd;
    video.type = pip.type = Clip::VideoClip;
    title.type = Clip::OverlayClip;
    linkedSound.type = pipSound.type = music.type = Clip::AudioClip;
    Timeline::Object base;
    base.clips[&video] = timing(MainVideo, 0, 1000);
    base.clips[&pip] = timing(OverlayVideo, 0, 1000);
    base.clips[&title] = timing(Titles, 0, 1000);
    base.clips[&linkedSound] = timing(VideoAudio, 0, 1000);
    base.clips[&pipSound] = timing(VideoAudio, 0, 1000);
    base.clips[&music] = timing(Music, 0, 1000);
    base.clips[&odd] = timing(MainVideo, 0, 1000);
    base.links[&linkedSound] = link(&video);
    base.links[&pipSound] = link(&pip);

    struct
    {
        char const* what;
        std::set<TrackType> hidden;
        std::set<TrackType> muted;
        Clip const* clip;
        bool disabled;
    } const cases[] = {
        {"plain video", {}, {}, &video, false},
        {"hidden main track", {MainVideo}, {}, &video, true},
        {"muted main track leaves the picture", {}, {MainVideo}, &video, false},
        {"hidden titles", {Titles}, {}, &title, true},
        {"video sound with hidden master track plays", {MainVideo}, {}, &linkedSound, false},
        {"video sound with muted master track", {}, {MainVideo}, &linkedSound, true},
        {"muted sound track whatever the master", {}, {VideoAudio}, &linkedSound, true},
        {"other master track muted", {}, {MainVideo}, &pipSound, false},
        {"pip master muted", {}, {OverlayVideo}, &pipSound, true},
        {"hidden music track plays", {Music}, {}, &music, false},
        {"muted music", {}, {Music}, &music, true},
        {"a clip of no type is never switched off", {MainVideo}, {MainVideo}, &odd, false},
    };
    for (auto const& c : cases) {
        Timeline::Object timeline(base);
        timeline.hiddenTracks = c.hidden;
        timeline.mutedTracks = c.muted;
        EXPECT_EQ(timeline.isDisabledByTrack(c.clip), c.disabled) << c.what;
    }

    // Clips outside the timeline: pictures are not switched off, sound by track 0 only.
    Clip strangerVideo, strangerSound;
    strangerVideo.type = Clip::VideoClip;
    strangerSound.type = Clip::AudioClip;
    Timeline::Object timeline(base);
    timeline.hiddenTracks = {NoTrack};
    timeline.mutedTracks = {MainVideo};
    EXPECT_FALSE(timeline.isDisabledByTrack(&strangerVideo));
    EXPECT_FALSE(timeline.isDisabledByTrack(&strangerSound));
    timeline.mutedTracks = {NoTrack};
    EXPECT_TRUE(timeline.isDisabledByTrack(&strangerSound));

    // Video sound without a link breaks the timeline's rules.
    timeline.mutedTracks.clear();
    timeline.links.erase(&linkedSound);
    EXPECT_THROW(timeline.isDisabledByTrack(&linkedSound), std::out_of_range);
}

TEST(TimelineRecords, ClipOrders)
{
    struct
    {
        ClipTiming a;
        ClipTiming b;
        bool timingBefore;
        bool timestampBefore;
    } const cases[] = {
        {timing(MainVideo, 100, 1, 0, 0), timing(MainVideo, 0, 1, 0, 1), true, false},
        {timing(MainVideo, 0, 1, 0, 1), timing(OverlayVideo, 0, 1, 0, 0), true, false},
        {timing(OverlayVideo, 0, 1, 0, 0), timing(MainVideo, 100, 1, 0, 1), false, true},
        {timing(MainVideo, 5, 1, 0, 0), timing(MainVideo, 5, 999, 7, 0), false, false}, // equivalent
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Timeline::ClipTimingOrder()(c.a, c.b), c.timingBefore) << c.a.track << "/" << c.a.timestamp;
        EXPECT_EQ(Timeline::ClipTimestampOrder()(c.a, c.b), c.timestampBefore);
    }
    EXPECT_FALSE(Timeline::ClipTimingOrder()(cases[3].b, cases[3].a));

    Clip first, second, stranger;
    Timeline::Object timeline;
    timeline.clips[&first] = timing(MainVideo, 100, 10);
    timeline.clips[&second] = timing(MainVideo, 0, 10, 0, 1);
    Timeline::ClipOrder const order(&timeline);
    EXPECT_TRUE(order(&first, &second));
    EXPECT_FALSE(order(&second, &first));
    EXPECT_THROW(order(&first, &stranger), std::out_of_range);
}

TEST(TimelineRecords, RemoveEffectDropsEveryOccurrence)
{
    Effect::Object a, b, c;
    Clip clip;
    clip.effects = {&a, &b, &a, &c};
    Clip& same = clip.removeEffect(&a);
    EXPECT_EQ(&same, &clip);
    EXPECT_EQ(clip.effects, (std::deque<Effect::Object const*> {&b, &c}));
    clip.removeEffect(&a);
    EXPECT_EQ(clip.effects, (std::deque<Effect::Object const*> {&b, &c}));
}

TEST(TimelineRecords, RequestsAreRoutedToTheTimeline)
{
    Timeline::Object timeline;
    Clip clip;
    Types::String const path(QStringLiteral("/tmp/stable.mkv"));
    Stabilization::Object settings;

    Timeline::OverlayAddRequest const overlay(&timeline, nullptr, 2500, Titles);
    EXPECT_EQ(overlay.routingObject(), static_cast<PubSub::Object const*>(&timeline));
    EXPECT_STREQ(overlay.objectType(), typeid(Timeline::Object).name());
    EXPECT_EQ(overlay.preset, nullptr);
    EXPECT_EQ(overlay.position, 2500);
    EXPECT_EQ(overlay.track, Titles);

    Timeline::ChangeStabilizationRequest const change(&timeline, &clip, &path, &settings, 4000);
    EXPECT_EQ(change.routingObject(), static_cast<PubSub::Object const*>(&timeline));
    EXPECT_EQ(change.clip, &clip);
    EXPECT_EQ(change.stabilizedPath, &path);
    EXPECT_EQ(change.settings, &settings);
    EXPECT_EQ(change.duration, 4000);
}
