#pragma once

#include <overlaybridge/ListedGraphicsScene.h>

#include <QColor>
#include <QGraphicsScene>
#include <QPointF>

#include <memory>

class QGraphicsRectItem;
class StickyGrid;
class StickyMoveController;
class TileGridSceneParts;

// A scene of tiles in a StickyGrid with a rubber band: a left press on no item starts the band where the
// scene allows one, the moves that follow select what it touches, and moves auto-scroll while the band shows
// or tiles are dragged. A right release is swallowed.
class TileGridScene : public Vorlix::Proc::ListedGraphicsScene
{
    Q_OBJECT

public:
    explicit TileGridScene(QObject* parent);
    ~TileGridScene() override;

protected:
    // Called once by the scene's constructor, before any event.
    void setTileParts(
        StickyGrid* grid, QGraphicsRectItem* band, QGraphicsRectItem* placeholder, StickyMoveController* mover);
    TileGridSceneParts* tileParts() const { return m_tileParts.get(); }

    virtual bool bandAllowed() const = 0;
    virtual QColor bandColor() const = 0;
    virtual void autoScrollAt(QPointF const& scenePoint, bool tileDrag) = 0;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::unique_ptr<TileGridSceneParts> m_tileParts;
    StickyMoveController* m_mover = nullptr;
    bool m_inMouseMove = false;
};
