#include "CollectionSceneBase.h"

#include "ButtonItem.h"
#include "CollectionAccessibility.h"
#include "CollectionItemBase.h"
#include "CollectionSceneController.h"
#include "CollectionStyle.h"
#include "Settings.h"
#include "StickyGrid.h"

#include <Util/Scheduler.h>

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace EditorCollection {

CollectionSceneBase::CollectionSceneBase(
    QGraphicsView* view, QString const& collectionId, CollectionStyle const* style, QObject* parent)
    : Vorlix::Proc::ListedGraphicsScene(parent)
    , m_view(view)
    , m_collectionId(collectionId)
    , m_style(style)
    , m_arrangeScheduler(
          std::make_unique<Vorlix::Util::Scheduler<CollectionSceneBase>>(this, &CollectionSceneBase::arrangeItems, 0))
    , m_sortScheduler(
          std::make_unique<Vorlix::Util::Scheduler<CollectionSceneBase>>(this, &CollectionSceneBase::sortItems, 0))
{
    // The highlight signal carries a graphics item, also through queued connections and spies.
    qRegisterMetaType<QGraphicsItem*>("QGraphicsItem*");
    if (m_view) {
        m_view->setScene(this);
        m_view->installEventFilter(this);
        // By signature: the page's view declares the signal, a plain view has none.
        if (m_view->metaObject()->indexOfSignal("needArrangeItems()") >= 0)
            connect(m_view, SIGNAL(needArrangeItems()), this, SLOT(arrangeItems()));
    }
    m_grid = new StickyGrid(this);
    // A rectangle of its own from the start: one that grows with the items costs a pass over all of them
    // each time tiles come; the arrangement sets the real one.
    setSceneRect(QRectF(0, 0, 1, 1));
    new CollectionSceneController(this);
    restoreFavorites();
    // A screen reader follows the keys from tile to tile.
    m_announcer = connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_view && m_view->hasFocus())
            CollectionAccessibility::announceFocus(currentItem());
    });
}

CollectionSceneBase::~CollectionSceneBase()
{
    // The graphics scene deselects its items as it goes, after this part of the object is gone.
    disconnect(m_announcer);
    saveFavorites();
    // The schedulers go first: a pending call must not reach a half-destroyed scene.
    m_arrangeScheduler.reset();
    m_sortScheduler.reset();
    m_grid->clear();
}

void CollectionSceneBase::addCollectionItem(CollectionItemBase* item, std::set<std::string> const& categories)
{
    m_items.append(item);
    for (std::string const& category : categories)
        m_categoryItems[category].insert(item);
    addItem(item);
    item->setFavoriteStatus(m_favorites.count(item->tag()) != 0);
    connect(item, &CollectionItemBase::favoriteToggled, this, [this, item] { toggleFavorite(item); });
    scheduleSort();
    scheduleArrange();
}

void CollectionSceneBase::addPromoItem(CollectionItemBase* item, std::set<std::string> const& categories)
{
    m_promoItems.append(item);
    addCollectionItem(item, categories);
}

void CollectionSceneBase::removeCollectionItem(CollectionItemBase* item)
{
    if (!item)
        return;
    m_grid->removeItem(item);
    // The tiles after it keep their places until the arrangement.
    m_gridLaidOut = false;
    removeItem(item);
    m_items.removeAll(item);
    for (auto it = m_categoryItems.begin(); it != m_categoryItems.end(); ++it)
        it->remove(item);
    m_promoItems.removeAll(item);
    delete item;
    scheduleArrange();
}

void CollectionSceneBase::selectCollectionItem(CollectionItemBase* item)
{
    clearSelection();
    if (!item)
        return;
    item->setSelected(true);
    if (m_view)
        m_view->ensureVisible(item, 0, 0);
}

void CollectionSceneBase::toggleFavorite(CollectionItemBase* item)
{
    std::string const tag = item->tag();
    auto it = m_favorites.find(tag);
    if (it == m_favorites.end())
        m_favorites.insert(tag);
    else
        m_favorites.erase(it);
    item->setFavoriteStatus(m_favorites.count(tag) != 0);
    // Written at once as well: a crash or a quit before the scene goes would lose the change.
    saveFavorites();
    if (m_favoritesFilter)
        applyFilter();
}

void CollectionSceneBase::applyNameFilter(QString const& text)
{
    m_nameFilter = text;
    applyFilter();
}

