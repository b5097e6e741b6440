// Throughput of trivial tasks through each queue of the task controller, and the latency from the end
// of a run on its worker to the GUI-thread callback that reports it.

#include "Task/Controller.h"
#include "Task/View.h"

#include <Util/Scheduler.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TrivialExecutor : public Task::Object::Executor
{
public:
    void execute() override { done = Clock::now(); }
    Clock::time_point done;
};

// Adds tasks, notes when each end reaches the GUI thread, and removes finished tasks from a deferred
// call, as every client of the queues does.
class Client : public Task::View
{
public:
    Client()
        : PubSub::Agent("TasksBench::Client")
        , m_removal(this, &Client::removeFinished, 0)
    { }

    void add(Task::Object::Type type)
    {
        auto* task = new Task::Object;
        task->type = type;
        task->executor = new TrivialExecutor;
        doAdd(task, false);
        ++m_added;
    }

    bool allRemoved() const { return m_removed == m_added; }
    std::vector<double>& latenciesUs() { return m_latenciesUs; }

protected:
    void taskFinished(Task::Object const* task) override
    {
        auto const now = Clock::now();
        auto const* executor = static_cast<TrivialExecutor const*>(task->executor);
        m_latenciesUs.push_back(std::chrono::duration<double, std::micro>(now - executor->done).count());
        m_finished.push_back(task);
        m_removal.schedule();
    }

private:
    void removeFinished()
    {
        std::vector<Task::Object const*> finished;
        finished.swap(m_finished);
        for (Task::Object const* task : finished)
            doRemove(task);
        m_removed += static_cast<long>(finished.size());
    }

    Vorlix::Util::Scheduler<Client> m_removal;
    std::vector<Task::Object const*> m_finished;
    std::vector<double> m_latenciesUs;
    long m_added = 0;
    long m_removed = 0;
};

void runUntil(Client const& client)
{
    while (!client.allRemoved())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    auto const index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

void reportLatency(benchmark::State& state, std::vector<double> const& latenciesUs)
{
    state.counters["median_latency_us"] = percentile(latenciesUs, 0.5);
    state.counters["p99_latency_us"] = percentile(latenciesUs, 0.99);
}

// 100,000 tasks added in one turn: the queue's own pace, threads, deliveries and removals included.
void BM_Throughput(benchmark::State& state)
{
    auto const type = static_cast<Task::Object::Type>(state.range(0));
    long const count = state.range(1);
    std::vector<double> latencies;
    for (auto _ : state) {
        Task::Controller controller;
        Client client;
        for (long k = 0; k < count; ++k)
            client.add(type);
        runUntil(client);
        latencies = client.latenciesUs();
    }
    state.SetLabel(Task::TaskTypeStr(type));
    state.counters["tasks_per_s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    reportLatency(state, latencies);
}

// One task at a time: the delay a single result waits before its client hears of it.
void BM_DeliveryLatency(benchmark::State& state)
{
    auto const type = static_cast<Task::Object::Type>(state.range(0));
    Task::Controller controller;
    Client client;
    for (auto _ : state) {
        client.add(type);
        runUntil(client);
    }
    state.SetLabel(Task::TaskTypeStr(type));
    reportLatency(state, client.latenciesUs());
}

} // namespace

BENCHMARK(BM_Throughput)
    ->Args({Task::Object::Computing, 100000})
    ->Args({Task::Object::Blocking, 100000})
    ->Args({Task::Object::Analyzing, 100000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DeliveryLatency)
    ->Arg(Task::Object::Computing)
    ->Arg(Task::Object::Blocking)
    ->Arg(Task::Object::Analyzing)
    ->Iterations(5000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
