#include "StateUndoTestSupport.h"

#include "Effect/Helper.h"
#include "Timeline/Controller.h"

#include <random>

namespace {

using namespace StateUndoTest;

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
        clip->type = track == Music ? Clip::AudioClip : (track == Titles ? Clip::OverlayClip : Clip::VideoClip);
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
    std::vector<std::string> dumps {dump(*timeline, false)};
    for (int step = 0; step < 40; ++step) {
        Clip const* any = nullptr;
        if (!timeline->clips.empty()) {
            auto it = timeline->clips.begin();
            std::advance(it, pick(0, int(timeline->clips.size()) - 1));
            any = it->first;
        }
        switch (any ? pick(0, 4) : 0) {
        case 0:
        case 1:
            put(pick(0, 1) ? MainVideo : Music, pick(0, 30) * 250, pick(1, 12) * 250);
            break;
        case 2:
            editor.edit(timeline)->clips.at(any).timestamp = pick(0, 40) * 250;
            break;
        case 3:
            editor.edit(timeline)->clips.erase(any);
            break;
        default:
            editor.editClip(any)->volume = pick(0, 200);
            break;
        }
        pass();
        std::string now = dump(*timeline, false);
        if (state->undoStack(timeline)->count() == int(dumps.size()))
            dumps.push_back(std::move(now));
        else
            ASSERT_EQ(now, dumps.back()) << "step " << step;
    }
    EXPECT_GT(dumps.size(), 20u);
    for (int i = int(dumps.size()) - 2; i >= 0; --i) {
        state->undo(timeline);
        ASSERT_EQ(dump(*timeline, false), dumps[std::size_t(i)]) << "undo to step " << i;
    }
    for (std::size_t i = 1; i < dumps.size(); ++i) {
        state->redo(timeline);
        ASSERT_EQ(dump(*timeline, false), dumps[i]) << "redo to step " << i;
    }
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