void CollectionSceneBase::applyCategoryFilter(std::string const& category)
{
    m_categoryFilter = category;
    applyFilter();
    updateDescription();
}

void CollectionSceneBase::applyFavoritesFilter(bool on)
{
    m_favoritesFilter = on;
    applyFilter();
}

bool CollectionSceneBase::passesFilters(CollectionItemBase const* item) const
{
    if (!m_categoryFilter.empty()) {
        auto it = m_categoryItems.constFind(m_categoryFilter);
        if (it == m_categoryItems.constEnd() || !it->contains(const_cast<CollectionItemBase*>(item)))
            return false;
    }
    // Compares case-folded characters without building folded copies.
    if (!m_nameFilter.isEmpty() && !item->name().contains(m_nameFilter, Qt::CaseInsensitive))
        return false;
    if (m_favoritesFilter && m_favorites.count(item->tag()) == 0)
        return false;
    // A disabled tile never shows, whatever the filters say.
    return item->isEnabled();
}

void CollectionSceneBase::filterItem(CollectionItemBase* item)
{
    bool const pass = passesFilters(item);
    item->setVisible(pass);
    bool const listed = m_grid->contains(item);
    if (pass && !listed && m_gridLaidOut && gridFitsView()) {
        // The grid's own flow, for the one tile after the last: laying them all out again is what made adding
        // a catalogue's tiles one by one quadratic.
        StickyArea::StickyPoint point;
        point.area = m_grid;
        point.point = placeAfterLast(item);
        m_grid->insertItem(point, item, false);
    } else if (pass != listed) {
        if (listed)
            m_grid->removeItem(item);
        else
            m_grid->insertItem(StickyArea::StickyPoint {m_grid, item->pos()}, item, false);
        arrangeItems();
        return;
    }
    scheduleArrange();
}

QPointF CollectionSceneBase::gridOrigin() const
{
    return QPointF(m_style->cMarginLeft(), m_style->cMarginTop());
}

QPointF CollectionSceneBase::gridSpacing() const
{
    return QPointF(m_style->horisontalSpacing(), m_style->verticalSpacing());
}

double CollectionSceneBase::gridWidth() const
{
    QRect const contents = m_view ? m_view->contentsRect() : QRect();
    return contents.width() - m_style->cMarginLeft() - m_style->cMarginRight();
}

bool CollectionSceneBase::gridFitsView() const
{
    return m_grid->direction() == StickyGrid::Horizontal && m_grid->origin() == gridOrigin()
        && m_grid->spacing() == gridSpacing() && m_grid->width() == gridWidth();
}

QPointF CollectionSceneBase::placeAfterLast(CollectionItemBase const* item) const
{
    QPointF const origin = m_grid->origin();
    if (m_grid->count() == 0)
        return origin;
    QPointF const spacing = m_grid->spacing();
    QGraphicsItem const* last = *(m_grid->end() - 1);
    QPointF const at = last->pos();
    // The row's height is that of its tallest tile.
    double rowHeight = 0;
    for (auto it = m_grid->end(); it != m_grid->begin() && (*(it - 1))->pos().y() == at.y(); --it)
        rowHeight = std::max(rowHeight, (*(it - 1))->boundingRect().height());
    double const x = at.x() + last->boundingRect().width() + spacing.x();
    // Strictly wider than the grid wraps, as the grid's layout does.
    if ((x - origin.x()) + item->boundingRect().width() > m_grid->width())
        return QPointF(origin.x(), at.y() + rowHeight + spacing.y());
    return QPointF(x, at.y());
}

void CollectionSceneBase::applyFilter()
{
    QList<QGraphicsItem*> shown;
    shown.reserve(m_items.size());
    for (CollectionItemBase* item : qAsConst(m_items)) {
        bool const pass = passesFilters(item);
        item->setVisible(pass);
        if (pass)
            shown.append(item);
    }
    m_grid->clear();
    for (QGraphicsItem* item : qAsConst(shown)) {
        StickyArea::StickyPoint point;
        point.area = m_grid;
        point.point = item->pos();
        m_grid->insertItem(point, item, false);
    }
    arrangeItems();
}

QList<CollectionItemBase*> const& CollectionSceneBase::allItems() const
{
    const_cast<CollectionSceneBase*>(this)->makeHeldTiles();
    return m_items;
}

