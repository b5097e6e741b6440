#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsMask.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "ClipEffects.h"
#include "FrameAV.h"

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

using FrameMask = SettingsEffectMask::FrameMask;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

RefPtr<IEffectVideo> maskEffect(const SettingsEffectMask& settings)
{
    return Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
        SettingsEffectMask::CLASS_ID, ImplNames::OGL, &settings);
}

// An opaque picture whose every pixel differs from its neighbours, or one of a single colour.
RefPtr<IDataVideo> picture(int width, int height, int alpha = 255)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = frame->GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
            const int straight[3] = {(x * 37 + y * 11) & 255, (x * 13 + y * 29) & 255, ((x * 7) ^ (y * 19)) & 255};
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>((straight[c] * alpha + 127) / 255);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    frame->SetTimeStamp(40000);
    frame->SetDuration(40000);
    return frame;
}

RefPtr<IDataVideo> solid(int width, int height, Color color)
{
    RefPtr<IDataVideo> frame = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(width, height));
    frame->Fill(color);
    frame->SetTimeStamp(0);
    frame->SetDuration(40000);
    return frame;
}

const std::uint8_t* at(const RefPtr<IDataVideo>& frame, int x, int y)
{
    return static_cast<const IDataVideo&>(*frame).GetPlaneData(0) + y * frame->GetLineSize(0) + x * 4;
}

bool samePixel(const RefPtr<IDataVideo>& a, const RefPtr<IDataVideo>& b, int x, int y)
{
    return std::memcmp(at(a, x, y), at(b, x, y), 4) == 0;
}

bool samePicture(const RefPtr<IDataVideo>& a, const RefPtr<IDataVideo>& b)
{
    const Conf::FrameInfo info = a->GetFrameInfo();
    if (info.width != b->GetFrameInfo().width || info.height != b->GetFrameInfo().height)
        return false;
    for (unsigned y = 0; y < info.height; ++y)
        if (std::memcmp(at(a, 0, y), at(b, 0, y), info.width * 4) != 0)
            return false;
    return true;
}

RefPtr<IDataVideo> processed(const SettingsEffectMask& settings, const RefPtr<IDataVideo>& input)
{
    RefPtr<IEffectVideo> effect = maskEffect(settings);
    RefPtr<IDataVideo> frame = input;
    effect->Process(frame);
    return frame;
}

FrameMask area(const QTransform& t, int round = 0, int method = SettingsEffectMask::Matte, double opacity = 1,
    bool outline = false, double smoothness = 0)
{
    return FrameMask(round, t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33(), method,
        opacity, 0, outline, smoothness);
}

// The placement the mask tools store for their frame item (of the frame's size) moved onto the scene
// by `itemToScene`, on a scene of the frame's size: content unit square -> item -> scene -> frame unit
// square.
QTransform toolPlacement(const QSizeF& frame, const QTransform& itemToScene)
{
    const QRectF rect(QPointF(0, 0), frame);
    const QTransform unitToRect = QTransform::fromScale(rect.width(), rect.height());
    return unitToRect * itemToScene * unitToRect.inverted();
}

// The placed unit square in pixels.
QTransform inPixels(const QTransform& placement, const QSizeF& frame)
{
    return placement * QTransform::fromScale(frame.width(), frame.height());
}

SettingsEffectMask conceal(std::vector<FrameMask> frames, double pixelSize = 0.1)
{
    SettingsEffectMask mask;
    mask.frames = std::move(frames);
    mask.mode = SettingsEffectMask::Conceal;
    mask.pixelSize = pixelSize;
    mask.blurSize = 0.04;
    mask.SetBackGColor(0, 0, 0, 1);
    mask.SetFrameColor(1, 1, 1, 1);
    return mask;
}

SettingsEffectMask highlight(std::vector<FrameMask> frames, double opacity, int method = 0, double smoothness = 0)
{
    SettingsEffectMask mask = conceal(std::move(frames));
    mask.mode = SettingsEffectMask::Highlight;
    mask.opacity = opacity;
    mask.method = method;
    mask.smoothness = smoothness;
    return mask;
}

const QTransform middleQuarter(0.5, 0, 0, 0.5, 0.25, 0.25);

} // namespace

