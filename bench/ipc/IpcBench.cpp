// Round trip of a MESSAGE and its RESULT between two processes over the bus. The peer process hosts the server,
// so the message and its result both cross between the processes.
#include <Dizovi/Context.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

namespace {

using Vorlix::Dizovi::MessageId;

class Results : public Vorlix::Dizovi::Listener
{
public:
    void OnMessage(QString const&, QByteArray const&) override { }
    void OnResult(MessageId id, Vorlix::Dizovi::ErrorCode code, QString const&) override
    {
        if (code == Vorlix::Dizovi::NoError)
            answered.insert(id);
        else
            ++failed;
    }
    void OnNewMember(QString const&) override { }
    void OnMemberQuit(QString const&) override { }

    std::set<MessageId> answered;
    long long failed = 0;
};

// The two processes and the bus between them, set up once for all benchmarks.
struct Bus
{
    Bus()
    {
        context = QStringLiteral("bench-%1-%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QRandomGenerator::global()->generate());
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral(IPC_BENCH_PEER), {context});
        peer.waitForStarted(10000);
        // Hosts the server only once the peer is ready, so the peer's process is the server.
        peer.waitForReadyRead(15000);
        results = std::make_shared<Results>();
        self = std::make_unique<Vorlix::Dizovi::Context>(context, QStringLiteral("bench"), results, 0);
        ready = self->WaitMember(QStringLiteral("peer"), 15000) && self->WaitMember(QStringLiteral("bench"), 15000);
    }
    ~Bus()
    {
        self.reset();
        peer.closeWriteChannel();
        if (!peer.waitForFinished(10000))
            peer.kill();
    }

    void WaitFor(MessageId id)
    {
        while (!results->answered.count(id))
            QCoreApplication::processEvents();
        results->answered.erase(id);
    }

    QString context;
    QProcess peer;
    std::shared_ptr<Results> results;
    std::unique_ptr<Vorlix::Dizovi::Context> self;
    bool ready = false;
};

// Ended in main, while the application object still exists.
std::unique_ptr<Bus> g_bus;

Bus& TheBus()
{
    if (!g_bus)
        g_bus = std::make_unique<Bus>();
    return *g_bus;
}

void BM_RoundTrip(benchmark::State& state)
{
    Bus& bus = TheBus();
    if (!bus.ready) {
        state.SkipWithError("the peer did not join");
        return;
    }
    const QByteArray payload(static_cast<int>(state.range(0)), 'p');
    std::vector<double> latenciesUs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bus.WaitFor(bus.self->Say(QStringLiteral("peer"), payload));
        latenciesUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(latenciesUs.begin(), latenciesUs.end());
    if (!latenciesUs.empty()) {
        state.counters["median_us"] = latenciesUs[latenciesUs.size() / 2];
        state.counters["p99_us"] = latenciesUs[std::min(latenciesUs.size() - 1, latenciesUs.size() * 99 / 100)];
    }
    state.counters["msgs_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failed"] = static_cast<double>(bus.results->failed);
}
BENCHMARK(BM_RoundTrip)->Arg(32)->Arg(4096)->MinTime(3.0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Many messages in flight at once: how many round trips a second the bus sustains.
void BM_Pipelined(benchmark::State& state)
{
    Bus& bus = TheBus();
    if (!bus.ready) {
        state.SkipWithError("the peer did not join");
        return;
    }
    const int batch = static_cast<int>(state.range(0));
    const QByteArray payload(32, 'p');
    for (auto _ : state) {
        std::vector<MessageId> ids;
        ids.reserve(static_cast<std::size_t>(batch));
        for (int i = 0; i < batch; ++i)
            ids.push_back(bus.self->Say(QStringLiteral("peer"), payload));
        for (const MessageId id : ids)
            bus.WaitFor(id);
    }
    state.counters["msgs_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * batch, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pipelined)->Arg(100)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    FLAGS_minloglevel = google::GLOG_ERROR;
    google::InitGoogleLogging(argv[0]);
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv, [&] { g_bus.reset(); });
}
