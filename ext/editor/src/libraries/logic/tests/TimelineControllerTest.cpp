#include "TimelineControllerTestSupport.h"

#include "Animation/Item.h"
#include "Selection/View.h"
#include "StaticPreview/Object.h"
#include "Timeline/FileEngine.h"
#include "Transition/Object.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

using namespace TimelineTest;

namespace {

constexpr int NoMaster = -1;
constexpr int Gone = -2;

struct Spec
{
    TrackType track;
    long long timestamp;
    long long duration;
    int master = NoMaster;
    long long offset = 0;
    int level = 0;
};

enum class Op { None, Insert, Move, Trim, Remove };

struct Expect
{
    int index;
    long long timestamp;
    long long duration;
    int level;
    int master; // NoMaster, Gone or the index of the master
};

struct PipelineCase
{
    char const* name;
    std::vector<Spec> initial;
    Op op;
    int target; // the clip moved, trimmed or removed
    Spec change; // the inserted clip, the new place or the new duration
    std::vector<Expect> expect;
};

Clip::ClipType typeFor(TrackType track)
{
    switch (track) {
    case MainVideo:
    case OverlayVideo:
        return Clip::VideoClip;
    case Titles:
        return Clip::OverlayClip;
    default:
        return Clip::AudioClip;
    }
}

class TimelineControllerPipeline : public ControllerFixture
{
protected:
    Clip* specClip(Spec const& spec) { return makeClip(typeFor(spec.track)); }

