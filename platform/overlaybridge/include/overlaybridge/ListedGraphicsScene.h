#pragma once

#include <QGraphicsScene>

namespace Vorlix::Proc {

namespace Details {

// Holds the scene-list lock from before the scene is made until its constructor is through, and again from
// just before it leaves Qt's list until it is gone.
class SceneListHold
{
protected:
    SceneListHold();
    ~SceneListHold();
    SceneListHold(SceneListHold const&) = delete;
    SceneListHold& operator=(SceneListHold const&) = delete;

    void hold();
    void release();

private:
    bool m_held = false;
};

} // namespace Details

// A graphics scene of the GUI thread. Qt enters every scene into one application-wide list that it does not
// lock, and overlay threads make and delete scenes of their own at any time: this scene enters and leaves the
// list under the lock they take (GraphicsSceneRenderer::sceneListMutex). Its items go before it takes the lock;
// its child objects go with it under the lock, so none of them may wait for an overlay thread.
class ListedGraphicsScene : private Details::SceneListHold, public QGraphicsScene
{
public:
    explicit ListedGraphicsScene(QObject* parent = nullptr);
    explicit ListedGraphicsScene(QRectF const& sceneRect, QObject* parent = nullptr);
    ~ListedGraphicsScene() override;
};

} // namespace Vorlix::Proc