TEST(MaskEffectsTest, AreasCoverThePixelsWhereTheToolPlacesThem)
{
    // White picture, black matte: a pixel is concealed when it turns black.
    const QSizeF size(96, 64);
    const RefPtr<IDataVideo> white = solid(96, 64, Color {255, 255, 255, 255});
    const QTransform perspective = [] {
        QTransform t;
        QTransform::quadToQuad(QPolygonF({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
            QPolygonF({{0.1, 0.2}, {0.8, 0.1}, {0.9, 0.9}, {0.2, 0.7}}), t);
        return t;
    }();
    const struct
    {
        const char* name;
        QTransform placement;
        int round;
    } cases[] = {
        {"half size moved to the middle",
            toolPlacement(size, QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(24, 16)), 0},
        {"the tool's new area: half size at the origin", QTransform::fromScale(0.5, 0.5), 0},
        {"wide and low, stretched on its own",
            toolPlacement(size, QTransform::fromScale(0.7, 0.2) * QTransform::fromTranslate(10, 40)), 0},
        {"turned about its middle",
            toolPlacement(size,
                QTransform::fromScale(0.4, 0.5) * QTransform::fromTranslate(-19.2, -16) * QTransform().rotate(30)
                    * QTransform::fromTranslate(48, 32)),
            0},
        {"an ellipse", toolPlacement(size, QTransform::fromScale(0.6, 0.5) * QTransform::fromTranslate(20, 10)), 1},
        {"a turned ellipse",
            QTransform::fromScale(0.5, 0.3) * QTransform().rotate(25) * QTransform::fromTranslate(0.35, 0.2), 1},
        {"a perspective", perspective, 0},
        {"reaching over the frame's corner", QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.7, -0.2), 0},
    };
    for (const auto& c : cases) {
        const RefPtr<IDataVideo> out = processed(conceal({area(c.placement, c.round)}), white);
        QPainterPath shape;
        if (c.round)
            shape.addEllipse(QRectF(0, 0, 1, 1));
        else
            shape.addRect(QRectF(0, 0, 1, 1));
        shape = inPixels(c.placement, size).map(shape);
        int concealed = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                // Judged where the shape leaves no doubt a pixel away.
                const QPointF centre(x + 0.5, y + 0.5);
                const bool inside = shape.contains(centre);
                bool clear = true;
                for (const QPointF& step : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1),
                         QPointF(0.71, 0.71), QPointF(-0.71, 0.71), QPointF(0.71, -0.71), QPointF(-0.71, -0.71)})
                    clear = clear && shape.contains(centre + step) == inside;
                if (!clear)
                    continue;
                EXPECT_EQ(at(out, x, y)[1], inside ? 0 : 255) << c.name << " at " << x << ", " << y;
                concealed += inside;
            }
        EXPECT_GT(concealed, 40) << c.name;
    }
}

TEST(MaskEffectsTest, AreaEdgesOnPixelBordersAreExact)
{
    // The tool's middle quarter of a 64 x 48 frame covers exactly x 16..47, y 12..35.
    const RefPtr<IDataVideo> white = solid(64, 48, Color {255, 255, 255, 255});
    const RefPtr<IDataVideo> out = processed(conceal({area(middleQuarter)}), white);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 16 && x < 48 && y >= 12 && y < 36;
            ASSERT_EQ(at(out, x, y)[0], inside ? 0 : 255) << x << ", " << y;
            ASSERT_EQ(at(out, x, y)[3], 255) << x << ", " << y;
        }
    EXPECT_EQ(at(white, 30, 30)[0], 255) << "the frame handed in is not written to";
}