    void run(PipelineCase const& c)
    {
        std::vector<Clip const*> clips;
        for (Spec const& spec : c.initial)
            clips.push_back(specClip(spec));
        client.propose(timeline, [&](Object& edited) {
            for (std::size_t i = 0; i < clips.size(); ++i) {
                Spec const& spec = c.initial[i];
                edited.clips[clips[i]] = timing(spec.track, spec.timestamp, spec.duration, 100000, 0, spec.level);
                if (spec.master >= 0)
                    edited.links[clips[i]] = linkTo(clips[size_t(spec.master)], spec.offset);
            }
        });
        client.propose(timeline, [&](Object& edited) {
            Spec const& s = c.change;
            switch (c.op) {
            case Op::None:
                break;
            case Op::Insert: {
                clips.push_back(specClip(s));
                edited.clips[clips.back()] = timing(s.track, s.timestamp, s.duration, 100000, 0, s.level);
                if (s.master >= 0)
                    edited.links[clips.back()] = linkTo(clips[size_t(s.master)], s.offset);
                break;
            }
            case Op::Move:
                edited.clips.at(clips[size_t(c.target)]).timestamp = s.timestamp;
                edited.clips.at(clips[size_t(c.target)]).track = s.track;
                break;
            case Op::Trim:
                edited.clips.at(clips[size_t(c.target)]).duration = s.duration;
                break;
            case Op::Remove:
                edited.clips.erase(clips[size_t(c.target)]);
                break;
            }
        });

        for (Expect const& e : c.expect) {
            Clip const* clip = clips[size_t(e.index)];
            SCOPED_TRACE(e.index);
            if (e.master == Gone) {
                EXPECT_EQ(timeline->clips.count(clip), 0u);
                EXPECT_EQ(controller.clipEngine(clip), nullptr);
                continue;
            }
            ASSERT_EQ(timeline->clips.count(clip), 1u);
            EXPECT_EQ(at(clip).timestamp, e.timestamp);
            EXPECT_EQ(at(clip).duration, e.duration);
            EXPECT_EQ(at(clip).trackLevel, e.level);
            auto const link = timeline->links.find(clip);
            if (e.master == NoMaster)
                EXPECT_EQ(link, timeline->links.end());
            else if (link == timeline->links.end())
                ADD_FAILURE() << "no link";
            else
                EXPECT_EQ(link->second.master, clips[size_t(e.master)]);
        }
        EXPECT_EQ(checkInvariants(*timeline), "");
        for (auto const& [clip, t] : timeline->clips) {
            ASSERT_NE(controller.clipEngine(clip), nullptr);
            EXPECT_EQ(clip->timeline, timeline);
            EXPECT_EQ(controller.clipEngine(clip)->timeline(), timeline);
        }
    }
};

TEST_F(TimelineControllerPipeline, ProposedChangesAreCompletedByTheRules)
{
    PipelineCase const cases[] = {
        {"main track packs from 0", {{MainVideo, 100, 3000}, {MainVideo, 5000, 2000}, {MainVideo, 9000, 4000}},
            Op::None, 0, {}, {{0, 0, 3000, 0, NoMaster}, {1, 3000, 2000, 1, NoMaster}, {2, 5000, 4000, 2, NoMaster}}},
        {"insert at a clip's start goes before it", {{MainVideo, 0, 3000}, {MainVideo, 3000, 2000}}, Op::Insert, 0,
            {MainVideo, 3000, 1000}, {{2, 3000, 1000, 1, NoMaster}, {1, 4000, 2000, 2, NoMaster}}},
        {"moved main clip packs in front", {{MainVideo, 0, 3000}, {MainVideo, 3000, 2000}}, Op::Move, 1,
            {MainVideo, 0, 0}, {{1, 0, 2000, 0, NoMaster}, {0, 2000, 3000, 1, NoMaster}}},
        {"trimmed main clip closes the gap", {{MainVideo, 0, 3000}, {MainVideo, 3000, 2000}}, Op::Trim, 0,
            {MainVideo, 0, 1000}, {{0, 0, 1000, 0, NoMaster}, {1, 1000, 2000, 1, NoMaster}}},
        {"removed main clip takes its slaves and closes the gap",
            {{MainVideo, 0, 3000}, {MainVideo, 3000, 2000}, {Titles, 3500, 1000, 1, 500},
                {Titles, 1000, 1000, 0, 1000}},
            Op::Remove, 0, {}, {{1, 0, 2000, 0, NoMaster}, {2, 500, 1000, 0, 1}, {3, 0, 0, 0, Gone}}},
        {"overlay links to the main clip under its start", {{MainVideo, 0, 3000}, {MainVideo, 3000, 3000}}, Op::Insert,
            0, {OverlayVideo, 4000, 1000}, {{2, 4000, 1000, 0, 1}}},
        {"attached audio stops 10 ms before the main track ends", {{MainVideo, 0, 6000}}, Op::Insert, 0,
            {LinkedAudio, 9000, 1000}, {{1, 5990, 1000, 0, 0}}},
        {"title between clips links to the earlier one", {{MainVideo, 0, 3000}, {MainVideo, 3000, 3000}}, Op::Insert, 0,
            {Titles, 2000, 500}, {{2, 2000, 500, 0, 0}}},
        {"independent audio only stays non-negative", {{MainVideo, 0, 3000}}, Op::Insert, 0, {Music, -500, 1000},
            {{1, 0, 1000, 0, NoMaster}}},
        {"companion audio mirrors its master", {{MainVideo, 0, 3000}}, Op::Insert, 0, {VideoAudio, 700, 100, 0, 700},
            {{1, 0, 3000, 0, 0}}},
        {"trimming a master drops a title beyond its end", {{MainVideo, 0, 3000}, {Titles, 2500, 400, 0, 2500}},
            Op::Trim, 0, {MainVideo, 0, 2000}, {{0, 0, 2000, 0, NoMaster}, {1, 0, 0, 0, Gone}}},
        {"overlay on an empty main track starts at 0 unlinked", {}, Op::Insert, 0, {OverlayVideo, 4000, 1000},
            {{0, 0, 1000, 0, NoMaster}}},
        {"a placed title wins its level", {{MainVideo, 0, 10000}, {Titles, 0, 5000, 0, 0}}, Op::Insert, 0,
            {Titles, 3000, 5000}, {{2, 3000, 5000, 0, 0}, {1, 0, 5000, 1, 0}}},
        {"a title moved onto music becomes independent", {{MainVideo, 0, 3000}, {Titles, 500, 1000, 0, 500}}, Op::Move,
            1, {Music, 700, 0}, {{1, 700, 1000, 0, NoMaster}}},
    };
    for (PipelineCase const& c : cases) {
        SCOPED_TRACE(c.name);
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
        run(c);
    }
}

TEST_F(ControllerFixture, NewClipsGetEnginesNamesAndRanges)
{
    Media::File const* beach = makeFile("/any/folder/beach.mov");
    Clip* named = makeClip(Clip::VideoClip, 5000, beach);
    Clip* anonymous = makeClip(Clip::VideoClip, 5000);
    static Types::String const empty;
    Clip* title = makeClip(Clip::OverlayClip, 6000);
    title->name = &empty;
    put({{named, timing(MainVideo, 0, 1000)}, {anonymous, timing(MainVideo, 0, 1000)},
        {title, timing(Titles, 0, 1000)}});

    ASSERT_TRUE(named->name && anonymous->name && title->name);
    EXPECT_EQ(*named->name, QString("beach.mov"));
    EXPECT_EQ(*anonymous->name, QString("Default name"));
    EXPECT_TRUE(title->name->isEmpty());
    EXPECT_NE(title->name, &empty) << "the engine holds the clip's text";
    for (Clip const* clip : {static_cast<Clip const*>(named), static_cast<Clip const*>(anonymous)}) {
        ASSERT_NE(controller.clipEngine(clip), nullptr);
        EXPECT_EQ(clip->range, &controller.clipEngine(clip)->range());
        EXPECT_EQ(clip->timeline, timeline);
    }
    ASSERT_NE(controller.fileEngine(), nullptr);
    EXPECT_TRUE(controller.fileEngine()->recordsFile(beach, timeline));
}

TEST_F(ControllerFixture, RemovedClipIsDeletedAfterTheChangeIsPublished)
{
    auto deleted = flag();
    Clip* clip = makeClip();
    clip->effects.push_back(new ProbeEffect(deleted));
    put({{clip, timing(MainVideo, 0, 1000)}});
    ASSERT_FALSE(*deleted);

    bool seenAlive = false;
    client.onTimelineChanged = [&](Object const*) { seenAlive = !*deleted; };
    client.propose(timeline, [&](Object& edited) { edited.clips.erase(clip); });
    EXPECT_TRUE(seenAlive);
    EXPECT_TRUE(*deleted);
    EXPECT_EQ(controller.clipEngine(clip), nullptr);
}

TEST_F(ControllerFixture, FileIsReleasedWithItsLastUser)
{
    Media::File const* file = makeFile("/m/shared.mov");
    Clip* first = makeClip(Clip::VideoClip, 5000, file);
    Clip* second = makeClip(Clip::VideoClip, 5000, file);
    Clip* other = makeClip(Clip::VideoClip, 5000);
    put({{first, timing(MainVideo, 0, 1000)}, {second, timing(MainVideo, 1000, 1000)},
        {other, timing(MainVideo, 2000, 1000)}});
    ASSERT_TRUE(controller.fileEngine()->recordsFile(file, timeline));

    client.propose(timeline, [&](Object& edited) { edited.clips.erase(first); });
    EXPECT_TRUE(controller.fileEngine()->recordsFile(file, timeline)) << "the other clip still uses it";

    // A pending stabilization that still needs the file keeps it too.
    controller.stabSources[file].emplace_back(other, nullptr);
    client.propose(timeline, [&](Object& edited) { edited.clips.erase(second); });
    EXPECT_TRUE(controller.fileEngine()->recordsFile(file, timeline));

    client.propose(timeline, [&](Object& edited) { edited.clips.erase(other); });
    EXPECT_EQ(controller.stabSources.count(file), 0u) << "entries of a removed clip go with it";
    EXPECT_FALSE(controller.fileEngine()->recordsFile(file, timeline));
}

TEST_F(ControllerFixture, ClipsRemovedTogetherReleaseEachFileWithItsLastUser)
{
    // Clips 0-2 use file a, 3-5 b, 6-8 c, 9 d and 10 e; a pending stabilization needs e for clips 9 and 10.
    struct Case
    {
        char const* name;
        std::vector<int> removed; // taken out in one edit
        std::vector<bool> kept; // whether each file is still recorded after it
    };
    std::vector<Case> const cases {
        {"every user of a and of d", {0, 1, 2, 9, 3}, {false, true, true, false, true}},
        {"all but one user of b and of c", {3, 4, 6, 7, 9}, {true, true, true, false, true}},
        {"every user of a, b and c, mixed", {8, 0, 5, 1, 2, 3, 4, 6, 7}, {false, false, false, true, true}},
        {"the last user of e while the stabilization still needs it", {10, 0, 1, 2, 3},
            {false, true, true, true, true}},
        {"every clip", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {false, false, false, false, false}},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Media::File const*> files;
        for (char const* path : {"/m/a.mov", "/m/b.mov", "/m/c.mov", "/m/d.mov", "/m/e.mov"})
            files.push_back(makeFile(path));
        std::vector<Clip*> clips;
        std::vector<std::pair<Clip const*, ClipTiming>> placed;
        for (std::size_t file : {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 4}) {
            clips.push_back(makeClip(Clip::VideoClip, 5000, files[file]));
            placed.push_back({clips.back(), timing(MainVideo, 1000 * static_cast<long long>(placed.size()), 1000)});
        }
        put(placed);
        controller.stabSources[files[4]].emplace_back(clips[9], nullptr);
        controller.stabSources[files[4]].emplace_back(clips[10], nullptr);

        client.propose(timeline, [&](Object& edited) {
            for (int index : test.removed)
                edited.clips.erase(clips[std::size_t(index)]);
        });
        for (std::size_t file = 0; file < files.size(); ++file)
            EXPECT_EQ(controller.fileEngine()->recordsFile(files[file], timeline), test.kept[file]) << "file " << file;

        client.propose(timeline, [&](Object& edited) { edited.clips.clear(); });
        controller.stabSources.clear();
    }
}

TEST_F(ControllerFixture, RepairsWhatAProposalGetsWrong)
{
    Clip* main = makeClip();
    Clip* title = makeClip(Clip::OverlayClip);
    Clip* stray = makeClip(Clip::OverlayClip);
    put({{main, timing(MainVideo, 0, 3000)}, {title, timing(Titles, 0, 1000)}});
    client.propose(timeline, [&](Object& edited) {
        edited.hiddenTracks.insert(Titles);
        edited.mutedTracks.insert(Music);
        edited.links[stray] = linkTo(main);
    });
    EXPECT_EQ(timeline->links.count(stray), 0u) << "a link of a clip that is not there";
    EXPECT_EQ(timeline->mutedTracks.count(Music), 0u) << "an empty track is not muted";
    EXPECT_EQ(timeline->hiddenTracks.count(Titles), 1u);

    client.propose(timeline, [&](Object& edited) { edited.clips.erase(title); });
    EXPECT_TRUE(timeline->hiddenTracks.empty());
    delete stray;
}

// Companion audio is never without its master: a proposal that only takes its link leaves it linked, and one that
// takes the master too takes the audio with it.
TEST_F(ControllerFixture, CompanionAudioKeepsItsMasterThroughAnEditOfTheLinksAlone)
{
    struct Case
    {
        char const* name;
        bool inPlace; // a view's edit of what changes, else a proposed copy of the timeline
        bool masterGoes;
    };
    Case const cases[] = {
        {"proposed copy", false, false},
        {"edit in place", true, false},
        {"proposed copy without the master", false, true},
        {"edit in place without the master", true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* main = makeClip();
        Clip* audio = makeClip(Clip::AudioClip);
        put({{main, timing(MainVideo, 0, 3000)}, {audio, timing(VideoAudio, 0, 3000)}}, {{audio, linkTo(main)}});
        ASSERT_EQ(timeline->links.count(audio), 1u);
        if (c.inPlace) {
            auto edit = client.timelineEdit(timeline);
            edit.removeLink(audio);
            if (c.masterGoes)
                edit.removeClip(main);
        } else {
            client.propose(timeline, [&](Object& edited) {
                edited.links.erase(audio);
                if (c.masterGoes)
                    edited.clips.erase(main);
            });
        }
        if (c.masterGoes) {
            EXPECT_TRUE(timeline->clips.empty());
            EXPECT_TRUE(timeline->links.empty());
            continue;
        }
        ASSERT_EQ(timeline->links.count(audio), 1u);
        EXPECT_EQ(timeline->links.at(audio).master, main);
        client.propose(timeline, [](Object& edited) { edited.mutedTracks.insert(MainVideo); });
        EXPECT_TRUE(timeline->isDisabledByTrack(audio)) << "muting the main track mutes its companion audio";
        EXPECT_EQ(checkInvariants(*timeline), "");
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
    }
}

TEST(TimelineControllerTimelines, AddedTimelineWithClipsAndItsRemoval)
{
    Effect::Helper helper;
    Types::String path("/m/a.mov");
    Media::File file;
    file.path = &path;
    Timeline::Controller controller;
    Client client;
    auto deleted = flag();
    auto* clip = new Clip;
    clip->type = Clip::VideoClip;
    clip->sourceDuration = 5000;
    clip->file = &file;
    clip->effects.push_back(new ProbeEffect(deleted));
    Object const* timeline = client.addTimeline([&](Object& t) { t.clips[clip] = timing(MainVideo, 0, 1000); });

    ASSERT_NE(controller.clipEngine(clip), nullptr);
    EXPECT_EQ(clip->timeline, timeline);
    EXPECT_TRUE(controller.fileEngine()->recordsFile(&file, timeline));
    ASSERT_NE(timeline->selection, nullptr);
    EXPECT_EQ(controller.selectionEngine()->selection(timeline), timeline->selection);
    EXPECT_NE(controller.cpstEngine(timeline), nullptr);

    Media::File waiting;
    controller.fileEngine()->addFile(&waiting, timeline);
    controller.userFiles.push_back(&waiting);
    controller.fileTimes[&waiting] = 0;

    client.removeTimeline(timeline);
    EXPECT_TRUE(*deleted);
    EXPECT_TRUE(controller.clipEngines().empty());
    EXPECT_TRUE(controller.cpstEngines().empty());
    EXPECT_TRUE(controller.userFiles.empty());
    EXPECT_TRUE(controller.fileTimes.empty());
    EXPECT_FALSE(controller.fileEngine()->recordsFile(&file, timeline));
    EXPECT_TRUE(controller.timelines().empty());
}

TEST_F(ControllerFixture, SelectionFollowsCompanionsAndRemovals)
{
    Clip* video = makeClip();
    Clip* audio = makeClip(Clip::AudioClip);
    Clip* other = makeClip();
    put({{video, timing(MainVideo, 0, 3000)}, {audio, timing(VideoAudio, 0, 3000)},
            {other, timing(MainVideo, 3000, 3000)}},
        {{audio, linkTo(video)}});

    client.select(timeline, {video, other});
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {video, audio, other}));