bool CollectionSceneBase::eventFilter(QObject* watched, QEvent* event)
{
    // Sorted before the page's first paint, which would otherwise show them in the order they came.
    if (watched == m_view && event->type() == QEvent::Show && makeHeldTiles())
        sortItems();
    return QGraphicsScene::eventFilter(watched, event);
}

QList<CollectionItemBase*> CollectionSceneBase::currentItems() const
{
    const_cast<CollectionSceneBase*>(this)->makeHeldTiles();
    QList<CollectionItemBase*> visible;
    for (CollectionItemBase* item : m_items) {
        if (item->isVisible())
            visible.append(item);
    }
    return visible;
}

CollectionItemBase* CollectionSceneBase::currentItem() const
{
    const_cast<CollectionSceneBase*>(this)->makeHeldTiles();
    for (QGraphicsItem* selected : selectedItems()) {
        auto* tile = dynamic_cast<CollectionItemBase*>(selected);
        if (tile && tile->isVisible())
            return tile;
    }
    return nullptr;
}

void CollectionSceneBase::activateItem(CollectionItemBase* item)
{
    if (!item)
        return;
    selectCollectionItem(item);
    emit item->clicked();
}

void CollectionSceneBase::openItemMenu(CollectionItemBase* item)
{
    if (!item)
        return;
    QPointF const middle = item->sceneBoundingRect().center();
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(middle);
    event.setPos(item->mapFromScene(middle));
    if (m_view) {
        event.setWidget(m_view->viewport());
        event.setScreenPos(m_view->viewport()->mapToGlobal(m_view->mapFromScene(middle)));
    }
    event.setReason(QGraphicsSceneContextMenuEvent::Keyboard);
    sendEvent(item, &event);
}

namespace {

// The tile of the row above (-1) or below (1) that lies nearest to the column of the tile at `from`;
// `from` itself in the first or last row.
int besideInColumn(QList<CollectionItemBase*> const& shown, int from, int direction)
{
    QPointF const at = shown.at(from)->pos();
    int best = from;
    for (int i = 0; i < shown.size(); ++i) {
        QPointF const candidate = shown.at(i)->pos();
        if ((candidate.y() - at.y()) * direction <= 0)
            continue;
        if (best == from)
            best = i;
        QPointF const chosen = shown.at(best)->pos();
        // The nearest row first, then the nearest column in it.
        double const rowGap = std::abs(candidate.y() - at.y()) - std::abs(chosen.y() - at.y());
        if (rowGap < 0 || (rowGap == 0 && std::abs(candidate.x() - at.x()) < std::abs(chosen.x() - at.x())))
            best = i;
    }
    return best;
}

} // namespace

void CollectionSceneBase::keyPressEvent(QKeyEvent* event)
{
    QList<CollectionItemBase*> const shown = currentItems();
    CollectionItemBase* const current = currentItem();
    int const at = shown.indexOf(current);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        target = at < 0 ? 0 : std::max(at - 1, 0);
        break;
    case Qt::Key_Right:
        target = at < 0 ? 0 : std::min(at + 1, int(shown.size()) - 1);
        break;
    case Qt::Key_Up:
        target = at < 0 ? 0 : besideInColumn(shown, at, -1);
        break;
    case Qt::Key_Down:
        target = at < 0 ? 0 : besideInColumn(shown, at, 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = int(shown.size()) - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!current)
            break;
        activateItem(current);
        event->accept();
        return;
    case Qt::Key_F10:
        if (!current || event->modifiers() != Qt::ShiftModifier)
            break;
        openItemMenu(current);
        event->accept();
        return;
    case Qt::Key_Delete:
        if (!current || !current->removeButton()->isEnabled())
            break;
        emit current->removeRequested();
        event->accept();
        return;
    default:
        break;
    }
    if (target >= 0 && target < shown.size()) {
        if (shown.at(target) != current)
            selectCollectionItem(shown.at(target));
        event->accept();
        return;
    }
    QGraphicsScene::keyPressEvent(event);
}

void CollectionSceneBase::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    CollectionItemBase* const current = currentItem();
    if (event->reason() == QGraphicsSceneContextMenuEvent::Keyboard && current) {
        openItemMenu(current);
        event->accept();
        return;
    }
    QGraphicsScene::contextMenuEvent(event);
}

void CollectionSceneBase::retranslate()
{
    for (CollectionItemBase* item : qAsConst(m_items))
        item->retranslate();
    emit categoriesUpdated();
    updateDescription();
    // Translated names sort differently.
    scheduleSort();
}

