#include <pubsubcore/Dispatcher.h>
#include <pubsubcore/Message.h>
#include <pubsubcore/SubscriberBase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using PubSub::Dispatcher;
using PubSub::Object;
using PubSub::Details::Message;
using PubSub::Details::SubscriberBase;

// The dispatcher only compares routing objects by address, so any distinct addresses will do.
char g_objects[8];
Object const* object(int index)
{
    return reinterpret_cast<Object const*>(&g_objects[index]);
}

struct Clip
{
};
struct Track
{
};

struct Ping : Message
{
    Ping(Object const* o, char const* type)
        : object(o)
        , type(type)
    { }
    Object const* routingObject() const override { return object; }
    char const* objectType() const override { return type; }
    Object const* object;
    char const* type;
    int tag = 0;
};

struct DerivedPing : Ping
{
    using Ping::Ping;
};

struct Pong : Ping
{
    using Ping::Ping;
};

const std::string clipType = typeid(Clip).name();
const std::string trackType = typeid(Track).name();

Ping clipPing(int index, int tag = 0)
{
    Ping ping(index < 0 ? nullptr : object(index), clipType.c_str());
    ping.tag = tag;
    return ping;
}

// A subscriber whose handlers are plain functions, enlisted at construction like the bus templates do.
class Probe : public SubscriberBase
{
public:
    explicit Probe(std::string name, std::vector<std::string>* trace = nullptr)
        : PubSub::Agent(std::move(name))
        , m_trace(trace)
    { }
    ~Probe() override = default;

    template <class M> void on(std::function<void(M const&)> handler)
    {
        registerMe(typeid(M).name(), [handler](Message const& m) { handler(static_cast<M const&>(m)); });
    }
    void onPing(std::function<void(Ping const&)> extra = {})
    {
        on<Ping>([this, extra](Ping const& ping) {
            ++received;
            lastTag = ping.tag;
            if (m_trace)
                m_trace->push_back(agentName() + ":" + std::to_string(ping.tag));
            if (extra)
                extra(ping);
        });
    }
    void enlist() { Dispatcher::instance().enlist(this); }

    int received = 0;
    int lastTag = -1;

private:
    std::vector<std::string>* m_trace;
};

void publish(Message const& message)
{
    Dispatcher::instance().dispatch(message);
}

TEST(Dispatcher, RoutesByObjectAndByObjectType)
{
    Probe onFirst("first"), onSecond("second"), onAll("all"), onTracks("tracks");
    for (Probe* p : {&onFirst, &onSecond, &onAll, &onTracks}) {
        p->onPing();
        p->enlist();
    }
    onFirst.subscribe(object(0));
    onSecond.subscribe(object(1));
    onAll.subscribeAll(clipType);
    onTracks.subscribeAll(trackType);

    struct Case
    {
        int object; // -1: a message without object
        int first, second, all;
    } const cases[] = {
        {0, 1, 0, 1}, {1, 0, 1, 1}, {2, 0, 0, 1},
        {-1, 0, 0, 1}, // a null object reaches only the subscribers of the whole type
    };
    for (Case const& c : cases) {
        for (Probe* p : {&onFirst, &onSecond, &onAll, &onTracks})
            p->received = 0;
        publish(clipPing(c.object));
        EXPECT_EQ(onFirst.received, c.first) << c.object;
        EXPECT_EQ(onSecond.received, c.second) << c.object;
        EXPECT_EQ(onAll.received, c.all) << c.object;
        EXPECT_EQ(onTracks.received, 0) << c.object;
    }
}

TEST(Dispatcher, NullObjectSubscriptionReceivesNothing)
{
    Probe probe("probe");
    probe.onPing();
    probe.enlist();
    probe.subscribe(nullptr);
    EXPECT_FALSE(probe.isSubscribed(static_cast<Object const*>(nullptr)));
    publish(clipPing(-1));
    EXPECT_EQ(probe.received, 0);
}

TEST(Dispatcher, KeyIsTheExactDynamicType)
{
    Probe base("base"), derived("derived");
    base.onPing();
    derived.on<DerivedPing>([&derived](DerivedPing const&) { ++derived.received; });
    for (Probe* p : {&base, &derived}) {
        p->enlist();
        p->subscribe(object(0));
    }

    publish(DerivedPing(object(0), clipType.c_str()));
    EXPECT_EQ(base.received, 0);
    EXPECT_EQ(derived.received, 1);

    // Published through a reference to the base: still keyed by the dynamic type.
    std::unique_ptr<Ping> message = std::make_unique<DerivedPing>(object(0), clipType.c_str());
    publish(*message);
    EXPECT_EQ(base.received, 0);
    EXPECT_EQ(derived.received, 2);

    publish(Ping(object(0), clipType.c_str()));
    EXPECT_EQ(base.received, 1);
    EXPECT_EQ(derived.received, 2);
}