    client.propose(timeline, [&](Object& edited) { edited.clips.erase(other); });
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {video, audio}));
}

// Hears every change of one timeline's selection set.
class SelectionWatch : public Selection::View<Clip>
{
public:
    SelectionWatch(Object const* timeline, std::function<void()> heard)
        : PubSub::Agent("SelectionWatch")
        , m_heard(std::move(heard))
    {
        selectionObserve(timeline->selection);
    }

protected:
    using Selection::View<Clip>::selectionChanged;
    void selectionChanged() override { m_heard(); }

private:
    std::function<void()> m_heard;
};

TEST_F(ControllerFixture, WhoHearsARemovedClipLeaveTheSelectionFindsItGoneFromTheTimeline)
{
    // An editor that hears of the new selection must not take the clip for one it may still write to.
    Clip* video = makeClip();
    Clip* other = makeClip();
    put({{video, timing(MainVideo, 0, 3000)}, {other, timing(MainVideo, 3000, 3000)}});
    client.select(timeline, {video, other});

    std::vector<bool> stillThere;
    SelectionWatch watch(timeline, [&] { stillThere.push_back(timeline->clips.count(other) != 0); });
    ASSERT_EQ(stillThere.size(), 1u) << "observing tells the selection at once";
    stillThere.clear();
    client.propose(timeline, [&](Object& edited) { edited.clips.erase(other); });
    EXPECT_EQ(timeline->selection->items, std::set<Clip const*> {video});
    EXPECT_EQ(stillThere, std::vector<bool> {false});
}

