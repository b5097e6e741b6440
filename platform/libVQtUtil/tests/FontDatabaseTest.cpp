#include "libVQtUtil/FontDatabase.h"

#include <QFile>
#include <QFontDatabase>
#include <QSet>

#include <gtest/gtest.h>

using Vorlix::Util::FontDatabase;

namespace {

QByteArray fontData()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FontDatabase, AddedFamiliesAreListedApartFromTheSystems)
{
    QByteArray const data = fontData();
    if (data.isEmpty())
        GTEST_SKIP() << "no font file to add";
    ASSERT_TRUE(FontDatabase::addedFontFamilies().isEmpty());
    QStringList const before = FontDatabase::systemFontFamilies();

    int const id = FontDatabase::addApplicationFontFromData(data);
    ASSERT_GE(id, 0);
    QStringList const added = FontDatabase::addedFontFamilies();
    EXPECT_EQ(added, QFontDatabase::applicationFontFamilies(id));
    ASSERT_FALSE(added.isEmpty());
    QStringList const system = FontDatabase::systemFontFamilies();
    for (QString const& family : added)
        EXPECT_FALSE(system.contains(family)) << family.toStdString();
    // Together they are all families, each once.
    QStringList all = added + system;
    all.removeDuplicates();
    EXPECT_EQ(all.size(), added.size() + system.size());
    QStringList const known = QFontDatabase().families();
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()), QSet<QString>(known.begin(), known.end()));

    // The same family added twice is listed once and stays while one of its fonts is added.
    int const again = FontDatabase::addApplicationFontFromData(data);
    ASSERT_GE(again, 0);
    EXPECT_EQ(FontDatabase::addedFontFamilies(), added);
    EXPECT_TRUE(FontDatabase::removeApplicationFont(id));
    EXPECT_EQ(FontDatabase::addedFontFamilies(), added);
    EXPECT_TRUE(FontDatabase::removeApplicationFont(again));
    EXPECT_TRUE(FontDatabase::addedFontFamilies().isEmpty());
    EXPECT_EQ(FontDatabase::systemFontFamilies(), before);
}

TEST(FontDatabase, AFontThatCannotBeReadAddsNothing)
{
    EXPECT_EQ(FontDatabase::addApplicationFontFromData(QByteArray("not a font")), -1);
    EXPECT_EQ(FontDatabase::addApplicationFont(QStringLiteral("/nonexistent/font.ttf")), -1);
    EXPECT_TRUE(FontDatabase::addedFontFamilies().isEmpty());
    EXPECT_FALSE(FontDatabase::removeApplicationFont(12345));
}

} // namespace