TEST(Dispatcher, SubscriberOfObjectAndTypeReceivesOnce)
{
    Probe probe("probe");
    probe.onPing();
    probe.enlist();
    probe.subscribe(object(0));
    probe.subscribeAll(clipType);
    publish(clipPing(0));
    EXPECT_EQ(probe.received, 1);
}

// Names are looked up again by their text: the same address may carry another name, and a name that reached no
// one may reach a subscriber that came since.
TEST(Dispatcher, TypeNamesRouteByTheirTextWhateverTheirAddress)
{
    Probe clips("clips"), tracks("tracks"), later("later");
    for (Probe* p : {&clips, &tracks, &later}) {
        p->onPing();
        p->enlist();
    }
    clips.subscribeAll(clipType);
    tracks.subscribeAll(trackType);
    std::string const other = "no such type";
    char name[64] = {};

    enum Change { None, LaterSubscribes, LaterUnsubscribes, ClipsLeaves };
    struct Case
    {
        std::string const* written; // what the one buffer holds for this message
        Change before;
        int clips, tracks, later;
    } const cases[] = {
        {&clipType, None, 1, 0, 0},
        {&trackType, None, 0, 1, 0},
        {&other, None, 0, 0, 0},
        {&clipType, None, 1, 0, 0},
        {&other, LaterSubscribes, 0, 0, 1},
        {&clipType, LaterUnsubscribes, 1, 0, 0},
        {&other, None, 0, 0, 0},
        {&clipType, ClipsLeaves, 0, 0, 0},
        {&trackType, None, 0, 1, 0},
    };
    int step = 0;
    for (Case const& c : cases) {
        switch (c.before) {
        case LaterSubscribes:
            later.subscribeAll(other);
            break;
        case LaterUnsubscribes:
            later.unsubscribeAll(other);
            break;
        case ClipsLeaves:
            Dispatcher::instance().delist(&clips);
            break;
        case None:
            break;
        }
        ASSERT_LT(c.written->size(), sizeof(name));
        std::fill(std::begin(name), std::end(name), '\0');
        std::copy(c.written->begin(), c.written->end(), name);
        for (Probe* p : {&clips, &tracks, &later})
            p->received = 0;
        publish(Ping(nullptr, name));
        EXPECT_EQ(clips.received, c.clips) << step;
        EXPECT_EQ(tracks.received, c.tracks) << step;
        EXPECT_EQ(later.received, c.later) << step;
        ++step;
    }

    // A message type that reached no one reaches a handler registered since.
    Probe pongs("pongs");
    publish(Pong(nullptr, clipType.c_str()));
    pongs.on<Pong>([&pongs](Pong const&) { ++pongs.received; });
    pongs.enlist();
    pongs.subscribeAll(clipType);
    publish(Pong(nullptr, clipType.c_str()));
    EXPECT_EQ(pongs.received, 1);
}

// The bus keeps the message type's name: the caller's text may change or go once the handler is registered,
// whether the subscriber is enlisted before or after.
TEST(Dispatcher, AHandlerKeepsItsTypeWhenTheNameItWasGivenIsOverwritten)
{
    std::string const pingType = typeid(Ping).name();
    for (bool const enlistFirst : {false, true}) {
        Probe probe("probe");
        if (enlistFirst)
            probe.enlist();
        char name[64] = {};
        ASSERT_LT(pingType.size(), sizeof(name));
        std::copy(pingType.begin(), pingType.end(), name);
        probe.registerMe(name, [&probe](Message const&) { ++probe.received; });
        std::fill(std::begin(name), std::end(name) - 1, 'x');
        probe.enlist();
        probe.subscribe(object(0));
        publish(clipPing(0));
        EXPECT_EQ(probe.received, 1) << enlistFirst;
        EXPECT_TRUE(probe.handles(pingType)) << enlistFirst;
        EXPECT_FALSE(probe.handles(name)) << enlistFirst;
    }
}

TEST(Dispatcher, OnlyEnlistedSubscribersReceive)
{
    Probe probe("probe");
    probe.onPing();
    probe.subscribe(object(0)); // subscriptions made before enlisting count from the enlisting on
    publish(clipPing(0));
    EXPECT_EQ(probe.received, 0);

    probe.enlist();
    probe.enlist();
    EXPECT_TRUE(Dispatcher::instance().isEnlisted(&probe));
    publish(clipPing(0));
    EXPECT_EQ(probe.received, 1);

    Dispatcher::instance().delist(&probe);
    Dispatcher::instance().delist(&probe);
    EXPECT_FALSE(Dispatcher::instance().isEnlisted(&probe));
    publish(clipPing(0));
    EXPECT_EQ(probe.received, 1);

    // Handlers and subscriptions added while enlisted are delivered at once.
    probe.enlist();
    probe.on<Pong>([&probe](Pong const&) { probe.received += 10; });
    probe.subscribeAll(trackType);
    publish(Pong(nullptr, trackType.c_str()));
    EXPECT_EQ(probe.received, 11);

    probe.unsubscribe(object(0));
    probe.unsubscribeAll(trackType);
    EXPECT_FALSE(probe.isSubscribed(trackType));
    publish(clipPing(0));
    publish(Pong(nullptr, trackType.c_str()));
    EXPECT_EQ(probe.received, 11);
}

