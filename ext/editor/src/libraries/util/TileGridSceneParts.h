#pragma once

#include <QColor>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsSceneDragDropEvent;
class QGraphicsSceneMouseEvent;
class StickyGrid;

// The rubber band and the file-drop placeholder of a scene that lays its tiles out in a StickyGrid. The
// scene owns the items; this only drives them, so each scene still decides when it lays itself out.
class TileGridSceneParts
{
public:
    TileGridSceneParts(
        QGraphicsScene* scene, StickyGrid* grid, QGraphicsRectItem* band, QGraphicsRectItem* placeholder);

    // Adds both items to the scene: the band above the tiles, hidden and without pen, then the hidden placeholder.
    void addItems();

    void hideBand();
    void showBand(QColor const& color);
    bool bandVisible() const;
    // Selects the items the band from the left button's press position to the mouse touches, and shows it.
    void followBand(QGraphicsSceneMouseEvent const* event);

    // Dragged data with at least one file of the patterns ("*." and a lower-case suffix), or a folder.
    static bool accepts(QGraphicsSceneDragDropEvent const* event, QSet<QString> const& patterns);
    bool placeholderInGrid() const;
    // Puts the placeholder, filled with the colour, at the sticky point nearest to the point (animated).
    void insertPlaceholder(QPointF const& scenePoint, QSizeF const& size, QColor const& color);
    // Follows the point while the placeholder is in the grid.
    void movePlaceholder(QPointF const& scenePoint);
    void removePlaceholder();
    // The index a drop at the point inserts at: the placeholder's cell.
    int dropIndex(QPointF const& scenePoint) const;

private:
    QGraphicsScene* m_scene;
    StickyGrid* m_grid;
    QGraphicsRectItem* m_band;
    QGraphicsRectItem* m_placeholder;
};
