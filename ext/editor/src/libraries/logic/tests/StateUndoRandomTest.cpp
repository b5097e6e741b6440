#include "StateUndoTestSupport.h"

#include <random>
#include <tuple>

namespace {

using namespace StateUndoTest;

// Random edits in random passes; afterwards every undo must give back the timeline of the pass
// before, and every redo the one after, down to the clip fields, timings and links. Once with an
// owner that stores each change as proposed, once with the placement rules completing them. The
// rules' outcome depends on the order of the edits as well as on the state: their leveler gives
// overlapping clips off the main track their levels anew whenever a change places them again
// (the placed clip wins), and clips that follow a main-track clip get a master whenever they are
// placed again. With the rules, the edits stay on the main and music tracks and those levels are
// left out of the comparison.
class StateUndoRandom : public StateFixture, public ::testing::WithParamInterface<std::tuple<unsigned, bool>>
{
protected:
    StateUndoRandom() { owner.applyRules = std::get<1>(GetParam()); }

    Clip const* anyClip()
    {
        if (timeline->clips.empty())
            return nullptr;
        auto it = timeline->clips.begin();
        std::advance(it, pick(0, int(timeline->clips.size()) - 1));
        return it->first;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void edit()
    {
        static TrackType const tracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
        static TrackType const ruledTracks[] = {MainVideo, MainVideo, MainVideo, Music, Music, Music};
        Clip const* clip = anyClip();
        switch (clip ? pick(0, 8) : 0) {
        case 0:
        case 1: {
            TrackType const track = (owner.applyRules ? ruledTracks : tracks)[pick(0, 5)];
            insert({timing(track, pick(0, 40) * 250, pick(1, 16) * 250)}, files[pick(0, 2)]);
            break;
        }
        case 2:
            editor.edit(timeline)->clips.at(clip).timestamp = pick(0, 60) * 250;
            break;
        case 3:
            editor.edit(timeline)->clips.at(clip).duration = pick(1, 20) * 200;
            break;
        case 4:
            editor.edit(timeline)->clips.erase(clip);
            break;
        case 5: {
            auto change = editor.edit(timeline);
            TrackType const track = change->clips.at(clip).track;
            if (change->mutedTracks.count(track))
                change->mutedTracks.erase(track);
            else
                change->mutedTracks.insert(track);
            break;
        }
        case 6:
            editor.editClip(clip)->volume = pick(0, 200);
            break;
        case 7: {
            // The rules link clips by where they lie; links of their own are not theirs to keep.
            if (owner.applyRules) {
                editor.edit(timeline)->clips.at(clip).timestamp = pick(0, 60) * 250;
                break;
            }
            auto change = editor.edit(timeline);
            if (change->links.count(clip)) {
                change->links.erase(clip);
            } else if (Clip const* master = anyClip(); master != clip) {
                Timeline::Link link;
                link.master = master;
                link.offset = change->clips.at(clip).timestamp - change->clips.at(master).timestamp;
                change->links[clip] = link;
            }
            break;
        }
        default:
            editor.editClip(clip)->enabled = !clip->enabled;
            break;
        }
    }

    std::mt19937 random {std::get<0>(GetParam())};
    Media::File const* files[3]
        = {nullptr, owner.makeFile(QStringLiteral("/media/a.mov")), owner.makeFile(QStringLiteral("/media/b.wav"))};
};

TEST_P(StateUndoRandom, UndoAndRedoRestoreEveryStep)
{
    bool const levels = !owner.applyRules;
    std::vector<std::string> dumps {dump(*timeline, levels)};
    for (int step = 0; step < 80; ++step) {
        int const edits = pick(1, 3);
        for (int i = 0; i < edits; ++i)
            edit();
        pass();
        std::string now = dump(*timeline, levels);
        // A pass whose edits changed nothing recorded leaves no step.
        if (stack().count() == int(dumps.size()))
            dumps.push_back(std::move(now));
        else
            ASSERT_EQ(now, dumps.back()) << "step " << step;
    }
    ASSERT_EQ(stack().count(), int(dumps.size()) - 1);

    for (int i = int(dumps.size()) - 2; i >= 0; --i) {
        state->undo(timeline);
        ASSERT_EQ(dump(*timeline, levels), dumps[std::size_t(i)]) << "undo to step " << i;
    }
    EXPECT_FALSE(record().canUndo);
    for (std::size_t i = 1; i < dumps.size(); ++i) {
        state->redo(timeline);
        ASSERT_EQ(dump(*timeline, levels), dumps[i]) << "redo to step " << i;
    }
    EXPECT_FALSE(record().canRedo);
    pass();
    EXPECT_EQ(stack().count(), int(dumps.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, StateUndoRandom, ::testing::Combine(::testing::Values(1u, 7u, 42u, 1234u, 99991u), ::testing::Bool()));

} // namespace
