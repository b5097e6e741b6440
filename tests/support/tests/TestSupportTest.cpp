#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Klipwerk::Test;

class TestSupport : public TempDir
{
};

TEST_F(TestSupport, TempDirIsFreshAndWritable)
{
    QFile file(filePath("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write("x"), 1);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST(TestMediaTest, GeneratesAndCachesFiles)
{
    VideoSpec spec;
    spec.durationSec = 0.4;
    const QString first = TestMedia::video(spec);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GT(QFileInfo(first).size(), 0);
    EXPECT_EQ(TestMedia::video(spec), first);

    spec.size = QSize(160, 120);
    EXPECT_NE(TestMedia::video(spec), first);

    AudioSpec audio;
    audio.durationSec = 0.5;
    const QString wav = TestMedia::audio(audio);
    ASSERT_FALSE(wav.isEmpty());
    // 0.5 s of 44.1 kHz stereo 16-bit is 88200 bytes of samples plus the header.
    EXPECT_GE(QFileInfo(wav).size(), 88200);

    const QString png = TestMedia::still();
    QPixmap pixmap(png);
    EXPECT_EQ(pixmap.size(), QSize(640, 480));
}
