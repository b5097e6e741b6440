#include "BusTestRecords.h"

#include "Message/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KwTest::Note;
using NoteView = KwTest::TracingView<Note>;
using Trace = std::vector<std::string>;

Trace prefixed(std::string const& name, Trace const& lines)
{
    Trace out;
    for (auto const& line : lines)
        out.push_back(name + ":" + line);
    return out;
}

Trace concat(Trace a, Trace const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The three sequences every path uses; "~5" is a record other than the object, holding value 5.
Trace additionOf()
{
    return {"added(o)", "added()", "changed(o,~0,o)", "changed(o)", "changed()"};
}
Trace changeOf(int before)
{
    std::string const b = "~" + std::to_string(before);
    return {"changed(o," + b + ",o)", "changed(o," + b + ")", "changed(o)", "changed()"};
}
Trace removalOf()
{
    return {"changed(o,o,~0)", "changed(o)", "changed()", "removed(o)", "removed()"};
}

// W owns, V observes.
class MessageView : public ::testing::Test
{
protected:
    Trace trace;
    NoteView owner {"W", trace};
    NoteView observer {"V", trace};
};

TEST_F(MessageView, OwnerAndObserverHookSequences)
{
    Note note(5);
    observer.observerAdder().subscribeAll(NoteView::objectTypeName());

    // Addition: the owner's hooks, then the notification.
    owner.doAdd(&note, true);
    EXPECT_EQ(trace, concat(prefixed("W", additionOf()), prefixed("V", additionOf())));
    EXPECT_TRUE(owner.ownedPointer(&note) == &note);
    EXPECT_TRUE(observer.knows(&note));
    EXPECT_EQ(observer.ownedPointer(&note), nullptr);

    // Change request from the observer: the owner applies it, then announces it.
    trace.clear();
    const auto id = note.id;
    {
        auto chain = observer.change(&note);
        chain->value = 7;
        EXPECT_EQ(note.value, 5); // edits stay on the chain's copy until the commit
    }
    EXPECT_EQ(trace, concat(prefixed("W", changeOf(5)), prefixed("V", changeOf(5))));
    EXPECT_EQ(note.value, 7);
    EXPECT_EQ(note.id, id);

    // Removal: the notification first, then the owner's hooks.
    trace.clear();
    observer.doRemove(&note);
    EXPECT_EQ(trace, concat(prefixed("V", removalOf()), prefixed("W", removalOf())));
    EXPECT_FALSE(owner.knows(&note));
    EXPECT_FALSE(observer.knows(&note));
    EXPECT_EQ(owner.removeRequests, 1);
}

TEST_F(MessageView, OwnerEditsPublishAfterAddAndChangeAndBeforeRemove)
{
    Note note(1);
    owner.doAdd(&note, true);
    observer.observe(&note);

    trace.clear();
    const auto id = note.id;
    {
        auto chain = owner.change(&note);
        chain->value = 2;
    }
    EXPECT_EQ(trace, concat(prefixed("W", changeOf(1)), prefixed("V", changeOf(1))));
    EXPECT_EQ(note.id, id);
    EXPECT_EQ(owner.changeRequests, 0); // an owner changes directly

    trace.clear();
    owner.doRemove(&note);
    EXPECT_EQ(trace, concat(prefixed("V", removalOf()), prefixed("W", removalOf())));
    EXPECT_EQ(owner.removeRequests, 0);
}

TEST_F(MessageView, ObserveAndForget)
{
    Note note(3);
    observer.observe(&note);
    EXPECT_EQ(trace, prefixed("V", additionOf()));
    trace.clear();
    observer.forget(&note);
    // removed(o) comes last, after the three change hooks.
    EXPECT_EQ(trace, prefixed("V", removalOf()));
    EXPECT_FALSE(observer.knows(&note));

    // Constructed around an object: observes it.
    Trace other;
    KwTest::TracingView<Note> around("A", other);
    around.observe(&note);
    EXPECT_TRUE(around.knows(&note));
}

TEST_F(MessageView, UnchangedChainStillCommits)
{
    Note note(4);
    owner.doAdd(&note, true);
    observer.observe(&note);
    trace.clear();
    {
        auto chain = observer.change(&note);
    }
    EXPECT_EQ(owner.changeRequests, 1);
    EXPECT_EQ(observer.lastBeforeValue, 4);
    EXPECT_EQ(trace, concat(prefixed("W", changeOf(4)), prefixed("V", changeOf(4))));
}

TEST_F(MessageView, MovedChainCommitsOnce)
{
    Note note(1);
    owner.doAdd(&note, true);
    observer.observe(&note);
    {
        auto first = observer.change(&note);
        first->value = 8;
        auto second = std::move(first);
        EXPECT_FALSE(first.isActive());
        EXPECT_TRUE(second.isActive());
        EXPECT_EQ(second->value, 8);
        EXPECT_NE(second.edited(), first.edited()); // the edit moved to the new chain's copy
        second->value = 9;
    }
    EXPECT_EQ(owner.changeRequests, 1);
    EXPECT_EQ(note.value, 9);
}

TEST_F(MessageView, ChangeOfNullEditsTheLowestAddressOrAddsANewRecord)
{
    Note notes[2] = {Note(1), Note(2)};
    owner.doAdd(&notes[1], true);
    owner.doAdd(&notes[0], true);
    {
        owner.change(nullptr)->value = 10;
    }
    EXPECT_EQ(notes[0].value, 10);
    EXPECT_EQ(notes[1].value, 2);

    // On a view that knows nothing: an add request for a new default record.
    const int live = Note::live();
    owner.ownerAdder().subscribeAll(NoteView::objectTypeName());
    {
        observer.change(nullptr)->value = 11;
    }
    ASSERT_EQ(observer.knownObjects().size(), 1u);
    Note const* added = observer.knownObjects().begin()->first;
    EXPECT_EQ(added->value, 11);
    EXPECT_EQ(owner.addRequests, 1);
    // The owner holds the chain's record, not a copy that died with the chain.
    EXPECT_EQ(owner.ownedPointer(added), added);
    EXPECT_TRUE(owner.holdsAdopted(added));
    EXPECT_EQ(Note::live(), live + 1);

    owner.doRemove(added);
    EXPECT_FALSE(observer.knows(added));
    EXPECT_EQ(Note::live(), live);
}

TEST_F(MessageView, UnansweredChainAdditionIsDeleted)
{
    const int live = Note::live();
    {
        observer.change(nullptr)->value = 1;
    }
    EXPECT_EQ(Note::live(), live);
    EXPECT_TRUE(observer.knownObjects().empty());
}

TEST_F(MessageView, RefusedChainAdditionIsDeleted)
{
    class Refuser : public Message::View<Note>
    {
    protected:
        void addRequested(Note*) override { }
    } refuser;
    refuser.ownerAdder().subscribeAll(NoteView::objectTypeName());
    const int live = Note::live();
    {
        observer.change(nullptr)->value = 1;
    }
    EXPECT_EQ(Note::live(), live);
    EXPECT_TRUE(refuser.knownObjects().empty());
}

TEST_F(MessageView, OwnerMayTakeOverAnAdoptedRecord)
{
    owner.ownerAdder().subscribeAll(NoteView::objectTypeName());
    {
        observer.change(nullptr)->value = 6;
    }
    Note const* added = owner.knownObjects().begin()->first;
    std::unique_ptr<Note> taken = owner.releaseAdopted(added);
    ASSERT_EQ(taken.get(), added);
    owner.doRemove(added);
    EXPECT_EQ(taken->value, 6); // still alive: the owner class decides its fate now
}

TEST_F(MessageView, AddRequestOfAnOwnPointerKeepsIt)
{
    owner.ownerAdder().subscribeAll(NoteView::objectTypeName());
    Note note(3);
    observer.doAdd(&note, false);
    EXPECT_EQ(owner.ownedPointer(&note), &note);
    EXPECT_FALSE(owner.holdsAdopted(&note));
    EXPECT_TRUE(observer.knows(&note));
    owner.doRemove(&note);
    EXPECT_EQ(note.value, 3);
}

TEST_F(MessageView, AddersSkipObjectsTheirViewAlreadyHandles)
{
    Note note(2);
    observer.observe(&note);
    observer.observerAdder().subscribeAll(NoteView::objectTypeName());
    owner.ownerAdder().subscribeAll(NoteView::objectTypeName());
    trace.clear();

    // The observer already observes it: one addition sequence from the owner, none again.
    owner.doAdd(&note, true);
    EXPECT_EQ(trace, prefixed("W", additionOf()));

    // The owner part handles a request for an owned object; its adder does not handle it again.
    observer.doAdd(&note, false);
    EXPECT_EQ(owner.addRequests, 1);
}

TEST_F(MessageView, OwnViewAdditionStaysOwned)
{
    // A controller that accepts every addition and itself adds a record through a chain.
    owner.ownerAdder().subscribeAll(NoteView::objectTypeName());
    owner.observerAdder().subscribeAll(NoteView::objectTypeName());
    trace.clear();
    {
        owner.change(nullptr)->value = 4;
    }
    ASSERT_EQ(owner.knownObjects().size(), 1u);
    Note const* added = owner.knownObjects().begin()->first;
    EXPECT_NE(owner.ownedPointer(added), nullptr);
    EXPECT_EQ(trace, prefixed("W", additionOf()));

    // Its own notifications do not run its hooks a second time.
    trace.clear();
    {
        owner.change(added)->value = 5;
    }
    EXPECT_EQ(trace, prefixed("W", changeOf(4)));
    trace.clear();
    owner.doRemove(added);
    EXPECT_EQ(trace, prefixed("W", removalOf()));
}

TEST_F(MessageView, EditsOfUnknownObjectsAreIgnored)
{
    Note note(1);
    owner.ownerAdder().subscribeAll(NoteView::objectTypeName());
    Note edited(2);
    observer.doChange(&note, &edited);
    observer.doRemove(&note);
    {
        observer.change(&note)->value = 3;
    }
    EXPECT_EQ(note.value, 1);
    EXPECT_EQ(owner.changeRequests + owner.removeRequests, 0);
    EXPECT_TRUE(trace.empty());
}

TEST_F(MessageView, HandlerExceptionsReachTheEditor)
{
    class Strict : public Message::View<Note>
    {
    protected:
        void changeRequested(Note*, Note*) override { throw std::runtime_error("refused"); }
    } strict;
    Note note(1);
    strict.doAdd(&note, true);
    observer.observe(&note);
    EXPECT_THROW({ observer.change(&note)->value = 2; }, std::runtime_error);
    EXPECT_EQ(note.value, 1);

    // A chain that dies while another exception unwinds does not end the program.
    EXPECT_THROW(
        {
            auto chain = observer.change(&note);
            throw std::logic_error("elsewhere");
        },
        std::logic_error);
}

TEST_F(MessageView, DestroyedOwnerForgetsSilentlyAndFreesAdoptedRecords)
{
    const int live = Note::live();
    Note note(1);
    {
        Trace ownTrace;
        NoteView shortLived("S", ownTrace);
        shortLived.ownerAdder().subscribeAll(NoteView::objectTypeName());
        shortLived.doAdd(&note, true);
        {
            observer.change(nullptr)->value = 2;
        }
        observer.observe(&note);
        trace.clear();
    }
    // Observers are not told; the adopted record is gone, the given one is not.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Note::live(), live + 1);
    EXPECT_EQ(note.value, 1);
    while (!observer.knownObjects().empty())
        observer.forget(observer.knownObjects().begin()->first);
}

TEST_F(MessageView, ViewDestroyedInsideItsOwnNotification)
{
    Note note(1);
    owner.doAdd(&note, true);
    auto* doomed = new NoteView("D", trace);
    doomed->observe(&note);
    NoteView other("O", trace);
    other.observe(&note);

    class Killer : public Message::View<Note>
    {
    public:
        NoteView** victim = nullptr;

    protected:
        void changed(Note const*) override
        {
            if (victim) {
                delete *victim;
                *victim = nullptr;
            }
        }
    } killer;
    killer.observe(&note);
    killer.victim = &doomed;
    trace.clear();
    {
        owner.change(&note)->value = 2;
    }
    EXPECT_EQ(doomed, nullptr);
    // The survivors all heard of the change.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "O:changed()"), trace.end());
}

} // namespace
