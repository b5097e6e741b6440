#include "BusTestRecords.h"

#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Message/Types.h"
#include "PubSub/Subscriber.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using KwTest::Note;
using KwTest::Tag;

Note g_notes[6];
Tag g_tags[6];

int indexOf(Note const* note)
{
    return int(note - g_notes);
}
int indexOf(Tag const* tag)
{
    return int(tag - g_tags);
}

// Writes every typed link event it hears, by the indexes of sources and targets.
class TracingView : public Connection::View<Note, Tag>
{
public:
    std::ostringstream trace;

    std::string links() const
    {
        std::ostringstream out;
        for (auto const& [source, targets] : mirror().sourceToTargets) {
            out << indexOf(source) << ":";
            for (Tag const* target : targets)
                out << indexOf(target);
            out << " ";
        }
        out << "| sources";
        for (Note const* source : mirror().sources)
            out << " " << indexOf(source);
        out << " | targets";
        for (Tag const* target : mirror().targets)
            out << " " << indexOf(target);
        out << " | record";
        for (auto const& [source, targets] : record().src2tgt)
            out << " " << indexOf(static_cast<Note const*>(source)) << "/" << targets.size();
        return out.str();
    }

protected:
    void sourceAdded(Note const* s) override { trace << "+s" << indexOf(s) << " "; }
    void targetAdded(Tag const* t) override { trace << "+t" << indexOf(t) << " "; }
    void connectionAdded(Note const* s, Tag const* t) override { trace << "+" << indexOf(s) << indexOf(t) << " "; }
    void connectionRemoved(Note const* s, Tag const* t) override { trace << "-" << indexOf(s) << indexOf(t) << " "; }
    void sourceRemoved(Note const* s) override { trace << "-s" << indexOf(s) << " "; }
    void targetRemoved(Tag const* t) override { trace << "-t" << indexOf(t) << " "; }
    void connectionChanged() override { trace << "; "; }
};

// What the owner tells of each change of a link record.
class ChangeListener : public PubSub::Subscriber<Message::Types::Changed<Connection::RawObject>>
{
public:
    ChangeListener()
        : PubSub::Agent("ConnectionEditTest::ChangeListener")
    {
        subscribeAll(typeid(Connection::RawObject).name());
    }
    ~ChangeListener() override { unsubscribeAll(typeid(Connection::RawObject).name()); }

    void notify(Message::Types::Changed<Connection::RawObject> const& message) override
    {
        withPreviousState += message.before != nullptr;
        if (message.changes) {
            linksTold += int(message.changes->linksAdded.size() + message.changes->linksRemoved.size());
            sourcesTold += int(message.changes->sourcesAdded.size() + message.changes->sourcesRemoved.size());
        }
    }

    int withPreviousState = 0;
    int linksTold = 0;
    int sourcesTold = 0;
};

// Seeded edits of two views of one kind, each edit one to three steps: either through the link steps of the edit a
// view hands out, or on the whole copy of its record.
std::string runEdits(unsigned seed, bool onCopies)
{
    Connection::Synchronizer synchronizer;
    TracingView views[2];
    std::mt19937 random(seed);
    auto pick = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    for (int i = 0; i < 400; ++i) {
        TracingView& view = views[pick(0, 1)];
        auto edit = view.change();
        for (int steps = pick(1, 3); steps > 0; --steps) {
            Note const* source = &g_notes[pick(0, 5)];
            Tag const* target = &g_tags[pick(0, 5)];
            switch (pick(0, 3)) {
            case 0:
                if (onCopies)
                    edit->src2tgt[source].insert(target);
                else
                    edit.addLink(source, target);
                break;
            case 1:
                if (onCopies)
                    edit->src2tgt[source].erase(target);
                else
                    edit.removeLink(source, target);
                break;
            case 2:
                if (onCopies)
                    edit->src2tgt[source];
                else
                    edit.addSource(source);
                break;
            default:
                if (onCopies)
                    edit->src2tgt.erase(source);
                else
                    edit.removeSource(source);
                break;
            }
        }
    }
    std::string out;
    for (TracingView const& view : views)
        out += view.trace.str() + "\n" + view.links() + "\n";
    return out;
}

TEST(ConnectionEdits, StepsAndWholeCopiesGiveTheSameEventsAndLinks)
{
    for (unsigned seed : {1u, 29u, 2024u}) {
        std::string const bySteps = runEdits(seed, false);
        std::string const byCopies = runEdits(seed, true);
        EXPECT_EQ(bySteps, byCopies) << "seed " << seed;
        EXPECT_GT(bySteps.size(), 1000u);
    }
}

TEST(ConnectionEdits, AnEditOfOneLinkIsToldByThatLinkAlone)
{
    Connection::Synchronizer synchronizer;
    TracingView view;
    TracingView other;
    {
        auto edit = view.change();
        for (Note const& note : g_notes)
            edit->src2tgt[&note].insert(&g_tags[0]);
    }
    {
        other.addSource(&g_notes[2]);
    }
    ChangeListener listener;
    view.trace.str("");
    {
        view.addConnection(&g_notes[2], &g_tags[4]);
    }
    // The view's own change and the link it gave the other view that knows the source.
    EXPECT_EQ(listener.withPreviousState, 0);
    EXPECT_EQ(listener.linksTold, 2);
    EXPECT_EQ(listener.sourcesTold, 0);
    EXPECT_EQ(other.connection(&g_notes[2]), (std::set<Tag const*> {&g_tags[0], &g_tags[4]}));
    EXPECT_EQ(view.trace.str(), "+t4 +24 ; ");

    listener.linksTold = 0;
    {
        view.removeSource(&g_notes[5]);
    }
    EXPECT_EQ(listener.withPreviousState, 0);
    EXPECT_EQ(listener.linksTold, 1);
    EXPECT_EQ(listener.sourcesTold, 1);
}

} // namespace