// However many hear one object, each hears each message once while subscribed, as they leave one by one and
// when one comes back after all had gone.
TEST(Dispatcher, EveryReceiverOfAnObjectHearsItOnceAsReceiversComeAndGo)
{
    for (int const count : {1, 2, 3, 5}) {
        std::vector<std::unique_ptr<Probe>> probes;
        for (int i = 0; i < count; ++i) {
            probes.push_back(std::make_unique<Probe>("probe" + std::to_string(i)));
            probes.back()->onPing();
            probes.back()->enlist();
            probes.back()->subscribe(object(3));
        }
        std::vector<bool> subscribed(std::size_t(count), true);
        auto const check = [&](int step) {
            for (auto& probe : probes)
                probe->received = 0;
            publish(clipPing(3));
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(probes[std::size_t(i)]->received, subscribed[std::size_t(i)] ? 1 : 0)
                    << count << " receivers, step " << step << ", probe " << i;
        };
        check(0);
        // From the middle outwards, so that leaving ones sit before, between and after staying ones.
        for (int step = 1; step <= count; ++step) {
            int const i = (count / 2 + (step % 2 ? 1 : -1) * (step / 2) + count) % count;
            probes[std::size_t(i)]->unsubscribe(object(3));
            subscribed[std::size_t(i)] = false;
            check(step);
        }
        probes.back()->subscribe(object(3));
        subscribed.back() = true;
        check(count + 1);
    }
}

TEST(Dispatcher, DestroyedSubscriberIsDelisted)
{
    const std::size_t before = Dispatcher::instance().enlistedCount();
    {
        Probe probe("probe");
        probe.onPing();
        probe.enlist();
        probe.subscribe(object(0));
        EXPECT_EQ(Dispatcher::instance().enlistedCount(), before + 1);
    }
    EXPECT_EQ(Dispatcher::instance().enlistedCount(), before);
    publish(clipPing(0)); // nothing left to call
}

TEST(Dispatcher, NestedDeliveryCompletesBeforeTheOuterGoesOn)
{
    std::vector<std::string> trace;
    Probe outer("outer", &trace), inner("inner", &trace);
    outer.onPing([](Ping const& ping) {
        if (ping.tag == 1)
            publish(clipPing(0, 2));
    });
    inner.onPing();
    for (Probe* p : {&outer, &inner}) {
        p->enlist();
        p->subscribe(object(0));
    }
    publish(clipPing(0, 1));
    publish(clipPing(0, 3));

    // Receivers of one message are called in any order; each message completes before the next,
    // and the message published from inside a handler is delivered before that handler returns.
    ASSERT_EQ(trace.size(), 6u);
    auto const at
        = [&trace](char const* entry) { return std::find(trace.begin(), trace.end(), entry) - trace.begin(); };
    const auto outer1 = at("outer:1");
    EXPECT_EQ(std::min(at("outer:2"), at("inner:2")), outer1 + 1);
    EXPECT_EQ(std::max(at("outer:2"), at("inner:2")), outer1 + 2);
    EXPECT_LT(at("inner:1"), 4);
    EXPECT_GE(at("outer:3"), 4);
    EXPECT_GE(at("inner:3"), 4);
}

