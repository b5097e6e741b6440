#include "overlaybridge/GraphicsSceneRenderer.h"

#include <QGraphicsScene>
#include <QImage>
#include <QTimeLine>

namespace Vorlix::Proc {

GraphicsSceneRenderer::GraphicsSceneRenderer(QObject* parent)
    : QObject(parent)
{ }

GraphicsSceneRenderer::~GraphicsSceneRenderer() = default;

void GraphicsSceneRenderer::setScene(QGraphicsScene* scene)
{
    if (scene == m_scene)
        return;
    delete m_scene;
    m_scene = scene;
}

void GraphicsSceneRenderer::setTimeline(QTimeLine* timeline)
{
    if (timeline == m_timeline)
        return;
    delete m_timeline;
    m_timeline = timeline;
}

bool GraphicsSceneRenderer::configure(boost::function<void(GraphicsSceneRenderer*)> const& configurator)
{
    setScene(nullptr);
    setTimeline(nullptr);
    if (configurator)
        configurator(this);
    return m_scene != nullptr;
}

bool GraphicsSceneRenderer::paint(long long timeMs, QImage& image)
{
    if (!m_scene)
        return false;
    if (m_timeline)
        m_timeline->setCurrentTime(static_cast<int>(timeMs));
    QRectF const target(0, 0, image.width(), image.height());
    if (m_scene->items(target).isEmpty())
        return false;
    QPainter painter(&image);
    // 0x08 is the high-quality antialiasing hint, which this Qt folds into Antialiasing.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
        | QPainter::RenderHint(0x08));
    m_scene->render(&painter, target, target);
    return true;
}

} // namespace Vorlix::Proc
