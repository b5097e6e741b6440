#pragma once

#include "Types/String.h"

#include <overlaybridge/ListedGraphicsScene.h>

#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <deque>
#include <memory>
#include <set>
#include <string>

class QGraphicsView;
class StickyGrid;
class CollectionStyle;

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace EditorCollection {

class CollectionItemBase;

// The graphics scene of one catalogue page: every tile of the collection in display order (promoted
// tiles first, then names in natural order), the tiles that pass the category, name and favourites
// filters laid out as a grid as wide as the view, and the collection's favourites in the settings.
class CollectionSceneBase : public Vorlix::Proc::ListedGraphicsScene
{
    Q_OBJECT

public:
    CollectionSceneBase(
        QGraphicsView* view, QString const& collectionId, CollectionStyle const* style, QObject* parent);
    ~CollectionSceneBase() override;

    virtual std::deque<std::string> categories() const = 0;
    virtual std::set<std::string> newCategories() const = 0;
    virtual std::string defaultCategory() const = 0;
    // Emits descriptionUpdated with the selected category's description.
    virtual void updateDescription() = 0;

    QGraphicsView* view() const { return m_view; }
    QString const& collectionId() const { return m_collectionId; }
    CollectionStyle const* style() const { return m_style; }
    StickyGrid* grid() const { return m_grid; }

    // The scene takes the tile.
    void addCollectionItem(CollectionItemBase* item, std::set<std::string> const& categories);
    void addPromoItem(CollectionItemBase* item, std::set<std::string> const& categories);
    // Deletes the tile.
    void removeCollectionItem(CollectionItemBase* item);
    void selectCollectionItem(CollectionItemBase* item);
    void toggleFavorite(CollectionItemBase* item);

    void applyNameFilter(QString const& text);
    void applyCategoryFilter(std::string const& category);
    void applyFavoritesFilter(bool on);
    void applyFilter();

    std::string const& categoryFilter() const { return m_categoryFilter; }
    QString const& nameFilter() const { return m_nameFilter; }
    bool favoritesFilter() const { return m_favoritesFilter; }
    std::set<std::string> const& favorites() const { return m_favorites; }

    // Every tile, in display order.
    QList<CollectionItemBase*> const& allItems() const { return m_items; }
    QList<CollectionItemBase*> const& promoItems() const { return m_promoItems; }
    // The visible tiles, in display order.
    QList<CollectionItemBase*> currentItems() const;
    // The visible tile the keys act on: the first selected one; null when none.
    CollectionItemBase* currentItem() const;
    // What a click does to the tile: it becomes the selected one and reports the click.
    void activateItem(CollectionItemBase* item);
    // The tile's context menu, as a right click on its middle opens it.
    void openItemMenu(CollectionItemBase* item);

    void retranslate();
    void scheduleArrange();
    void scheduleSort();

    // The key by which names sort: every run of digits as a zero-padded number of at least ten
    // digits, so that "Blur 2" comes before "Blur 10".
    static QString sortKey(QString const& name);
    // Whether a comes before b in the display order of this scene.
    bool lessThan(CollectionItemBase const* a, CollectionItemBase const* b) const;

signals:
    void categoriesUpdated();
    void descriptionUpdated(QString text);
    void categoryRequested(QString category);
    void itemHighlightRequested(QGraphicsItem* item);

public slots:
    // Virtual so that a test can count the passes.
    virtual void arrangeItems();
    virtual void sortItems();

protected:
    // The arrows, Home and End move between the visible tiles; Return, Enter and Space act on the current
    // one as a click does, Shift+F10 opens its menu and Delete removes it where it may be removed.
    void keyPressEvent(QKeyEvent* event) override;
    // A menu asked for from the keyboard is the current tile's.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void restoreFavorites();
    void saveFavorites() const;

private:
    QGraphicsView* m_view;
    QString m_collectionId;
    CollectionStyle const* m_style;
    StickyGrid* m_grid = nullptr;
    std::unique_ptr<Vorlix::Util::Scheduler<CollectionSceneBase>> m_arrangeScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<CollectionSceneBase>> m_sortScheduler;
    std::string m_categoryFilter;
    Types::String m_nameFilter;
    bool m_favoritesFilter = false;
    std::set<std::string> m_favorites;
    QList<CollectionItemBase*> m_items;
    QList<CollectionItemBase*> m_promoItems;
    QMap<std::string, QSet<CollectionItemBase*>> m_categoryItems;
};

} // namespace EditorCollection
