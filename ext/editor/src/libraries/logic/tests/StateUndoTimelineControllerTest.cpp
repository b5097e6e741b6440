#include "StateUndoTestSupport.h"

#include "Effect/Helper.h"
#include "Effect/Object.h"
#include "Timeline/Controller.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace StateUndoTest;

// An effect that counts its deletion.
class CountedEffect : public Effect::Object
{
public:
    explicit CountedEffect(int& deleted)
        : m_deleted(deleted)
    { }
    ~CountedEffect() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Undo, redo and the clipboard over the timeline controller itself.
class StateUndoTimelineController : public ::testing::Test
{
protected:
    StateUndoTimelineController()
    {
        timeline = editor.addTimeline();
        state = std::make_unique<State::Controller>(false);
        QObject::connect(state.get(), &State::Controller::commited, [this] { ++commits; });
        state->timelineObserve(timeline);
    }

    ~StateUndoTimelineController() override { state.reset(); }

    void pass()
    {
        int const before = commits;
        for (int i = 0; i < 100 && commits == before; ++i)
            QCoreApplication::processEvents();
    }

    Clip const* put(TrackType track, long long at, long long duration)
    {
        auto* clip = new Clip;
        clip->type = track == Music || track == LinkedAudio || track == VideoAudio
            ? Clip::AudioClip
            : (track == Titles ? Clip::OverlayClip : Clip::VideoClip);
        clip->unlimitedDuration = track == Titles;
        clip->sourceDuration = 100000;
        editor.edit(timeline)->clips[clip] = timing(track, at, duration);
        return clip;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    Effect::Helper helper;
    Timeline::Controller controller;
    Editor editor;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<State::Controller> state;
    int commits = 0;
    std::mt19937 random {2024};
};

TEST_F(StateUndoTimelineController, RandomEditsUndoAndRedoToEveryStep)
{
    std::vector<std::string> dumps {dump(*timeline)};
    for (int step = 0; step < 40; ++step) {
        Clip const* any = nullptr;
        if (!timeline->clips.empty()) {
            auto it = timeline->clips.begin();
            std::advance(it, pick(0, int(timeline->clips.size()) - 1));
            any = it->first;
        }
        switch (any ? pick(0, 6) : 0) {
        case 0:
        case 1: {
            static TrackType const tracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
            put(tracks[pick(0, 5)], pick(0, 30) * 250, pick(1, 12) * 250);
            break;
        }
        case 2:
            editor.edit(timeline)->clips.at(any).timestamp = pick(0, 40) * 250;
            break;
        case 3:
            editor.edit(timeline)->clips.erase(any);
            break;
        case 4: {
            // A link of the edit's own, to any clip.
            auto master = timeline->clips.begin();
            std::advance(master, pick(0, int(timeline->clips.size()) - 1));
            if (!mayRelink(*timeline, any, master->first))
                break;
            auto change = editor.edit(timeline);
            if (change->links.count(any)) {
                change->links.erase(any);
            } else {
                Timeline::Link link;
                link.master = master->first;
                link.offset = change->clips.at(any).timestamp - master->second.timestamp;
                change->links[any] = link;
            }
            break;
        }
        case 5: {
            // A video clip with its companion audio, linked by the edit that brings them.
            auto change = editor.edit(timeline);
            auto* video = new Clip;
            video->type = Clip::VideoClip;
            video->sourceDuration = 100000;
            auto* audio = new Clip(*video);
            audio->type = Clip::AudioClip;
            change->clips[video] = timing(pick(0, 1) ? MainVideo : OverlayVideo, pick(0, 30) * 250, pick(1, 12) * 250);
            change->clips[audio] = timing(VideoAudio, 0, 250);
            change->links[audio].master = video;
            break;
        }
        default:
            editor.editClip(any)->volume = pick(0, 200);
            break;
        }
        pass();
        std::string now = dump(*timeline);
        if (state->undoStack(timeline)->count() == int(dumps.size()))
            dumps.push_back(std::move(now));
        else
            ASSERT_EQ(now, dumps.back()) << "step " << step;
    }
    EXPECT_GT(dumps.size(), 20u);
    auto const redo = [&] { state->redo(timeline); };
    auto const now = [&] { return dump(*timeline); };
    ASSERT_NO_FATAL_FAILURE(walkBack(
        dumps, [&] { state->undo(timeline); }, redo, now));
    walkForward(dumps, redo, now);
}

// Where completing a recorded state again as a new edit would place its clips otherwise than it was recorded.
TEST_F(StateUndoTimelineController, UndoAndRedoGiveBackTheRecordedStates)
{
    using Clips = std::vector<Clip const*>;
    struct Case
    {
        char const* what;
        std::function<void(Clips&)> before; // each edit in a pass of its own
        std::function<void(Clips&)> step;
    };
    auto const linkTo = [this](Clip const* slave, Clip const* master, long long offset) {
        auto change = editor.edit(timeline);
        Timeline::Link& link = change->links[slave];
        link.master = master;
        link.offset = offset;
    };
    Case const cases[] = {
        {"an overlay placed before the main track had a clip stays unlinked",
            [&](Clips& clips) {
                clips.push_back(put(OverlayVideo, 1125, 1000));
                pass();
                clips.push_back(put(MainVideo, 0, 4000));
            },
            [&](Clips& clips) { editor.edit(timeline)->clips.at(clips[0]).timestamp = 1750; }},
        {"a title keeps the master an edit gave it",
            [&](Clips& clips) {
                clips.push_back(put(MainVideo, 0, 3000));
                clips.push_back(put(MainVideo, 3000, 3000));
                pass();
                clips.push_back(put(Titles, 4000, 1000));
                pass();
                linkTo(clips[2], clips[0], 4000);
            },
            [&](Clips& clips) { editor.edit(timeline)->clips.at(clips[2]).timestamp = 5000; }},
        {"a music clip keeps the link an edit gave it",
            [&](Clips& clips) {
                clips.push_back(put(MainVideo, 0, 3000));
                clips.push_back(put(Music, 500, 1000));
                pass();
                linkTo(clips[1], clips[0], 500);
            },
            [&](Clips& clips) { editor.edit(timeline)->clips.at(clips[1]).track = MainVideo; }},
        {"a clip moved onto the overlay track keeps one picture-in-picture effect",
            [&](Clips& clips) {
                clips.push_back(put(MainVideo, 0, 3000));
                clips.push_back(put(MainVideo, 3000, 3000));
            },
            [&](Clips& clips) {
                auto change = editor.edit(timeline);
                change->clips.at(clips[1]).track = OverlayVideo;
                change->clips.at(clips[1]).timestamp = 1000;
            }},
        {"a track muted with the clip that comes onto it",
            [&](Clips& clips) { clips.push_back(put(MainVideo, 0, 3000)); },
            [&](Clips&) {
                auto change = editor.edit(timeline);
                auto* music = new Clip;
                music->type = Clip::AudioClip;
                music->sourceDuration = 100000;
                change->clips[music] = timing(Music, 0, 2000);
                change->mutedTracks.insert(Music);
            }},
    };
    for (Case const& c : cases) {
        timeline = editor.addTimeline();
        state->timelineObserve(timeline);
        Clips clips;
        c.before(clips);
        pass();
        std::string const was = dump(*timeline);
        c.step(clips);
        pass();
        std::string const is = dump(*timeline);
        ASSERT_NE(is, was) << c.what;
        for (int round = 0; round < 2; ++round) {
            state->undo(timeline);
            EXPECT_EQ(dump(*timeline), was) << c.what << ", undo " << round;
            state->redo(timeline);
            EXPECT_EQ(dump(*timeline), is) << c.what << ", redo " << round;
        }
    }
}

// The clip's engine keeps the effects an edit puts in and deletes only those its own clean-up drops.
TEST_F(StateUndoTimelineController, UndoAndRedoDeleteTheEffectsTheyTakeOut)
{
    Clip const* clip = put(MainVideo, 0, 3000);
    pass();
    int deleted = 0;
    editor.editClip(clip)->effects.push_back(new CountedEffect(deleted));
    pass();
    ASSERT_EQ(clip->effects.size(), 1u);
    state->undo(timeline);
    EXPECT_TRUE(clip->effects.empty());
    EXPECT_EQ(deleted, 1);
    state->redo(timeline);
    EXPECT_EQ(clip->effects.size(), 1u);
    EXPECT_EQ(deleted, 1);
}

TEST_F(StateUndoTimelineController, PasteInsideAClipSplitsItInTheSameStep)
{
    put(MainVideo, 0, 4000);
    Clip const* second = put(MainVideo, 4000, 3000);
    pass();
    std::string const before = dump(*timeline);
    editor.select(timeline, {second});
    state->copy(timeline);
    state->paste(timeline, 1500);
    std::vector<std::pair<long long, long long>> spans;
    for (auto const& [start, clip] : timeline->trackTiming(MainVideo))
        spans.emplace_back(start, timeline->clips.at(clip).duration);
    using Span = std::pair<long long, long long>;
    EXPECT_EQ(spans, (std::vector<Span> {{0, 1500}, {1500, 3000}, {4500, 2500}, {7000, 3000}}));
    pass();
    state->undo(timeline);
    EXPECT_EQ(dump(*timeline), before);
    state->redo(timeline);
    EXPECT_EQ(timeline->trackTiming(MainVideo).size(), 4u);
}

} // namespace
