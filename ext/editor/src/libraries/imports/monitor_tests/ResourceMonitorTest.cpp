#include "imports/ImportResourceMonitor.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "Import/Object.h"
#include "PubSub/Publisher.h"
#include "Settings.h"

#include <LoopbackHttpServer.h>
#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <libVQtDownloadManager/DownloadManagerCURL.h>
#include <testsupport/TempDir.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Container = EditorCollection::Container<Import::Object>;
using Statuses = std::vector<int>;

int const registered = 0x06;
int const registeredNew = 0x26;

bool waitUntil(std::function<bool()> const& condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(2);
    }
    return true;
}

QStringList filesIn(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray contentOf(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(QString const& path, QByteArray const& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The import browser: creates the collection and keeps the statuses of every change of them.
class Browser : public EditorCollection::View<Import::Object>
{
public:
    Browser()
    {
        container->collectionId = EditorCollection::CollectionID::IMPORTS;
        doAdd(container, false);
    }
    ~Browser() override { doRemove(container); }

    Statuses statuses() const
    {
        Statuses result;
        for (Import::Object const* item : container->items)
            result.push_back(container->item2status.at(item));
        return result;
    }

    void remove(Import::Object const* item) { change(container)->removeItem(item); }

    Container* container = new Container;
    std::vector<Statuses> changes;

protected:
    void itemsStatusChanged() override { changes.push_back(statuses()); }
};

class Registrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    Registrar()
        : PubSub::Agent("ImportTestRegistrar")
    { }
    Import::Object const* add(QString const& location, QString const& address, int status = registered)
    {
        auto* item = new Import::Object;
        item->location = location.toStdString();
        item->remoteUrl = address.toStdString();
        publish(EditorCollection::RegisterItemRequest<Import::Object>(
            EditorCollection::CollectionID::IMPORTS, item, nullptr, {}, status));
        return item;
    }
};

// What the fake manager was asked, kept beyond the manager's life.
struct ManagerLog
{
    std::vector<QUrl> requests;
    int cancels = 0;
    bool running = false;
    bool destroyed = false;
    // Code that download() itself reports with; 0 reports nothing there.
    int failInside = 0;
};

// A manager whose transfers end when the test says so.
class FakeManager : public Vorlix::Util::DownloadManagerCURL
{
public:
    FakeManager(ManagerLog& log, QString staging)
        : m_log(log)
        , m_staging(std::move(staging))
    { }
    ~FakeManager() override { m_log.destroyed = true; }

    void download(QUrl const& url, QString const& destination) override
    {
        EXPECT_TRUE(destination.isEmpty());
        EXPECT_FALSE(m_log.running) << "a second transfer while one runs";
        m_log.requests.push_back(url);
        m_log.running = true;
        if (m_log.failInside)
            fail(m_log.failInside);
    }
    void cancel() override { ++m_log.cancels; }
    bool isBusy() const override { return m_log.running; }

    // The running transfer ends with its body in a file of the manager's.
    QString succeed(QByteArray const& content = "media")
    {
        QString const path = m_staging + QStringLiteral("/download-%1").arg(++m_files);
        EXPECT_TRUE(writeFile(path, content));
        m_log.running = false;
        emit downloadComplete(0, m_log.requests.back(), path);
        return path;
    }
    void fail(int code = 22)
    {
        m_log.running = false;
        emit downloadComplete(code, m_log.requests.back(), QString());
    }

private:
    ManagerLog& m_log;
    QString m_staging;
    int m_files = 0;
};

class ResourceMonitor : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override
    {
        store = Vorlix::App::SettingsManager::AtPath(filePath("app.ini"));
        Vorlix::App::Application::SetSettingsManager(store);
        root = filePath("Media Content");
        staging = filePath("staging");
        QDir().mkpath(staging);
        Settings::setDownloadableResourcesPath(root);
    }

    void TearDown() override
    {
        delete monitor.data();
        Vorlix::App::Application::SetSettingsManager(nullptr);
    }

    // The monitor as Import::Register makes it, with the fake manager; the collection is looked at from the event loop
    // on.
    void startMonitor()
    {
        fake = new FakeManager(log, staging);
        browser.changes.clear();
        monitor = new Import::ResourceMonitor(fake);
    }

    QString inRoot(QString const& name) const { return root + QLatin1Char('/') + name; }
    static QString address(QString const& name) { return QStringLiteral("https://media.invalid/") + name; }

    bool waitForStatuses(Statuses const& expected)
    {
        bool const reached = waitUntil([&] { return browser.statuses() == expected; });
        EXPECT_EQ(browser.statuses(), expected);
        return reached;
    }

    std::shared_ptr<Vorlix::App::SettingsManager> store;
    QString root;
    QString staging;
    EditorCollection::Controller<Import::Object> controller;
    Browser browser;
    Registrar registrar;
    ManagerLog log;
    FakeManager* fake = nullptr;
    QPointer<Import::ResourceMonitor> monitor;
};

TEST_F(ResourceMonitor, ItemsWhoseFileOrFolderExistsKeepTheirStatusAndAreNotFetched)
{
    ASSERT_TRUE(writeFile(inRoot("music/present.mp3"), "x"));
    QDir().mkpath(inRoot("folder.mp3"));
    // Stock media lie in the resources folder, outside the downloads.
    ASSERT_TRUE(writeFile(filePath("resources/stock.mp3"), "x"));
    registrar.add(inRoot("music/present.mp3"), address("present.mp3"));
    registrar.add(inRoot("folder.mp3"), address("folder.mp3"), registeredNew);
    registrar.add(filePath("resources/stock.mp3"), QString(), registeredNew);
    registrar.add(inRoot("missing.mp3"), address("missing.mp3"));
    startMonitor();

    waitForStatuses({registered, registeredNew, registeredNew, 0x01});
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.requests[0], QUrl(address("missing.mp3")));
}

