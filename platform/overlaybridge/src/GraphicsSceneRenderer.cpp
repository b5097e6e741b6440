#include "overlaybridge/GraphicsSceneRenderer.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeLine>

namespace Vorlix::Proc {

GraphicsSceneRenderer::GraphicsSceneRenderer(QObject* parent)
    : QObject(parent)
{
    // Names as the queued invocations spell them.
    qRegisterMetaType<avTime>("avTime");
    qRegisterMetaType<QImage*>("QImage*");
    qRegisterMetaType<QGraphicsItem*>("QGraphicsItem*");
    qRegisterMetaType<Configurator>("GraphicsSceneRenderer::Configurator");
}

GraphicsSceneRenderer::~GraphicsSceneRenderer()
{
    clear();
}

QMutex& GraphicsSceneRenderer::sceneListMutex()
{
    static QMutex mutex;
    return mutex;
}

QGraphicsScene* GraphicsSceneRenderer::createScene(QRectF const& rect, QObject* parent)
{
    QMutexLocker const lock(&sceneListMutex());
    return new QGraphicsScene(rect, parent);
}

void GraphicsSceneRenderer::setScene(QGraphicsScene* scene)
{
    if (m_scene == scene)
        return;
    QGraphicsScene* const previous = m_scene;
    m_scene = scene;
    if (previous) {
        QMutexLocker const lock(&sceneListMutex());
        delete previous;
    }
}

void GraphicsSceneRenderer::setTimeline(QTimeLine* timeline)
{
    delete m_timeline;
    m_timeline = timeline;
}

bool GraphicsSceneRenderer::configure(GraphicsSceneRenderer::Configurator config)
{
    clear();
    if (config)
        config(this);
    return m_scene != nullptr;
}

bool GraphicsSceneRenderer::render(avTime timeStamp, QImage* outputImage)
{
    if (!outputImage || outputImage->isNull() || !m_scene)
        return false;
    if (m_timeline)
        m_timeline->setCurrentTime(static_cast<int>(timeStamp / 1000));
    QRectF const target(0, 0, outputImage->width(), outputImage->height());
    if (m_scene->items(target, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform()).isEmpty())
        return false;
    m_painter.begin(outputImage);
    // 0x08 is the high-quality antialiasing hint, which this Qt folds into Antialiasing.
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform
        | QPainter::RenderHint(0x08));
    m_scene->render(&m_painter, target, target, Qt::KeepAspectRatio);
    m_painter.end();
    return true;
}

void GraphicsSceneRenderer::clear()
{
    setScene(nullptr);
    setTimeline(nullptr);
}

} // namespace Vorlix::Proc
