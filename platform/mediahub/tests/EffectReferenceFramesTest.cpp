// The effects that preview and export run most, each on generated pictures, against reference frames
// kept beside this file (reference-frames/*.png, the premultiplied bytes stored as they are). Set
// KW_REFERENCE_FRAMES_OUT to a folder to write what the effects give there instead, when a picture
// is meant to change.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IEffectFactory.h>
#include <procbase/ImplNames.h>

#include "EffectReferenceSupport.h"

using namespace EffectReference;
using namespace Vorlix::Proc;

namespace {

enum class Picture { Opaque, HalfTransparent, Letterboxed };

// Gradients, a checker, fine diagonal lines and a saturated patch: edges for the sharpening and the
// strokes, smooth ramps for the blurs and the colour work.
Bgra scene(int x, int y, int width, int height)
{
    const int checker = ((x * 12 / width + y * 8 / height) % 2) * 60;
    const int line = (x + y) % 11 < 2 ? 70 : 0;
    if (x > width * 3 / 5 && x < width * 4 / 5 && y > height / 5 && y < height * 2 / 5)
        return {30, 40, 230, 255};
    return {static_cast<std::uint8_t>(std::max(0, x * 255 / width - line)), static_cast<std::uint8_t>(y * 255 / height),
        static_cast<std::uint8_t>(std::min(255, 40 + checker + line)), 255};
}

// The scene with an alpha that ramps across the middle, a quarter at half and a transparent hole.
Bgra halfTransparent(int x, int y, int width, int height)
{
    const Bgra p = scene(x, y, width, height);
    int alpha = 255;
    if (x >= width / 3 && x < width * 2 / 3)
        alpha = 255 - (x - width / 3) * 215 / (width / 3);
    else if (x >= width * 2 / 3 && y >= height / 2)
        alpha = 128;
    if (x >= width / 10 && x < width / 5 && y >= height / 3 && y < height / 2)
        alpha = 0;
    const auto premultiplied = [alpha](std::uint8_t c) { return static_cast<std::uint8_t>((c * alpha + 127) / 255); };
    return {premultiplied(p.b), premultiplied(p.g), premultiplied(p.r), static_cast<std::uint8_t>(alpha)};
}

// A 9:16 picture fitted into the frame as the clip pipeline gives it: transparent bars either side.
Bgra letterboxed(int x, int y, int width, int height)
{
    const int inner = (height * 9 + 8) / 16;
    const int left = (width - inner) / 2;
    if (x < left || x >= left + inner)
        return {0, 0, 0, 0};
    return scene(x - left, y, inner, height);
}

RefPtr<IDataVideo> input(Picture picture, int width, int height, long long time)
{
    const auto at = [=](int x, int y) {
        switch (picture) {
        case Picture::HalfTransparent:
            return halfTransparent(x, y, width, height);
        case Picture::Letterboxed:
            return letterboxed(x, y, width, height);
        default:
            return scene(x, y, width, height);
        }
    };
    return frameOf(width, height, at, time);
}

template <class Record> std::shared_ptr<Settings> record(const std::function<void(Record&)>& set)
{
    auto made = std::make_shared<Record>();
    set(*made);
    return made;
}

// The catalogue's presets where they exist, else values away from the neutral ones.
std::shared_ptr<Settings> sharpen()
{
    return record<SettingsEffectSharpen>([](auto& r) { r.SetLevel(0.8); });
}

std::shared_ptr<Settings> blur()
{
    return record<SettingsEffectBlurGaussian>([](auto& r) { r.SetScale(0.01); });
}

std::shared_ptr<Settings> tape()
{
    return record<SettingsEffectVHS>([](auto& r) { r.SetParams(0.2, 0.05, 1.0, 0.5); });
}

std::shared_ptr<Settings> brush(int type)
{
    return record<SettingsEffectColorBrush>([type](auto& r) {
        r.SetAngle(-45);
        r.SetSize(45);
        r.SetRough(30);
        r.SetType(type);
    });
}

std::shared_ptr<Settings> verticalFix()
{
    return record<SettingsEffectFixVertVideo>([](auto& r) { r.SetFrameInfo(Vorlix::Conf::FrameInfo(1080, 1920)); });
}

std::shared_ptr<Settings> manualEnhance()
{
    return record<SettingsEffectMagicEnhance>([](auto& r) {
        r.SetGamma(1.1);
        r.SetBrightness(20);
        r.SetContrast(15);
        r.SetSaturation(1.3);
        r.hue = 10;
        r.SetTemperature(40);
    });
}

struct Row
{
    const char* name; // also the reference frame's file name
    std::shared_ptr<Settings> settings;
    Picture picture;
    int width, height;
    long long time = 0; // microseconds
};

// A picture may differ from its reference by this much in any component.
constexpr int tolerance = 2;

QImage imageOf(const IDataVideo& frame)
{
    const int width = static_cast<int>(frame.GetWidth());
    const int height = static_cast<int>(frame.GetHeight());
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), frame.GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame.GetLineSize(0),
            static_cast<std::size_t>(width) * 4);
    return image;
}