TEST(MaskEffectsTest, PixelationGivesUniformCellsInsideAndLeavesTheOutside)
{
    // 8-pixel cells (an eighth of 64) on the frame's grid.
    const RefPtr<IDataVideo> input = picture(64, 48);
    auto cellAverage = [&](int cx, int cy, int c) {
        int sum = 0;
        for (int y = cy * 8; y < cy * 8 + 8; ++y)
            for (int x = cx * 8; x < cx * 8 + 8; ++x)
                sum += at(input, x, y)[c];
        return (sum + 32) / 64;
    };
    const struct
    {
        const char* name;
        QTransform placement;
        int round;
    } cases[] = {
        {"on the grid", QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.25, 1.0 / 6), 0},
        {"off the grid", QTransform::fromScale(0.45, 0.55) * QTransform::fromTranslate(0.27, 0.2), 0},
        {"an ellipse", QTransform::fromScale(0.6, 0.7) * QTransform::fromTranslate(0.2, 0.1), 1},
    };
    for (const auto& c : cases) {
        const RefPtr<IDataVideo> out
            = processed(conceal({area(c.placement, c.round, SettingsEffectMask::Pixelate)}, 0.125), input);
        QPainterPath shape;
        if (c.round)
            shape.addEllipse(QRectF(0, 0, 1, 1));
        else
            shape.addRect(QRectF(0, 0, 1, 1));
        shape = inPixels(c.placement, QSizeF(64, 48)).map(shape);
        int inside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                const QRectF near(centre - QPointF(1, 1), QSizeF(2, 2));
                if (!shape.intersects(near)) {
                    EXPECT_TRUE(samePixel(out, input, x, y)) << c.name << " outside at " << x << ", " << y;
                } else if (shape.contains(near)) {
                    ++inside;
                    for (int ch = 0; ch < 4; ++ch)
                        EXPECT_NEAR(at(out, x, y)[ch], cellAverage(x / 8, y / 8, ch), 1)
                            << c.name << " at " << x << ", " << y << " channel " << ch;
                }
            }
        EXPECT_GT(inside, 200) << c.name;
    }
}

TEST(MaskEffectsTest, ConcealMethodsChangeOnlyTheInside)
{
    const RefPtr<IDataVideo> input = picture(64, 48);
    const struct
    {
        const char* name;
        int method;
        double opacity;
    } cases[] = {
        {"matte", SettingsEffectMask::Matte, 1},
        {"half a matte", SettingsEffectMask::Matte, 0.5},
        {"blur", SettingsEffectMask::Blur, 1},
        {"pixelation", SettingsEffectMask::Pixelate, 1},
        {"an unknown method is a matte", 7, 1},
        {"no opacity", SettingsEffectMask::Blur, 0},
    };
    for (const auto& c : cases) {
        const RefPtr<IDataVideo> out = processed(conceal({area(middleQuarter, 0, c.method, c.opacity)}), input);
        int changed = 0;
        double roughness = 0, inputRoughness = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= 16 && x < 48 && y >= 12 && y < 36;
                if (!inside) {
                    ASSERT_TRUE(samePixel(out, input, x, y)) << c.name << " at " << x << ", " << y;
                    continue;
                }
                changed += !samePixel(out, input, x, y);
                if (x + 1 < 48) {
                    roughness += std::abs(at(out, x + 1, y)[1] - at(out, x, y)[1]);
                    inputRoughness += std::abs(at(input, x + 1, y)[1] - at(input, x, y)[1]);
                }
                if (c.method != SettingsEffectMask::Blur && c.method != SettingsEffectMask::Pixelate) {
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_NEAR(at(out, x, y)[ch], at(input, x, y)[ch] * (1 - c.opacity), 1) << c.name;
                }
            }
        if (c.opacity == 0) {
            EXPECT_EQ(changed, 0) << c.name;
        } else {
            EXPECT_GT(changed, 32 * 24 * 9 / 10) << c.name;
        }
        if ((c.method == SettingsEffectMask::Blur || c.method == SettingsEffectMask::Pixelate) && c.opacity > 0) {
            // Neighbours inside differ far less than the picture's.
            EXPECT_LT(roughness, inputRoughness / 3) << c.name;
        }
    }
}

TEST(MaskEffectsTest, EllipseLeavesTheCornersOfItsSquare)
{
    const RefPtr<IDataVideo> white = solid(64, 48, Color {255, 255, 255, 255});
    const RefPtr<IDataVideo> out = processed(conceal({area(middleQuarter, 1)}), white);
    // Corners of the placed square (16..47, 12..35), its middle and its edges' middles.
    for (auto [x, y] : {std::pair {16, 12}, {47, 12}, {16, 35}, {47, 35}, {18, 14}, {45, 33}})
        EXPECT_EQ(at(out, x, y)[0], 255) << x << ", " << y;
    for (auto [x, y] : {std::pair {32, 24}, {17, 24}, {46, 24}, {32, 13}, {32, 34}})
        EXPECT_EQ(at(out, x, y)[0], 0) << x << ", " << y;
}

