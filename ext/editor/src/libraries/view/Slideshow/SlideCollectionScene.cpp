#include "Slideshow/SlideCollectionScene.h"

#include "Slideshow/ButtonItem.h"
#include "Slideshow/SlideCollectionView.h"
#include "Slideshow/SlideMoveController.h"

#include "MimeUtils.h"
#include "StickyGrid.h"
#include "TileGridSceneParts.h"

#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Types/String.h"

#include <Util/Scheduler.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// How much narrower the scene is than the viewport while the vertical scroll bar shows.
constexpr double SCROLLBAR_ALLOWANCE = 10.0;

// Whether every item of the grid is a tile and the tiles' slides come in the order of `slides`.
template <class Slides> bool tilesFollow(StickyGrid const& grid, Slides const& slides)
{
    auto slide = slides.begin();
    for (QGraphicsItem* item : grid) {
        QGraphicsObject* object = item->toGraphicsObject();
        auto const* tile = object ? qobject_cast<SlideCollectionScene::SlideItem const*>(object) : nullptr;
        if (!tile)
            return false;
        slide = std::find(slide, slides.end(), tile->slide());
        if (slide == slides.end())
            return false;
        ++slide;
    }
    return true;
}

} // namespace

SlideCollectionScene::SlideCollectionScene(SlideCollectionView* view)
    : PubSub::Agent("SlideCollectionScene")
    , TileGridScene(view)
    , m_view(view)
{
    m_invitationItem = new QGraphicsPixmapItem();
    m_selectionRect = new QGraphicsRectItem();
    m_dropPlaceholder = new QGraphicsRectItem();
    m_grid = new StickyGrid(this);
    m_moveController = new SlideMoveController(style(), this);
    setTileParts(m_grid, m_selectionRect, m_dropPlaceholder, m_moveController, m_invitationItem);
    m_sortScheduler
        = std::make_unique<Vorlix::Util::Scheduler<SlideCollectionScene>>(this, &SlideCollectionScene::sortSlides, 0);
    if (m_view)
        connect(m_view, &SlideCollectionView::sizeChanged, this, &SlideCollectionScene::arrange);
    connect(m_moveController, &StickyMoveController::dragFinished, this, &SlideCollectionScene::onDragFinished);
}

SlideCollectionScene::~SlideCollectionScene()
{
    // The view goes first (the scene is its child): nothing here may lay out or read its look any more.
    m_view = nullptr;
    m_sortScheduler.reset();
    m_arrivingTiles.clear();
    dropLeavingTiles();
    m_moveController->disconnectStickyArea(m_grid);
    for (SlideItem* tile : qAsConst(m_slideItems))
        m_moveController->disconnectItem(tile);
    // The tiles observe their slides: they go before the slideshow view lets the slides go.
    auto const tiles = m_slideItems;
    m_slideItems.clear();
    for (SlideItem* tile : tiles) {
        m_grid->removeItem(tile);
        delete tile;
    }
    setSlideshow(nullptr);
}

SlideCollectionStyle const* SlideCollectionScene::style() const
{
    return m_view;
}

void SlideCollectionScene::setSlideshow(Slideshow::Object const* slideshow)
{
    if (Slideshow::Object const* previous = m_slideshow) {
        m_slideshow = nullptr;
        slideshowForget(previous);
    }
    m_slideshow = slideshow;
    if (slideshow)
        slideshowObserve(slideshow);
}

int SlideCollectionScene::addFiles(QStringList const& files, int index)
{
    for (QString const& file : files) {
        Types::String const path(file);
        publish(Slideshow::SlideAddRequest(m_slideshow, &path, index));
        if (index != -1)
            ++index;
    }
    return index;
}

QSet<Slideshow::Slide const*> SlideCollectionScene::selectedSlides() const
{
    QSet<Slideshow::Slide const*> slides;
    for (auto it = m_slideItems.cbegin(); it != m_slideItems.cend(); ++it) {
        if (it.value()->isSelected())
            slides.insert(it.key());
    }
    return slides;
}

