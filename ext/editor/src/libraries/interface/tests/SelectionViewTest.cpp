#include "ArchiveTestRecords.h"

#include "Selection/Set.h"
#include "Selection/View.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ClipSet = Selection::Set<Timeline::Clip>;
using Trace = std::vector<std::string>;

// The selection only holds clip addresses; it never looks at the clips.
alignas(8) char g_clipStorage[4];
Timeline::Clip const* clip(int index)
{
    return reinterpret_cast<Timeline::Clip const*>(&g_clipStorage[index]);
}

class SelectionTrace : public Selection::View<Timeline::Clip>
{
public:
    Trace trace;

protected:
    void added() override { trace.push_back("added()"); }
    void removed() override { trace.push_back("removed()"); }
    void selectionAdded(ClipSet const* set) override
    {
        trace.push_back("selectionAdded(s)");
        Selection::View<Timeline::Clip>::selectionAdded(set);
    }
    void selectionAdded() override { trace.push_back("selectionAdded()"); }
    void selectionRemoved(ClipSet const* set) override
    {
        trace.push_back("selectionRemoved(s)");
        Selection::View<Timeline::Clip>::selectionRemoved(set);
    }
    void selectionRemoved() override { trace.push_back("selectionRemoved()"); }
    void selectionChanged(ClipSet const* set, ClipSet const* before, ClipSet const* after) override
    {
        trace.push_back(std::string("selectionChanged(s,")
            + (before == set ? "s" : std::to_string(before->items.size())) + ","
            + (after == set ? "s" : std::to_string(after->items.size())) + ")");
    }
    void selectionChanged(ClipSet const*, ClipSet const* before) override
    {
        trace.push_back("selectionChanged(s," + std::to_string(before->items.size()) + ")");
    }
    void selectionChanged(ClipSet const*) override { trace.push_back("selectionChanged(s)"); }
    void selectionChanged() override { trace.push_back("selectionChanged()"); }
};

TEST(SelectionSet, CopyAndArchive)
{
    ClipSet set;
    set.items = {clip(0), clip(2)};
    ClipSet const copy(set);
    EXPECT_EQ(copy.items, set.items);
    EXPECT_NE(copy.id, set.id);
    EXPECT_EQ(set.GetNameInArchive(), "ClipSelectionSet");

    // Only the header is archived: the read set is empty, of the same type.
    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> root(ArchiveTest::read(ArchiveTest::write(&set), storage));
    auto* read = dynamic_cast<ClipSet*>(root.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->items.empty());

    // The factory creates it from its archive name.
    std::unique_ptr<Serialize::ISerializable> created(Serialize::ObjectFactory().CreateObject("ClipSelectionSet"));
    EXPECT_NE(dynamic_cast<ClipSet*>(created.get()), nullptr);

    // The text log shows the items.
    std::ostringstream log;
    Serialize::ILogger::fullDump(log, &set);
    EXPECT_NE(log.str().find("items"), std::string::npos) << log.str();
}

class SelectionView : public ::testing::Test
{
protected:
    ClipSet set;
    SelectionTrace owner;
    SelectionTrace widget;
};

TEST_F(SelectionView, QueriesAndHookOrder)
{
    // The owner adds its set through a chain with the owner flag set.
    {
        SelectionTrace::SetterChain chain(&owner, &set, true);
    }
    EXPECT_TRUE(owner.selectionIsOwned(&set));

    ClipSet unknown;
    EXPECT_EQ(widget.selectionOwnerPointer(&unknown), &unknown);
    widget.selectionObserve(&set);
    EXPECT_TRUE(widget.selectionIsObserved(&set));
    EXPECT_FALSE(widget.selectionIsOwned(&set));
    EXPECT_EQ(widget.selectionOwnerPointer(&set), nullptr);
    EXPECT_EQ(owner.selectionOwnerPointer(&set), &set);
    EXPECT_EQ(widget.trace,
        (Trace {"selectionAdded(s)", "selectionAdded()", "added()", "selectionChanged(s,0,s)", "selectionChanged(s)",
            "selectionChanged()"}));

    // A widget selects two clips.
    widget.trace.clear();
    {
        auto chain = widget.change(&set);
        chain->items = {clip(1), clip(3)};
    }
    EXPECT_EQ(set.items.size(), 2u);
    EXPECT_EQ(widget.trace,
        (Trace {"selectionChanged(s,0,s)", "selectionChanged(s,0)", "selectionChanged(s)", "selectionChanged()"}));

    // Removal: the generic removed() before the prefixed hook.
    widget.trace.clear();
    owner.doRemove(&set);
    EXPECT_EQ(widget.trace,
        (Trace {"selectionChanged(s,s,0)", "selectionChanged(s)", "selectionChanged()", "removed()",
            "selectionRemoved(s)", "selectionRemoved()"}));
    EXPECT_FALSE(widget.selectionIsObserved(&set));
}

} // namespace
