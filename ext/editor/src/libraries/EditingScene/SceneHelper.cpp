#include "SceneHelper.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

SceneHelper::SceneHelper(QGraphicsScene* scene, QObject* parent)
    : QObject(parent)
    , m_scene(scene)
{ }

SceneHelper::~SceneHelper()
{
    // The scene was made without a parent for this helper.
    delete m_scene;
}

void SceneHelper::setSceneBackground(QPixmap const& background)
{
    m_background = background;
    if (!m_scene)
        return;
    if (background.isNull()) {
        delete m_backgroundItem;
        m_backgroundItem = nullptr;
        return;
    }
    if (!m_backgroundItem) {
        m_backgroundItem = m_scene->addPixmap(background);
        m_backgroundItem->setZValue(-1);
    } else {
        m_backgroundItem->setPixmap(background);
    }
}

void SceneHelper::setClient(QObject* client)
{
    if (m_client == client)
        return;
    m_client = client;
    emit clientChanged(client);
}
