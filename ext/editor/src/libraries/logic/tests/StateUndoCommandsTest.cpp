#include "StateUndoTestSupport.h"

namespace {

using namespace StateUndoTest;
using State::Controller;

class StateUndoCommands : public StateFixture
{
protected:
    Transition::Object* transition(char const* tag)
    {
        auto* made = new Transition::Object;
        made->tag = tag;
        return made;
    }

    Animation::VolumeEnvelope* envelope(double value)
    {
        auto* made = new Animation::VolumeEnvelope;
        made->addKeyValue(Animation::KeyValue<double>(0.5, value));
        return made;
    }
};

TEST_F(StateUndoCommands, TransitionContentComesBackOnEveryUndoAndRedo)
{
    auto const clips = insert({timing(MainVideo, 0, 4000), timing(MainVideo, 4000, 4000)});
    pass();
    editor.editClip(clips[0])->transition = transition("fade");
    pass();
    editor.editClip(clips[0])->transition = transition("wipe");
    pass();

    char const* const expected[] = {"fade", "wipe", "fade", "wipe"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0)
            state->undo(timeline);
        else
            state->redo(timeline);
        ASSERT_NE(clips[0]->transition, nullptr);
        EXPECT_EQ(clips[0]->transition->tag, expected[i]);
    }
    // Undoing past the first transition leaves none.
    state->undo(timeline);
    state->undo(timeline);
    ASSERT_TRUE(timeline->clips.count(clips[0]));
    EXPECT_EQ(clips[0]->transition, nullptr);
}

TEST_F(StateUndoCommands, RestoredContentIsEqualButStabilizationIsLeftAlone)
{
    auto const clips = insert({timing(Music, 0, 4000)});
    {
        auto edit = editor.editClip(clips[0]);
        edit->volume = 60;
        edit->volumeEnvelope = envelope(0.25);
        edit->rhythm = new BeatDetection::Object;
    }
    pass();
    Animation::VolumeEnvelope const* envelopeBefore = clips[0]->volumeEnvelope;
    auto* stabilization = new Stabilization::Object;
    stabilization->shakiness = 9;
    editor.editClip(clips[0])->stabilization = stabilization;
    pass();

    state->undo(timeline);
    EXPECT_EQ(clips[0]->stabilization, stabilization);
    EXPECT_EQ(clips[0]->volume, 60);
    ASSERT_NE(clips[0]->volumeEnvelope, nullptr);
    EXPECT_NE(clips[0]->volumeEnvelope, envelopeBefore);
    ASSERT_EQ(clips[0]->volumeEnvelope->keyValues.size(), 1u);
    EXPECT_DOUBLE_EQ(clips[0]->volumeEnvelope->keyValues.front().value, 0.25);
    EXPECT_NE(clips[0]->rhythm, nullptr);
    // Nothing of this was recorded: undo applies with the flag set.
    pass();
    EXPECT_EQ(stack().count(), 1);
}

TEST_F(StateUndoCommands, UndoOfARemovalRaisesClipsWithLinksAndAddsThemToTheSelection)
{
    Media::File const* file = owner.makeFile(QStringLiteral("/media/walk.mov"));
    auto const clips = insert(
        {timing(MainVideo, 0, 6000), timing(Titles, 2000, 1000), timing(Music, 0, 3000), timing(Music, 3000, 2000)},
        file);
    pass();
    ASSERT_EQ(timeline->links.count(clips[1]), 1u);
    long long const offset = timeline->links.at(clips[1]).offset;
    editor.select(timeline, {clips[3]});

    {
        auto edit = editor.edit(timeline);
        edit->clips.erase(clips[0]);
        edit->clips.erase(clips[1]);
    }
    pass();
    ASSERT_EQ(timeline->clips.size(), 2u);

    state->undo(timeline);
    ASSERT_EQ(timeline->clips.size(), 4u);
    Clip const* main = nullptr;
    Clip const* title = nullptr;
    for (auto const& [clip, t] : timeline->clips) {
        if (t.track == MainVideo)
            main = clip;
        if (t.track == Titles)
            title = clip;
    }
    ASSERT_TRUE(main && title);
    EXPECT_EQ(timeline->clips.at(title).timestamp, 2000);
    ASSERT_EQ(timeline->links.count(title), 1u);
    EXPECT_EQ(timeline->links.at(title).master, main);
    EXPECT_EQ(timeline->links.at(title).offset, offset);
    EXPECT_EQ(main->file, file); // a third clip kept the file live
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {main, title, clips[3]}));

    // Redo parks them again and leaves the selection to the owner's rules.
    state->redo(timeline);
    EXPECT_EQ(timeline->clips.size(), 2u);
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {clips[3]}));
}

TEST_F(StateUndoCommands, ReorderCommandsHoldOneReferencePerMention)
{
    auto const clips = insert({timing(Music, 0, 3000)});
    pass();
    long long const id = state->clipInfoOf.value(clips[0])->id;
    EXPECT_EQ(state->clipInfos.value(id).references, 1); // only in the timings after

    Controller::Timings both;
    both.insert(id, timing(Music, 0, 3000));
    Controller::Links linked;
    linked.insert(id, qMakePair(id, 0LL));
    auto* command = new Controller::ReorderCommand(*state, timeline, both, both, linked, {});
    EXPECT_EQ(state->clipInfos.value(id).references, 5);
    // The command sits in the gathering step; deleting the step gives the references back.
    Controller::Engine& e = engine();
    ASSERT_NE(e.pendingCommand, nullptr);
    ASSERT_EQ(e.pendingCommand->child(e.pendingCommand->childCount() - 1), command);
    delete std::exchange(e.pendingCommand, nullptr);
    EXPECT_EQ(state->clipInfos.value(id).references, 1);
}

} // namespace

namespace {

TEST_F(StateUndoCommands, AnOwnerThatDoesNotTakeRecordedStatesGetsThemAsChanges)
{
    owner.takesRecordedStates = false;
    auto const clips = insert({timing(MainVideo, 0, 4000), timing(MainVideo, 4000, 2000), timing(Music, 0, 3000)});
    pass();
    std::string const was = dump(*timeline);
    {
        auto edit = editor.edit(timeline);
        edit->clips.erase(clips[0]);
        edit->mutedTracks.insert(Music);
    }
    pass();
    std::string const is = dump(*timeline);
    ASSERT_NE(is, was);
    state->undo(timeline);
    EXPECT_EQ(dump(*timeline), was);
    state->redo(timeline);
    EXPECT_EQ(dump(*timeline), is);
}

} // namespace
