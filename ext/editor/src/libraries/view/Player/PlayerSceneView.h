#pragma once

#include <QGraphicsView>
#include <QPointer>

#include "SceneHelper.h"

// The player's editing scene on screen; in edit mode while a scene tool holds the scene.
class PlayerSceneView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit PlayerSceneView(QWidget* parent = nullptr);
    ~PlayerSceneView() override;

    void setSceneHelper(SceneHelper* helper);
    SceneHelper* sceneHelper() const { return m_helper; }
    bool editMode() const { return m_editMode; }

signals:
    void editModeChanged(bool mode);

private:
    void clientChanged(QObject* client);

    QPointer<SceneHelper> m_helper;
    bool m_editMode = false;
};
