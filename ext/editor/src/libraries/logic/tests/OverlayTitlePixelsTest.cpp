// Titles drawn through the real overlay bridge, as playback and export get them: premultiplied BGRA
// frames of the output size, the scene built and painted on the overlay's own thread.
#include "Animation/Item.h"
#include "Overlay/Item.h"
#include "Overlay/Preset.h"
#include "Overlay/TitleOverlayProvider.h"

#include "TitleItem/TitleItem.h"

#include <overlaybridge/GraphicsSceneOverlay.h>
#include <overlaybridge/GraphicsSceneRenderer.h>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>

#include <QFontInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeLine>
#include <QTransform>

#include <cstring>
#include <memory>
#include <thread>

using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

QString const font = QStringLiteral("DejaVu Sans");

Overlay::Item text(QString const& words, QTransform const& placement, std::string const& role = {})
{
    Overlay::Item item;
    item.type = Overlay::Item::Text;
    item.text = QString("<p style=\"font-family:'%1'; font-size:64px; font-weight:bold; color:#ffffff\">%2</p>")
                    .arg(font, words)
                    .toStdString();
    item.textWidth = 500;
    item.scriptRole = role;
    item.transform = Types::Transform::fromQTransform(placement);
    return item;
}

Overlay::Preset presetOf(std::initializer_list<Overlay::Item> items)
{
    Overlay::Preset preset;
    preset.scriptId = "Empty";
    preset.items.assign(items.begin(), items.end());
    return preset;
}

struct Placement
{
    int start = 0;
    int end = 10000;
    int sourcePosition = 0;
    int sourceDuration = 10000;
    Animation::TransformationEnvelope const* envelope = nullptr;
};

// An overlay of one preset over a time line of 10 s, as the composition engine's configurator makes it.
RefPtr<Proc::GraphicsSceneOverlay> overlayOf(Overlay::Preset const& preset, QSize size, Placement placement = {})
{
    RefPtr<Proc::GraphicsSceneOverlay> overlay(new Proc::GraphicsSceneOverlay());
    overlay->Configure([&](Proc::GraphicsSceneRenderer* renderer) {
        auto* scene = new QGraphicsScene(0, 0, size.width(), size.height(), renderer);
        auto* timeline = new QTimeLine(10000, renderer);
        timeline->setEasingCurve(QEasingCurve(QEasingCurve::Linear));
        timeline->setFrameRange(0, 10000);
        TitleOverlayProvider::instance()->createOverlayPreset(preset, placement.start, placement.end,
            placement.sourcePosition, placement.sourceDuration, timeline, scene, placement.envelope);
        renderer->setScene(scene);
        renderer->setTimeline(timeline);
    });
    return overlay;
}

// The picture at `ms` as premultiplied ARGB (the bridge's BGRA bytes read as 32-bit words); null when the
// overlay draws nothing then.
QImage pictureAt(RefPtr<Proc::GraphicsSceneOverlay> const& overlay, QSize size, int ms)
{
    Proc::CropInfo crop;
    RefPtr<Proc::IDataVideo> const frame
        = overlay->GetPicture(ms * 1000LL, Vorlix::Conf::FrameInfo(size.width(), size.height()), crop);
    if (!frame)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), frame->GetPlaneData(0) + y * frame->GetLineSize(0), size.width() * 4);
    return image;
}

struct Ink
{
    QRect bounds; // of every pixel with some alpha
    int pixels = 0;
    int maxAlpha = 0;
};

Ink inkOf(QImage const& image, QRect const& within = {})
{
    Ink ink;
    QRect const area = within.isNull() ? image.rect() : within & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto const* line = reinterpret_cast<QRgb const*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            int const alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            ++ink.pixels;
            ink.maxAlpha = std::max(ink.maxAlpha, alpha);
            ink.bounds |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

class OverlayTitlePixelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFontInfo const info {QFont(font)};
        ASSERT_EQ(info.family(), font);
    }
    QSize const full {1920, 1080};
};

} // namespace

