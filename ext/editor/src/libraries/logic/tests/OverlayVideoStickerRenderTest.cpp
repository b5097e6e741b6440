#include "MediaTestSupport.h"
#include "OverlayStickerTestSupport.h"

#include "Composition/Controller.h"
#include "Composition/VideoStreamProvider.h"
#include "Media/Video.h"
#include "Overlay/Item.h"
#include "Overlay/TitleHelper.h"
#include "Overlay/VideoOverlayController.h"
#include "Resource/Controller.h"
#include "Stream/View.h"

#include <overlaybridge/GraphicsSceneOverlay.h>
#include <overlaybridge/GraphicsSceneRenderer.h>
#include <procbase/IStreamVideo.h>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>

#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QMutex>
#include <QStringList>
#include <QTimeLine>
#include <QTransform>

#include <VideoItem/VideoItem.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>

using namespace MediaTest;
using StickerTest::indexAt;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

// Asks for the stream of a resource record, as the composition engine does for overlay videos.
class StickerUser : public Stream::View<Media::Video, Proc::IStreamVideo>
{
public:
    using Request = Stream::Object<Media::Video, Proc::IStreamVideo>;

    StickerUser()
        : PubSub::Agent("StickerUser")
    { }
    ~StickerUser() override
    {
        // Asked to go first, as the composition engine does: the resource controller links the request.
        if (m_request) {
            doRemove(m_request.get());
            forget(m_request.get());
        }
    }

    Request const* request(Media::Video const* source)
    {
        m_request = std::make_unique<Request>();
        m_request->source = source;
        m_request->isUsing = true;
        doAdd(m_request.get(), false);
        return m_request.get();
    }

private:
    std::unique_ptr<Request> m_request;
};

Overlay::Item stickerItem(std::string const& data)
{
    Overlay::Item item;
    item.type = Overlay::Item::Video;
    item.text = data;
    return item;
}

// Builds, on the overlay's thread, a scene of the frame size holding the item over [0, life] ms.
bool configure(Proc::GraphicsSceneOverlay& overlay, QSize frame, Overlay::Item const& item, int life)
{
    return overlay.Configure([frame, &item, life](Proc::GraphicsSceneRenderer* renderer) {
        auto* scene = new QGraphicsScene(0, 0, frame.width(), frame.height(), renderer);
        auto* timeline = new QTimeLine(life, renderer);
        timeline->setEasingCurve(QEasingCurve(QEasingCurve::Linear));
        timeline->setFrameRange(0, life);
        SceneTiming timing;
        timing.start = 0;
        timing.end = life;
        timing.timeline = timeline;
        TitleHelper::addTimedItem(item, timing, scene);
        renderer->setScene(scene);
        renderer->setTimeline(timeline);
    });
}

struct StickerRig : Rig
{
    Resource::Controller resources;
};

} // namespace

