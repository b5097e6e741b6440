#include "VUndoStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes "-X" on undo, "+X" on redo and "~X" when deleted into a shared log.
class Step : public QUndoCommand
{
public:
    Step(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    ~Step() override { m_log.push_back("~" + m_name); }
    void undo() override { m_log.push_back("-" + m_name); }
    void redo() override { m_log.push_back("+" + m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

class UndoStack : public ::testing::Test
{
protected:
    QUndoCommand* step(std::string const& name) { return new Step(name, log); }
    // The log since the last call.
    Log taken()
    {
        Log result;
        result.swap(log);
        return result;
    }

    Log log;
    VUndoStack stack;
};

} // namespace

TEST_F(UndoStack, PushNeverRunsTheCommandAndDropsTheRedoSide)
{
    stack.push(step("A"));
    stack.push(step("B"));
    EXPECT_EQ(taken(), Log {});
    stack.undo();
    stack.push(step("C"));
    EXPECT_EQ(taken(), (Log {"-B", "~B"}));
    EXPECT_EQ(stack.count(), 2);
    EXPECT_FALSE(stack.canRedo());
    stack.undo();
    stack.undo();
    stack.undo(); // nothing left
    stack.redo();
    EXPECT_EQ(taken(), (Log {"-C", "-A", "+A"}));
    EXPECT_EQ(stack.command(-1), nullptr);
    EXPECT_EQ(stack.command(stack.count()), nullptr);
    EXPECT_NE(stack.command(0), nullptr);
}

TEST_F(UndoStack, ACommittedTransactionIsOneStepUndoneNewestFirst)
{
    stack.push(step("A"));
    stack.startTransaction();
    EXPECT_FALSE(stack.canUndo()) << "an open transaction speaks for itself only";
    EXPECT_FALSE(stack.canRedo());
    stack.undo();
    EXPECT_EQ(taken(), Log {});
    stack.push(step("B"));
    stack.push(step("C"));
    // count() and command() read the stack's own history, not the transaction's.
    EXPECT_EQ(stack.count(), 1);
    stack.commitTransaction();
    EXPECT_EQ(stack.count(), 2);
    stack.undo();
    EXPECT_EQ(taken(), (Log {"-C", "-B"}));
    stack.redo();
    EXPECT_EQ(taken(), (Log {"+B", "+C"}));
    EXPECT_TRUE(stack.canUndo());
}

TEST_F(UndoStack, NestedTransactionsGroupInsideTheOuterOne)
{
    stack.startTransaction();
    stack.startTransaction();
    stack.push(step("X"));
    stack.commitTransaction();
    stack.push(step("Y"));
    stack.commitTransaction();
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    EXPECT_EQ(taken(), (Log {"-Y", "-X"}));
}

TEST_F(UndoStack, EmptyCommitAddsNothingAndKeepsRedo)
{
    stack.push(step("A"));
    stack.undo();
    stack.startTransaction();
    stack.commitTransaction();
    EXPECT_TRUE(stack.canRedo());
    EXPECT_EQ(stack.count(), 0);

    // A transaction that gathered a step drops the redo side like any push.
    stack.startTransaction();
    stack.push(step("B"));
    stack.commitTransaction();
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(taken(), (Log {"-A", "~A"}));
}

TEST_F(UndoStack, RollbackUndoesNewestFirstAndLeavesTheLevelBelow)
{
    stack.push(step("A"));
    stack.push(step("Z"));
    stack.undo();
    taken();
    stack.startTransaction();
    stack.push(step("B"));
    stack.push(step("C"));
    stack.rollbackTransaction();
    EXPECT_EQ(taken(), (Log {"-C", "-B", "~B", "~C"}));
    EXPECT_TRUE(stack.canUndo());
    EXPECT_TRUE(stack.canRedo()) << "the redo side below is untouched";
    EXPECT_EQ(stack.count(), 1);

    // Undone inside a transaction and committed: part of nothing.
    stack.startTransaction();
    stack.push(step("D"));
    stack.undo();
    stack.commitTransaction();
    EXPECT_EQ(taken(), (Log {"-D", "~D"}));
    EXPECT_TRUE(stack.canRedo());

    // Without an open transaction both do nothing.
    stack.commitTransaction();
    stack.rollbackTransaction();
    EXPECT_EQ(taken(), Log {});
    EXPECT_EQ(stack.count(), 1);
}

TEST_F(UndoStack, ClearAndDestructionDeleteEveryLevel)
{
    stack.push(step("A"));
    stack.push(step("B"));
    stack.undo();
    taken();
    stack.startTransaction();
    stack.push(step("T"));
    stack.clear();
    EXPECT_EQ(taken(), (Log {"~A", "~B"}));
    EXPECT_TRUE(stack.canUndo()) << "the open transaction stays";

    auto other = std::make_unique<VUndoStack>();
    other->push(step("P"));
    other->startTransaction();
    other->push(step("Q"));
    other->startTransaction();
    other->push(step("R"));
    other.reset();
    Log gone = taken();
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (Log {"~P", "~Q", "~R"}));

    VUndoStack kept;
    Step* plain = new Step("S", log);
    kept.push(plain);
    kept.clearNoDelete();
    EXPECT_EQ(kept.count(), 0);
    delete plain;
    EXPECT_EQ(taken(), (Log {"~S"}));
}
