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

#include <QGraphicsScene>
#include <QMutex>
#include <QStringList>
#include <QTimeLine>
#include <QTransform>

#include <memory>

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
        if (m_request)
            forget(m_request.get());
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

class MessageCollector
{
public:
    MessageCollector()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCollector::handle);
    }
    ~MessageCollector()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList messages() const
    {
        QMutexLocker locker(&m_mutex);
        return m_messages;
    }

private:
    static void handle(QtMsgType type, QMessageLogContext const&, QString const& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg || !s_current)
            return;
        QMutexLocker locker(&s_current->m_mutex);
        s_current->m_messages << message;
    }

    static inline MessageCollector* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_messages;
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
    MessageCollector collector;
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
    Probe const probes[] = {{500, 12}, {3500, 37}, {9500, 87}, {1200, 30}, {100, 2}};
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