TEST_F(ResourceMonitor, MissingFilesAreMarkedInOneChangeAndFetchedOneAfterAnotherIntoTheirLocations)
{
    auto const* first = registrar.add(inRoot("music/a/first.mp3"), address("first.mp3"));
    registrar.add(inRoot("sounds/second.wav"), address("second.wav"), registeredNew);
    registrar.add(inRoot("third.png"), address("third.png"));
    startMonitor();

    ASSERT_TRUE(waitForStatuses({0x01, 0x21, 0x01}));
    EXPECT_EQ(browser.changes, (std::vector<Statuses> {{0x01, 0x21, 0x01}}));
    ASSERT_EQ(log.requests, (std::vector<QUrl> {QUrl(address("first.mp3"))}));

    // Success: the missing folders are made and the file is moved there.
    fake->succeed("first body");
    EXPECT_EQ(contentOf(QString::fromStdString(first->location)), "first body");
    EXPECT_EQ(log.requests.size(), 2u);
    ASSERT_TRUE(waitForStatuses({0x06, 0x21, 0x01}));

    // Failure: the error shows with the downloading bit, and the next starts at once.
    fake->fail();
    EXPECT_EQ(log.requests.size(), 3u);
    ASSERT_TRUE(waitForStatuses({0x06, 0x29, 0x01}));

    fake->succeed("third body");
    ASSERT_TRUE(waitForStatuses({0x06, 0x29, 0x06}));
    EXPECT_EQ(contentOf(inRoot("third.png")), "third body");
    EXPECT_EQ(log.requests,
        (std::vector<QUrl> {QUrl(address("first.mp3")), QUrl(address("second.wav")), QUrl(address("third.png"))}));
    EXPECT_TRUE(filesIn(staging).isEmpty());

    // Items registered later are examined the same way.
    registrar.add(inRoot("later.mp3"), address("later.mp3"), registeredNew);
    ASSERT_TRUE(waitForStatuses({0x06, 0x29, 0x06, 0x21}));
    EXPECT_EQ(log.requests.back(), QUrl(address("later.mp3")));
}

TEST_F(ResourceMonitor, FailureReportedFromInsideDownloadLeavesTheErrorWithoutTheDownloadingBit)
{
    log.failInside = 7;
    registrar.add(inRoot("a.mp3"), address("a.mp3"));
    registrar.add(inRoot("b.mp3"), address("b.mp3"), registeredNew);
    startMonitor();

    ASSERT_TRUE(waitForStatuses({0x08, 0x28}));
    EXPECT_EQ(log.requests.size(), 2u);
}

TEST_F(ResourceMonitor, RemovingAQueuedItemUnqueuesItAndRemovingTheRunningOneCancelsIt)
{
    auto const* running = registrar.add(inRoot("a.mp3"), address("a.mp3"));
    auto const* queued = registrar.add(inRoot("b.mp3"), address("b.mp3"));
    registrar.add(inRoot("c.mp3"), address("c.mp3"));
    startMonitor();
    ASSERT_TRUE(waitForStatuses({0x01, 0x01, 0x01}));

    browser.remove(queued);
    EXPECT_EQ(log.cancels, 0);
    browser.remove(running);
    EXPECT_EQ(log.cancels, 1);
    // Only the report of the cancelled transfer starts the next one.
    EXPECT_EQ(log.requests.size(), 1u);
    QString const late = fake->succeed();
    ASSERT_EQ(log.requests.size(), 2u);
    EXPECT_EQ(log.requests[1], QUrl(address("c.mp3")));
    EXPECT_FALSE(QFile::exists(inRoot("a.mp3")));
    EXPECT_FALSE(QFile::exists(late));
    fake->fail();
    ASSERT_TRUE(waitForStatuses({0x09}));
}

