// A content package opened from the command line shows its callout in the catalogue, and the next start
// loads it again from where it was deployed, without the package file.
#include "PackageTestSupport.h"
#include "PackageZipSupport.h"
#include "ProgramSupport.h"

#include "EditorCollection/CollectionID.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using Klipwerk::Test::ProgramSession;
using namespace Klipwerk::Test::Program;

namespace {

QByteArray const kUuid = "{program-pack}";
// The preview of the package's callout, in a colour no stock tile has.
QColor const kPreviewColour(0x18, 0xe0, 0x7c);

class PackageProgram : public EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The deployment folder belongs to the session.
        session.setEnvironment(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    }

    QString dataFolder() const { return session.root() + QStringLiteral("/data"); }

    // A package of one callout in the category "Package", written as a package maker would.
    QString packageFile() const
    {
        PackageTest::PackageFolder const tree(QStringLiteral("tree"), session.root() + QLatin1Char('/'));
        tree.write(kUuid, {PackageTest::addOn("presets", "", {{"Package", EditorCollection::CollectionID::CALLOUTS}})});
        tree.preset(QStringLiteral("presets/one"), "PackageCallout", {"Package"}, kPreviewColour);
        QString const file = session.home() + QStringLiteral("/Fixture.vpack");
        EXPECT_TRUE(PackageZipTest::zipFolder(tree.path(), file));
        return file;
    }

    // The deployed package folders: those below the data folder named by the uuid that hold a descriptor.
    QStringList deployedFolders() const
    {
        QStringList found;
        QDirIterator it(dataFolder(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString const folder = it.next();
            if (QFileInfo(folder).fileName() == QString::fromLatin1(kUuid)
                && QFileInfo::exists(folder + QStringLiteral("/version.xml")))
                found << folder;
        }
        return found;
    }

    // Opens the callout page and its "Package" category, as a user would, until the package's tile shows
    // its preview; tutorial pages that come are closed. False when the tile does not show.
    bool showsPackageTile(QString const& window, QString const& shot)
    {
        // The navigation strip's callout tab, the last category of the page's list and the tiles right of
        // the list, in the window at its first size.
        QPoint const calloutTab(31, 273);
        QPoint const packageCategory(108, 212);
        QRect const g = session.geometry(window);
        QRect const tiles(g.left() + 240, g.top() + 60, 500, 290);
        return ProgramSession::waitFor(
            [&] {
                QImage const picture = session.grab(shot);
                if (showsDimmed(picture.copy(g))) {
                    session.key(window, QStringLiteral("Escape"));
                    return false;
                }
                if (ProgramSession::countColour(picture, tiles, kPreviewColour, 16) > 4000)
                    return true;
                session.click(window, calloutTab);
                session.click(window, packageCategory);
                return false;
            },
            30000);
    }
};

TEST_F(PackageProgram, APackageFromTheCommandLineShowsItsCalloutAndIsLoadedAgainWithoutItsFile)
{
    QString const file = packageFile();
    QProcess* editor = startEditor({file});
    QString const window = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(window.isEmpty()) << editor->readAllStandardError().toStdString();
    ASSERT_TRUE(showsPackageTile(window, QStringLiteral("first-start"))) << "the package's callout in its category";
    EXPECT_EQ(deployedFolders().size(), 1) << "unpacked once, under its uuid";
    ASSERT_TRUE(
        session.chooseFromMenu(window, QStringLiteral("klipwerk-app"), QStringLiteral("alt+f"), QStringLiteral("x")));
    ASSERT_TRUE(ProgramSession::waitForExit(editor, 20000));
    QString const log = QString::fromLocal8Bit(editor->readAllStandardError());
    EXPECT_FALSE(log.contains(QStringLiteral("ignored: ") + file)) << "a package is no argument the editor ignores";

    ASSERT_TRUE(QFile::remove(file));
    QProcess* again = startEditor({});
    QString const reopened = session.waitForWindow(QStringLiteral("^Klipwerk - New Project"));
    ASSERT_FALSE(reopened.isEmpty()) << again->readAllStandardError().toStdString();
    EXPECT_TRUE(showsPackageTile(reopened, QStringLiteral("second-start"))) << "loaded from the deployment folder";
    EXPECT_EQ(deployedFolders().size(), 1);
}

} // namespace