TEST_F(ControllerFixture, SelectionTakesOnlyTheFirstCompanionAudioOfEachSelectedMaster)
{
    Clip* video = makeClip();
    Clip* other = makeClip();
    std::vector<Clip*> audio;
    for (int i = 0; i < 4; ++i)
        audio.push_back(makeClip(Clip::AudioClip));
    // The link map runs by slave address: the lowest is a music clip, which is no companion.
    std::sort(audio.begin(), audio.end(), std::less<Clip*>());
    Clip* const music = audio[0];
    Clip* const first = audio[1];
    Clip* const second = audio[2];
    Clip* const otherAudio = audio[3];
    put({{video, timing(MainVideo, 0, 3000)}, {music, timing(Music, 0, 3000)}, {first, timing(VideoAudio, 0, 3000)},
            {second, timing(VideoAudio, 0, 3000)}, {other, timing(MainVideo, 3000, 3000)},
            {otherAudio, timing(VideoAudio, 3000, 3000)}},
        {{music, linkTo(video)}, {first, linkTo(video)}, {second, linkTo(video)}, {otherAudio, linkTo(other)}});

    client.select(timeline, {video});
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {video, first}));
    client.select(timeline, {first, other});
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {first, other, otherAudio}));
}

struct EffectCase
{
    char const* name;
    TrackType from;
    TrackType to; // NoTrack: the clip is only put there
    bool moveEnvelope;
    bool startsWithPiP;
    std::vector<std::string> tags; // of the clip's effects at the end
};