TEST_F(ResourceMonitor, LocationsOutsideTheDownloadsOrWithoutAnAddressFailAtOnceWithoutATransfer)
{
    QDir().mkpath(root);
    QDir().mkpath(filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(filePath("elsewhere"), inRoot("linked")));
    ASSERT_TRUE(QFile::link(filePath("elsewhere/none.mp3"), inRoot("dangling.mp3")));
    struct Case
    {
        char const* name;
        QString location;
        QString address;
    } const cases[] = {
        {"empty location", QString(), address("x.mp3")},
        {"empty address", inRoot("no-address.mp3"), QString()},
        {"relative location", QStringLiteral("music/relative.mp3"), address("x.mp3")},
        {"climbs out", inRoot("../outside.mp3"), address("x.mp3")},
        {"climbs and comes back", inRoot("music/../back.mp3"), address("x.mp3")},
        {"another absolute path", filePath("elsewhere/absolute.mp3"), address("x.mp3")},
        {"a folder named like the downloads", root + QStringLiteral(" 2/x.mp3"), address("x.mp3")},
        {"through a symbolic link", inRoot("linked/x.mp3"), address("x.mp3")},
        {"a dangling symbolic link", inRoot("dangling.mp3"), address("x.mp3")},
    };
    for (Case const& c : cases)
        registrar.add(c.location, c.address, registeredNew);
    registrar.add(inRoot("valid.mp3"), address("valid.mp3"));
    startMonitor();

    Statuses expected(std::size(cases), 0x28);
    expected.push_back(0x01);
    ASSERT_TRUE(waitForStatuses(expected));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(browser.statuses()[i], 0x28) << cases[i].name;
    EXPECT_EQ(log.requests, (std::vector<QUrl> {QUrl(address("valid.mp3"))}));
    EXPECT_TRUE(filesIn(filePath("elsewhere")).isEmpty());
}

TEST_F(ResourceMonitor, AFetchedFileThatCannotBePlacedIsAnErrorAndIsRemoved)
{
    struct Case
    {
        char const* name;
        QString location;
        std::function<void()> during;
    } const cases[] = {
        {"a file where its folder should be", inRoot("blocked/x.mp3"),
            [this] { ASSERT_TRUE(writeFile(inRoot("blocked"), "not a folder")); }},
        {"a symbolic link appears on the way", inRoot("music/x.mp3"),
            [this] {
                QDir().mkpath(filePath("elsewhere"));
                QDir().mkpath(root);
                ASSERT_TRUE(QFile::link(filePath("elsewhere"), inRoot("music")));
            }},
    };
    for (Case const& c : cases)
        registrar.add(c.location, address(c.name));
    startMonitor();
    ASSERT_TRUE(waitForStatuses({0x01, 0x01}));

    std::vector<QString> staged;
    for (Case const& c : cases) {
        c.during();
        staged.push_back(fake->succeed());
    }
    ASSERT_TRUE(waitForStatuses({0x09, 0x09}));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(QFile::exists(staged[i])) << cases[i].name;
        EXPECT_FALSE(QFileInfo::exists(cases[i].location)) << cases[i].name;
    }
    EXPECT_TRUE(filesIn(filePath("elsewhere")).isEmpty());
}

TEST_F(ResourceMonitor, TwoItemsWithOneAddressBothGetTheirFile)
{
    registrar.add(inRoot("one/song.mp3"), address("song.mp3"));
    registrar.add(inRoot("two/song.mp3"), address("song.mp3"), registeredNew);
    startMonitor();
    ASSERT_TRUE(waitForStatuses({0x01, 0x21}));

    fake->succeed("one");
    fake->succeed("two");
    ASSERT_TRUE(waitForStatuses({0x06, 0x26}));
    EXPECT_EQ(contentOf(inRoot("one/song.mp3")), "one");
    EXPECT_EQ(contentOf(inRoot("two/song.mp3")), "two");
    EXPECT_EQ(log.requests.size(), 2u);
}

TEST_F(ResourceMonitor, TwoItemsWithOneLocationAreBothDoneAndTheSecondFileIsRemoved)
{
    registrar.add(inRoot("shared.mp3"), address("first.mp3"));
    registrar.add(inRoot("shared.mp3"), address("second.mp3"));
    startMonitor();
    ASSERT_TRUE(waitForStatuses({0x01, 0x01}));

    fake->succeed("first");
    ASSERT_TRUE(waitForStatuses({0x06, 0x06}));
    // The location is queued twice, each time with the address it holds last.
    ASSERT_EQ(log.requests.size(), 2u);
    EXPECT_EQ(log.requests[1], QUrl(address("second.mp3")));
    QString const second = fake->succeed("second");
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(contentOf(inRoot("shared.mp3")), "first");
    EXPECT_EQ(browser.statuses(), (Statuses {0x06, 0x06}));
}

