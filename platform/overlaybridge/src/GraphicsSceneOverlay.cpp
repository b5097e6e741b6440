#include "overlaybridge/GraphicsSceneOverlay.h"

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <gfxbase/CommonDpi.h>

#include <Util/HandOver.h>

#include <QImage>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Vorlix::Proc {

class GraphicsSceneOverlay::Impl
{
public:
    GraphicsSceneRenderer renderer;
    QThread worker;
    bool configured = false;
    RefPtr<IDataVideo> lastPicture;
    long long statistic = 0;
    std::uint64_t delivered = 0;

    // Runs `work` on the worker and waits for it to end. The hand-over of the caller's frame goes
    // through a mutex and condition of our own rather than a blocking queued call, whose semaphore
    // inside Qt race checkers cannot see.
    template <class Work>
    void run(Work work)
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        Util::invokeHandedOver(&renderer, [&] {
            work();
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ended.notify_one();
        });
        std::unique_lock<std::mutex> lock(mutex);
        ended.wait(lock, [&] { return done; });
    }
};

GraphicsSceneOverlay::GraphicsSceneOverlay()
    : m_impl(std::make_unique<Impl>())
{
    m_impl->worker.setObjectName("GraphicsSceneOverlay");
    m_impl->renderer.moveToThread(&m_impl->worker);
    m_impl->worker.start(QThread::InheritPriority);
    Reset();
}

GraphicsSceneOverlay::~GraphicsSceneOverlay()
{
    // The scene's items belong to the worker: delete them there before it stops.
    m_impl->run([this] { m_impl->renderer.clear(); });
    m_impl->worker.quit();
    m_impl->worker.wait();
    Reset();
}

void GraphicsSceneOverlay::SetRenderHints(QFlags<QPainter::RenderHint>)
{ }

bool GraphicsSceneOverlay::Configure(GraphicsSceneRenderer::Configurator configurator)
{
    bool configured = false;
    m_impl->run([&] { configured = m_impl->renderer.configure(configurator); });
    m_impl->configured = configured;
    if (!configured)
        Reset();
    return configured;
}

void GraphicsSceneOverlay::Reset()
{
    m_impl->lastPicture.reset();
}

Core::Property GraphicsSceneOverlay::GetStatistic() const
{
    Core::Property statistics("GetStatistic", m_impl->statistic);
    statistics.SetChild("delivered", static_cast<long long>(m_impl->delivered));
    return statistics;
}

RefPtr<IDataVideo> GraphicsSceneOverlay::GetPicture(long long time, const Conf::FrameInfo& frame, CropInfo&)
{
    if (!m_impl->configured)
        return nullptr;
    Reset();
    if (frame.width == 0 || frame.height == 0)
        return nullptr;
    RefPtr<IDataVideo> picture = DataVideoFF::Create(PixFmt::BGRA, frame);
    if (!picture)
        return nullptr;
    picture->SetTimeStamp(time);
    // Painted straight into the frame's memory. The processing graph blends premultiplied pixels.
    QImage image(picture->GetPlaneData(0), static_cast<int>(frame.width), static_cast<int>(frame.height),
        picture->GetLineSize(0), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    applyCommonDPI(image);
    bool painted = false;
    m_impl->run([&] { painted = m_impl->renderer.render(time, &image); });
    if (!painted)
        return nullptr;
    ++m_impl->delivered;
    m_impl->lastPicture = picture;
    return picture;
}

} // namespace Vorlix::Proc
