#include "StateUndoTestSupport.h"

#include <QUndoCommand>

namespace {

using namespace StateUndoTest;
using State::Controller;

class StateUndoRecording : public StateFixture
{
protected:
    // The kinds of the commands of the newest step of the history.
    std::vector<std::string> newestStep()
    {
        std::vector<std::string> kinds;
        QUndoCommand const* step = stack().command(stack().count() - 1);
        if (!step)
            return kinds;
        for (int i = 0; i < step->childCount(); ++i) {
            QUndoCommand const* child = step->child(i);
            if (dynamic_cast<Controller::ReorderCommand const*>(child))
                kinds.push_back("reorder");
            else if (dynamic_cast<Controller::TrackStateCommand const*>(child))
                kinds.push_back("tracks");
            else if (dynamic_cast<Controller::ClipCommand const*>(child))
                kinds.push_back("clip");
            else
                kinds.push_back("other");
        }
        return kinds;
    }

    void move(Clip const* clip, long long to)
    {
        auto edit = editor.edit(timeline);
        edit->clips.at(clip).timestamp = to;
    }

    long long at(Clip const* clip) const { return timeline->clips.at(clip).timestamp; }
};

TEST_F(StateUndoRecording, OnePassGivesOneStepAndUndoRevertsItLaterEditFirst)
{
    auto const music = insert({timing(Music, 0, 3000)});
    move(music[0], 5000);
    move(music[0], 7000);
    pass();
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(newestStep(), (std::vector<std::string> {"reorder", "reorder", "reorder"}));
    EXPECT_TRUE(record().canUndo);

    state->undo(timeline);
    EXPECT_TRUE(timeline->clips.empty());
    EXPECT_FALSE(record().canUndo);
    EXPECT_TRUE(record().canRedo);

    state->redo(timeline);
    ASSERT_EQ(timeline->clips.size(), 1u);
    EXPECT_EQ(timeline->clips.begin()->second.timestamp, 7000);
}

TEST_F(StateUndoRecording, EditsInTwoPassesGiveTwoSteps)
{
    auto const music = insert({timing(Music, 0, 3000)});
    pass();
    move(music[0], 5000);
    pass();
    EXPECT_EQ(stack().count(), 2);

    state->undo(timeline);
    // The moved clip stayed live, so undoing the move works on the same object.
    EXPECT_EQ(at(music[0]), 0);
    state->undo(timeline);
    EXPECT_TRUE(timeline->clips.empty());
}

TEST_F(StateUndoRecording, UndoWhileGatheringCommitsTheStepFirst)
{
    insert({timing(Music, 0, 3000)});
    EXPECT_EQ(stack().count(), 0);
    state->undo(timeline);
    EXPECT_TRUE(timeline->clips.empty());
    EXPECT_TRUE(stack().canRedo());
    EXPECT_TRUE(record().canRedo);
    // Nothing more is committed by the scheduler afterwards.
    pass();
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(StateUndoRecording, UndoAndRedoMarkModifiedAndAddNothing)
{
    auto const music = insert({timing(Music, 0, 3000)});
    pass();
    move(music[0], 4000);
    pass();
    state->changeSaveState(timeline, Types::String(), true, true);
    ASSERT_TRUE(record().isSaved);

    state->undo(timeline);
    EXPECT_FALSE(record().isSaved);
    EXPECT_FALSE(record().isAutoSaved);
    pass();
    EXPECT_EQ(stack().count(), 1);
    EXPECT_TRUE(stack().canRedo());

    // Back at the saved content, the project still counts as modified.
    state->redo(timeline);
    pass();
    EXPECT_EQ(stack().count(), 2);
    EXPECT_FALSE(stack().canRedo());
    EXPECT_FALSE(record().isSaved);
}

TEST_F(StateUndoRecording, EachKindOfChangeMakesItsCommands)
{
    auto const clips = insert({timing(MainVideo, 0, 4000), timing(Music, 0, 3000)});
    pass();
    ASSERT_EQ(stack().count(), 1);

    struct Case
    {
        char const* what;
        std::function<void()> edit;
        std::vector<std::string> commands;
    };
    Case const cases[] = {
        {"mute", [&] { editor.edit(timeline)->mutedTracks = {Music}; }, {"tracks"}},
        {"hide and move",
            [&] {
                auto edit = editor.edit(timeline);
                edit->hiddenTracks = {MainVideo};
                edit->clips.at(clips[1]).timestamp = 500;
            },
            {"tracks", "reorder"}},
        {"volume", [&] { editor.editClip(clips[0])->volume = 30; }, {"clip"}},
        {"stabilization", [&] { editor.editClip(clips[0])->stabilization = new Stabilization::Object; }, {"clip"}},
        {"link", [&] { link(clips[1], clips[0]); }, {"reorder"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        int const count = stack().count();
        c.edit();
        EXPECT_FALSE(record().isSaved);
        pass();
        EXPECT_EQ(stack().count(), count + 1);
        EXPECT_EQ(newestStep(), c.commands);
    }
}

TEST_F(StateUndoRecording, ChangesOutsideTheRecordedFieldsMarkAndRecordNothing)
{
    auto const clips = insert({timing(Music, 0, 3000)});
    pass();
    state->changeSaveState(timeline, Types::String(), true, true);
    Types::String const name(QStringLiteral("renamed"));
    Media::File const* other = owner.makeFile(QStringLiteral("/media/other.wav"));

    struct Case
    {
        char const* what;
        std::function<void()> edit;
    };
    Case const cases[] = {
        {"rename", [&] { editor.editClip(clips[0])->name = &name; }},
        {"media file", [&] { editor.editClip(clips[0])->file = other; }},
        {"broken", [&] { editor.editClip(clips[0])->broken = true; }},
        {"same timing", [&] { editor.edit(timeline)->clips.at(clips[0]).timestamp = 0; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        pass();
        EXPECT_EQ(stack().count(), 1);
        EXPECT_TRUE(record().isSaved);
    }
}

TEST_F(StateUndoRecording, DeletingParksTheClipAndItsFileAndUndoRaisesBoth)
{
    Media::File const* file = owner.makeFile(QStringLiteral("/media/song.wav"));
    auto const clips = insert({timing(Music, 1000, 3000)}, file);
    pass();
    long long const id = state->clipInfoOf.value(clips[0])->id;
    long long const fileId = state->fileInfoOf.value(file)->id;

    editor.edit(timeline)->clips.clear();
    pass();
    EXPECT_EQ(state->clipInfos.value(id).clip, nullptr);
    EXPECT_FALSE(state->clipInfos.value(id).data.isEmpty());
    EXPECT_EQ(state->clipInfos.value(id).fileId, fileId);
    EXPECT_EQ(state->fileInfos.value(fileId).file, nullptr);

    state->undo(timeline);
    ASSERT_EQ(timeline->clips.size(), 1u);
    Clip const* back = timeline->clips.begin()->first;
    EXPECT_EQ(state->clipInfoOf.value(back)->id, id);
    EXPECT_EQ(timeline->clips.at(back).timestamp, 1000);
    ASSERT_NE(back->file, nullptr);
    EXPECT_EQ(state->fileInfoOf.value(back->file)->id, fileId);
    EXPECT_EQ(*back->file->path, QStringLiteral("/media/song.wav"));
    EXPECT_TRUE(owner.ownsClip(back));
}

TEST_F(StateUndoRecording, UndoOfALinkChangeKeepsClipsAndTimings)
{
    auto const clips = insert({timing(MainVideo, 0, 4000), timing(Music, 1000, 3000)});
    pass();
    link(clips[1], clips[0]);
    pass();
    ASSERT_EQ(timeline->links.size(), 1u);
    auto const before = timeline->clips;

    state->undo(timeline);
    EXPECT_TRUE(timeline->links.empty());
    ASSERT_EQ(timeline->clips.size(), 2u);
    for (Clip const* clip : clips) {
        ASSERT_TRUE(timeline->clips.count(clip));
        EXPECT_EQ(timeline->clips.at(clip).timestamp, before.at(clip).timestamp);
    }
    state->redo(timeline);
    ASSERT_EQ(timeline->links.size(), 1u);
    EXPECT_EQ(timeline->links.begin()->second.master, clips[0]);
}

TEST_F(StateUndoRecording, AnApplyOperationInsideAnotherDoesNothing)
{
    insert({timing(Music, 0, 3000)});
    editor.edit(timeline)->mutedTracks = {Music};
    pass();
    state->applying = true;
    state->trackState(timeline, {}, {});
    state->reorder(timeline, {}, {}, {});
    state->applying = false;
    EXPECT_EQ(timeline->mutedTracks, (std::set<TrackType> {Music}));
    EXPECT_EQ(timeline->clips.size(), 1u);
}

TEST_F(StateUndoRecording, FlushedHistoryStillRecordsLiveClips)
{
    auto const clips = insert({timing(Music, 0, 3000)});
    pass();
    state->flushUndoStack(timeline);
    EXPECT_EQ(stack().count(), 0);
    // The flush gave the clip's only reference back; the next change registers it again.
    move(clips[0], 2000);
    pass();
    ASSERT_EQ(stack().count(), 1);
    state->undo(timeline);
    EXPECT_EQ(timeline->clips.at(clips[0]).timestamp, 0);
    state->redo(timeline);
    EXPECT_EQ(timeline->clips.at(clips[0]).timestamp, 2000);
}

TEST_F(StateUndoRecording, ClipsHeldBeforeTheTimelineWasFollowedCanBeUndone)
{
    // A second timeline that already holds a clip when the controller first sees it.
    Timeline::Object const* other = owner.addTimeline();
    editor.timelineObserve(other);
    {
        auto edit = editor.edit(other);
        edit->clips[newClip(Clip::AudioClip)] = timing(Music, 0, 2000);
    }
    state->timelineObserve(other);
    Clip const* held = other->clips.begin()->first;
    {
        auto edit = editor.edit(other);
        edit->clips.at(held).timestamp = 3000;
    }
    pass();
    state->undo(other);
    EXPECT_EQ(other->clips.at(held).timestamp, 0);
    {
        auto edit = editor.edit(other);
        edit->clips.clear();
    }
    pass();
    state->undo(other);
    ASSERT_EQ(other->clips.size(), 1u);
    EXPECT_EQ(other->clips.begin()->second.timestamp, 0);
    editor.timelineForget(other);
}

TEST_F(StateUndoRecording, RemovedTimelineParksEverythingAndItsIdsGoWithItsEngine)
{
    Media::File const* file = owner.makeFile(QStringLiteral("/media/clip.mov"));
    insert({timing(MainVideo, 0, 4000), timing(Music, 0, 2000)}, file);
    pass();
    ASSERT_EQ(state->clipInfos.size(), 2);
    editor.timelineForget(timeline);
    owner.removeTimeline(timeline);
    EXPECT_EQ(state->engine(timeline), nullptr);
    for (Controller::ClipInfo const& info : qAsConst(state->clipInfos))
        EXPECT_EQ(info.clip, nullptr);
    for (Controller::FileInfo const& info : qAsConst(state->fileInfos))
        EXPECT_EQ(info.file, nullptr);
    for (int i = 0; i < 10 && !state->clipInfos.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(state->clipInfos.isEmpty());
    EXPECT_TRUE(state->fileInfos.isEmpty());
}

TEST_F(StateUndoRecording, ANewProjectDropsTheHistoryButIdsKeepCounting)
{
    auto const first = insert({timing(Music, 0, 3000)});
    pass();
    long long const firstId = state->clipInfoOf.value(first[0])->id;
    editor.select(timeline, {first[0]});
    state->copy(timeline);

    state->prepare(timeline);
    state->ready(timeline);
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(record().canUndo);
    EXPECT_FALSE(record().canPaste);
    // Nothing holds the old ids any more.
    EXPECT_TRUE(state->clipInfos.isEmpty());

    auto const second = insert({timing(Music, 0, 2000)});
    pass();
    EXPECT_GT(state->clipInfoOf.value(second[0])->id, firstId);
}

} // namespace
