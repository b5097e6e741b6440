#pragma once

#include <libVQtUtil/ExclusiveService.h>

#include <QPixmap>

class QGraphicsScene;
class QGraphicsPixmapItem;

// The player's editing scene, which one scene tool at a time holds (the service's client). Not
// built in full yet: it keeps the scene and its background picture.
class SceneHelper : public ExclusiveService
{
    Q_OBJECT
public:
    SceneHelper(QGraphicsScene* scene, QObject* parent);
    ~SceneHelper() override;

    QGraphicsScene* scene() const { return m_scene; }
    // Stores the picture and shows it behind the scene's items; an empty pixmap clears it.
    void setSceneBackground(QPixmap const& background);
    QPixmap sceneBackground() const { return m_background; }

signals:
    void sceneBackgroundChanged(QPixmap background);

private:
    QGraphicsScene* m_scene;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    QPixmap m_background;
};