TEST_F(OverlayTitlePixelsTest, TextInkLandsInsideItsPlacementScaledOntoTheFrame)
{
    Overlay::Item const item = text("Klipwerk", QTransform::fromTranslate(200, 150));
    Overlay::Preset const preset = presetOf({item});
    QImage const reference = pictureAt(overlayOf(preset, QSize(1280, 720)), QSize(1280, 720), 1000);
    QImage const picture = pictureAt(overlayOf(preset, full), full, 1000);
    ASSERT_FALSE(reference.isNull());
    ASSERT_FALSE(picture.isNull());

    Ink const small = inkOf(reference);
    Ink const large = inkOf(picture);
    ASSERT_GT(small.pixels, 1000);
    EXPECT_NEAR(large.bounds.left(), small.bounds.left() * 1.5, 3);
    EXPECT_NEAR(large.bounds.top(), small.bounds.top() * 1.5, 3);
    EXPECT_NEAR(large.bounds.width(), small.bounds.width() * 1.5, 4);
    EXPECT_NEAR(large.bounds.height(), small.bounds.height() * 1.5, 4);
    EXPECT_EQ(large.maxAlpha, 255);

    // The item's own box, placed as the editors place it, holds all the ink.
    std::unique_ptr<TitleItem> edit(TitleOverlayProvider::instance()->createEditItem(item, full));
    QRect const box = edit->mapRectToScene(edit->boundingRect()).toAlignedRect();
    EXPECT_TRUE(box.adjusted(-2, -2, 2, 2).contains(large.bounds)) << "ink outside the item's box";
    EXPECT_GT(inkOf(picture, box).pixels, large.pixels * 99 / 100);
    EXPECT_GT(box.left(), 290);
    EXPECT_GT(box.top(), 215);
}

TEST_F(OverlayTitlePixelsTest, FadeInHalfWayThroughShowsHalfTheInkAlpha)
{
    Overlay::Preset const preset = presetOf({text("Fade", QTransform::fromTranslate(300, 300), "Fade In")});
    RefPtr<Proc::GraphicsSceneOverlay> const overlay = overlayOf(preset, full, {1000, 9000, 0, 8000});
    struct Case
    {
        int ms;
        int alpha; // of the most opaque ink pixel
    };
    // The fade lasts 2000 ms from the overlay's start at 1000 ms.
    for (Case c : {Case {2000, 128}, Case {1500, 64}, Case {4000, 255}}) {
        QImage const picture = pictureAt(overlay, full, c.ms);
        ASSERT_FALSE(picture.isNull()) << c.ms;
        EXPECT_NEAR(inkOf(picture).maxAlpha, c.alpha, 8) << c.ms;
    }
    EXPECT_TRUE(pictureAt(overlay, full, 500).isNull()) << "nothing before the overlay's start";
}

TEST_F(OverlayTitlePixelsTest, MoveEnvelopeShiftsAndFadesTheWholeTitle)
{
    Overlay::Preset const preset = presetOf(
        {text("Upper", QTransform::fromTranslate(100, 100)), text("Lower", QTransform::fromTranslate(100, 300))});
    Transformation::Object moved;
    moved.matrix = Types::Transform::fromQTransform(QTransform::fromTranslate(0.25, 0.1));
    moved.opacity = 50;
    Animation::TransformationEnvelope envelope;
    envelope.keyValues.push_back({0.0, moved});
    envelope.keyValues.push_back({1.0, moved});

    Ink const still = inkOf(pictureAt(overlayOf(preset, full), full, 2000));
    Placement placement;
    placement.envelope = &envelope;
    Ink const shifted = inkOf(pictureAt(overlayOf(preset, full, placement), full, 2000));
    ASSERT_GT(still.pixels, 1000);
    // A quarter of the width and a tenth of the height, both items together.
    EXPECT_NEAR(shifted.bounds.left() - still.bounds.left(), 480, 2);
    EXPECT_NEAR(shifted.bounds.top() - still.bounds.top(), 108, 2);
    EXPECT_NEAR(shifted.bounds.width(), still.bounds.width(), 2);
    EXPECT_NEAR(shifted.bounds.height(), still.bounds.height(), 2);
    EXPECT_NEAR(shifted.maxAlpha, 128, 3);
}

TEST_F(OverlayTitlePixelsTest, TwoOverlaysRenderAtOnceOnTheirOwnThreads)
{
    Klipwerk::Test::QtWarnings warnings;
    Overlay::Preset const left = presetOf({text("Left", QTransform::fromTranslate(50, 300), "Fade In")});
    Overlay::Preset const right = presetOf({text("Right", QTransform::fromTranslate(800, 300), "Fade In")});
    RefPtr<Proc::GraphicsSceneOverlay> const a = overlayOf(left, full);
    RefPtr<Proc::GraphicsSceneOverlay> const b = overlayOf(right, full);

    Ink inkA, inkB;
    auto run = [this](RefPtr<Proc::GraphicsSceneOverlay> const& overlay, Ink& last) {
        for (int ms = 0; ms <= 3000; ms += 100)
            last = inkOf(pictureAt(overlay, full, ms));
    };
    std::thread first(run, a, std::ref(inkA));
    std::thread second(run, b, std::ref(inkB));
    first.join();
    second.join();

    EXPECT_GT(inkA.pixels, 1000);
    EXPECT_GT(inkB.pixels, 1000);
    EXPECT_LT(inkA.bounds.right(), 960) << "each overlay draws only its own title";
    EXPECT_GT(inkB.bounds.left(), 960);
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.messages().join('\n').toStdString();
}
