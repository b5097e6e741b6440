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
        // By signature: the page's view declares the signal, a plain view has none.
        if (m_view->metaObject()->indexOfSignal("needArrangeItems()") >= 0)
            connect(m_view, SIGNAL(needArrangeItems()), this, SLOT(arrangeItems()));
    }
    m_grid = new StickyGrid(this);
    new CollectionSceneController(this);
    restoreFavorites();
    // A screen reader follows the keys from tile to tile.
    connect(this, &QGraphicsScene::selectionChanged, this, [this] {
        if (m_view && m_view->hasFocus())
            CollectionAccessibility::announceFocus(currentItem());
    });
}

CollectionSceneBase::~CollectionSceneBase()
{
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

void CollectionSceneBase::applyFilter()
{
    QSet<CollectionItemBase*> candidates;
    bool const allCategories = m_categoryFilter.empty();
    if (!allCategories) {
        auto it = m_categoryItems.constFind(m_categoryFilter);
        if (it != m_categoryItems.constEnd())
            candidates = *it;
    }
    QList<QGraphicsItem*> shown;
    shown.reserve(m_items.size());
    for (CollectionItemBase* item : qAsConst(m_items)) {
        bool pass = allCategories || candidates.contains(item);
        // Compares case-folded characters without building folded copies.
        if (pass && !m_nameFilter.isEmpty())
            pass = item->name().contains(m_nameFilter, Qt::CaseInsensitive);
        if (pass && m_favoritesFilter)
            pass = m_favorites.count(item->tag()) != 0;
        // A disabled tile never shows, whatever the filters say.
        pass = pass && item->isEnabled();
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

QList<CollectionItemBase*> CollectionSceneBase::currentItems() const
{
    QList<CollectionItemBase*> visible;
    for (CollectionItemBase* item : m_items) {
        if (item->isVisible())
            visible.append(item);
    }
    return visible;
}

CollectionItemBase* CollectionSceneBase::currentItem() const
{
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

void CollectionSceneBase::scheduleArrange()
{
    m_arrangeScheduler->schedule();
}

void CollectionSceneBase::scheduleSort()
{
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
    if (m_items.isEmpty())
        return;
    int const ml = m_style->cMarginLeft();
    int const mt = m_style->cMarginTop();
    int const mr = m_style->cMarginRight();
    int const mb = m_style->cMarginBottom();
    QRect const contents = m_view ? m_view->contentsRect() : QRect();
    m_grid->setOrigin(QPointF(ml, mt));
    m_grid->setSpacing(QPointF(m_style->horisontalSpacing(), m_style->verticalSpacing()));
    m_grid->setWidth(contents.width() - ml - mr);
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