TEST_F(ControllerFixture, PictureInPictureEffectsFollowTheOverlayTrack)
{
    EffectCase const cases[] = {
        {"placed on the overlay track", OverlayVideo, NoTrack, false, false, {"effect_picture_in_picture"}},
        {"already has one", OverlayVideo, NoTrack, false, true, {"effect_picture_in_picture"}},
        {"placed on the main track", MainVideo, NoTrack, false, true, {}},
        {"moved off the overlay track", OverlayVideo, LinkedAudio, false, false, {}},
        {"moved on with a motion envelope", MainVideo, OverlayVideo, true, false, {"effet_cutaway"}},
        {"moved on without one", MainVideo, OverlayVideo, false, false, {"effect_picture_in_picture"}},
    };
    Clip* main = makeClip();
    put({{main, timing(MainVideo, 0, 10000)}});
    Animation::TransformationEnvelope const* envelope = nullptr;
    for (EffectCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = makeClip();
        if (c.moveEnvelope)
            clip->moveEnvelope = envelope = new Animation::TransformationEnvelope;
        if (c.startsWithPiP) {
            auto* pip = new Effect::Object;
            pip->id = Effect::Helper::PictureInPicture;
            pip->tag = "effect_picture_in_picture";
            clip->effects.push_back(pip);
        }
        put({{clip, timing(c.from, 1000, 1000)}});
        if (c.to != NoTrack)
            client.propose(timeline, [&](Object& edited) { edited.clips.at(clip).track = c.to; });
        std::vector<std::string> tags;
        for (Effect::Object const* effect : clip->effects)
            tags.push_back(effect->tag);
        EXPECT_EQ(tags, c.tags);
        client.propose(timeline, [&](Object& edited) { edited.clips.erase(clip); });
    }
    (void)envelope;
}

