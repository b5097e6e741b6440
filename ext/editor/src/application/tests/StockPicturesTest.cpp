// The stock pictures of the picture effects, as the program finds them beside itself.
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "Settings.h"

namespace {

// Every picture the effects' presets name, by folder.
const char* const flyingObjects[] = {"leaf2.png", "baloon.png", "bunny.png", "cupid2.png", "gift box.png", "ghost2.png",
    "heart.png", "envelope2.png", "paper plane.png", "umbrella.png", "rose2.png", "flower1.png", "star.png",
    "air baloon.png", "snowflake3.png", "snowflake2.png"};
const char* const blurMasks[] = {"bang.png", "blossom.png", "bokeh.png", "butterfly.png", "clover.png", "diamonds.png",
    "heart.png", "ice.png", "star.png"};

class StockPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = qgetenv("KLIPWERK_RESOURCES");
        qputenv("KLIPWERK_RESOURCES", KW_PROGRAM_FOLDER);
    }
    void TearDown() override { qputenv("KLIPWERK_RESOURCES", m_saved); }

    // The picture reads as a PNG and holds both transparent and visible pixels.
    static void expectShape(const QString& path)
    {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        const QImage image(path, "PNG");
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.hasAlphaChannel());
        int clear = 0;
        int shown = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                clear += alpha == 0;
                shown += alpha > 200;
            }
        const int all = image.width() * image.height();
        EXPECT_GT(clear, all / 10);
        EXPECT_GT(shown, all / 20);
    }

private:
    QByteArray m_saved;
};

} // namespace

TEST_F(StockPicturesTest, EveryFlyingObjectsSpriteLiesInItsStockFolder)
{
    const QString folder = Settings::flyingObjectsPath();
    for (const char* name : flyingObjects)
        expectShape(folder + QString::fromUtf8(name));
}

TEST_F(StockPicturesTest, EveryBokehMaskLiesInItsStockFolder)
{
    const QString folder = Settings::blurMasksPath();
    for (const char* name : blurMasks)
        expectShape(folder + QString::fromUtf8(name));
}
