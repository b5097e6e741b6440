#include "TileGridSceneParts.h"

#include "MimeUtils.h"
#include "StickyGrid.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainterPath>
#include <QPen>

TileGridSceneParts::TileGridSceneParts(
    QGraphicsScene* scene, StickyGrid* grid, QGraphicsRectItem* band, QGraphicsRectItem* placeholder)
    : m_scene(scene)
    , m_grid(grid)
    , m_band(band)
    , m_placeholder(placeholder)
{ }

void TileGridSceneParts::addItems()
{
    m_band->setZValue(100);
    m_band->hide();
    m_band->setPen(Qt::NoPen);
    m_scene->addItem(m_band);
    m_placeholder->hide();
    m_scene->addItem(m_placeholder);
}

void TileGridSceneParts::hideBand()
{
    m_band->hide();
    m_band->setRect(QRectF());
}

void TileGridSceneParts::showBand(QColor const& color)
{
    m_band->setBrush(QBrush(color, Qt::SolidPattern));
    m_band->setRect(QRectF());
    m_band->show();
}

bool TileGridSceneParts::bandVisible() const
{
    return m_band->isVisible();
}

void TileGridSceneParts::followBand(QGraphicsSceneMouseEvent const* event)
{
    if (!m_band->isVisible())
        return;
    QRectF const band(event->buttonDownScenePos(Qt::LeftButton), event->scenePos());
    QPainterPath path;
    path.addRect(band);
    m_scene->setSelectionArea(path, Qt::IntersectsItemShape);
    m_band->setRect(band.normalized());
}

bool TileGridSceneParts::accepts(QGraphicsSceneDragDropEvent const* event, QSet<QString> const& patterns)
{
    return MimeUtils::isMimeDataContainsSupportedFile(event->mimeData(), patterns, true);
}

bool TileGridSceneParts::placeholderInGrid() const
{
    return m_grid->contains(m_placeholder);
}

void TileGridSceneParts::insertPlaceholder(QPointF const& scenePoint, QSizeF const& size, QColor const& color)
{
    m_placeholder->setBrush(QBrush(color, Qt::SolidPattern));
    m_placeholder->setPen(Qt::NoPen);
    m_placeholder->setRect(QRectF(QPointF(0, 0), size));
    m_placeholder->show();
    m_grid->insertItem(m_grid->findStickyPoint(scenePoint, m_placeholder), m_placeholder, true);
    m_grid->updateLayout(nullptr);
}

void TileGridSceneParts::movePlaceholder(QPointF const& scenePoint)
{
    if (!m_grid->contains(m_placeholder))
        return;
    m_grid->moveItem(m_grid->findStickyPoint(scenePoint, m_placeholder), m_placeholder);
    m_grid->updateLayout(nullptr);
}

void TileGridSceneParts::removePlaceholder()
{
    if (m_grid->contains(m_placeholder))
        m_grid->removeItem(m_placeholder);
    m_grid->updateLayout(nullptr);
    m_placeholder->hide();
}

int TileGridSceneParts::dropIndex(QPointF const& scenePoint) const
{
    return m_grid->findStickyPoint(scenePoint, m_placeholder).index;
}