RefPtr<IDataVideo> frameOfImage(const QImage& stored)
{
    const QImage image = stored.convertToFormat(QImage::Format_ARGB32);
    RefPtr<IDataVideo> frame = ClipPixels::allocateBgra(image.width(), image.height(), 1, 1);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame->GetPlaneData(0) + static_cast<std::ptrdiff_t>(y) * frame->GetLineSize(0),
            image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    return frame;
}

} // namespace

TEST(EffectReferenceFrames, EachEffectGivesItsReferencePictureWithinTwoLevels)
{
    const Row rows[] = {
        {"sharpen", sharpen(), Picture::Opaque, 192, 108},
        {"sharpen-half-transparent", sharpen(), Picture::HalfTransparent, 192, 108},
        {"sharpen-odd-size", sharpen(), Picture::Opaque, 101, 57},
        {"blur", blur(), Picture::Opaque, 192, 108},
        {"blur-half-transparent", blur(), Picture::HalfTransparent, 192, 108},
        {"blur-odd-size", blur(), Picture::HalfTransparent, 233, 61},
        {"tape", tape(), Picture::Opaque, 192, 108, 1500000},
        {"tape-half-transparent", tape(), Picture::HalfTransparent, 192, 108, 4200000},
        {"tape-odd-size", tape(), Picture::Opaque, 101, 57, 2600000},
        {"brush-sketch", brush(0), Picture::Opaque, 192, 108},
        {"brush-sketch-half-transparent", brush(0), Picture::HalfTransparent, 192, 108},
        {"brush-sketch-odd-size", brush(0), Picture::Opaque, 233, 61},
        {"brush-underpainting", brush(1), Picture::Opaque, 192, 108},
        {"brush-underpainting-half-transparent", brush(1), Picture::HalfTransparent, 102, 58},
        {"vertical-fix", verticalFix(), Picture::Letterboxed, 192, 108},
        {"vertical-fix-odd-size", verticalFix(), Picture::Letterboxed, 233, 61},
        {"vertical-fix-half-transparent", verticalFix(), Picture::HalfTransparent, 192, 108},
        {"manual-enhance", manualEnhance(), Picture::Opaque, 192, 108},
        {"manual-enhance-half-transparent", manualEnhance(), Picture::HalfTransparent, 192, 108},
    };
    const char* out = std::getenv("KW_REFERENCE_FRAMES_OUT");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<IEffectVideo> effect = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
            row.settings->GetClassId(), ImplNames::OGL, row.settings.get());
        ASSERT_TRUE(effect);
        const RefPtr<IDataVideo> source = input(row.picture, row.width, row.height, row.time);
        const RefPtr<IDataVideo> result = applied(*effect, source);
        ASSERT_TRUE(result);
        const QString file = QString("%1.png").arg(row.name);
        if (out) {
            ASSERT_TRUE(imageOf(*result).save(QDir(out).filePath(file)));
            continue;
        }
        const QImage stored(":/reference-frames/" + file);
        ASSERT_FALSE(stored.isNull());
        const Difference difference = compare(*result, *frameOfImage(stored));
        EXPECT_LE(difference.most, tolerance) << difference.describe();
    }
}
