#include "PackageZipSupport.h"
#include "TaskTestSupport.h"

#include "Bundle/DescriptionParseRules.h"
#include "Package/DeployRequest.h"
#include "Package/DeployTask.h"
#include "Package/Deployer.h"
#include "Package/StorageUpdateRequest.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Settings.h"
#include "Task/Controller.h"
#include "Task/View.h"

#include <testsupport/LogLines.h>
#include <testsupport/TempDir.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace PackageZipTest;
using TaskTest::settle;
using TaskTest::waitUntil;

namespace {

using Klipwerk::Test::LogLines;

class PackageDeploy : public Klipwerk::Test::TempDir
{
protected:
    PackageDeploy()
        : m_savedData(qgetenv("XDG_DATA_HOME"))
    {
        // Each case has a data folder of its own: the cases run in parallel processes.
        qputenv("XDG_DATA_HOME", filePath(QStringLiteral("data")).toUtf8());
        QDir().mkpath(outside());
        QDir().mkpath(filePath(QStringLiteral("in")));
        QObject::connect(&tasks, &Task::Controller::isBusy, [this] { m_busy = true; });
        QObject::connect(&tasks, &Task::Controller::isIdle, [this] { m_busy = false; });
    }
    ~PackageDeploy() override { qputenv("XDG_DATA_HOME", m_savedData); }

    void TearDown() override
    {
        // Nothing of the deployer is left running into the next case.
        EXPECT_TRUE(waitUntil([this] { return watcher.allRemoved(); }));
        settle();
    }

    bool tasksBusy() const { return m_busy; }

    static QString deployment() { return Settings::packageDeploymentPath(); }
    QString outside() const { return filePath(QStringLiteral("outside")); }

    QString package(QString const& name, QList<Entry> const& entries) const
    {
        QString const path = filePath(QStringLiteral("in/%1.vpack").arg(name));
        EXPECT_TRUE(BundleTest::writeZip(path, entries)) << path.toStdString();
        return path;
    }
    QString package(QString const& name, QString const& uuid, QList<Entry> const& extra = {}) const
    {
        return package(name, packageEntries(descriptor(uuid), extra));
    }

    void deploy(QStringList const& paths)
    {
        std::deque<Types::String> files(paths.begin(), paths.end());
        requests.publish(Package::DeployRequest(std::move(files)));
    }

    bool waitForUpdates(int count)
    {
        return waitUntil([&] { return watcher.updates >= count && watcher.allRemoved(); });
    }