TEST(MaskEffectsTest, OutlinesAreDrawnInTheFrameColourOnTheEffectsSide)
{
    // At 64 pixels wide the outline is one pixel; the area's own effect is off (opacity 0).
    const RefPtr<IDataVideo> grey = solid(64, 48, Color {100, 100, 100, 255});
    SettingsEffectMask concealed = conceal({area(middleQuarter, 0, SettingsEffectMask::Matte, 0, true)});
    concealed.SetFrameColor(1, 0, 0, 1);
    SettingsEffectMask highlighted = highlight({area(middleQuarter, 0, 0, 1, true)}, 0);
    highlighted.SetFrameColor(0, 0, 1, 1);
    const struct
    {
        const char* name;
        SettingsEffectMask settings;
        int ringX0, ringY0, ringX1, ringY1; // the ring's outer corners, inclusive
        std::uint8_t bgr[3];
    } cases[] = {
        {"conceal: just inside the edge", concealed, 16, 12, 47, 35, {0, 0, 255}},
        {"highlight: just outside the edge", highlighted, 15, 11, 48, 36, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        const RefPtr<IDataVideo> out = processed(c.settings, grey);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inBox = x >= c.ringX0 && x <= c.ringX1 && y >= c.ringY0 && y <= c.ringY1;
                const bool onRing = inBox && (x == c.ringX0 || x == c.ringX1 || y == c.ringY0 || y == c.ringY1);
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(at(out, x, y)[ch], onRing ? c.bgr[ch] : 100) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(MaskEffectsTest, HighlightDimsTheOutsideOfAllAreasByItsOpacity)
{
    const RefPtr<IDataVideo> input = picture(64, 48);
    const QTransform second = QTransform::fromScale(0.125, 0.25) * QTransform::fromTranslate(0.0, 0.5);
    const struct
    {
        const char* name;
        double opacity;
        int method;
    } cases[] = {
        {"no opacity", 0, 0},
        {"a quarter", 0.25, 0},
        {"a half", 0.5, 0},
        {"all", 1, 0},
        {"an unknown method is a matte", 0.5, 2},
    };
    for (const auto& c : cases) {
        const RefPtr<IDataVideo> out
            = processed(highlight({area(middleQuarter), area(second, 1)}, c.opacity, c.method), input);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool first = x >= 16 && x < 48 && y >= 12 && y < 36;
                const double ex = (x + 0.5 - 4) / 4, ey = (y + 0.5 - 30) / 6;
                const double r = std::sqrt(ex * ex + ey * ey);
                if (first || r < 0.8) {
                    ASSERT_TRUE(samePixel(out, input, x, y)) << c.name << " inside at " << x << ", " << y;
                } else if (r > 1.3) {
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_NEAR(at(out, x, y)[ch], at(input, x, y)[ch] * (1 - c.opacity), 1)
                            << c.name << " at " << x << ", " << y;
                    ASSERT_EQ(at(out, x, y)[3], 255);
                }
            }
    }
}

TEST(MaskEffectsTest, HighlightBlurChangesTheOutsideOnly)
{
    const RefPtr<IDataVideo> input = picture(64, 48);
    const RefPtr<IDataVideo> out = processed(highlight({area(middleQuarter)}, 1, SettingsEffectMask::Blur), input);
    int changed = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            if (x >= 16 && x < 48 && y >= 12 && y < 36)
                ASSERT_TRUE(samePixel(out, input, x, y)) << x << ", " << y;
            else
                changed += !samePixel(out, input, x, y);
        }
    EXPECT_GT(changed, (64 * 48 - 32 * 24) * 9 / 10);
}

TEST(MaskEffectsTest, SmoothnessFadesTheEffectFromTheEdge)
{
    // White picture, black matte, along the middle row: a conceal fades in towards the area's middle,
    // a highlight fades out away from the area.
    const RefPtr<IDataVideo> white = solid(128, 48, Color {255, 255, 255, 255});
    const QTransform placement = QTransform::fromScale(0.5, 0.5) * QTransform::fromTranslate(0.25, 0.25);
    const RefPtr<IDataVideo> soft = processed(conceal({area(placement, 0, 0, 1, false, 1)}), white);
    // The area spans x 32..95, y 12..35: its half shorter side is 12 pixels.
    EXPECT_EQ(at(soft, 31, 24)[0], 255);
    EXPECT_GT(at(soft, 32, 24)[0], 200);
    for (int x = 33; x < 44; ++x)
        EXPECT_LT(at(soft, x, 24)[0], at(soft, x - 1, 24)[0]) << x;
    for (int x = 44; x < 84; ++x)
        EXPECT_EQ(at(soft, x, 24)[0], 0) << x;

    const RefPtr<IDataVideo> hard = processed(highlight({area(placement)}, 1), white);
    const RefPtr<IDataVideo> fading = processed(highlight({area(placement)}, 1, 0, 1), white);
    EXPECT_EQ(at(hard, 31, 24)[0], 0);
    EXPECT_EQ(at(fading, 32, 24)[0], 255);
    EXPECT_GT(at(fading, 31, 24)[0], 200);
    for (int x = 30; x > 20; --x)
        EXPECT_LT(at(fading, x, 24)[0], at(fading, x + 1, 24)[0]) << x;
    EXPECT_EQ(at(fading, 10, 24)[0], 0);
}

TEST(MaskEffectsTest, LaterAreasAreDrawnOverEarlierOnes)
{
    const RefPtr<IDataVideo> white = solid(64, 48, Color {255, 255, 255, 255});
    SettingsEffectMask settings = conceal({area(QTransform::fromScale(0.5, 1)),
        area(QTransform::fromScale(0.25, 1) * QTransform::fromTranslate(0.25, 0), 0, SettingsEffectMask::Matte, 1,
            false)});
    settings.SetBackGColor(1, 0, 0, 0.5);
    const RefPtr<IDataVideo> out = processed(settings, white);
    // Half a red matte over white, then half again over that.
    EXPECT_NEAR(at(out, 5, 5)[0], 128, 1);
    EXPECT_NEAR(at(out, 5, 5)[2], 255, 1);
    EXPECT_NEAR(at(out, 20, 5)[0], 64, 1);
    EXPECT_TRUE(samePixel(out, white, 40, 5));
}

TEST(MaskEffectsTest, PicturesKeepTheirAlpha)
{
    // Half transparent, with a transparent hole.
    RefPtr<IDataVideo> input = picture(64, 48, 128);
    for (int y = 20; y < 28; ++y)
        std::memset(input->GetPlaneData(0) + y * input->GetLineSize(0) + 20 * 4, 0, 8 * 4);
    SettingsEffectMask white = highlight({area(QTransform::fromScale(0.2, 0.2), 0, 0, 1, true)}, 1, 0, 0.5);
    white.SetBackGColor(1, 1, 1, 1);
    const std::map<const char*, SettingsEffectMask> cases {
        {"matte", conceal({area(middleQuarter, 0, SettingsEffectMask::Matte, 1, true)})},
        {"blur", conceal({area(middleQuarter, 1, SettingsEffectMask::Blur, 1, true, 0.3)})},
        {"pixelation", conceal({area(middleQuarter, 0, SettingsEffectMask::Pixelate, 1)}, 0.2)},
        {"highlight matte of white", white},
        {"highlight blur", highlight({area(middleQuarter)}, 1, SettingsEffectMask::Blur)},
    };
    for (const auto& [name, settings] : cases) {
        const RefPtr<IDataVideo> out = processed(settings, input);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t* p = at(out, x, y);
                ASSERT_EQ(p[3], at(input, x, y)[3]) << name << " at " << x << ", " << y;
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_LE(p[ch], p[3]) << name << " at " << x << ", " << y;
            }
    }
}

