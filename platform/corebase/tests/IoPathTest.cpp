#include <corebase/IoPath.h>

#include <gtest/gtest.h>

TEST(IoPath, SplitsComponents)
{
    struct Case
    {
        const char* path;
        const char* fileName;
        const char* stem;
        const char* extension;
        const char* parent;
    };
    const Case cases[] = {
        {"/home/u/Film Ü.mkv", "Film Ü.mkv", "Film Ü", ".mkv", "/home/u"},
        {"clip.tar.gz", "clip.tar.gz", "clip.tar", ".gz", ""},
        {"/.hidden", ".hidden", ".hidden", "", "/"},
        {"/a/b/", "", "", "", "/a/b"},
    };
    for (const Case& c : cases) {
        const Vorlix::ioPath path(c.path);
        EXPECT_EQ(path.fileName(), c.fileName) << c.path;
        EXPECT_EQ(path.stem(), c.stem) << c.path;
        EXPECT_EQ(path.extension(), c.extension) << c.path;
        EXPECT_EQ(path.parent().string(), c.parent) << c.path;
    }
    EXPECT_EQ((Vorlix::ioPath("/a") / "b").string(), "/a/b");
    EXPECT_EQ((Vorlix::ioPath("/a/") / "b").string(), "/a/b");
}

#include <corebase/IoPathQt.h>

TEST(IoPath, FromQStringIsUtf8UpToTheFirstZero)
{
    Vorlix::ioPath path;
    QString text = QString::fromUtf8("/tmp/Grüße");
    EXPECT_EQ(&path.innerFrom(text), &path);
    EXPECT_EQ(path.string(), "/tmp/Gr\xc3\xbc\xc3\x9f" "e");
    text.append(QChar(0)).append("tail");
    EXPECT_EQ(path.innerFrom(text).string(), "/tmp/Gr\xc3\xbc\xc3\x9f" "e");
}
