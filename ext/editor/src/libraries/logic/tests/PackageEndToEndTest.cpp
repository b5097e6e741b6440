// A package file handed to the editor goes through the deployer's task into the deployment folder, and
// the package controller's next load makes its content available.
#include "PackageTestSupport.h"
#include "PackageZipSupport.h"
#include "TaskTestSupport.h"

#include "EditorCollection/CollectionID.h"
#include "Package/Controller.h"
#include "Package/DeployRequest.h"
#include "PubSub/Publisher.h"
#include "Task/Controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <deque>

namespace {

using namespace PackageTest;
using EditorCollection::CollectionID;
using PackageZipTest::Watcher;
using TaskTest::settle;
using TaskTest::waitUntil;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

class Requests : public PubSub::Publisher<Package::DeployRequest>
{
public:
    Requests()
        : PubSub::Agent("PackageEndToEndTest::Requests")
    { }
};

// The editor with its task controller, where package files arrive as the shell and the drops hand them on.
class PackageEndToEnd : public Editor
{
protected:
    // A package file: one add-on that maps "a" to the stickers and "b" to the callouts, a picture
    // resource, two presets and the "xx" and English translations. `tag` names the presets and the
    // resource, so that two packages can be told apart.
    QString packageFile(QByteArray const& uuid, std::string const& tag) const
    {
        QString const name = QString::fromStdString(tag);
        PackageFolder const tree(name, filePath(QStringLiteral("trees/")));
        tree.write(uuid,
            {addOn("presets", "lang", {{"a", CollectionID::STICKERS}, {"b", CollectionID::CALLOUTS}},
                {resource("Image", tag + ".badge", "media/badge.png")})});
        writeImage(tree.filePath(QStringLiteral("media/badge.png")), QSize(29, 17));
        tree.preset(QStringLiteral("presets/first"), tag + "-first", {"a"});
        tree.preset(QStringLiteral("presets/more/second"), tag + "-second", {"b"});
        tree.translation(QStringLiteral("lang/xx.qm"), QStringLiteral("xx"));
        tree.translation(QStringLiteral("lang/en_US.qm"), QStringLiteral("en_US"));
        QString const file = filePath(QStringLiteral("in/%1.vpack").arg(name));
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(PackageZipTest::zipFolder(tree.path(), file)) << file.toStdString();
        return file;
    }

    void deploy(QStringList const& files)
    {
        requests.publish(Package::DeployRequest(std::deque<Types::String>(files.begin(), files.end())));
    }

    bool waitForUpdates(int count)
    {
        return waitUntil([&] { return watcher.updates >= count && watcher.allRemoved(); });
    }

    // Until the loads so far have gone through `folders` package folders in all.
    bool waitForLoadedFolders(int folders)
    {
        return waitUntil([&] { return log.count(google::GLOG_INFO, kLoadLine) >= folders; });
    }

    static QStringList deployedNames()
    {
        return QDir(Settings::packageDeploymentPath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Started before the controllers that add tasks, as at start-up.
    Task::Controller tasks;
    Watcher watcher;
    Requests requests;
};

TEST_F(PackageEndToEnd, APackageFileIsUnpackedByOneTaskAndItsContentRegisteredByTheNextLoad)
{
    QString const file = packageFile("{e2e-one}", "one");
    Package::Controller packages;
    // The first load, from the event loop, finds nothing deployed.
    settle();
    EXPECT_EQ(log.count(google::GLOG_INFO, kLoadLine), 0);

    deploy({file});
    ASSERT_TRUE(waitForUpdates(1));
    ASSERT_TRUE(waitForLoadedFolders(1));
    ASSERT_EQ(watcher.added.size(), 1u);
    EXPECT_EQ(watcher.kinds.front(), std::make_pair(Task::Object::Computing, Task::Object::Priority(0)));
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(watcher.unfinishedAtUpdates, 0);
    EXPECT_EQ(deployedNames(), QStringList {QStringLiteral("{e2e-one}")});

    EXPECT_EQ(imageSize("one.badge"), QSize(29, 17));
    EXPECT_THAT(collections[CollectionID::CALLOUTS].categories, ElementsAre("a", "b"));
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), UnorderedElementsAre("one-first 22 a", "one-second 22 b"));
    EXPECT_THAT(collections[CollectionID::STICKERS].categories, IsEmpty());
    EXPECT_THAT(collections.items(CollectionID::STICKERS), IsEmpty());
    EXPECT_EQ(translated("greeting"), "xx greeting");
    EXPECT_THAT(log.lines(google::GLOG_WARNING), IsEmpty());
    EXPECT_THAT(log.lines(google::GLOG_ERROR), IsEmpty());

    // A locale without a file of its own falls back to the English one; the theme is no concern.
    lookAndFeel->SetLocale("yy");
    EXPECT_EQ(translated("greeting"), "en greeting");
    EXPECT_THAT(log.lines(google::GLOG_WARNING),
        ElementsAre(AllOf(StartsWith("The translation file ["),
            EndsWith("/{e2e-one}/lang/yy.qm] doesn't exist use en_US if exists!"))));
    lookAndFeel->SetLocale("xx");
    EXPECT_EQ(translated("greeting"), "xx greeting");
    LanguageChanges changes;
    lookAndFeel->SetTheme("Dark");
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(translated("greeting"), "xx greeting");

    // The loaded uuid is known to the deployer now: the same file again starts nothing.
    deploy({file});
    spin(200);
    EXPECT_EQ(watcher.added.size(), 1u);
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(log.count(google::GLOG_INFO, kLoadLine), 1);
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS), UnorderedElementsAre("one-first 22 a", "one-second 22 b"));
}

TEST_F(PackageEndToEnd, TwoPackageFilesOfOneRequestAreLoadedTogetherOnceBothAreUnpacked)
{
    QStringList const files {packageFile("{e2e-one}", "one"), packageFile("{e2e-two}", "two")};
    Package::Controller packages;
    settle();

    deploy(files);
    ASSERT_TRUE(waitForUpdates(1));
    ASSERT_TRUE(waitForLoadedFolders(2));
    spin(200);
    EXPECT_EQ(watcher.added.size(), 2u);
    EXPECT_EQ(watcher.updates, 1);
    EXPECT_EQ(watcher.unfinishedAtUpdates, 0);
    // One load went through both folders; a load per task would have gone through the first twice.
    EXPECT_EQ(log.count(google::GLOG_INFO, kLoadLine), 2);
    EXPECT_EQ(log.count(google::GLOG_INFO, "Packet by path "), 2);
    EXPECT_EQ(imageSize("one.badge"), QSize(29, 17));
    EXPECT_EQ(imageSize("two.badge"), QSize(29, 17));
    EXPECT_THAT(collections.items(CollectionID::CALLOUTS),
        UnorderedElementsAre("one-first 22 a", "one-second 22 b", "two-first 22 a", "two-second 22 b"));
}

} // namespace