// Asked once per pass: every request would post an event, and a catalogue adds its tiles by the thousand.
void CollectionSceneBase::scheduleArrange()
{
    if (!std::exchange(m_arrangeScheduled, true))
        m_arrangeScheduler->schedule();
}

void CollectionSceneBase::scheduleSort()
{
    if (!std::exchange(m_sortScheduled, true))
        m_sortScheduler->schedule();
}

QString CollectionSceneBase::sortKey(QString const& name)
{
    static QRegularExpression const digits(QStringLiteral("\\d+"));
    QString key = name;
    int from = 0;
    for (;;) {
        QRegularExpressionMatch const match = digits.match(key, from);
        if (!match.hasMatch())
            break;
        bool ok = false;
        int const value = match.captured().toInt(&ok);
        // Too large for 32 bits: counts as 0.
        QString const padded = QStringLiteral("%1").arg(ok ? value : 0, 10, 10, QLatin1Char('0'));
        key.replace(match.capturedStart(), match.capturedLength(), padded);
        from = match.capturedStart() + padded.size();
    }
    return key;
}

bool CollectionSceneBase::lessThan(CollectionItemBase const* a, CollectionItemBase const* b) const
{
    int const ia = m_promoItems.indexOf(const_cast<CollectionItemBase*>(a));
    int const ib = m_promoItems.indexOf(const_cast<CollectionItemBase*>(b));
    if (ia < 0 && ib < 0)
        return QString::localeAwareCompare(sortKey(a->name()), sortKey(b->name())) < 0;
    if (ia < 0)
        return false;
    return ib < 0 || ia < ib;
}

void CollectionSceneBase::sortItems()
{
    m_sortScheduled = false;
    // The same order as lessThan, with each key worked out once per pass.
    QHash<CollectionItemBase const*, QString> keys;
    QHash<CollectionItemBase const*, int> promo;
    keys.reserve(m_items.size());
    for (int i = 0; i < m_promoItems.size(); ++i)
        promo.insert(m_promoItems[i], i);
    for (CollectionItemBase const* item : qAsConst(m_items)) {
        if (!promo.contains(item))
            keys.insert(item, sortKey(item->name()));
    }
    std::sort(m_items.begin(), m_items.end(), [&](CollectionItemBase const* a, CollectionItemBase const* b) {
        int const ia = promo.value(a, -1);
        int const ib = promo.value(b, -1);
        if (ia < 0 && ib < 0)
            return QString::localeAwareCompare(keys.value(a), keys.value(b)) < 0;
        if (ia < 0)
            return false;
        return ib < 0 || ia < ib;
    });
    applyFilter();
}

void CollectionSceneBase::arrangeItems()
{
    m_arrangeScheduled = false;
    if (m_items.isEmpty())
        return;
    int const ml = m_style->cMarginLeft();
    int const mt = m_style->cMarginTop();
    int const mr = m_style->cMarginRight();
    int const mb = m_style->cMarginBottom();
    QRect const contents = m_view ? m_view->contentsRect() : QRect();
    m_grid->setOrigin(gridOrigin());
    m_grid->setSpacing(gridSpacing());
    m_grid->setWidth(gridWidth());
    m_gridLaidOut = true;
    QRectF const shown = m_grid->count() == 0 ? QRectF() : m_grid->rect();
    QRectF const widened = shown.isNull()
        ? QRectF()
        : QRectF(shown.x() - ml, shown.y() - mt, shown.width() + ml + mr, shown.height() + mt + mb);
    setSceneRect(widened.united(QRectF(contents)));
    QList<QGraphicsItem*> const selected = selectedItems();
    if (!selected.isEmpty() && m_view)
        m_view->ensureVisible(selected.first(), 0, 0);
    update();
}

void CollectionSceneBase::restoreFavorites()
{
    m_favorites.clear();
    for (QString const& tag : Settings::favoriteItems(m_collectionId)) {
        // The settings read an absent or empty list as one empty entry, which names no item.
        if (!tag.isEmpty())
            m_favorites.insert(tag.toUtf8().toStdString());
    }
}

void CollectionSceneBase::saveFavorites() const
{
    QStringList list;
    for (std::string const& tag : m_favorites)
        list.append(QString::fromUtf8(tag.c_str(), int(tag.size())));
    Settings::setFavoriteItems(m_collectionId, list);
}

} // namespace EditorCollection
