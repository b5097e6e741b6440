#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "Util/Image/ColorUtils.h"
#include "Util/Image/ImageGenerator.h"

using Vorlix::Util::ImageGenerator;

namespace {

using Pixel = std::array<int, 4>;

Pixel pixelAt(const std::vector<unsigned char>& bits, int width, int x, int y)
{
    const unsigned char* p = bits.data() + 4 * (y * width + x);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(ImageGenerator, DiscFadesCubicallyAndSitsOnePixelOffCentre)
{
    const unsigned char red[4] = {0, 0, 255, 255};
    std::vector<unsigned char> bits(4 * 4 * 4, 0x77);
    ImageGenerator::FillCircleWithAlphaGradientCubic(bits.data(), 4, 4, red);
    EXPECT_EQ(pixelAt(bits, 4, 2, 2), (Pixel {0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(bits, 4, 3, 2), (Pixel {0, 0, 223, 223}));
    EXPECT_EQ(pixelAt(bits, 4, 0, 0), (Pixel {0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(bits, 4, 0, 2), (Pixel {0, 0, 0, 0}));

    std::vector<unsigned char> one(4, 0x77);
    ImageGenerator::FillCircleWithAlphaGradientCubic(one.data(), 1, 1, red);
    EXPECT_EQ(pixelAt(one, 1, 0, 0), (Pixel {0, 0, 0, 0}));

    const unsigned char clear[4] = {10, 20, 30, 0};
    ImageGenerator::FillCircleWithAlphaGradientCubic(bits.data(), 4, 4, clear);
    EXPECT_EQ(bits, std::vector<unsigned char>(bits.size(), 0));

    std::vector<unsigned char> untouched(4, 0x77);
    ImageGenerator::FillCircleWithAlphaGradientCubic(untouched.data(), 0, 1, red);
    EXPECT_EQ(untouched, std::vector<unsigned char>(4, 0x77));
}

TEST(ImageGenerator, CreatedImageIsPremultipliedDisc)
{
    const QImage image = ImageGenerator::CreateCircleWithAlphaGradientCubic(QSize(4, 4), QColor(255, 0, 0, 255));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.pixel(3, 2), qRgba(223, 0, 0, 223));
    EXPECT_EQ(image.pixel(2, 2), qRgba(255, 0, 0, 255));
}

TEST(ColorUtils, TextFormsByLength)
{
    EXPECT_EQ(Vorlix::Util::QColorRGBAToQString(QColor(255, 0, 0)), QStringLiteral("#ff0000ff"));
    EXPECT_EQ(Vorlix::Util::QColorRGBAToQString(QColor(1, 2, 3, 4)), QStringLiteral("#01020304"));

    struct Case
    {
        const char* text;
        QColor expected;
    };
    const Case cases[] = {
        {"#ff0000ff", QColor(255, 0, 0, 255)},
        {"#ff0000", QColor(255, 0, 0, 255)},
        {"#f00", QColor(15, 0, 0, 255)},
        {"#f008", QColor(15, 0, 0, 8)},
        {"#zz00ff80", QColor(0, 0, 255, 128)},
        {"red", QColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const QColor colour = Vorlix::Util::QColorRGBAFromQString(QString::fromLatin1(c.text));
        EXPECT_EQ(colour.rgba(), c.expected.rgba()) << c.text;
    }
    // Lengths 6 and 8 go to Qt's colour names, where these are not valid.
    EXPECT_FALSE(Vorlix::Util::QColorRGBAFromQString(QStringLiteral("ff0000")).isValid());
    EXPECT_FALSE(Vorlix::Util::QColorRGBAFromQString(QStringLiteral("nocolour")).isValid());
}