TEST(VideoStickerPictures, AStickerShowsTheFrameOfItsMappedPositionInTheRenderedOverlay)
{
    StickerRig rig;
    Resource::Registrator registrator;
    // 4 s at 25 frames a second; frame i is a colour that encodes i.
    Types::String const path(indexClip(25, 4));
    ASSERT_FALSE(path.isEmpty());
    registrator.registerResource("sticker", Resource::Object::Video, &path);
    std::unique_ptr<Resource::Video const> handle(Resource::Controller::acquireVideo("sticker", nullptr));
    ASSERT_TRUE(handle);
    StickerUser user;
    auto const* request = user.request(handle->media);
    ASSERT_TRUE(waitUntil([&] { return request->isAvailable && request->impl; }));
    ASSERT_EQ(request->impl->GetDuration(), 4000000);

    VideoOverlayController controller;
    controller.useStream("sticker", request->impl);
    Klipwerk::Test::QtWarnings collector;
    RefPtr<Proc::GraphicsSceneOverlay> overlay(new Proc::GraphicsSceneOverlay());
    // A 1920 x 1080 frame: the 64 x 48 sticker, stored for 1280 x 720, covers 96 x 72 from (150, 75).
    Overlay::Item item = stickerItem("resource=sticker;intro=1000;loop=2000;outro=1000;count=0");
    item.transform = Types::Transform::fromQTransform(QTransform::fromTranslate(100, 50));
    ASSERT_TRUE(configure(*overlay, QSize(1920, 1080), item, 10000));
    EXPECT_EQ(controller.engineCount(), 1);

    struct Probe
    {
        long long ms;
        int frame;
    };
    // Item times 500, 3500 and 9500 fall 0.5 s, 1.5 s and 3.5 s into the stream.
    Probe const probes[] = {{500, 12}, {3500, 37}, {9500, 87}, {1220, 30}, {100, 2}};
    Proc::CropInfo crop;
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.ms);
        RefPtr<Proc::IDataVideo> const picture = overlay->GetPicture(probe.ms * 1000, {1920, 1080}, crop);
        ASSERT_TRUE(picture);
        EXPECT_EQ(indexAt(picture, 198, 111), probe.frame);
        EXPECT_EQ(indexAt(picture, 151, 76), probe.frame);
        EXPECT_EQ(indexAt(picture, 148, 111), -1) << "nothing left of the sticker";
        EXPECT_EQ(indexAt(picture, 198, 150), -1) << "nothing below it";
    }
    overlay.reset();
    EXPECT_EQ(controller.engineCount(), 0) << "the scene's items took their engines along";
    for (QString const& message : collector.messages())
        ADD_FAILURE() << message.toStdString();
}

TEST(VideoStickerPictures, DestroyingTheCompositionControllerLeavesStickerOverlaysHarmless)
{
    Rig rig;
    auto compositions = std::make_unique<Composition::Controller>();
    auto* source = new StickerTest::CountingStream(4000000);
    RefPtr<Proc::IStreamVideo> const held(source);
    compositions->videoProvider().videoOverlayController().useStream("sticker", held);
    RefPtr<Proc::GraphicsSceneOverlay> overlay(new Proc::GraphicsSceneOverlay());
    ASSERT_TRUE(configure(*overlay, QSize(1280, 720), stickerItem("resource=sticker;loop=1000"), 4000));
    Proc::CropInfo crop;
    // Four loops of 1 s: 1500 ms shows the stream's middle, frame 50.
    EXPECT_EQ(indexAt(overlay->GetPicture(1500000, {1280, 720}, crop), 4, 4), 50);
    int const reads = source->reads;

    compositions.reset();
    // The sticker's engine went with the controller: the scene moves on without it, keeping the last
    // frame, and dropping the scene calls nobody.
    EXPECT_EQ(indexAt(overlay->GetPicture(2700000, {1280, 720}, crop), 4, 4), 50);
    EXPECT_EQ(source->reads, reads);
    overlay.reset();

    // Nor do they reach a controller made later.
    VideoOverlayController later;
    RefPtr<Proc::GraphicsSceneOverlay> next(new Proc::GraphicsSceneOverlay());
    ASSERT_TRUE(configure(*next, QSize(1280, 720), stickerItem("resource=sticker;loop=1000"), 4000));
    EXPECT_EQ(later.engineCount(), 1);
    next.reset();
    EXPECT_EQ(later.engineCount(), 0);
}

