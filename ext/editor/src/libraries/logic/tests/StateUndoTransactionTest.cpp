#include "StateUndoTestSupport.h"

namespace {

using namespace StateUndoTest;

class StateUndoTransaction : public StateFixture
{
protected:
    void SetUp() override
    {
        clips = insert({timing(Music, 0, 1000)});
        pass();
    }

    void moveTo(long long at)
    {
        editor.edit(timeline)->clips.at(clips[0]).timestamp = at;
        pass();
    }

    long long at() const { return timeline->clips.at(clips[0]).timestamp; }

    std::vector<Clip const*> clips;
};

TEST_F(StateUndoTransaction, CommitMakesOneStepThatUndoesNewestFirst)
{
    state->transactionStart(timeline);
    EXPECT_FALSE(record().canUndo);
    EXPECT_FALSE(record().canRedo);
    moveTo(2000);
    moveTo(3000);
    EXPECT_TRUE(record().canUndo);
    state->transactionCommit(timeline);
    EXPECT_EQ(stack().count(), 2);

    state->undo(timeline);
    EXPECT_EQ(at(), 0);
    EXPECT_EQ(timeline->clips.size(), 1u);
    state->redo(timeline);
    EXPECT_EQ(at(), 3000);
    state->undo(timeline);
    state->undo(timeline);
    EXPECT_TRUE(timeline->clips.empty());
}

TEST_F(StateUndoTransaction, NestedTransactionsCommitAsOne)
{
    state->transactionStart(timeline);
    moveTo(1000);
    state->transactionStart(timeline);
    moveTo(2000);
    moveTo(3000);
    state->transactionCommit(timeline);
    moveTo(4000);
    state->transactionCommit(timeline);
    EXPECT_EQ(stack().count(), 2);
    state->undo(timeline);
    EXPECT_EQ(at(), 0);
    state->redo(timeline);
    EXPECT_EQ(at(), 4000);
}

TEST_F(StateUndoTransaction, RollbackRevertsNewestFirstAndKeepsTheHistoryBelow)
{
    moveTo(500);
    state->undo(timeline);
    ASSERT_TRUE(record().canRedo);

    struct Case
    {
        char const* what;
        int nested; // transactions opened inside the rolled-back one and committed
    };
    Case const cases[] = {{"flat", 0}, {"with a committed inner transaction", 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        state->transactionStart(timeline);
        moveTo(2000);
        for (int i = 0; i < c.nested; ++i) {
            state->transactionStart(timeline);
            moveTo(3000);
            state->transactionCommit(timeline);
        }
        moveTo(4000);
        state->transactionRollback(timeline);
        EXPECT_EQ(at(), 0);
        EXPECT_EQ(stack().count(), 1);
        EXPECT_TRUE(record().canRedo);
        EXPECT_TRUE(record().canUndo);
        pass();
        EXPECT_EQ(stack().count(), 1);
    }
    state->redo(timeline);
    EXPECT_EQ(at(), 500);
}

TEST_F(StateUndoTransaction, EmptyCommitKeepsTheHistoryAndMarksModified)
{
    moveTo(500);
    state->undo(timeline);
    state->changeSaveState(timeline, Types::String(), true, true);
    state->transactionStart(timeline);
    state->transactionCommit(timeline);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_TRUE(record().canRedo);
    EXPECT_FALSE(record().isSaved);
}

TEST_F(StateUndoTransaction, UndoWithNothingToUndoStillCommitsAndRefreshes)
{
    state->transactionStart(timeline);
    moveTo(700);
    editor.edit(timeline)->clips.at(clips[0]).timestamp = 900; // still gathering
    state->undo(timeline);
    EXPECT_EQ(at(), 700);
    state->undo(timeline);
    EXPECT_EQ(at(), 0);
    // Inside the transaction there is nothing more; the history below is untouched.
    state->undo(timeline);
    EXPECT_EQ(at(), 0);
    EXPECT_FALSE(record().canUndo);
    EXPECT_TRUE(record().canRedo);
    state->transactionRollback(timeline);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(timeline->clips.size(), 1u);
}

} // namespace
