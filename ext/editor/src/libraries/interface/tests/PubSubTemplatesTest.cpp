#include "BusTestRecords.h"

#include "Message/Types.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KwTest::Note;
using namespace Message::Types;

// Receives requests and additions of notes routed to what it subscribes to.
class NoteListener : public PubSub::Subscriber<Request<Note>, Add<Note>, Added<Note>>,
                     public PubSub::Publisher<Request<Note>, Add<Note>, Added<Note>>
{
public:
    explicit NoteListener(std::vector<std::string>* trace = nullptr)
        : PubSub::Agent("NoteListener")
        , m_trace(trace)
    { }
    void notify(Request<Note> const& m) override { record("request", m.object); }
    void notify(Add<Note> const& m) override { record("add", m.object); }
    void notify(Added<Note> const& m) override
    {
        record("added", m.object);
        if (onAdded)
            onAdded(m);
    }

    std::function<void(Added<Note> const&)> onAdded;
    std::vector<std::string> received;

private:
    void record(std::string const& what, Note const* object)
    {
        std::string line = what + ":" + (object ? std::to_string(object->value) : std::string("null"));
        received.push_back(line);
        if (m_trace)
            m_trace->push_back(line);
    }
    std::vector<std::string>* m_trace;
};

TEST(PubSubTemplates, MessageKeysAndObjectTypesAreRunTimeTypeNames)
{
    NoteListener listener;
    std::string const names[] = {
        "N7Message5Types7RequestIN6KwTest4NoteEEE",
        "N7Message5Types3AddIN6KwTest4NoteEEE",
        "N7Message5Types5AddedIN6KwTest4NoteEEE",
    };
    for (std::string const& name : names)
        EXPECT_TRUE(listener.handles(name)) << name;
    EXPECT_FALSE(listener.handles("N7Message5Types7MessageIN6KwTest4NoteEEE"));

    Note note;
    Add<Note> const add(&note);
    EXPECT_STREQ(add.objectType(), "N6KwTest4NoteE");
    EXPECT_EQ(add.routingObject(), static_cast<PubSub::Object const*>(&note));
    EXPECT_EQ(Add<Note>(nullptr).routingObject(), nullptr);
}

TEST(PubSubTemplates, MultiTypeSubscriberIsOneEnlistedSubscriber)
{
    auto& dispatcher = PubSub::Dispatcher::instance();
    const std::size_t before = dispatcher.enlistedCount();
    {
        NoteListener listener;
        EXPECT_EQ(dispatcher.enlistedCount(), before + 1);
        EXPECT_TRUE(dispatcher.isEnlisted(&listener));
        EXPECT_EQ(listener.agentName(), "NoteListener");
    }
    EXPECT_EQ(dispatcher.enlistedCount(), before);
}

TEST(PubSubTemplates, RoutingByObjectByTypeAndByExactMessageType)
{
    Note first(1), second(2);
    NoteListener onFirst, onAll, publisher;
    onFirst.subscribe(&first);
    onAll.subscribeAll(typeid(Note).name());

    publisher.publish(Add<Note>(&first));
    publisher.publish(Add<Note>(&second));
    publisher.publish(Added<Note>(nullptr)); // a null object reaches only the subscribers of the type
    publisher.publish(Request<Note>(&first));

    // The Add handler receives Add messages and the Request handler only plain requests.
    EXPECT_EQ(onFirst.received, (std::vector<std::string> {"add:1", "request:1"}));
    EXPECT_EQ(onAll.received, (std::vector<std::string> {"add:1", "add:2", "added:null", "request:1"}));
    EXPECT_TRUE(publisher.received.empty());
}

TEST(PubSubTemplates, MessagesArriveInPublishingOrderEachCompletely)
{
    std::vector<std::string> trace;
    Note note(1), echo(9);
    NoteListener a(&trace), b(&trace), publisher;
    a.subscribe(&note);
    b.subscribe(&note);
    b.subscribe(&echo);
    // A handler that publishes: its message is delivered before the first one completes.
    a.onAdded = [&](Added<Note> const& m) {
        if (m.object == &note)
            publisher.publish(Add<Note>(&echo));
    };
    publisher.publish(Added<Note>(&note));
    publisher.publish(Request<Note>(&note));

    ASSERT_EQ(trace.size(), 5u);
    auto const at = [&trace](std::string const& s) { return std::find(trace.begin(), trace.end(), s) - trace.begin(); };
    EXPECT_LT(at("add:9"), 3); // inside the delivery of the first message
    EXPECT_GE(at("request:1"), 3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "added:1"), 2);
}

TEST(PubSubTemplates, HandlerExceptionsReachThePublisher)
{
    Note note;
    NoteListener thrower, publisher;
    thrower.subscribe(&note);
    thrower.onAdded = [](Added<Note> const&) { throw std::logic_error("no"); };
    EXPECT_THROW(publisher.publish(Added<Note>(&note)), std::logic_error);
}

// A base that publishes from its destructor, destroyed after the subscriber part that follows it.
class Noisy : public PubSub::Publisher<Added<Note>>
{
public:
    explicit Noisy(Note* note)
        : m_note(note)
    { }
    ~Noisy() override { publish(Added<Note>(m_note)); }

private:
    Note* m_note;
};

class NoisyListener : public Noisy, public PubSub::Subscriber<Added<Note>>
{
public:
    NoisyListener(Note* note, int& calls)
        : Noisy(note)
        , m_calls(calls)
    {
        subscribe(note);
    }
    void notify(Added<Note> const&) override { ++m_calls; }

private:
    int& m_calls;
};

TEST(PubSubTemplates, MessagesDuringDestructionNeverReachAGoneHandler)
{
    Note note;
    int calls = 0;
    auto listener = std::make_unique<NoisyListener>(&note, calls);
    NoteListener publisher;
    publisher.publish(Added<Note>(&note));
    EXPECT_EQ(calls, 1);
    // By the time the base publishes, the handling class is gone: nothing may call its notify.
    listener.reset();
    EXPECT_EQ(calls, 1);
}

} // namespace