TEST(VideoStickerPictures, UntilItsTimesComeAStickerShowsItsStillPicture)
{
    StickerRig rig;
    QImage still(32, 24, QImage::Format_RGB32);
    still.fill(QColor(0x33, 0x66, 0xcc));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(still.save(&buffer, "PNG"));
    Types::String const path(TestMedia::written("sticker-still.png", png));
    Resource::Registrator registrator;
    registrator.registerResource("sticker", Resource::Object::Image, &path);
    VideoOverlayController controller;
    Klipwerk::Test::QtWarnings collector;
    Overlay::Item const item = stickerItem("resource=sticker;loop=1000");

    // An item of the editing scene, on this thread.
    std::unique_ptr<VideoItem> edited(TitleHelper::createEditItemVideo(item, QSizeF(1280, 720), 0));
    EXPECT_EQ(edited->pixmap().size(), QSize(32, 24));
    EXPECT_EQ(edited->pixmap().toImage().pixelColor(5, 5), QColor(0x33, 0x66, 0xcc));

    // The same on an overlay's thread, drawn into its picture.
    RefPtr<Proc::GraphicsSceneOverlay> overlay(new Proc::GraphicsSceneOverlay());
    ASSERT_TRUE(overlay->Configure([&item](Proc::GraphicsSceneRenderer* renderer) {
        auto* scene = new QGraphicsScene(0, 0, 1280, 720, renderer);
        scene->addItem(TitleHelper::createEditItemVideo(item, QSizeF(1280, 720), 0));
        renderer->setScene(scene);
        renderer->setTimeline(new QTimeLine(1000, renderer));
    }));
    Proc::CropInfo crop;
    RefPtr<Proc::IDataVideo> const picture = overlay->GetPicture(0, {1280, 720}, crop);
    ASSERT_TRUE(picture);
    std::uint8_t const* p = picture->GetPlaneData(0) + 12 * picture->GetLineSize(0) + 16 * 4;
    EXPECT_EQ(QColor(p[2], p[1], p[0], p[3]), QColor(0x33, 0x66, 0xcc));
    overlay.reset();
    edited.reset();
    EXPECT_EQ(controller.engineCount(), 0);
    for (QString const& message : collector.messages())
        ADD_FAILURE() << message.toStdString();
}

TEST(VideoStickerPictures, OverlaysReadTheirStickersAtOnceOnTheirOwnThreads)
{
    VideoOverlayController controller;
    RefPtr<Proc::IStreamVideo> const held(new StickerTest::CountingStream(4000000));
    controller.useStream("sticker", held);
    struct Overlaid
    {
        std::string data;
        int life;
        RefPtr<Proc::GraphicsSceneOverlay> overlay;
        int wrong = 0;
    };
    Overlaid overlaid[] = {
        {"resource=sticker;intro=1000;loop=2000;outro=1000", 10000, new Proc::GraphicsSceneOverlay()},
        {"resource=sticker;loop=1000", 4000, new Proc::GraphicsSceneOverlay()},
    };
    for (Overlaid& o : overlaid)
        ASSERT_TRUE(configure(*o.overlay, QSize(1280, 720), stickerItem(o.data), o.life));

    Klipwerk::Test::QtWarnings collector;
    auto play = [](Overlaid* o) {
        VideoOverlayController::ItemData const data = VideoOverlayController::parseItemData(o->data);
        VideoOverlayController::Timings const timings {o->life, data.intro, data.loop, data.outro, data.count};
        Proc::CropInfo crop;
        for (int step = 0; step < 150; ++step) {
            // Mostly forward in frame steps, with jumps back now and then; off the frames' edges, as the
            // time line may put a scene time a millisecond early.
            int const ms = (step * 40 + 17 + (step % 25 == 0 ? 3000 : 0)) % o->life;
            int const expected = static_cast<int>(VideoOverlayController::mapCurrentTime(timings, ms, 4000000) / 40000);
            RefPtr<Proc::IDataVideo> const picture = o->overlay->GetPicture(ms * 1000LL, {1280, 720}, crop);
            if (indexAt(picture, 4, 4) != std::min(expected, 99))
                ++o->wrong;
        }
    };
    std::thread first(play, &overlaid[0]);
    std::thread second(play, &overlaid[1]);
    first.join();
    second.join();
    for (Overlaid& o : overlaid) {
        EXPECT_EQ(o.wrong, 0) << o.data;
        o.overlay.reset();
    }
    EXPECT_EQ(controller.engineCount(), 0);
    for (QString const& message : collector.messages())
        ADD_FAILURE() << message.toStdString();
}
