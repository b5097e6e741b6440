// Uploading 1 GiB to a loopback server: through the video-network protocol (resumable session, the file
// streamed from disk in pieces) and, in the same iteration, with `curl -T` to the same server, which reads
// and drops both bodies the same way on a thread of its own. Counters: each side's throughput, their ratio
// and the protocol's memory growth (resident set before and after, and its peak during the upload, from
// /proc/self/status). KW_SOCIAL_BENCH_MIB sets the file size (default 1024).
#include "FakeVideoServer.h"
#include "ProtocolTestSupport.h"

#include <socialproto/YoutubeProtocol.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Klipwerk::Test;
using Vorlix::Social::RequestId;
using Vorlix::Social::RequestResult;
using Vorlix::Social::RequestSucceeded;
using Vorlix::Social::YoutubeProtocol;

namespace {

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray const& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

qint64 fileBytes()
{
    qint64 const mib = qEnvironmentVariableIntValue("KW_SOCIAL_BENCH_MIB");
    return (mib > 0 ? mib : 1024) << 20;
}

// A sparse file of the size, removed with its folder.
struct BenchFile
{
    BenchFile()
    {
        path = dir.filePath(QStringLiteral("upload.mp4"));
        int const fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ok = fd >= 0 && ::ftruncate(fd, fileBytes()) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    QTemporaryDir dir;
    QString path;
    bool ok = false;
};

void BM_UploadOneGiB(benchmark::State& state)
{
    BenchFile file;
    if (!file.ok || QProcess::execute(QStringLiteral("curl"), {QStringLiteral("--version")}) != 0) {
        state.SkipWithError("no file or no curl");
        return;
    }
    // The server on its own thread, so that both clients meet the same reader.
    QThread serverThread;
    auto* server = new FakeVideoServer;
    server->moveToThread(&serverThread);
    QObject::connect(&serverThread, &QThread::finished, server, &QObject::deleteLater);
    serverThread.start();
    bool started = false;
    QMetaObject::invokeMethod(
        server, [&] { started = server->start(); }, Qt::BlockingQueuedConnection);
    if (!started) {
        state.SkipWithError("server did not start");
        return;
    }
    server->acceptAccessToken("bench-access");
    server->keptBody = 0;

    MemoryStore store;
    store.values.insert(accessTokenKey(), QStringLiteral("bench-access"));
    store.values.insert(refreshTokenKey(), QStringLiteral("bench-refresh"));

    double const bytes = double(fileBytes());
    double protocolSeconds = 0, curlSeconds = 0, growth = 0, peakGrowth = 0;
    int runs = 0;
    bool failed = false;
    for (auto _ : state) {
        {
            YoutubeProtocol protocol({QStringLiteral("bench"), QString(), QString(), QString()}, nullptr);
            protocol.setEndpoints(server->endpoints());
            protocol.setStore(&store);
            double const before = residentMiB();
            double peak = before;
            bool finished = false;
            RequestResult result = -1;
            QElapsedTimer timer;
            timer.start();
            RequestId const id = protocol.uploadVideo(
                file.path, {{YoutubeProtocol::FIELD_TITLE, QStringLiteral("bench")}},
                [&](RequestId, RequestResult r, QUrl const&) {
                    result = r;
                    finished = true;
                },
                [&](RequestId, int) { peak = qMax(peak, residentMiB()); });
            if (id < 0 || !waitUntil([&] { return finished; }, 600000) || result != RequestSucceeded) {
                failed = true;
                break;
            }
            protocolSeconds += timer.nsecsElapsed() / 1e9;
            QCoreApplication::processEvents();
            growth = qMax(growth, residentMiB() - before);
            peakGrowth = qMax(peakGrowth, peak - before);
        }
        QElapsedTimer timer;
        timer.start();
        int const curl = QProcess::execute(QStringLiteral("curl"),
            {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-H"),
                QStringLiteral("Expect:"), QStringLiteral("-T"), file.path,
                server->url(QStringLiteral("/put")).toString()});
        if (curl != 0) {
            failed = true;
            break;
        }
        curlSeconds += timer.nsecsElapsed() / 1e9;
        ++runs;
    }
    serverThread.quit();
    serverThread.wait();
    if (failed || runs == 0) {
        state.SkipWithError("an upload failed");
        return;
    }
    double const protocolMBps = bytes * runs / protocolSeconds / 1e6;
    double const curlMBps = bytes * runs / curlSeconds / 1e6;
    state.counters["protocol_MBps"] = protocolMBps;
    state.counters["curl_MBps"] = curlMBps;
    state.counters["ratio"] = protocolMBps / curlMBps;
    state.counters["rss_growth_MiB"] = growth;
    state.counters["rss_peak_growth_MiB"] = peakGrowth;
    state.SetBytesProcessed(int64_t(bytes) * runs * 2);
}

BENCHMARK(BM_UploadOneGiB)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
