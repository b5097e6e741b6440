#include "StateUndoTestSupport.h"

#include "Effect/Helper.h"
#include "Timeline/Controller.h"
#include "Timeline/Edit.h"

#include <QRegularExpression>
#include <QStringList>

#include <random>
#include <tuple>

namespace {

using namespace StateUndoTest;

// Two state controllers hear the same seeded edits through the timeline controller: one follows what each change
// set says, the other hears the whole previous state (a copy of it for edits made in place). Both must record the
// same commands under the same ids. Then one history is walked back and forth through every step, and each state
// must be the one recorded going forward: clips on every kind of track with their levels, links the edits made
// themselves and those the rules made, and the clips' properties.
enum class Walk
{
    none,
    changeSets,
    copies
};

class StateUndoChangeSets : public ::testing::TestWithParam<std::tuple<unsigned, Walk>>
{
protected:
    StateUndoChangeSets()
    {
        timeline = editor.addTimeline();
        for (char const* path : {"/media/a.mov", "/media/b.wav"}) {
            m_paths.push_back(std::make_unique<Types::String>(QString::fromLatin1(path)));
            auto file = std::make_unique<Media::File>();
            file->path = m_paths.back().get();
            file->length = 100000;
            files.push_back(file.get());
            m_files.push_back(std::move(file));
        }
        // Clips held before the controllers follow the timeline get their ids with the first change recorded.
        {
            auto change = editor.timelineEdit(timeline);
            for (int i = 0; i < 6; ++i) {
                ClipTiming t;
                Clip* made = newClip(t);
                change.setTiming(made, t);
            }
        }
        QCoreApplication::processEvents();
        viaChanges = makeState(true);
        viaCopies = makeState(false);
    }

    ~StateUndoChangeSets() override
    {
        viaChanges.reset();
        viaCopies.reset();
    }

    std::unique_ptr<State::Controller> makeState(bool followsChangeSets)
    {
        auto state = std::make_unique<State::Controller>(false);
        state->followsChangeSets = followsChangeSets;
        QObject::connect(state.get(), &State::Controller::commited, [this] { ++commits; });
        state->timelineObserve(timeline);
        return state;
    }

    // Until each controller has committed what it gathered: their commit timers need not fire in one pass.
    void pass()
    {
        int const before = commits;
        int const controllers = int(viaChanges != nullptr) + int(viaCopies != nullptr);
        for (int i = 0; i < 100 && commits - before < controllers; ++i)
            QCoreApplication::processEvents();
        noteFiles();
    }