TEST_F(ControllerFixture, EffectListCleanUpAtAChangeOfTheClip)
{
    auto videoGone = flag(), audioGone = flag(), firstDuplicateGone = flag(), lastDuplicateGone = flag();
    Clip* clip = makeClip();
    put({{clip, timing(MainVideo, 0, 1000)}});
    {
        auto edit = client.Timeline::Details::ClipViewBase::change(clip);
        edit->effects
            = {new ProbeEffect(videoGone, Effect::Video, 1), new ProbeEffect(firstDuplicateGone, Effect::Video, 7),
                new ProbeEffect(audioGone, Effect::Audio, 2), new ProbeEffect(lastDuplicateGone, Effect::Video, 7)};
    }
    EXPECT_FALSE(*videoGone);
    EXPECT_TRUE(*audioGone) << "a video clip keeps no audio filter";
    EXPECT_TRUE(*firstDuplicateGone) << "of two with one unique id the last stays";
    EXPECT_FALSE(*lastDuplicateGone);
    ASSERT_EQ(clip->effects.size(), 2u);
    EXPECT_EQ(clip->effects[1]->uniqueId, 7u);
}

class ProbeTransition : public Transition::Object
{
public:
    explicit ProbeTransition(Flag deleted)
        : m_deleted(std::move(deleted))
    { }
    ~ProbeTransition() override { *m_deleted = true; }

private:
    Flag m_deleted;
};