TEST_F(ResourceMonitor, AnAddressThatTheUrlRewritesIsStillMarked)
{
    // Parsed and turned back into text, these read differently.
    QString const addresses[] = {QStringLiteral("HTTPS://Media.Invalid/a b.mp3"),
        QStringLiteral("https://media.invalid/%7Euser/x.mp3"), QStringLiteral("https://media.invalid:443/y.mp3")};
    for (int i = 0; i < 3; ++i)
        registrar.add(inRoot(QStringLiteral("rewritten%1.mp3").arg(i)), addresses[i]);
    startMonitor();
    ASSERT_TRUE(waitForStatuses({0x01, 0x01, 0x01}));

    fake->succeed();
    fake->fail();
    fake->succeed();
    ASSERT_TRUE(waitForStatuses({0x06, 0x09, 0x06}));
}

TEST_F(ResourceMonitor, ARunningTransferWithoutLocationStillKeepsTheNextOneWaiting)
{
    startMonitor();
    monitor->download(QString(), address("nowhere.mp3"));
    monitor->download(inRoot("next.mp3"), address("next.mp3"));
    EXPECT_EQ(log.requests.size(), 1u);
    QString const staged = fake->succeed();
    EXPECT_FALSE(QFile::exists(staged));
    EXPECT_EQ(log.requests.size(), 2u);
    fake->succeed("next");
    EXPECT_EQ(contentOf(inRoot("next.mp3")), "next");
}

TEST_F(ResourceMonitor, QuittingWhileBusyCancelsAndDropsStatusesNotYetWritten)
{
    registrar.add(inRoot("a.mp3"), address("a.mp3"));
    registrar.add(inRoot("b.mp3"), address("b.mp3"));
    startMonitor();
    ASSERT_TRUE(waitForStatuses({0x01, 0x01}));

    fake->succeed();
    QObject quitter;
    QObject::connect(&quitter, &QObject::objectNameChanged, monitor.data(), &Import::ResourceMonitor::finalize);
    quitter.setObjectName("quit");
    EXPECT_TRUE(monitor.isNull());
    EXPECT_EQ(log.cancels, 1);
    EXPECT_TRUE(log.destroyed);
    QTest::qWait(20);
    EXPECT_EQ(browser.statuses(), (Statuses {0x01, 0x01}));
}

// The monitor with its own manager, against a server on this machine.
class ResourceMonitorOnline : public ResourceMonitor
{
protected:
    QString served(QString const& name) const { return server.url(QLatin1Char('/') + name).toString(); }

    Klipwerk::Test::LoopbackHttpServer server;
};

TEST_F(ResourceMonitorOnline, ItemsAreFetchedFromTheServerIntoTheirLocationOrFail)
{
    QByteArray const body = QByteArray(200000, 'm') + "end";
    server.serve("/music/song.mp3", body);
    registrar.add(inRoot("music/song.mp3"), served("music/song.mp3"));
    registrar.add(inRoot("music/gone.mp3"), served("music/gone.mp3"), registeredNew);
    browser.changes.clear();
    monitor = new Import::ResourceMonitor;

    ASSERT_TRUE(waitForStatuses({0x06, 0x29}));
    EXPECT_EQ(browser.changes.front(), (Statuses {0x01, 0x21}));
    EXPECT_EQ(contentOf(inRoot("music/song.mp3")), body);
    EXPECT_EQ(filesIn(inRoot("music")), QStringList {"song.mp3"});
    EXPECT_EQ(server.hits("/music/song.mp3"), 1);
}

TEST_F(ResourceMonitorOnline, QuittingDuringASlowTransferEndsItWithoutAReportOrAFile)
{
    server.stall("/slow.mp4", "a little", 50000000);
    QSignalSpy stalled(&server, &Klipwerk::Test::LoopbackHttpServer::stalled);
    registrar.add(inRoot("video/slow.mp4"), served("slow.mp4"));
    monitor = new Import::ResourceMonitor;
    ASSERT_TRUE(stalled.wait(10000));
    ASSERT_TRUE(waitForStatuses({0x01}));

    QElapsedTimer timer;
    timer.start();
    monitor->finalize();
    EXPECT_LT(timer.elapsed(), 3000);
    QCoreApplication::sendPostedEvents();
    QTest::qWait(20);
    EXPECT_EQ(browser.statuses(), (Statuses {0x01}));
    EXPECT_FALSE(QFileInfo::exists(inRoot("video")));
}

} // namespace