    // Every file and folder below `folder`, hidden ones too, relative to it.
    static QStringList treeOf(QString const& folder)
    {
        QStringList found;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(folder).relativeFilePath(it.next()));
        found.sort();
        return found;
    }
    // The entries of the deployment folder itself.
    static QStringList deployedNames()
    {
        QStringList names
            = QDir(deployment()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    static QStringList treeOfEntries(QList<Entry> const& entries)
    {
        QStringList tree;
        for (Entry const& entry : entries) {
            QStringList const parts = entry.name.split(QLatin1Char('/'));
            for (int depth = 1; depth <= parts.size(); ++depth)
                tree.append(QStringList(parts.mid(0, depth)).join(QLatin1Char('/')));
        }
        tree.removeDuplicates();
        tree.sort();
        return tree;
    }

    // The controller outlives the deployer, as at start-up.
    Task::Controller tasks;
    Bundle::DescriptionParseRules const rules {QStringLiteral("version.xml"), QStringLiteral("config.xml")};
    std::unique_ptr<Package::Deployer> deployer = std::make_unique<Package::Deployer>(rules);
    Watcher watcher;
    LogLines log;

private:
    struct Requests : PubSub::Publisher<Package::DeployRequest>
    {
        Requests()
            : PubSub::Agent("PackageDeployTest::Requests")
        { }
    } requests;
    QByteArray const m_savedData;
    bool m_busy = false;
};

// ---------------------------------------------------------------------------------------------

struct GoodCase
{
    char const* name;
    QString uuid;
};

void PrintTo(GoodCase const& row, std::ostream* out)
{
    *out << row.name;
}

class PackageDeployGood : public PackageDeploy, public ::testing::WithParamInterface<GoodCase>
{
};

TEST_P(PackageDeployGood, OneTaskUnpacksTheTreeUnderTheUuidThenOneUpdateAndALoadedUuidStartsNothing)
{
    QString const uuid = GetParam().uuid;
    QList<Entry> const entries = packageEntries(descriptor(uuid), {{QStringLiteral("media/clip.txt"), "clip"}});
    deploy({package(QStringLiteral("good"), entries)});
    ASSERT_TRUE(waitForUpdates(1));
    settle();

    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(watcher.unfinishedAtUpdates, 0);
    ASSERT_EQ(watcher.added.size(), 1u);
    EXPECT_EQ(watcher.kinds.front(), std::make_pair(Task::Object::Computing, Task::Object::Priority(0)));
    // The folder is named by the uuid exactly, and nothing of the unpacking is left beside it.
    EXPECT_EQ(deployedNames(), QStringList {uuid});
    QString const folder = QDir(deployment()).filePath(uuid);
    EXPECT_EQ(treeOf(folder), treeOfEntries(entries));
    EXPECT_EQ(BundleTest::readFile(folder + QStringLiteral("/media/clip.txt")), QByteArray("clip"));
    EXPECT_TRUE(log.linesFrom(google::GLOG_WARNING).empty()) << log.linesFrom(google::GLOG_WARNING).front();

    deployer->setDeployedPackagesUuids({uuid.toStdString()});
    deploy({package(QStringLiteral("again"), entries)});
    settle();
    EXPECT_EQ(watcher.added.size(), 1u);
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_TRUE(log.linesFrom(google::GLOG_WARNING).empty()) << log.linesFrom(google::GLOG_WARNING).front();
}

INSTANTIATE_TEST_SUITE_P(Uuids, PackageDeployGood,
    ::testing::Values(GoodCase {"Plain", QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")},
        GoodCase {"SurroundingBlanksKept", QStringLiteral("  spaced uuid \t")},
        // 255 bytes of UTF-8, the longest folder name.
        GoodCase {"LongestFolderName", QString(127, QChar(0x00e9)) + QLatin1Char('a')}),
    [](::testing::TestParamInfo<GoodCase> const& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

// A package that is refused, sent in one request before a good one.
struct RefusedCase
{
    char const* name;
    // Writes the package under `path`; `outside` is a folder no package may write to.
    std::function<void(QString const& path, QString const& outside)> write;
    // The start of the line that tells why; "%1" stands for the package path.
    QString report;
    // Refused only once unpacked: a task ran for it.
    bool unpacked;
};

void PrintTo(RefusedCase const& row, std::ostream* out)
{
    *out << row.name;
}

QString const kRefusedUuid = QStringLiteral("refused-uuid");

std::function<void(QString const&, QString const&)> withDescriptor(QByteArray const& text)
{
    return
        [text](QString const& path, QString const&) { ASSERT_TRUE(BundleTest::writeZip(path, packageEntries(text))); };
}

std::function<void(QString const&, QString const&)> withEntries(
    std::function<QList<Entry>(QString const& outside)> const& extra)
{
    return [extra](QString const& path, QString const& outside) {
        ASSERT_TRUE(BundleTest::writeZip(path, packageEntries(descriptor(kRefusedUuid), extra(outside))));
    };
}

class PackageDeployRefused : public PackageDeploy, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(PackageDeployRefused, NothingIsWrittenNoFolderIsLeftAndTheNextPathStillDeploys)
{
    RefusedCase const& row = GetParam();
    QString const refused = filePath(QStringLiteral("in/refused.vpack"));
    row.write(refused, outside());
    QString const good = package(QStringLiteral("good"), QStringLiteral("good-uuid"));
    deploy({refused, good});
    ASSERT_TRUE(waitForUpdates(1));
    settle();

    EXPECT_EQ(watcher.added.size(), row.unpacked ? 2u : 1u);
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(deployedNames(), QStringList {QStringLiteral("good-uuid")});
    EXPECT_EQ(treeOf(outside()), QStringList());
    std::string const report = QString(row.report).replace(QStringLiteral("%1"), refused).toStdString();
    EXPECT_EQ(int(log.linesFrom(google::GLOG_WARNING, report).size()), 1) << report;
}

QString const kTooLong = QString(128, QChar(0x00e9));

INSTANTIATE_TEST_SUITE_P(Packages, PackageDeployRefused,
    ::testing::Values(RefusedCase {"Version0", withDescriptor(descriptor(QStringLiteral("0"), kRefusedUuid)),
                          QStringLiteral("Unsupported package version of package: refused-uuid"), false},
        RefusedCase {"Version2", withDescriptor(descriptor(QStringLiteral("2"), kRefusedUuid)),
            QStringLiteral("Unsupported package version of package: refused-uuid"), false},
        RefusedCase {"VersionNotANumber", withDescriptor(descriptor(QStringLiteral("x"), kRefusedUuid)),
            QStringLiteral("Unsupported package version of package: refused-uuid"), false},
        RefusedCase {"VersionMissing", withDescriptor(descriptor(std::nullopt, kRefusedUuid)),
            QStringLiteral("Unsupported package version of package: refused-uuid"), false},
        RefusedCase {"NoAdditionals", withDescriptor(descriptor(QStringLiteral("1"), std::nullopt, false)),
            QStringLiteral("Empty package uuid!"), false},
        RefusedCase {"NoUuid", withDescriptor(descriptor(QStringLiteral("1"), std::nullopt)),
            QStringLiteral("Empty package uuid!"), false},
        RefusedCase {"UuidDotDot", withDescriptor(descriptor(QStringLiteral(".."))),
            QStringLiteral("Package uuid is not a folder name: .."), false},
        RefusedCase {"UuidWithSeparator", withDescriptor(descriptor(QStringLiteral("a/b"))),
            QStringLiteral("Package uuid is not a folder name: a/b"), false},
        RefusedCase {"Uuid256Bytes", withDescriptor(descriptor(kTooLong)),
            QStringLiteral("Package uuid is not a folder name: ") + kTooLong, false},
        RefusedCase {"NotAZip",
            [](QString const& path, QString const&) { ASSERT_TRUE(BundleTest::writeFile(path, "no zip here")); },
            QStringLiteral("Error while unpack archive: "), false},
        RefusedCase {"NoDescriptor",
            [](QString const& path, QString const&) {
                ASSERT_TRUE(BundleTest::writeZip(path, {{QStringLiteral("config.xml"), "<archive/>"}}));
            },
            QStringLiteral("Error while unpack archive: "), false},
        // Read before anything is checked, so a descriptor that inflates far is not read whole.
        RefusedCase {"HugeDescriptor", withDescriptor(descriptor(kRefusedUuid) + QByteArray(1024 * 1024, ' ')),
            QStringLiteral("Error while unpack archive: "), false},
        RefusedCase {"EntryClimbingOut", withEntries([](QString const&) {
                         return QList<Entry> {{QStringLiteral("../x"), "x"}};
                     }),
            QStringLiteral("Package %1 was not deployed"), true},
        RefusedCase {"AbsoluteEntry", withEntries([](QString const& outside) {
                         return QList<Entry> {{outside + QStringLiteral("/abs"), "x"}};
                     }),
            QStringLiteral("Package %1 was not deployed"), true},
        RefusedCase {"LinkEntry", withEntries([](QString const& outside) {
                         return QList<Entry> {{QStringLiteral("link"), outside.toUtf8(), true},
                             {QStringLiteral("link/through.txt"), "x"}};
                     }),
            QStringLiteral("Package %1 was not deployed"), true},
        RefusedCase {"DamagedEntry",
            [](QString const& path, QString const& outside) {
                withEntries([](QString const&) {
                    return QList<Entry> {{QStringLiteral("media/damaged.bin"), QByteArray(4096, 'd')}};
                })(path, outside);
                ASSERT_TRUE(damageChecksum(path, QStringLiteral("media/damaged.bin")));
            },
            QStringLiteral("Package %1 was not deployed"), true}),
    [](::testing::TestParamInfo<RefusedCase> const& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

TEST_F(PackageDeploy, TwoPathsOfOneUuidStartOneTaskForTheFirst)
{
    QString const first
        = package(QStringLiteral("first"), QStringLiteral("same"), {{QStringLiteral("which"), "first"}});
    QString const second
        = package(QStringLiteral("second"), QStringLiteral("same"), {{QStringLiteral("which"), "second"}});
    deploy({first, second});
    ASSERT_TRUE(waitForUpdates(1));
    settle();

    EXPECT_EQ(watcher.packagePaths, std::vector<QString> {first});
    EXPECT_EQ(BundleTest::readFile(QDir(deployment()).filePath(QStringLiteral("same/which"))), QByteArray("first"));
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_TRUE(log.linesFrom(google::GLOG_WARNING).empty()) << log.linesFrom(google::GLOG_WARNING).front();
}

TEST_F(PackageDeploy, TwoNewPackagesGiveOneUpdateOnceBothHaveFinished)
{
    deploy({package(QStringLiteral("a"), QStringLiteral("uuid-a")),
        package(QStringLiteral("b"), QStringLiteral("uuid-b"))});
    ASSERT_TRUE(waitForUpdates(1));
    settle();

    EXPECT_EQ(watcher.added.size(), 2u);
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(watcher.unfinishedAtUpdates, 0);
    EXPECT_EQ(deployedNames(), (QStringList {QStringLiteral("uuid-a"), QStringLiteral("uuid-b")}));
}

// When something happens to a package's task: once it waits in its queue, or once it runs.
enum class Moment { WhileWaiting, WhileRunning };

void PrintTo(Moment moment, std::ostream* out)
{
    *out << (moment == Moment::WhileWaiting ? "WhileWaiting" : "WhileRunning");
}

class PackageDeployAtMoment : public PackageDeploy, public ::testing::WithParamInterface<Moment>
{
};

TEST_P(PackageDeployAtMoment, AUuidWithATaskStillPendingIsSkipped)
{
    QString const path = package(QStringLiteral("pending"), QStringLiteral("pending-uuid"));
    bool again = false;
    auto const requestAgain = [&](Task::Object const*) {
        if (again)
            return;
        again = true;
        deploy({path});
    };
    if (GetParam() == Moment::WhileWaiting)
        watcher.onAdded = requestAgain;
    else
        watcher.onStarted = requestAgain;
    deploy({path});
    ASSERT_TRUE(waitForUpdates(1));
    settle();

    EXPECT_TRUE(again);
    EXPECT_EQ(watcher.added.size(), 1u);
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(deployedNames(), QStringList {QStringLiteral("pending-uuid")});
    EXPECT_TRUE(log.linesFrom(google::GLOG_WARNING).empty()) << log.linesFrom(google::GLOG_WARNING).front();
}

// The task controller then frees the task, and the executor once a run already started is over.
TEST_P(PackageDeployAtMoment, ADeployerThatGoesWithATaskPendingWithdrawsItWithoutAnUpdate)
{
    QString const path = package(QStringLiteral("withdrawn"), QStringLiteral("withdrawn-uuid"));
    if (GetParam() == Moment::WhileRunning)
        watcher.onStarted = [this](Task::Object const*) { deployer.reset(); };
    deploy({path});
    if (GetParam() == Moment::WhileWaiting) {
        ASSERT_EQ(watcher.added.size(), 1u);
        EXPECT_EQ(watcher.added.front()->state, Task::Object::Waiting);
        deployer.reset();
    }
    ASSERT_TRUE(waitUntil([this] { return !deployer && watcher.allRemoved() && !tasksBusy(); }));
    settle();

    EXPECT_EQ(watcher.added.size(), 1u);
    EXPECT_EQ(watcher.updates, 0);
    if (GetParam() == Moment::WhileWaiting) {
        EXPECT_EQ(deployedNames(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, PackageDeployAtMoment, ::testing::Values(Moment::WhileWaiting, Moment::WhileRunning),
    [](::testing::TestParamInfo<Moment> const& info) { return ::testing::PrintToString(info.param); });

TEST_F(PackageDeploy, ACancelledTaskIsReapedWithoutAnUpdateAndTheUuidCanBeDeployedLater)
{
    QString const path = package(QStringLiteral("cancelled"), QStringLiteral("cancelled-uuid"));
    // Cancelled while it still waits: the queue starts tasks from the event loop.
    watcher.onAdded = [this](Task::Object const* task) { watcher.cancel(task); };
    deploy({path});
    ASSERT_TRUE(waitUntil([this] { return watcher.added.size() == 1 && watcher.allRemoved(); }));
    settle();
    EXPECT_EQ(watcher.updates, 0);
    EXPECT_EQ(deployedNames(), QStringList());

    watcher.onAdded = nullptr;
    deploy({path});
    ASSERT_TRUE(waitForUpdates(1));
    EXPECT_EQ(deployedNames(), QStringList {QStringLiteral("cancelled-uuid")});
}

// Before the package controller has taken a deployment in, a request unpacks the package again.
TEST_F(PackageDeploy, ARedeployReplacesTheEarlierTreeOnlyOnceTheNewOneIsWhole)
{
    QString const uuid = QStringLiteral("redeployed");
    QString const folder = QDir(deployment()).filePath(uuid);
    QString const damaged = package(QStringLiteral("damaged"), uuid, {{QStringLiteral("media/clip.bin"), "damaged"}});
    ASSERT_TRUE(damageChecksum(damaged, QStringLiteral("media/clip.bin")));
    QList<Entry> const first = packageEntries(
        descriptor(uuid), {{QStringLiteral("media/clip.bin"), "one"}, {QStringLiteral("only-in-first"), "1"}});
    QList<Entry> const second = packageEntries(descriptor(uuid), {{QStringLiteral("media/clip.bin"), "two"}});

    // A failed first deployment leaves nothing, and the uuid can be deployed again.
    deploy({damaged});
    ASSERT_TRUE(waitForUpdates(1));
    EXPECT_EQ(deployedNames(), QStringList());

    deploy({package(QStringLiteral("first"), first)});
    ASSERT_TRUE(waitForUpdates(2));
    EXPECT_EQ(treeOf(folder), treeOfEntries(first));

    // A failed redeployment keeps the earlier tree as it was.
    deploy({damaged});
    ASSERT_TRUE(waitForUpdates(3));
    EXPECT_EQ(deployedNames(), QStringList {uuid});
    EXPECT_EQ(treeOf(folder), treeOfEntries(first));
    EXPECT_EQ(BundleTest::readFile(folder + QStringLiteral("/media/clip.bin")), QByteArray("one"));

    deploy({package(QStringLiteral("second"), second)});
    ASSERT_TRUE(waitForUpdates(4));
    EXPECT_EQ(deployedNames(), QStringList {uuid});
    EXPECT_EQ(treeOf(folder), treeOfEntries(second));
    EXPECT_EQ(BundleTest::readFile(folder + QStringLiteral("/media/clip.bin")), QByteArray("two"));
    EXPECT_EQ(int(log.linesFrom(google::GLOG_WARNING, "Package " + damaged.toStdString() + " was not deployed").size()), 2);
}

} // namespace

namespace {

// A program killed while it unpacked or replaced a package leaves hidden folders behind; the next run's deployer
// removes them, links without what they point to, and leaves every other name alone.
TEST_F(PackageDeploy, TheNextRunRemovesWhatADeploymentCutShortLeftBehindAndNothingElse)
{
    deployer.reset();
    QString const aside = QStringLiteral(".uuid-x.old-0123456789abcdef0123456789abcdef");
    QString const notAside = QStringLiteral(".uuid-y.old-0123456789ABCDEF0123456789ABCDEF");
    QString const kept = outside() + QStringLiteral("/kept");
    auto const write = [](QString const& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return BundleTest::writeFile(path, "x");
    };
    for (QString const& file : {QStringLiteral(".deploy-a1B2c3/config.xml"), QStringLiteral(".deploy-zzzzzz"),
             aside + QStringLiteral("/version.xml"), notAside + QStringLiteral("/version.xml"),
             QStringLiteral(".unpacking/version.xml"), QStringLiteral("uuid-y/version.xml")})
        ASSERT_TRUE(write(QDir(deployment()).filePath(file))) << file.toStdString();
    ASSERT_TRUE(write(kept + QStringLiteral("/version.xml")));
    ASSERT_TRUE(QFile::link(kept, QDir(deployment()).filePath(QStringLiteral(".deploy-link"))));

    deployer = std::make_unique<Package::Deployer>(rules);
    EXPECT_EQ(deployedNames(), (QStringList {QStringLiteral(".unpacking"), notAside, QStringLiteral("uuid-y")}));
    EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/version.xml")));
    EXPECT_EQ(log.count(google::GLOG_INFO, "Removed "), 4);
}

} // namespace