TEST_F(ControllerFixture, ReplacedTransitionIsDeletedAfterThePublishedChange)
{
    auto firstGone = flag(), secondGone = flag();
    Clip* clip = makeClip();
    clip->transition = new ProbeTransition(firstGone);
    put({{clip, timing(MainVideo, 0, 3000)}});
    {
        auto edit = client.Timeline::Details::ClipViewBase::change(clip);
        edit->transition = new ProbeTransition(secondGone);
    }
    EXPECT_TRUE(*firstGone);
    EXPECT_FALSE(*secondGone);
}

// A preview that counts how many of it and its copies are alive.
class ProbePreview : public StaticPreview::Object
{
public:
    explicit ProbePreview(std::shared_ptr<int> alive)
        : m_alive(std::move(alive))
    {
        ++*m_alive;
    }
    ~ProbePreview() override { --*m_alive; }
    ProbePreview* clone() const override { return new ProbePreview(m_alive); }

private:
    std::shared_ptr<int> m_alive;
};

// The preview a clip comes with is its engine's from then on and goes with the clip; a clip that comes
// with a preview another clip holds, as a split part or a clip of a damaged project does, gets a copy.
TEST_F(ControllerFixture, EachClipHoldsOnePreviewOfItsOwnUntilItLeaves)
{
    struct Case
    {
        char const* name;
        // Puts clips with previews into the timeline; the previews it made.
        std::function<std::vector<StaticPreview::Object const*>(std::shared_ptr<int> const&)> arrive;
        int alive; // previews alive once the clips are in
    };
    Case const cases[] = {
        {"a clip with its own preview",
            [&](std::shared_ptr<int> const& alive) -> std::vector<StaticPreview::Object const*> {
                auto const* own = new ProbePreview(alive);
                Clip* clip = makeClip();
                clip->preview = own;
                put({{clip, timing(MainVideo, 0, 3000)}});
                return {own};
            },
            1},
        {"two clips that come with one preview",
            [&](std::shared_ptr<int> const& alive) -> std::vector<StaticPreview::Object const*> {
                auto const* shared = new ProbePreview(alive);
                Clip* first = makeClip();
                Clip* second = makeClip();
                first->preview = shared;
                second->preview = shared;
                put({{first, timing(MainVideo, 0, 3000)}, {second, timing(MainVideo, 3000, 3000)}});
                return {shared};
            },
            2},
        {"a split part",
            [&](std::shared_ptr<int> const& alive) -> std::vector<StaticPreview::Object const*> {
                Clip* clip = makeClip();
                clip->preview = new ProbePreview(alive);
                put({{clip, timing(MainVideo, 0, 3000)}});
                client.propose(timeline, [&](Object& edited) { singleSplit(&edited, clip, 1000); });
                return {clip->preview};
            },
            2},
        {"a preview an edit gives",
            [&](std::shared_ptr<int> const& alive) -> std::vector<StaticPreview::Object const*> {
                Clip* clip = makeClip();
                clip->preview = new ProbePreview(alive);
                put({{clip, timing(MainVideo, 0, 3000)}});
                auto edit = client.Timeline::Details::ClipViewBase::change(clip);
                edit->preview = new ProbePreview(alive);
                return {edit->preview};
            },
            1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const alive = std::make_shared<int>(0);
        std::vector<StaticPreview::Object const*> const made = c.arrive(alive);
        EXPECT_EQ(*alive, c.alive);
        std::set<StaticPreview::Object const*> held;
        for (auto const& entry : timeline->clips) {
            ASSERT_NE(entry.first->preview, nullptr);
            held.insert(entry.first->preview);
        }
        EXPECT_EQ(held.size(), timeline->clips.size()) << "no two clips share one";
        for (StaticPreview::Object const* preview : made)
            EXPECT_EQ(held.count(preview), 1u) << "the preview a clip came with is held as it is";
        client.propose(timeline, [](Object& edited) {
            edited.clips.clear();
            edited.links.clear();
        });
        EXPECT_EQ(*alive, 0) << "the previews go with their clips";
    }
}

} // namespace