void SlideCollectionScene::removeSlides(QSet<Slideshow::Slide const*> const& slides)
{
    if (!m_slideshow || slides.isEmpty())
        return;
    auto chain = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    for (Slideshow::Slide const* slide : slides)
        chain->removeSlide(slide);
}

void SlideCollectionScene::removeSelected()
{
    removeSlides(selectedSlides());
}

void SlideCollectionScene::removeSlide(Slideshow::Slide const* slide)
{
    removeSlides({slide});
}

void SlideCollectionScene::rotateSlide(Slideshow::Slide const* slide)
{
    if (!slide)
        return;
    auto chain = Slideshow::Details::SlideViewBase::change(slide);
    chain->angle = (chain->angle + 90) % 360;
}

void SlideCollectionScene::rotateSelected()
{
    for (Slideshow::Slide const* slide : selectedSlides())
        rotateSlide(slide);
}

QRectF SlideCollectionScene::viewportRect() const
{
    if (!m_view)
        return QRectF();
    return QRectF(QPointF(0, 0), QSizeF(m_view->viewport()->size()));
}

void SlideCollectionScene::arrange()
{
    if (!m_view)
        return;
    int const s = m_view->slideSpacing();
    {
        // Each setting would lay the grid out again: one layout once all three are set.
        QScopedValueRollback<bool> const once(m_grid->layoutFrozen, true);
        m_grid->setOrigin(QPointF(s, s));
        m_grid->setSpacing(QPointF(s, s));
        m_grid->setWidth(viewportRect().width() - 2 * s);
    }
    m_grid->updateLayout(nullptr);
    updateSceneRect();
    updateInvitationItem();
}

void SlideCollectionScene::arrangeSoon()
{
    if (m_inModelChange)
        m_layoutPending = true;
    else
        arrange();
}

void SlideCollectionScene::updateSceneRect()
{
    if (!m_view)
        return;
    int const s = m_view->slideSpacing();
    QSizeF const gridSize = m_grid->size();
    QRectF rect = viewportRect().united(QRectF(s, s, gridSize.width() + s, gridSize.height() + s));
    // Narrower by the allowance while the vertical bar shows, so the rows never need a horizontal one. The
    // height is left as it is: shortened while a passing horizontal bar shows, rows just taller than the
    // viewport would fit again, both bars would go, and the view would switch them on and off for ever.
    if (m_view->verticalScrollBar()->isVisible())
        rect.setWidth(rect.width() - SCROLLBAR_ALLOWANCE);
    setSceneRect(rect);
}

void SlideCollectionScene::updateInvitationItem()
{
    bool const empty = m_slideItems.isEmpty();
    m_invitationItem->setVisible(empty);
    if (!empty || !m_view)
        return;
    m_invitationItem->setPixmap(m_view->invitationPixmap());
    QRectF const bounds = m_invitationItem->boundingRect();
    m_invitationItem->setPos(viewportRect().center() - bounds.center());
}

void SlideCollectionScene::slideAdded(Slideshow::Slide const* slide)
{
    if (!slide)
        return;
    // One walk of the map: the place found for the check takes the tile.
    auto const at = m_slideItems.lowerBound(slide);
    if (at != m_slideItems.end() && at.key() == slide)
        return;
    // Its requests are heard once it has the buttons that make them.
    auto* tile = new SlideItem(slide);
    m_slideItems.insert(at, slide, tile);
    if (m_inModelChange) {
        // Appended once the change is through, in the slideshow's order (the slides of a change come in another):
        // the nearest-point search would read every tile, and the sort that follows puts each tile where the model
        // has its slide either way.
        addItem(tile);
        m_arrivingTiles.append(tile);
    } else {
        addItem(tile);
        m_grid->insertItem(m_grid->findStickyPoint(tile->scenePos(), tile), tile, false);
    }
    m_moveController->connectItem(tile);
    arrangeSoon();
}

