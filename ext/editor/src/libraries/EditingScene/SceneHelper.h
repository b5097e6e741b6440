#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>

class QGraphicsScene;
class QGraphicsPixmapItem;

// The player's editing scene, which one scene tool at a time holds (its client). Not built in full
// yet: it keeps the scene, its background picture and the client, and reports client changes.
class SceneHelper : public QObject
{
    Q_OBJECT
public:
    SceneHelper(QGraphicsScene* scene, QObject* parent);
    ~SceneHelper() override;

    QGraphicsScene* scene() const { return m_scene; }
    // An empty pixmap clears the background.
    void setSceneBackground(QPixmap const& background);
    QPixmap sceneBackground() const { return m_background; }

    // The scene tool that holds the scene, or null; a new client replaces the old one.
    void setClient(QObject* client);
    QObject* client() const { return m_client; }

signals:
    void clientChanged(QObject* client);

private:
    QGraphicsScene* m_scene;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    QPixmap m_background;
    QPointer<QObject> m_client;
};