TEST(MaskEffectsTest, CraftedRecordsDrawSafely)
{
    const RefPtr<IDataVideo> input = picture(64, 48);
    const RefPtr<IDataVideo> black = solid(64, 48, Color {0, 0, 0, 255});
    auto withMatrix = [](double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32,
                          double m33) {
        return FrameMask(0, m11, m12, m13, m21, m22, m23, m31, m32, m33, SettingsEffectMask::Matte, 1, 0, true, 0);
    };
    auto modified = [](SettingsEffectMask mask, auto change) {
        change(mask);
        return mask;
    };
    const FrameMask quarter = area(middleQuarter);
    enum Expect { Unchanged, InsideBlack, Changed };
    const struct
    {
        const char* name;
        SettingsEffectMask settings;
        Expect expect;
    } cases[] = {
        {"a matrix that is not finite", conceal({withMatrix(NaN, 0, 0, 0, 1, 0, 0, 0, 1)}), Unchanged},
        {"an infinite translation", conceal({withMatrix(1, 0, 0, 0, 1, 0, Inf, 0, 1)}), Unchanged},
        {"a matrix of zeros", conceal({withMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0)}), Unchanged},
        {"a flat matrix", conceal({withMatrix(1, 1, 0, 2, 2, 0, 0, 0, 1)}), Unchanged},
        {"a square behind the horizon", conceal({withMatrix(1, 0, 0, 0, 1, 0, 0, 0, -1)}), Unchanged},
        {"a perspective across the horizon", conceal({withMatrix(1, 0, -2, 0, 1, 0, 0, 0, 1)}), Unchanged},
        {"a highlight of broken areas only", highlight({withMatrix(0, 0, 0, 0, 0, 0, 0, 0, 1)}, 1), Unchanged},
        {"an area far larger than the frame", conceal({withMatrix(1e100, 0, 0, 0, 1e100, 0, -5e99, -5e99, 1)}),
            Changed},
        {"numbers whose products overflow", conceal({withMatrix(1e300, 0, 0, 0, 1e300, 0, 0, 0, 1)}), Unchanged},
        {"a tiny area far away", conceal({withMatrix(1e-5, 0, 0, 0, 1e-5, 0, 1e200, 5, 1)}), Unchanged},
        {"a broken area beside a good one", conceal({withMatrix(NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN), quarter}),
            InsideBlack},
        {"opacity above one", conceal({area(middleQuarter, 0, 0, 7)}), InsideBlack},
        {"opacity not finite counts as full", conceal({area(middleQuarter, 0, 0, NaN)}), InsideBlack},
        {"negative opacity", conceal({area(middleQuarter, 0, 0, -1)}), Unchanged},
        {"smoothness not finite", conceal({area(middleQuarter, 0, 0, 1, false, NaN)}), InsideBlack},
        {"negative smoothness", conceal({area(middleQuarter, 0, 0, 1, false, -4)}), InsideBlack},
        {"smoothness far above one", conceal({area(middleQuarter, 0, 0, 1, false, 1e9)}), Changed},
        {"a method out of range", conceal({area(middleQuarter, 0, -3)}), InsideBlack},
        {"no pixel size", conceal({area(middleQuarter, 0, SettingsEffectMask::Pixelate)}, 0), Unchanged},
        {"a negative pixel size", conceal({area(middleQuarter, 0, SettingsEffectMask::Pixelate)}, -2), Unchanged},
        {"a pixel size not finite", conceal({area(middleQuarter, 0, SettingsEffectMask::Pixelate)}, NaN), Changed},
        {"an enormous pixel size", conceal({area(middleQuarter, 0, SettingsEffectMask::Pixelate)}, 1e12), Changed},
        {"a blur size not finite",
            modified(conceal({area(middleQuarter, 0, SettingsEffectMask::Blur)}), [](auto& m) { m.blurSize = NaN; }),
            Changed},
        {"an enormous blur",
            modified(conceal({area(middleQuarter, 0, SettingsEffectMask::Blur)}), [](auto& m) { m.blurSize = 1e9; }),
            Changed},
        {"no blur",
            modified(conceal({area(middleQuarter, 0, SettingsEffectMask::Blur)}), [](auto& m) { m.blurSize = -1; }),
            Unchanged},
        {"colours out of range", modified(conceal({quarter}), [](auto& m) { m.SetBackGColor(-3, NaN, -Inf, 9); }),
            InsideBlack},
        {"a highlight opacity not finite", highlight({quarter}, NaN), Changed},
        {"a highlight smoothness not finite", highlight({quarter}, 1, 0, NaN), Changed},
        {"an unknown mode conceals", modified(conceal({quarter}), [](auto& m) { m.mode = 42; }), InsideBlack},
        {"thousands of areas", conceal(std::vector<FrameMask>(10000, quarter)), InsideBlack},
        {"thousands of highlight areas", highlight(std::vector<FrameMask>(10000, quarter), 1, 1, 1), Changed},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const RefPtr<IDataVideo> out = processed(c.settings, input);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << c.name;
        ASSERT_EQ(out->GetFrameInfo().width, 64u) << c.name;
        ASSERT_EQ(out->GetFrameInfo().height, 48u) << c.name;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(at(out, x, y)[3], 255) << c.name;
        switch (c.expect) {
        case Unchanged:
            EXPECT_TRUE(samePicture(out, input)) << c.name;
            break;
        case InsideBlack:
            for (auto [x, y] : {std::pair {17, 13}, {32, 24}, {46, 34}})
                EXPECT_TRUE(samePixel(out, black, x, y)) << c.name << " at " << x << ", " << y;
            for (auto [x, y] : {std::pair {14, 10}, {50, 40}})
                EXPECT_TRUE(samePixel(out, input, x, y)) << c.name << " at " << x << ", " << y;
            break;
        case Changed:
            EXPECT_FALSE(samePicture(out, input)) << c.name;
            break;
        }
    }
}