TEST(Dispatcher, SubscribersDestroyedDuringDeliveryAreNotCalled)
{
    // Whichever of the two is called first destroys the other, and itself: the other is never called.
    auto first = std::make_unique<Probe>("first");
    auto second = std::make_unique<Probe>("second");
    int calls = 0;
    first->onPing([&](Ping const&) {
        ++calls;
        second.reset();
        first.reset();
    });
    second->onPing([&](Ping const&) {
        ++calls;
        first.reset();
        second.reset();
    });
    for (Probe* p : {first.get(), second.get()}) {
        p->enlist();
        p->subscribe(object(0));
    }
    publish(clipPing(0));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST(Dispatcher, SubscriberRebuiltAtTheSameAddressMissesTheCurrentMessage)
{
    alignas(Probe) unsigned char storage[sizeof(Probe)];
    int rebuiltCalls = 0;
    auto build = [&](bool rebuilt) {
        Probe* probe = new (storage) Probe(rebuilt ? "rebuilt" : "original");
        probe->onPing([&rebuiltCalls, rebuilt](Ping const&) { rebuiltCalls += rebuilt ? 1 : 0; });
        probe->enlist();
        probe->subscribe(object(0));
        return probe;
    };
    Probe* victim = build(false);

    Probe killer("killer");
    killer.onPing([&](Ping const& ping) {
        if (ping.tag != 1)
            return;
        victim->~Probe();
        victim = build(true);
    });
    killer.enlist();
    killer.subscribe(object(0));

    publish(clipPing(0, 1));
    // The rebuilt subscriber may only see messages published after it was built.
    const int afterFirst = rebuiltCalls;
    EXPECT_LE(afterFirst, 0);
    publish(clipPing(0, 2));
    EXPECT_EQ(rebuiltCalls, afterFirst + 1);
    victim->~Probe();
}

TEST(Dispatcher, SubscriptionChangesDuringDelivery)
{
    Probe late("late"), leaving("leaving"), changer("changer");
    late.onPing();
    leaving.onPing();
    late.enlist();
    leaving.enlist();
    leaving.subscribe(object(0));
    std::unique_ptr<Probe> created;
    changer.onPing([&](Ping const& ping) {
        if (ping.tag != 1)
            return;
        late.subscribe(object(0));
        leaving.unsubscribe(object(0));
        created = std::make_unique<Probe>("created");
        created->onPing();
        created->enlist();
        created->subscribe(object(0));
    });
    changer.enlist();
    changer.subscribe(object(0));

    publish(clipPing(0, 1));
    // Whether a subscription made during a delivery lets that message in is the dispatcher's
    // choice; an unsubscription before the call always keeps it out, unless it was called first.
    EXPECT_LE(leaving.received, 1);
    const int lateBefore = late.received, createdBefore = created->received;
    publish(clipPing(0, 2));
    EXPECT_EQ(late.received, lateBefore + 1);
    EXPECT_EQ(created->received, createdBefore + 1);
    EXPECT_EQ(leaving.lastTag, leaving.received ? 1 : -1);
}

// A receiver whose subscription an earlier handler of the same message takes away is not called with it, nor
// with the next; the receivers after it still are.
TEST(Dispatcher, ASubscriptionTakenAwayDuringADeliveryKeepsItsReceiverOut)
{
    enum Action { UnsubscribeObject, UnsubscribeType, Delist };
    struct Row
    {
        char const* name;
        bool byType;
        Action action;
    };
    Row const rows[] = {
        {"object subscription taken away", false, UnsubscribeObject},
        {"type subscription taken away", true, UnsubscribeType},
        {"delisted, subscribed by object", false, Delist},
        {"delisted, subscribed by type", true, Delist},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Probe changer("changer"), target("target"), after("after");
        changer.onPing([&](Ping const&) {
            switch (row.action) {
            case UnsubscribeObject:
                target.unsubscribe(object(0));
                break;
            case UnsubscribeType:
                target.unsubscribeAll(clipType);
                break;
            case Delist:
                Dispatcher::instance().delist(&target);
                break;
            }
        });
        target.onPing();
        after.onPing();
        for (Probe* probe : {&changer, &target, &after})
            probe->enlist();
        changer.subscribe(object(0));
        if (row.byType)
            target.subscribeAll(clipType);
        else
            target.subscribe(object(0));
        after.subscribe(object(0));

        publish(clipPing(0, 1));
        publish(clipPing(0, 2));
        EXPECT_EQ(changer.received, 2);
        EXPECT_EQ(target.received, 0);
        EXPECT_EQ(after.received, 2);
    }
}

TEST(Dispatcher, HandlerExceptionReachesThePublisher)
{
    Probe thrower("thrower"), other("other");
    thrower.onPing([](Ping const& ping) {
        if (ping.tag == 1)
            throw std::runtime_error("refused");
    });
    other.onPing();
    for (Probe* p : {&thrower, &other}) {
        p->enlist();
        p->subscribe(object(0));
    }
    EXPECT_THROW(publish(clipPing(0, 1)), std::runtime_error);
    // The bus is still usable afterwards, also for nested deliveries.
    other.received = 0;
    publish(clipPing(0, 2));
    EXPECT_EQ(other.received, 1);
    EXPECT_EQ(thrower.received, 2);
}

TEST(Dispatcher, AgentNames)
{
    Probe named("Connection::Synchronizer");
    EXPECT_EQ(named.agentName(), "Connection::Synchronizer");
    EXPECT_TRUE(named.hasOwnName());
    PubSub::Agent part(named, PubSub::Agent::serving);
    EXPECT_EQ(part.agentName(), "Connection::Synchronizer");
    EXPECT_FALSE(part.hasOwnName());
}

} // namespace
