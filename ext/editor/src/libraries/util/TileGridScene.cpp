#include "TileGridScene.h"

#include "StickyMoveController.h"
#include "TileGridSceneParts.h"

#include <QGraphicsSceneMouseEvent>

TileGridScene::TileGridScene(QObject* parent)
    : Vorlix::Proc::ListedGraphicsScene(parent)
{ }

TileGridScene::~TileGridScene() = default;

void TileGridScene::setTileParts(
    StickyGrid* grid, QGraphicsRectItem* band, QGraphicsRectItem* placeholder, StickyMoveController* mover)
{
    m_tileParts = std::make_unique<TileGridSceneParts>(this, grid, band, placeholder);
    m_mover = mover;
}

void TileGridScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_tileParts->hideBand();
    QGraphicsScene::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !mouseGrabberItem() && bandAllowed())
        m_tileParts->showBand(bandColor());
}

void TileGridScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Scrolling below may send a move back.
    if (m_inMouseMove)
        return;
    m_inMouseMove = true;
    QGraphicsScene::mouseMoveEvent(event);
    m_tileParts->followBand(event);
    bool const dragging = m_mover && m_mover->dragInProgress();
    if (m_tileParts->bandVisible() || dragging)
        autoScrollAt(event->scenePos(), dragging);
    m_inMouseMove = false;
}

void TileGridScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    m_tileParts->hideBand();
    QGraphicsScene::mouseReleaseEvent(event);
}