TEST(MaskEffectsTest, EveryKindIsDeterministicOnAnyFrameSize)
{
    const std::vector<FrameMask> areas {area(middleQuarter, 0, SettingsEffectMask::Matte, 0.7, true, 0.2),
        area(QTransform::fromScale(0.6, 0.9) * QTransform::fromTranslate(0.3, 0.05), 1, SettingsEffectMask::Blur, 1,
            true, 0.5),
        area(QTransform::fromScale(0.3, 0.3).rotate(20) * QTransform::fromTranslate(0.1, 0.4), 0,
            SettingsEffectMask::Pixelate, 0.9, false, 0)};
    const std::map<const char*, SettingsEffectMask> kinds {
        {"conceal", conceal(areas, 0.05)},
        {"highlight matte", highlight(areas, 0.6, SettingsEffectMask::Matte, 0.3)},
        {"highlight blur", highlight(areas, 0.8, SettingsEffectMask::Blur, 0.1)},
    };
    for (auto [width, height] : {std::pair {1, 1}, {2, 1}, {1, 3}, {321, 17}, {17, 321}, {640, 360}}) {
        const RefPtr<IDataVideo> input = picture(width, height, width == 321 ? 200 : 255);
        for (const auto& [name, settings] : kinds) {
            const RefPtr<IDataVideo> first = processed(settings, input);
            const RefPtr<IDataVideo> second = processed(settings, input);
            ASSERT_TRUE(first) << name;
            EXPECT_EQ(first->GetFrameInfo().width, unsigned(width)) << name;
            EXPECT_EQ(first->GetFrameInfo().height, unsigned(height)) << name;
            EXPECT_EQ(first->GetTimeStamp(), input->GetTimeStamp()) << name;
            EXPECT_TRUE(samePicture(first, second)) << name << " at " << width << " x " << height;
            // A frame nobody else holds is drawn in place, to the same picture.
            RefPtr<IDataVideo> alone(ClipPixels::allocateBgra(width, height, 1, 1));
            for (int y = 0; y < height; ++y)
                std::memcpy(alone->GetPlaneData(0) + y * alone->GetLineSize(0), at(input, 0, y), width * 4u);
            alone->SetTimeStamp(input->GetTimeStamp());
            maskEffect(settings)->Process(alone);
            EXPECT_TRUE(samePicture(first, alone)) << name << " in place at " << width << " x " << height;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(at(first, x, y)[3], at(input, x, y)[3]) << name;
        }
    }
}