    // Files raised by undo are nobody's: they are freed with the test.
    void noteFiles()
    {
        for (auto const& [clip, t] : timeline->clips) {
            if (clip->file && std::none_of(m_files.begin(), m_files.end(),
                                  [clip = clip](auto const& file) { return file.get() == clip->file; }))
                m_files.emplace_back(const_cast<Media::File*>(clip->file));
        }
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    Clip const* anyClip()
    {
        if (timeline->clips.empty())
            return nullptr;
        auto it = timeline->clips.begin();
        std::advance(it, pick(0, int(timeline->clips.size()) - 1));
        return it->first;
    }

    Clip* newClip(ClipTiming& t)
    {
        static TrackType const tracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
        t = timing(tracks[pick(0, 5)], pick(0, 60) * 250, pick(1, 16) * 250);
        auto* clip = new Clip;
        clip->type = t.track == MainVideo || t.track == OverlayVideo ? Clip::VideoClip
            : t.track == Titles                                      ? Clip::OverlayClip
                                                                     : Clip::AudioClip;
        clip->unlimitedDuration = t.track == Titles;
        clip->sourceDuration = 100000;
        clip->file = clip->type == Clip::OverlayClip ? nullptr : files[std::size_t(pick(0, 2)) % files.size()];
        if (pick(0, 2) == 0)
            clip->file = nullptr;
        return clip;
    }

    // In-place edits, setter-chain edits, splits, track states and clip properties, as the views make them.
    void edit()
    {
        Clip const* clip = anyClip();
        switch (clip ? pick(0, 12) : 0) {
        case 0:
        case 1: {
            ClipTiming t;
            Clip* made = newClip(t);
            editor.timelineEdit(timeline).setTiming(made, t);
            break;
        }
        case 2: {
            // Two clips in one change get their ids in address order.
            auto change = editor.timelineEdit(timeline);
            for (int i = 0; i < 2; ++i) {
                ClipTiming t;
                Clip* made = newClip(t);
                change.setTiming(made, t);
            }
            break;
        }
        case 3: {
            ClipTiming t = timeline->clips.at(clip);
            t.timestamp = pick(0, 60) * 250;
            editor.timelineEdit(timeline).setTiming(clip, t);
            break;
        }
        case 4: {
            ClipTiming t = timeline->clips.at(clip);
            t.duration = pick(1, 20) * 200;
            editor.timelineEdit(timeline).setTiming(clip, t);
            break;
        }
        case 5:
            editor.timelineEdit(timeline).removeClip(clip);
            break;
        case 6:
            if (pick(0, 1))
                editor.edit(timeline)->clips.erase(clip);
            else
                editor.edit(timeline)->clips.at(clip).timestamp = pick(0, 60) * 250;
            break;
        case 7: {
            auto change = editor.edit(timeline);
            TrackType const track = change->clips.at(clip).track;
            if (change->mutedTracks.count(track))
                change->mutedTracks.erase(track);
            else
                change->mutedTracks.insert(track);
            break;
        }
        case 8: {
            long long const offset = timeline->clips.at(clip).duration / 2;
            if (timeline->canSplit(clip, offset))
                editor.splitClips(timeline, {{clip, offset}});
            break;
        }
        case 9: {
            Clip const* master = anyClip();
            if (!mayRelink(*timeline, clip, master))
                break;
            auto change = editor.timelineEdit(timeline);
            if (change.link(clip)) {
                change.removeLink(clip);
            } else {
                Timeline::Link link;
                link.master = master;
                link.offset = change.timing(clip)->timestamp - change.timing(master)->timestamp;
                change.setLink(clip, link);
            }
            break;
        }
        case 10: {
            // A video clip with its companion audio, linked by the edit that brings them.
            ClipTiming t;
            Clip* video = newClip(t);
            if (t.track != MainVideo && t.track != OverlayVideo) {
                t.track = MainVideo;
                video->type = Clip::VideoClip;
                video->unlimitedDuration = false;
            }
            auto* audio = new Clip(*video);
            audio->type = Clip::AudioClip;
            ClipTiming companion = t;
            companion.track = VideoAudio;
            auto change = editor.timelineEdit(timeline);
            change.setTiming(video, t);
            change.setTiming(audio, companion);
            Timeline::Link link;
            link.master = video;
            change.setLink(audio, link);
            break;
        }
        case 11:
            editor.editClip(clip)->enabled = !clip->enabled;
            break;
        default:
            editor.editClip(clip)->volume = pick(0, 200);
            break;
        }
    }

private:
    // Freed after the controllers, which still refer to them.
    std::vector<std::unique_ptr<Types::String>> m_paths;
    std::vector<std::unique_ptr<Media::File>> m_files;

protected:
    Effect::Helper helper;
    Timeline::Controller controller;
    Editor editor;
    Timeline::Object const* timeline = nullptr;
    std::vector<Media::File const*> files;
    std::unique_ptr<State::Controller> viaChanges;
    std::unique_ptr<State::Controller> viaCopies;
    int commits = 0;
    std::mt19937 random {std::get<0>(GetParam())};
    Walk const walk = std::get<1>(GetParam());
};

// An archive without the object ids, which each writing gives anew.
QString withoutIds(QByteArray const& bytes)
{
    static QRegularExpression const ids(QStringLiteral(R"((objectId="|type="ObjectRef" value=")\d+")"));
    return QString::fromUtf8(bytes).replace(ids, QStringLiteral("\\1\""));
}

template <class Map> QStringList withoutIds(Map const& archives)
{
    QStringList result;
    for (QByteArray const& bytes : archives)
        result << withoutIds(bytes);
    return result;
}

template <class Command> Command const* as(QUndoCommand const* command)
{
    return dynamic_cast<Command const*>(command);
}

// The same command, field by field, ids included.
void expectSameCommand(QUndoCommand const* a, QUndoCommand const* b, std::string const& where)
{
    using State::Controller;
    if (auto const* x = as<Controller::ReorderCommand>(a)) {
        auto const* y = as<Controller::ReorderCommand>(b);
        ASSERT_TRUE(y) << where;
        EXPECT_EQ(x->timingsBefore.keys(), y->timingsBefore.keys()) << where;
        EXPECT_EQ(x->timingsAfter.keys(), y->timingsAfter.keys()) << where;
        using Timings = State::Controller::Timings;
        using Pair = std::pair<Timings const*, Timings const*>;
        for (auto const& maps : {Pair {&x->timingsBefore, &y->timingsBefore}, Pair {&x->timingsAfter, &y->timingsAfter}}) {
            for (auto it = maps.first->constBegin(); it != maps.first->constEnd(); ++it)
                EXPECT_TRUE(Timeline::sameTiming(it.value(), maps.second->value(it.key()))) << where << " id " << it.key();
        }
        EXPECT_EQ(x->linksBefore, y->linksBefore) << where;
        EXPECT_EQ(x->linksAfter, y->linksAfter) << where;
    } else if (auto const* x = as<Controller::TrackStateCommand>(a)) {
        auto const* y = as<Controller::TrackStateCommand>(b);
        ASSERT_TRUE(y) << where;
        EXPECT_EQ(std::tie(x->mutedBefore, x->mutedAfter, x->hiddenBefore, x->hiddenAfter),
            std::tie(y->mutedBefore, y->mutedAfter, y->hiddenBefore, y->hiddenAfter))
            << where;
    } else {
        auto const* clipX = as<Controller::ClipCommand>(a);
        auto const* clipY = as<Controller::ClipCommand>(b);
        ASSERT_TRUE(clipX && clipY) << where;
        EXPECT_EQ(clipX->clipId, clipY->clipId) << where;
        EXPECT_EQ(std::tie(clipX->before.volume, clipX->after.volume), std::tie(clipY->before.volume, clipY->after.volume))
            << where;
        for (auto const& maps : {std::pair {&clipX->transitions, &clipY->transitions},
                 std::pair {&clipX->overlays, &clipY->overlays},
                 std::pair {&clipX->volumeEnvelopes, &clipY->volumeEnvelopes},
                 std::pair {&clipX->cropEnvelopes, &clipY->cropEnvelopes},
                 std::pair {&clipX->moveEnvelopes, &clipY->moveEnvelopes}, std::pair {&clipX->beats, &clipY->beats}}) {
            EXPECT_EQ(maps.first->keys(), maps.second->keys()) << where;
            EXPECT_EQ(withoutIds(*maps.first), withoutIds(*maps.second)) << where;
        }
        EXPECT_EQ(withoutIds(clipX->effectsBefore), withoutIds(clipY->effectsBefore)) << where;
        EXPECT_EQ(withoutIds(clipX->effectsAfter), withoutIds(clipY->effectsAfter)) << where;
    }
}

TEST_P(StateUndoChangeSets, BothWaysRecordTheSameCommandsAndUndoToEveryStep)
{
    std::vector<std::string> dumps {dump(*timeline)};
    for (int step = 0; step < 120; ++step) {
        int const edits = pick(1, 3);
        for (int i = 0; i < edits; ++i)
            edit();
        pass();
        VUndoStack* const stack = viaChanges->undoStack(timeline);
        ASSERT_EQ(stack->count(), viaCopies->undoStack(timeline)->count()) << "step " << step;
        std::string now = dump(*timeline);
        if (stack->count() == int(dumps.size()))
            dumps.push_back(std::move(now));
        else
            ASSERT_EQ(now, dumps.back()) << "step " << step;
    }
    ASSERT_GT(dumps.size(), 60u);

    VUndoStack* const a = viaChanges->undoStack(timeline);
    VUndoStack* const b = viaCopies->undoStack(timeline);
    int reorders = 0;
    for (int i = 0; i < a->count(); ++i) {
        QUndoCommand const* x = a->command(i);
        QUndoCommand const* y = b->command(i);
        ASSERT_EQ(x->childCount(), y->childCount()) << "step " << i;
        for (int c = 0; c < x->childCount(); ++c) {
            reorders += as<State::Controller::ReorderCommand>(x->child(c)) != nullptr;
            expectSameCommand(x->child(c), y->child(c), "step " + std::to_string(i) + " command " + std::to_string(c));
        }
    }
    EXPECT_GT(reorders, 40);
    // The same registry: ids, live clips, the files they were parked with, and the references held.
    ASSERT_EQ(viaChanges->clipInfos.keys(), viaCopies->clipInfos.keys());
    for (auto it = viaChanges->clipInfos.constBegin(); it != viaChanges->clipInfos.constEnd(); ++it) {
        State::Controller::ClipInfo const& other = viaCopies->clipInfos[it.key()];
        EXPECT_EQ(std::tie(it->clip, it->fileId, it->references), std::tie(other.clip, other.fileId, other.references))
            << "clip id " << it.key();
        EXPECT_EQ(withoutIds(it->data), withoutIds(other.data)) << "clip id " << it.key();
    }
    ASSERT_EQ(viaChanges->fileInfos.keys(), viaCopies->fileInfos.keys());
    for (auto it = viaChanges->fileInfos.constBegin(); it != viaChanges->fileInfos.constEnd(); ++it)
        EXPECT_EQ(it->file, viaCopies->fileInfos[it.key()].file) << "file id " << it.key();
    EXPECT_FALSE(viaChanges->fileInfos.isEmpty());

    if (walk == Walk::none)
        return;
    // One history is walked; the other controller would record the walk as new edits.
    bool const walkChangeSets = walk == Walk::changeSets;
    (walkChangeSets ? viaCopies : viaChanges).reset();
    State::Controller& walker = walkChangeSets ? *viaChanges : *viaCopies;
    auto const undo = [&] {
        walker.undo(timeline);
        noteFiles();
    };
    auto const redo = [&] {
        walker.redo(timeline);
        noteFiles();
    };
    auto const now = [&] { return dump(*timeline); };
    ASSERT_NO_FATAL_FAILURE(walkBack(dumps, undo, redo, now));
    walkForward(dumps, redo, now);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StateUndoChangeSets,
    ::testing::Combine(
        ::testing::Values(3u, 17u, 2027u), ::testing::Values(Walk::none, Walk::changeSets, Walk::copies)));

} // namespace
