#include "DragData.h"

#include "MimeUtils.h"
#include "Overlay/Preset.h"
#include "Transition/Object.h"

#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Klipwerk::Test::archiveBytes;
using Klipwerk::Test::dragOf;

class MimeUtilsFiles : public Klipwerk::Test::TempDir
{
protected:
    QString touch(QString const& name)
    {
        QString const file = filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        return QFileInfo(file).absoluteFilePath();
    }
};

TEST_F(MimeUtilsFiles, FoldersAreWalkedFilesFirstWithoutLinksAndCaseIgnored)
{
    QString const b = touch("pack/b.VPACK");
    QString const a = touch("pack/a.vpack");
    touch("pack/notes.txt");
    QString const deep = touch("pack/sub/c.vpack");
    QString const deeper = touch("pack/sub/more/d.vpack");
    QFile::link(a, filePath("pack/link.vpack"));
    QFile::link(filePath("pack/sub"), filePath("pack/linked-folder"));

    EXPECT_EQ(MimeUtils::parseDirectory(filePath("pack"), {"*.vpack"}), (QStringList {a, b, deep, deeper}));

    QMimeData data;
    MimeUtils::packFiles(&data, {filePath("pack/sub"), b});
    EXPECT_EQ(data.urls().size(), 2);
    QSet<QString> const packages {"*.vpack"};
    EXPECT_EQ(MimeUtils::extractFiles(&data, packages), (QStringList {deep, deeper, b}));
    EXPECT_TRUE(MimeUtils::isMimeDataContainsSupportedFile(&data, packages, false));
    MimeUtils::packFiles(&data, {filePath("pack/sub")});
    EXPECT_FALSE(MimeUtils::isMimeDataContainsSupportedFile(&data, packages, false));
    EXPECT_TRUE(MimeUtils::isMimeDataContainsSupportedFile(&data, packages, true));
    QMimeData text;
    text.setText(b);
    EXPECT_FALSE(MimeUtils::isMimeDataContainsSupportedFile(&text, packages, true));
    EXPECT_TRUE(MimeUtils::extractFiles(&text, packages).isEmpty());
}

TEST(MimeUtilsArchive, OnlyAReadableArchiveOfTheAskedTypeGivesAnObject)
{
    Overlay::Preset preset;
    preset.type = 3;
    preset.tag = "sticker_star";
    QByteArray const good = archiveBytes(&preset);
    Transition::Object transition;
    QByteArray oversized = good;
    oversized.append(QByteArray(MimeUtils::maxArchiveBytes, ' '));

    struct Row
    {
        char const* name;
        QByteArray bytes;
        bool read;
    };
    Row const rows[] = {
        {"a preset", good, true},
        {"a transition", archiveBytes(&transition), false},
        {"garbage", QByteArray("<Archive><no"), false},
        {"half an archive", good.left(good.size() / 2), false},
        {"nothing", QByteArray(), false},
        {"more than 16 MiB", oversized, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const data = dragOf(Overlay::Preset::mimeType, row.bytes);
        std::unique_ptr<Overlay::Preset> read(
            MimeUtils::deserializeFromMimedata<Overlay::Preset>(data.get(), Overlay::Preset::mimeType));
        ASSERT_EQ(read != nullptr, row.read);
        if (read) {
            EXPECT_EQ(read->type, 3);
            EXPECT_EQ(read->tag, "sticker_star");
        }
    }
    QMimeData empty;
    EXPECT_EQ(MimeUtils::deserializeFromMimedata<Overlay::Preset>(&empty, Overlay::Preset::mimeType), nullptr);
}

} // namespace
