#include "StateUndoTestSupport.h"

#include <random>
#include <tuple>

namespace {

using namespace StateUndoTest;

// Random edits in random passes on every kind of track, with links the edits make themselves; afterwards
// every undo must give back the timeline of the pass before, and every redo the one after, down to the
// clip fields, timings with their tracks and levels, and links. Once with an owner that stores each change
// as proposed, once with the placement rules completing them.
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
        Clip const* clip = anyClip();
        switch (clip ? pick(0, 9) : 0) {
        case 0:
        case 1:
            insert({timing(tracks[pick(0, 5)], pick(0, 40) * 250, pick(1, 16) * 250)}, files[pick(0, 2)]);
            break;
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
            Clip const* master = anyClip();
            if (!mayRelink(*timeline, clip, master))
                break;
            auto change = editor.edit(timeline);
            if (change->links.count(clip)) {
                change->links.erase(clip);
            } else {
                Timeline::Link link;
                link.master = master;
                link.offset = change->clips.at(clip).timestamp - change->clips.at(master).timestamp;
                change->links[clip] = link;
            }
            break;
        }
        case 8: {
            // A video clip with its companion audio, linked by the edit that brings them.
            auto change = editor.edit(timeline);
            Clip* video = newClip(Clip::VideoClip, files[1]);
            Clip* audio = newClip(Clip::AudioClip, files[1]);
            change->clips[video] = timing(pick(0, 1) ? MainVideo : OverlayVideo, pick(0, 40) * 250, pick(1, 16) * 250);
            change->clips[audio] = timing(VideoAudio, pick(0, 40) * 250, 250);
            change->links[audio].master = video;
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
    std::vector<std::string> dumps {dump(*timeline)};
    for (int step = 0; step < 80; ++step) {
        int const edits = pick(1, 3);
        for (int i = 0; i < edits; ++i)
            edit();
        pass();
        std::string now = dump(*timeline);
        // A pass whose edits changed nothing recorded leaves no step.
        if (stack().count() == int(dumps.size()))
            dumps.push_back(std::move(now));
        else
            ASSERT_EQ(now, dumps.back()) << "step " << step;
    }
    ASSERT_EQ(stack().count(), int(dumps.size()) - 1);

    auto const undo = [&] { state->undo(timeline); };
    auto const redo = [&] { state->redo(timeline); };
    auto const now = [&] { return dump(*timeline); };
    ASSERT_NO_FATAL_FAILURE(walkBack(dumps, undo, redo, now));
    EXPECT_FALSE(record().canUndo);
    ASSERT_NO_FATAL_FAILURE(walkForward(dumps, redo, now));
    EXPECT_FALSE(record().canRedo);
    pass();
    EXPECT_EQ(stack().count(), int(dumps.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, StateUndoRandom, ::testing::Combine(::testing::Values(1u, 7u, 42u, 1234u, 99991u), ::testing::Bool()));

} // namespace
