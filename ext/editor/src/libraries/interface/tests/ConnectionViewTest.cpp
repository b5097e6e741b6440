#include "BusTestRecords.h"

#include "Connection/Synchronizer.h"
#include "Connection/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using KwTest::Note;
using KwTest::Tag;
using Trace = std::vector<std::string>;

// Sources A, B, C and targets x, y, z, at ascending addresses.
Note g_sources[3];
Tag g_targets[3];
Note const* const A = &g_sources[0];
Note const* const B = &g_sources[1];
Note const* const C = &g_sources[2];
Tag const* const x = &g_targets[0];
Tag const* const y = &g_targets[1];
Tag const* const z = &g_targets[2];

std::string name(Note const* n)
{
    return std::string(1, static_cast<char>('A' + (n - g_sources)));
}
std::string name(Tag const* t)
{
    return std::string(1, static_cast<char>('x' + (t - g_targets)));
}

class LinkView : public Connection::View<Note, Tag>
{
public:
    Trace trace;

protected:
    void sourceAdded(Note const* s) override { trace.push_back("sourceAdded(" + name(s) + ")"); }
    void targetAdded(Tag const* t) override { trace.push_back("targetAdded(" + name(t) + ")"); }
    void connectionAdded(Note const* s, Tag const* t) override
    {
        trace.push_back("connectionAdded(" + name(s) + "," + name(t) + ")");
    }
    void connectionRemoved(Note const* s, Tag const* t) override
    {
        trace.push_back("connectionRemoved(" + name(s) + "," + name(t) + ")");
    }
    void sourceRemoved(Note const* s) override { trace.push_back("sourceRemoved(" + name(s) + ")"); }
    void targetRemoved(Tag const* t) override { trace.push_back("targetRemoved(" + name(t) + ")"); }
    void connectionChanged() override { trace.push_back("connectionChanged()"); }
};

// Links to targets of another type, from the same sources.
class OtherLinkView : public Connection::View<Note, Note>
{
};

std::set<Tag const*> tags(std::initializer_list<Tag const*> list)
{
    return std::set<Tag const*>(list);
}

class ConnectionView : public ::testing::Test
{
protected:
    Connection::Synchronizer synchronizer;
    LinkView first;
    LinkView second;
};

TEST_F(ConnectionView, LinkEventsInGroupOrder)
{
    {
        auto chain = first.addConnection(B, y);
        chain->src2tgt[A].insert(x);
    }
    EXPECT_EQ(first.trace,
        (Trace {"sourceAdded(A)", "sourceAdded(B)", "targetAdded(x)", "targetAdded(y)", "connectionAdded(A,x)",
            "connectionAdded(B,y)", "connectionChanged()"}));
    EXPECT_EQ(first.connection(A), tags({x}));
    EXPECT_EQ(first.record().sourceType, std::type_index(typeid(Note)));
    EXPECT_EQ(first.record().targetType, std::type_index(typeid(Tag)));

    // One change that adds C with z and drops A with x.
    first.trace.clear();
    {
        auto chain = first.removeSource(A);
        chain->src2tgt[C].insert(z);
    }
    EXPECT_EQ(first.trace,
        (Trace {"sourceAdded(C)", "targetAdded(z)", "connectionAdded(C,z)", "connectionRemoved(A,x)",
            "sourceRemoved(A)", "targetRemoved(x)", "connectionChanged()"}));
    EXPECT_EQ(first.mirror().sources, (std::set<Note const*> {B, C}));
    EXPECT_EQ(first.mirror().targetToSources.at(z), (std::set<Note const*> {C}));
    EXPECT_EQ(first.mirror().targetToSources.count(x), 0u);
}

TEST_F(ConnectionView, ViewsOfOneKindShareLinks)
{
    {
        first.addConnection(A, x);
    }
    EXPECT_TRUE(second.connection(A).empty()); // it does not know A yet

    {
        second.addSource(A);
    }
    EXPECT_EQ(second.connection(A), tags({x}));
    EXPECT_EQ(
        second.trace, (Trace {"sourceAdded(A)", "targetAdded(x)", "connectionAdded(A,x)", "connectionChanged()"}));

    // A view that knows the source hears of a new link at once.
    second.trace.clear();
    {
        first.addConnection(A, y);
    }
    EXPECT_EQ(second.connection(A), tags({x, y}));
    EXPECT_EQ(second.trace, (Trace {"targetAdded(y)", "connectionAdded(A,y)", "connectionChanged()"}));
}

TEST_F(ConnectionView, RemovedLinksPropagateRemovedSourcesDoNot)
{
    {
        first.addConnection(A, x)->src2tgt[A].insert(y);
    }
    {
        second.addSource(A);
    }

    {
        first.removeConnection(A, x);
    }
    EXPECT_EQ(second.connection(A), tags({y}));

    {
        first.removeSource(A);
    }
    EXPECT_TRUE(first.connection(A).empty());
    EXPECT_EQ(second.connection(A), tags({y}));

    // The links of a removed source, or of a destroyed view, still come to a view that adds it.
    auto gone = std::make_unique<LinkView>();
    {
        gone->addConnection(B, z);
    }
    gone.reset();
    LinkView third;
    {
        third.addSource(A)->src2tgt[B];
    }
    EXPECT_EQ(third.connection(A), tags({y}));
    EXPECT_EQ(third.connection(B), tags({z}));
}

TEST_F(ConnectionView, DifferentTargetTypesNeverMeet)
{
    OtherLinkView other;
    Note const* noteTarget = &g_sources[2];
    {
        other.addConnection(A, noteTarget);
    }
    {
        first.addSource(A);
    }
    EXPECT_TRUE(first.connection(A).empty());
    {
        first.addConnection(A, x);
    }
    EXPECT_EQ(other.connection(A), (std::set<Note const*> {noteTarget}));
}

TEST_F(ConnectionView, UnknownSourcesAndEmptyEntries)
{
    EXPECT_TRUE(first.connection(C).empty());
    {
        first.removeConnection(B, x);
    }
    EXPECT_EQ(first.record().src2tgt.count(B), 1u);
    EXPECT_TRUE(first.record().src2tgt.at(B).empty());
    EXPECT_EQ(first.mirror().sources, (std::set<Note const*> {B}));
    EXPECT_EQ(first.trace, (Trace {"sourceAdded(B)", "connectionChanged()"}));
}

TEST_F(ConnectionView, RemovalOfTheRecordReportsNothingTyped)
{
    {
        first.addConnection(A, x);
    }
    first.trace.clear();
    first.doRemove(&first.record());
    EXPECT_EQ(first.trace, (Trace {"connectionChanged()"}));
    EXPECT_TRUE(first.mirror().sources.empty());
    EXPECT_TRUE(first.connection(A).empty());
}

TEST(ConnectionViewAlone, WithoutSynchronizerNothingHappens)
{
    LinkView lonely;
    {
        lonely.addConnection(A, x);
    }
    {
        lonely.addConnection(B, y);
    }
    EXPECT_TRUE(lonely.connection(A).empty());
    EXPECT_TRUE(lonely.trace.empty());
}

} // namespace
