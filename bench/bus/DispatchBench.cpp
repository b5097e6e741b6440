// Cost of one dispatched message with 10 receivers of its own type, beside 1, 100 or 10,000
// subscribers that do not take it: of other message types on the same object, or of the same
// type on other objects.

#include "Message/Types.h"
#include "PubSub/Object.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <pubsubcore/SubscriberBase.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Record : public virtual PubSub::Object
{
public:
    int value = 0;
};

using Changed = Message::Types::Changed<Record>;

class Receiver : public PubSub::Subscriber<Changed>
{
public:
    explicit Receiver(Record const* record) { subscribe(record); }
    void notify(Changed const& message) override { sum += message.object->value; }
    long long sum = 0;
};

// A subscriber of a message type of its own, built without a template per type.
class Bystander : public PubSub::Details::SubscriberBase
{
public:
    Bystander(std::string const& messageType, PubSub::Object const* object)
    {
        registerMe(messageType, [this](PubSub::Details::Message const&) { ++calls; });
        PubSub::Dispatcher::instance().enlist(this);
        subscribe(object);
    }
    long long calls = 0;
};

class Publisher : public PubSub::Publisher<Changed>
{
};

enum class Crowd { OtherTypesSameObject, SameTypeOtherObjects };

void dispatch(benchmark::State& state, Crowd crowd)
{
    const auto bystanders = static_cast<std::size_t>(state.range(0));
    Record record;
    Record before;
    std::vector<Record> others(crowd == Crowd::SameTypeOtherObjects ? bystanders : 0);

    std::vector<std::unique_ptr<Receiver>> receivers;
    for (int i = 0; i < 10; ++i)
        receivers.push_back(std::make_unique<Receiver>(&record));
    std::vector<std::unique_ptr<PubSub::Details::SubscriberBase>> crowdMembers;
    for (std::size_t i = 0; i < bystanders; ++i) {
        if (crowd == Crowd::OtherTypesSameObject)
            crowdMembers.push_back(std::make_unique<Bystander>("OtherMessage" + std::to_string(i), &record));
        else
            crowdMembers.push_back(std::make_unique<Receiver>(&others[i]));
    }

    Publisher publisher;
    for (auto _ : state) {
        ++record.value;
        publisher.publish(Changed(&record, &before));
    }
    benchmark::DoNotOptimize(receivers.front()->sum);
    if (receivers.front()->sum == 0)
        state.SkipWithError("messages did not arrive");
    state.SetItemsProcessed(state.iterations());
    state.counters["receivers"] = 10;
}

void BM_DispatchBesideOtherMessageTypes(benchmark::State& state)
{
    dispatch(state, Crowd::OtherTypesSameObject);
}

void BM_DispatchBesideOtherObjects(benchmark::State& state)
{
    dispatch(state, Crowd::SameTypeOtherObjects);
}

BENCHMARK(BM_DispatchBesideOtherMessageTypes)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_DispatchBesideOtherObjects)->Arg(1)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