void SlideCollectionScene::appendArrivingTiles()
{
    if (m_arrivingTiles.isEmpty())
        return;
    QList<SlideItem*> const arriving = std::exchange(m_arrivingTiles, {});
    // The slideshow's order of the arriving tiles, from its slides sorted by address: a change brings up to all of
    // them, and two searches in a flat list cost less than a lookup in the tile map and a set per tile.
    std::vector<std::pair<Slideshow::Slide const*, int>> order;
    if (m_slideshow) {
        order.reserve(m_slideshow->slides.size());
        for (Slideshow::Slide const* slide : m_slideshow->slides)
            order.emplace_back(slide, int(order.size()));
        std::sort(order.begin(), order.end());
    }
    // Of slides the slideshow does not list: after the others, as they came.
    int const unlisted = int(order.size());
    auto const placeOf = [&order, unlisted](SlideItem const* tile) {
        auto const it = std::lower_bound(order.begin(), order.end(), std::make_pair(tile->slide(), -1));
        return it != order.end() && it->first == tile->slide() ? it->second : unlisted;
    };
    std::vector<std::pair<int, SlideItem*>> placed;
    placed.reserve(std::size_t(arriving.size()));
    for (SlideItem* tile : arriving)
        placed.emplace_back(placeOf(tile), tile);
    std::stable_sort(placed.begin(), placed.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    // Each goes in where it stands, so that the layout that follows moves it once, into its cell: a move of a
    // tile in the scene is dear.
    for (auto const& [place, tile] : placed)
        m_grid->insertItem({m_grid, tile->pos(), 0, -1}, tile, false);
}

void SlideCollectionScene::hearTile(SlideItem* tile)
{
    connect(tile, &SlideItem::rotateRequested, this, &SlideCollectionScene::rotateSlide, Qt::UniqueConnection);
    connect(tile, &SlideItem::removeRequested, this, &SlideCollectionScene::removeSlide, Qt::UniqueConnection);
}

void SlideCollectionScene::slideRemoved(Slideshow::Slide const* slide)
{
    SlideItem* tile = m_slideItems.take(slide);
    if (!tile)
        return;
    m_arrivingTiles.removeOne(tile);
    m_leavingTiles.append(tile);
    if (!m_inModelChange)
        dropLeavingTiles();
    arrangeSoon();
}

void SlideCollectionScene::dropLeavingTiles()
{
    if (m_leavingTiles.isEmpty())
        return;
    QList<SlideItem*> const leaving = std::exchange(m_leavingTiles, {});
    // Qt walks every scene event filter of the scene at each item it takes out, and the move controller filters
    // each tile: with the filters of the tiles that stay taken off for the while, the tiles of one change go
    // out without the walks, which would grow with the square of their number.
    bool const many = leaving.size() > 1;
    if (many) {
        for (SlideItem* tile : qAsConst(m_slideItems))
            m_moveController->disconnectItem(tile);
    }
    QSet<QGraphicsItem*> const gone(leaving.begin(), leaving.end());
    for (SlideItem* tile : leaving)
        m_moveController->disconnectItem(tile);
    m_grid->removeItems(gone);
    for (SlideItem* tile : leaving) {
        removeItem(tile);
        delete tile;
    }
    if (many) {
        for (SlideItem* tile : qAsConst(m_slideItems))
            m_moveController->connectItem(tile);
    }
}

void SlideCollectionScene::slideshowChanged(
    Slideshow::Object const* slideshow, Slideshow::Object const* before, Slideshow::Object const* after)
{
    {
        // The tiles of one change are laid out once, after the last of them.
        QScopedValueRollback<bool> const burst(m_inModelChange, true);
        Slideshow::View::slideshowChanged(slideshow, before, after);
    }
    if (!m_inModelChange) {
        dropLeavingTiles();
        appendArrivingTiles();
    }
    if (m_layoutPending && !m_inModelChange) {
        m_layoutPending = false;
        arrange();
    }
    if (before->slides == after->slides)
        return;
    if (m_sortScheduler)
        m_sortScheduler->schedule();
}

void SlideCollectionScene::sortSlides()
{
    if (!m_slideshow)
        return;
    // The tiles a change brings are appended in the model's order, and with a view every change of the grid is
    // laid out at once: tiles already in order stand where the sort would put them. One walk of the grid beside
    // the slide list tells, with no table of positions.
    if (m_view && tilesFollow(*m_grid, m_slideshow->slides))
        return;
    QHash<QGraphicsItem*, int> position;
    position.reserve(int(m_slideshow->slides.size()));
    int k = 0;
    for (Slideshow::Slide const* slide : m_slideshow->slides) {
        if (SlideItem* tile = m_slideItems.value(slide))
            position.insert(tile, k++);
    }
    auto const before
        = [&position](QGraphicsItem* a, QGraphicsItem* b) { return position.value(a, -1) < position.value(b, -1); };
    if (m_view && std::is_sorted(m_grid->begin(), m_grid->end(), before))
        return;
    m_grid->sortItems(before);
}

void SlideCollectionScene::onDragFinished(QList<QGraphicsItem*> const&)
{
    if (!m_slideshow)
        return;
    QHash<Slideshow::Slide const*, int> position;
    int k = 0;
    for (QGraphicsItem* item : *m_grid) {
        if (auto* tile = dynamic_cast<SlideItem*>(item))
            position.insert(tile->slide(), k);
        ++k;
    }
    auto chain = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    std::sort(
        chain->slides.begin(), chain->slides.end(), [&position](Slideshow::Slide const* a, Slideshow::Slide const* b) {
            return position.value(a, -1) < position.value(b, -1);
        });
}

bool SlideCollectionScene::bandAllowed() const
{
    return m_view && m_slideshow && !m_slideshow->slides.empty();
}

QColor SlideCollectionScene::bandColor() const
{
    return m_view ? m_view->rectangleSelectionAreaColor() : QColor();
}

void SlideCollectionScene::autoScrollAt(QPointF const& scenePoint, bool tileDrag)
{
    if (m_view)
        applyAutoScroll(scenePoint, tileDrag ? m_view->autoscrollDropMargin() : m_view->autoscrollMargin());
}

void SlideCollectionScene::applyAutoScroll(QPointF const& scenePoint, int margin)
{
    if (!m_view)
        return;
    QRectF const shown = m_view->mapToScene(m_view->viewport()->rect()).boundingRect();
    double const top = shown.y() + margin;
    double const bottom = shown.y() + shown.height() - margin;
    if (scenePoint.y() > top && scenePoint.y() < bottom)
        return;
    int const speed = m_view->autoscrollSpeed();
    double y = scenePoint.y();
    if (y <= top)
        y = shown.y() - speed;
    else if (y >= bottom)
        y = shown.y() + shown.height() + speed;
    m_view->ensureVisible(QRectF(scenePoint.x(), y - margin, 0, 2 * margin), 0, 0);
}

void SlideCollectionScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!TileGridSceneParts::accepts(event, m_supportedExtensions)) {
        event->setAccepted(false);
        return;
    }
    event->accept();
    if (!m_view || tileParts()->placeholderInGrid())
        return;
    tileParts()->insertPlaceholder(event->scenePos(), QSizeF(m_view->slidePreviewWidth(), m_view->slidePreviewHeight()),
        m_view->placeholderColor());
}

void SlideCollectionScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!TileGridSceneParts::accepts(event, m_supportedExtensions)) {
        event->setAccepted(false);
        return;
    }
    event->accept();
    tileParts()->movePlaceholder(event->scenePos());
    if (m_view)
        applyAutoScroll(event->scenePos(), m_view->autoscrollDropMargin());
}

void SlideCollectionScene::dragLeaveEvent(QGraphicsSceneDragDropEvent* event)
{
    // Whatever the leaving data holds, no placeholder may stay behind.
    tileParts()->removePlaceholder();
    event->setAccepted(TileGridSceneParts::accepts(event, m_supportedExtensions));
}

void SlideCollectionScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    if (!TileGridSceneParts::accepts(event, m_supportedExtensions)) {
        event->setAccepted(false);
        return;
    }
    event->accept();
    int const index = tileParts()->dropIndex(event->scenePos());
    tileParts()->removePlaceholder();
    addFiles(MimeUtils::extractFiles(event->mimeData(), m_supportedExtensions), index);
}
