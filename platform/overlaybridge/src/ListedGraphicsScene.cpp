#include "overlaybridge/ListedGraphicsScene.h"

#include "overlaybridge/GraphicsSceneRenderer.h"

#include <QMutex>

namespace Vorlix::Proc {

namespace Details {

SceneListHold::SceneListHold()
{
    hold();
}

SceneListHold::~SceneListHold()
{
    release();
}

void SceneListHold::hold()
{
    if (m_held)
        return;
    GraphicsSceneRenderer::sceneListMutex().lock();
    m_held = true;
}

void SceneListHold::release()
{
    if (!m_held)
        return;
    m_held = false;
    GraphicsSceneRenderer::sceneListMutex().unlock();
}

} // namespace Details

ListedGraphicsScene::ListedGraphicsScene(QObject* parent)
    : QGraphicsScene(parent)
{
    release();
}

ListedGraphicsScene::ListedGraphicsScene(QRectF const& sceneRect, QObject* parent)
    : QGraphicsScene(sceneRect, parent)
{
    release();
}

ListedGraphicsScene::~ListedGraphicsScene()
{
    // The items go first, as Qt's own destructor would delete them, but outside the lock.
    clear();
    // Qt's own destructor takes the scene out of the list; the lock goes once the scene is gone.
    hold();
}

} // namespace Vorlix::Proc
