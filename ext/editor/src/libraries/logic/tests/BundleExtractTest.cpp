#include "BundleTestSupport.h"

#include "Bundle/ExtractAll.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace BundleTest;

namespace {

class BundleExtract : public Klipwerk::Test::TempDir
{
protected:
    QString zipPath() const { return filePath(QStringLiteral("package.zip")); }
    QString target() const { return filePath(QStringLiteral("target")); }
    QString outside() const { return filePath(QStringLiteral("outside")); }

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(outside())); }

    // Every file below a folder, relative to it.
    static QStringList filesBelow(QString const& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
};

} // namespace

TEST_F(BundleExtract, EntriesAreUnpackedUnderTheirNames)
{
    ASSERT_TRUE(writeZip(zipPath(),
        {{QStringLiteral("version.xml"), "v"}, {QStringLiteral("presets/a/config.xml"), "c"},
            {QStringLiteral("empty/"), QByteArray()}}));
    QStringList extracted = Bundle::ExtractAll(zipPath(), target());
    extracted.sort();
    QString const root = QFileInfo(target()).canonicalFilePath();
    EXPECT_EQ(extracted,
        (QStringList {root + QStringLiteral("/presets/a/config.xml"), root + QStringLiteral("/version.xml")}));
    EXPECT_EQ(readFile(target() + QStringLiteral("/presets/a/config.xml")), QByteArray("c"));
    EXPECT_TRUE(QFileInfo(target() + QStringLiteral("/empty")).isDir());
}

TEST_F(BundleExtract, NamesAndLinksThatLeadOutOfTheFolderAreLeftOut)
{
    QString const absolute = outside() + QStringLiteral("/absolute-") + QUuid::createUuid().toString(QUuid::Id128);
    ASSERT_TRUE(writeZip(zipPath(),
        {
            {QStringLiteral("../outside/climbed.txt"), "x"},
            {absolute, "x"},
            {QStringLiteral("sub/../../outside/deep.txt"), "x"},
            {QStringLiteral("..\\outside\\backslash.txt"), "x"},
            // A link to the outside, then a file meant to land through it.
            {QStringLiteral("link"), outside().toUtf8(), true},
            {QStringLiteral("link/through.txt"), "x"},
            {QStringLiteral("ok/f.txt"), "fine"},
        }));
    QStringList const extracted = Bundle::ExtractAll(zipPath(), target());
    EXPECT_EQ(extracted.size(), 2);
    // No link is made, so the second entry lands in an ordinary folder of that name.
    EXPECT_EQ(filesBelow(target()), (QStringList {QStringLiteral("link/through.txt"), QStringLiteral("ok/f.txt")}));
    EXPECT_TRUE(filesBelow(outside()).isEmpty()) << filesBelow(outside()).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo(target() + QStringLiteral("/link")).isSymLink());
}

TEST_F(BundleExtract, LinksLeftInTheTargetFolderAreNeverFollowed)
{
    ASSERT_TRUE(QDir().mkpath(target()));
    QString const victim = outside() + QStringLiteral("/victim.txt");
    ASSERT_TRUE(writeFile(victim, "untouched"));
    ASSERT_TRUE(QFile::link(outside(), target() + QStringLiteral("/folder")));
    ASSERT_TRUE(QFile::link(victim, target() + QStringLiteral("/file.txt")));
    ASSERT_TRUE(writeZip(zipPath(),
        {{QStringLiteral("folder/planted.txt"), "x"}, {QStringLiteral("file.txt"), "x"},
            {QStringLiteral("kept.txt"), "kept"}}));

    QStringList const extracted = Bundle::ExtractAll(zipPath(), target());
    EXPECT_EQ(extracted.size(), 1);
    EXPECT_EQ(readFile(victim), QByteArray("untouched"));
    EXPECT_EQ(filesBelow(outside()), QStringList {QStringLiteral("victim.txt")});
    EXPECT_EQ(readFile(target() + QStringLiteral("/kept.txt")), QByteArray("kept"));
}

TEST_F(BundleExtract, AnArchivePastTheLimitsIsRefusedWhole)
{
    struct Case
    {
        char const* what;
        Bundle::ExtractLimits limits;
    };
    Bundle::ExtractLimits entryLimit;
    entryLimit.maxEntryBytes = 64 * 1024;
    Bundle::ExtractLimits totalLimit;
    totalLimit.maxTotalBytes = 100 * 1024;
    Bundle::ExtractLimits countLimit;
    countLimit.maxEntries = 2;
    Case const cases[] = {{"entry", entryLimit}, {"total", totalLimit}, {"count", countLimit}};

    // Deflate packs the zeros tightly: a small file that inflates far past the limits.
    ASSERT_TRUE(writeZip(zipPath(),
        {{QStringLiteral("first.txt"), "small"}, {QStringLiteral("second.txt"), "small"},
            {QStringLiteral("huge.bin"), QByteArray(1024 * 1024, '\0')}}));
    ASSERT_LT(QFileInfo(zipPath()).size(), 64 * 1024);
    for (Case const& c : cases) {
        EXPECT_TRUE(Bundle::ExtractAll(zipPath(), target(), c.limits).isEmpty()) << c.what;
        EXPECT_TRUE(filesBelow(target()).isEmpty()) << c.what;
    }
}

TEST_F(BundleExtract, FilesThatAreNoZipOrAreCutShortGiveNothing)
{
    ASSERT_TRUE(
        writeZip(zipPath(), {{QStringLiteral("a.txt"), QByteArray(20000, 'a')}, {QStringLiteral("b.txt"), "b"}}));
    QByteArray const whole = readFile(zipPath());
    QString const cut = filePath(QStringLiteral("cut.zip"));
    QString const text = filePath(QStringLiteral("text.zip"));
    ASSERT_TRUE(writeFile(cut, whole.left(whole.size() / 2)));
    ASSERT_TRUE(writeFile(text, "just some text"));
    for (QString const& path : {cut, text, filePath(QStringLiteral("missing.zip")), path()}) {
        EXPECT_TRUE(Bundle::ExtractAll(path, target()).isEmpty()) << path.toStdString();
        EXPECT_TRUE(filesBelow(target()).isEmpty()) << path.toStdString();
    }
}
