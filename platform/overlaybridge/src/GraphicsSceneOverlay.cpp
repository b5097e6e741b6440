#include "overlaybridge/GraphicsSceneOverlay.h"

#include "overlaybridge/GraphicsSceneRenderer.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>

#include <QImage>
#include <QThread>

#include <atomic>

namespace Vorlix::Proc {

class GraphicsSceneOverlay::Impl
{
public:
    Impl()
    {
        thread.setObjectName("GraphicsSceneOverlay");
        renderer = new GraphicsSceneRenderer();
        renderer->moveToThread(&thread);
        thread.start(QThread::InheritPriority);
    }

    ~Impl()
    {
        run([this] { delete renderer; });
        thread.quit();
        thread.wait();
    }

    // Runs the call on the renderer's thread and waits for it.
    template <class F> void run(F&& call)
    {
        if (QThread::currentThread() == &thread)
            call();
        else
            QMetaObject::invokeMethod(renderer, std::forward<F>(call), Qt::BlockingQueuedConnection);
    }

    QThread thread;
    GraphicsSceneRenderer* renderer = nullptr;
    std::atomic<bool> configured {false};
};

GraphicsSceneOverlay::GraphicsSceneOverlay()
    : m_impl(std::make_unique<Impl>())
{ }

GraphicsSceneOverlay::~GraphicsSceneOverlay() = default;

void GraphicsSceneOverlay::SetRenderHints(QFlags<QPainter::RenderHint>)
{ }

bool GraphicsSceneOverlay::Configure(boost::function<void(GraphicsSceneRenderer*)> configurator)
{
    bool hasScene = false;
    m_impl->run([&] { hasScene = m_impl->renderer->configure(configurator); });
    m_impl->configured.store(hasScene);
    return hasScene;
}

RefPtr<IDataVideo> GraphicsSceneOverlay::GetPicture(long long time, const Conf::FrameInfo& frame, CropInfo&)
{
    if (!m_impl->configured.load() || frame.width == 0 || frame.height == 0)
        return nullptr;
    RefPtr<IDataVideo> picture = DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(frame.width, frame.height));
    picture->Fill(Color {0, 0, 0, 0});
    picture->SetTimeStamp(time);
    QImage image(picture->GetPlaneData(0), static_cast<int>(frame.width), static_cast<int>(frame.height),
        picture->GetLineSize(0), QImage::Format_ARGB32_Premultiplied);
    bool painted = false;
    m_impl->run([&] { painted = m_impl->renderer->paint(time / 1000, image); });
    return painted ? picture : nullptr;
}

} // namespace Vorlix::Proc
