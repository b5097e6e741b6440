#include "Player/PlayerSceneView.h"

#include "SceneHelper.h"

PlayerSceneView::PlayerSceneView(QWidget* parent)
    : QGraphicsView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragMode(QGraphicsView::RubberBandDrag);
}

PlayerSceneView::~PlayerSceneView() = default;

void PlayerSceneView::setSceneHelper(SceneHelper* helper)
{
    if (m_helper)
        disconnect(m_helper, nullptr, this, nullptr);
    m_helper = helper;
    setScene(helper ? helper->scene() : nullptr);
    if (helper) {
        connect(helper, &SceneHelper::clientChanged, this, &PlayerSceneView::clientChanged);
        clientChanged(helper->client());
    }
}

void PlayerSceneView::clientChanged(QObject* client)
{
    const bool mode = client != nullptr;
    if (mode == m_editMode)
        return;
    m_editMode = mode;
    emit editModeChanged(mode);
}
