#include <overlaybridge/GraphicsSceneOverlay.h>
#include <overlaybridge/GraphicsSceneRenderer.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QThread>
#include <QTimeLine>

#include <gtest/gtest.h>

#include <cstring>

using namespace Vorlix;
using namespace Vorlix::Proc;

namespace {

// BGRA pixel (premultiplied) of a picture.
std::uint32_t pixel(const RefPtr<IDataVideo>& picture, int x, int y)
{
    std::uint32_t value = 0;
    std::memcpy(&value, picture->GetPlaneData(0) + y * picture->GetLineSize(0) + x * 4, 4);
    return value;
}

// A red square at (10, 10) of 20 x 20 that shows only after 1000 ms of the time line.
void redSquareAfterOneSecond(GraphicsSceneRenderer* renderer, QThread** thread)
{
    *thread = QThread::currentThread();
    auto* scene = new QGraphicsScene(0, 0, 64, 48, renderer);
    auto* item = scene->addRect(10, 10, 20, 20, QPen(Qt::NoPen), QBrush(Qt::red));
    auto* timeline = new QTimeLine(5000, renderer);
    QObject::connect(timeline, &QTimeLine::valueChanged,
        [item, timeline](qreal) { item->setVisible(timeline->currentTime() >= 1000); });
    item->setVisible(false);
    renderer->setScene(scene);
    renderer->setTimeline(timeline);
}

} // namespace

TEST(GraphicsSceneOverlay, PaintsTheSceneAtTheFrameTimeOnItsOwnThread)
{
    RefPtr<GraphicsSceneOverlay> overlay(new GraphicsSceneOverlay());
    CropInfo crop;
    EXPECT_FALSE(overlay->GetPicture(0, Conf::FrameInfo(64, 48), crop)) << "not configured";

    QThread* configuredOn = nullptr;
    ASSERT_TRUE(overlay->Configure([&](GraphicsSceneRenderer* r) { redSquareAfterOneSecond(r, &configuredOn); }));
    EXPECT_NE(configuredOn, QThread::currentThread());

    RefPtr<IDataVideo> picture = overlay->GetPicture(2000000, Conf::FrameInfo(64, 48), crop);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 64u);
    EXPECT_EQ(pixel(picture, 20, 20), 0xFFFF0000u) << "opaque red inside the square";
    EXPECT_EQ(pixel(picture, 50, 40), 0x00000000u) << "transparent elsewhere";

    // Before 1000 ms nothing is visible, so there is no picture.
    EXPECT_FALSE(overlay->GetPicture(500000, Conf::FrameInfo(64, 48), crop));

    // A configuration without a scene resets the overlay.
    EXPECT_FALSE(overlay->Configure([](GraphicsSceneRenderer*) {}));
    EXPECT_FALSE(overlay->GetPicture(2000000, Conf::FrameInfo(64, 48), crop));
}
