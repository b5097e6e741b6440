#include <overlaybridge/GraphicsSceneOverlay.h>
#include <overlaybridge/GraphicsSceneRenderer.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QThread>
#include <QTimeLine>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// A full-frame square whose visibility follows the time line: shown from 1 ms on.
void squareFromOneMs(GraphicsSceneRenderer* renderer, QTimeLine** installed)
{
    auto* scene = new QGraphicsScene(0, 0, 8, 8, renderer);
    auto* item = scene->addRect(0, 0, 8, 8, QPen(Qt::NoPen), QBrush(Qt::blue));
    auto* timeline = new QTimeLine(10000, renderer);
    timeline->setEasingCurve(QEasingCurve(QEasingCurve::Linear));
    QObject::connect(timeline, &QTimeLine::valueChanged, [=](qreal) { item->setVisible(timeline->currentTime() >= 1); });
    *installed = timeline;
    item->setVisible(false);
    renderer->setScene(scene);
    renderer->setTimeline(timeline);
}

} // namespace

TEST(GraphicsSceneOverlay, TimeIsTruncatedTowardZeroAndOnlyDrawnPicturesCount)
{
    RefPtr<GraphicsSceneOverlay> overlay(new GraphicsSceneOverlay());
    QTimeLine* timeline = nullptr;
    ASSERT_TRUE(overlay->Configure([&](GraphicsSceneRenderer* r) { squareFromOneMs(r, &timeline); }));
    CropInfo crop {1, 2, 3, 4};
    struct Case
    {
        long long timeUs;
        int expectedMs;
        bool drawn;
    };
    for (Case c : {Case {1999, 1, true}, Case {5000, 5, true}, Case {999, 0, false}, Case {-1999, -1, false}}) {
        RefPtr<IDataVideo> picture = overlay->GetPicture(c.timeUs, Conf::FrameInfo(8, 8), crop);
        // The worker is idle between blocking calls.
        EXPECT_EQ(timeline->currentTime(), c.expectedMs) << c.timeUs;
        EXPECT_EQ(static_cast<bool>(picture), c.drawn) << c.timeUs;
    }
    EXPECT_EQ(overlay->GetStatistic().FindChild("delivered")->GetInt(), 2);
    EXPECT_EQ(crop.left, 1);
    EXPECT_EQ(crop.height, 4);
}

TEST(GraphicsSceneOverlay, KeepsOnlyTheLastPictureAndDropsItOnAFailedConfigure)
{
    RefPtr<GraphicsSceneOverlay> overlay(new GraphicsSceneOverlay());
    QThread* thread = nullptr;
    ASSERT_TRUE(overlay->Configure([&](GraphicsSceneRenderer* r) { redSquareAfterOneSecond(r, &thread); }));
    CropInfo crop;
    RefPtr<IDataVideo> first = overlay->GetPicture(2000000, Conf::FrameInfo(64, 48), crop);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetRefCount(), 2) << "the caller's and the overlay's";
    RefPtr<IDataVideo> second = overlay->GetPicture(3000000, Conf::FrameInfo(64, 48), crop);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(pixel(first, 20, 20), 0xFFFF0000u) << "still valid for its holder";
    EXPECT_FALSE(overlay->Configure([](GraphicsSceneRenderer*) {}));
    EXPECT_EQ(second->GetRefCount(), 1);
}

TEST(GraphicsSceneOverlay, DestroyingDeletesTheSceneOnTheWorker)
{
    QThread* configuredOn = nullptr;
    QThread* deletedOn = nullptr;
    {
        RefPtr<GraphicsSceneOverlay> overlay(new GraphicsSceneOverlay());
        ASSERT_TRUE(overlay->Configure([&](GraphicsSceneRenderer* r) {
            redSquareAfterOneSecond(r, &configuredOn);
            QObject::connect(r->scene(), &QObject::destroyed, [&] { deletedOn = QThread::currentThread(); });
        }));
    }
    ASSERT_NE(deletedOn, nullptr);
    EXPECT_EQ(deletedOn, configuredOn);
}
