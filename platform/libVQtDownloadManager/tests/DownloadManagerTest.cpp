#include "LoopbackHttpServer.h"

#include <libVQtDownloadManager/DownloadManagerCURL.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <dlfcn.h>

namespace {

using Vorlix::Util::DownloadManagerCURL;

struct Report
{
    int code;
    QUrl url;
    QString path;
};

// Keeps every report of a manager, in arrival order.
class Reports : public QObject
{
public:
    explicit Reports(DownloadManagerCURL& manager)
    {
        connect(&manager, &DownloadManagerCURL::downloadComplete, this, [this](int code, QUrl url, QString path) {
            list.push_back({code, url, path});
        });
    }
    bool waitFor(size_t count, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (list.size() < count && timer.elapsed() < timeoutMs)
            QTest::qWait(10);
        return list.size() >= count;
    }
    std::vector<Report> list;
};

QStringList filesIn(QString const& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

bool curlLoaded()
{
    void* handle = dlopen(KW_CURL_SONAME, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

class DownloadManager : public Klipwerk::Test::TempDir
{
protected:
    Klipwerk::Test::LoopbackHttpServer server;
};

TEST_F(DownloadManager, EveryTransferEndsOnceInRequestOrderWithItsUrlAndOnlyCompleteBodiesAreKept)
{
    QByteArray const body = QByteArray(150000, 'x') + "end";
    server.serve("/media/song.mp3", body);
    server.status("/missing.mp3", 404);
    server.status("/broken.mp3", 500);
    server.redirect("/to-file", "file:///etc/hostname");
    server.redirect("/to-ftp", "ftp://127.0.0.1/x");
    for (int hop = 1; hop <= 6; ++hop)
        server.redirect(QString("/hop%1").arg(hop), QString("/hop%1").arg(hop - 1));
    server.serve("/hop0", "arrived");
    server.stall("/declared-huge", QByteArray(), qint64(3) << 30);
    server.chunked("/streamed-big", 600000);
    server.stall("/stalls", QByteArray(), 100000);

    struct Case
    {
        QUrl url;
        bool succeeds;
        QByteArray content;
    };
    // A query and an encoded space: the report carries the URL object as requested.
    Case const cases[] = {
        {server.url("/media/song.mp3?take=1%202"), false, {}},
        {server.url("/media/song.mp3"), true, body},
        {server.url("/missing.mp3"), false, {}},
        {server.url("/broken.mp3"), false, {}},
        {server.url("/to-file"), false, {}},
        {server.url("/to-ftp"), false, {}},
        {server.url("/hop5"), true, "arrived"},
        {server.url("/hop6"), false, {}},
        {server.url("/declared-huge"), false, {}},
        {server.url("/streamed-big"), false, {}},
        {server.url("/stalls"), false, {}},
        {QUrl("file:///etc/hostname"), false, {}},
        {QUrl("ftp://127.0.0.1/song.mp3"), false, {}},
        {QUrl("http:///no-host"), false, {}},
        {QUrl("relative/song.mp3"), false, {}},
        {QUrl(), false, {}},
    };

    DownloadManagerCURL manager;
    DownloadManagerCURL::Limits limits;
    limits.stallSeconds = 1;
    limits.maximumSize = 500000;
    manager.setLimits(limits);
    Reports reports(manager);
    EXPECT_FALSE(manager.isBusy());
    for (Case const& c : cases)
        manager.download(c.url, path());
    EXPECT_TRUE(manager.isBusy());
    // Never from inside download().
    EXPECT_TRUE(reports.list.empty());

    size_t const count = std::size(cases);
    ASSERT_TRUE(reports.waitFor(count));
    QTest::qWait(50);
    ASSERT_EQ(reports.list.size(), count);
    EXPECT_FALSE(manager.isBusy());
    QStringList kept;
    for (size_t i = 0; i < count; ++i) {
        Case const& c = cases[i];
        Report const& report = reports.list[i];
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(report.url, c.url);
        EXPECT_EQ(report.code == 0, c.succeeds) << report.code;
        if (!c.succeeds) {
            EXPECT_TRUE(report.path.isEmpty());
            continue;
        }
        EXPECT_EQ(QFileInfo(report.path).absolutePath(), QFileInfo(path()).absoluteFilePath());
        QFile file(report.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
        kept << QFileInfo(report.path).fileName();
    }
    // Failed and refused transfers leave no partial file behind.
    kept.sort();
    EXPECT_EQ(filesIn(path()), kept);
    // Refused addresses are never asked for; a refused redirect is not followed.
    EXPECT_EQ(server.hits("/to-file"), 1);
    EXPECT_EQ(server.hits("/hop0"), 1);
}

// libcurl and the libraries it pulls in stay out of a process until it downloads something.
TEST_F(DownloadManager, OpensLibcurlAtTheFirstDownloadNotWhenMade)
{
    // In a process of its own: other tests of this one may have downloaded before.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            bool const atStart = curlLoaded();
            server.serve("/a", "fetched");
            DownloadManagerCURL manager;
            Reports reports(manager);
            bool const whenMade = curlLoaded();
            manager.download(server.url("/a"), path());
            bool const fetched = reports.waitFor(1) && reports.list[0].code == 0;
            std::fprintf(stderr, "loaded at start %d, when made %d, after a download (%d) %d\n", int(atStart),
                int(whenMade), int(fetched), int(curlLoaded()));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "loaded at start 0, when made 0, after a download \\(1\\) 1");
}

TEST_F(DownloadManager, CancelAbortsTheRunningAndWaitingTransfersEachReportedOnceAndLaterOnesRun)
{
    server.stall("/slow.mp4", "a little", 10000000);
    server.serve("/next.mp4", "next");
    DownloadManagerCURL manager;
    Reports reports(manager);
    QSignalSpy stalled(&server, &Klipwerk::Test::LoopbackHttpServer::stalled);
    manager.download(server.url("/slow.mp4"), path());
    manager.download(server.url("/next.mp4"), path());
    ASSERT_TRUE(stalled.wait(10000));

    QElapsedTimer timer;
    timer.start();
    manager.cancel();
    EXPECT_TRUE(manager.isBusy());
    ASSERT_TRUE(reports.waitFor(2));
    // Aborted at once, not when the stalled server would time out.
    EXPECT_LT(timer.elapsed(), 3000);
    for (Report const& report : reports.list) {
        EXPECT_NE(report.code, 0);
        EXPECT_TRUE(report.path.isEmpty());
    }
    EXPECT_EQ(reports.list[0].url, server.url("/slow.mp4"));
    EXPECT_EQ(reports.list[1].url, server.url("/next.mp4"));
    EXPECT_EQ(server.hits("/next.mp4"), 0);
    EXPECT_FALSE(manager.isBusy());
    EXPECT_TRUE(filesIn(path()).isEmpty());

    manager.download(server.url("/next.mp4"), path());
    ASSERT_TRUE(reports.waitFor(3));
    EXPECT_EQ(reports.list[2].code, 0);
    QTest::qWait(50);
    EXPECT_EQ(reports.list.size(), 3u);
}

TEST_F(DownloadManager, DestroyedDuringASlowTransferItJoinsAtOnceReportsNothingAndLeavesNoFile)
{
    server.stall("/slow.mp4", "a little", 10000000);
    QSignalSpy stalled(&server, &Klipwerk::Test::LoopbackHttpServer::stalled);
    QObject receiver;
    int received = 0;
    auto manager = std::make_unique<DownloadManagerCURL>();
    QObject::connect(manager.get(), &DownloadManagerCURL::downloadComplete, &receiver, [&received] { ++received; });
    manager->download(server.url("/slow.mp4"), path());
    manager->download(server.url("/slow.mp4"), path());
    ASSERT_TRUE(stalled.wait(10000));

    QElapsedTimer timer;
    timer.start();
    manager.reset();
    EXPECT_LT(timer.elapsed(), 3000);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(received, 0);
    EXPECT_TRUE(filesIn(path()).isEmpty());
}

} // namespace
