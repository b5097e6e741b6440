#pragma once

#include <QString>
#include <QWidget>

#include <string>

class CollectionStyle;
class CollectionView;
class QGraphicsItem;
class QPropertyAnimation;
class Ui_CollectionWidget;

namespace EditorCollection {
class CollectionSceneBase;
}

// The page of one catalogue: a collapsible filters box (categories with "All" and "Favorites", a
// name search), the strip with the button that folds it, and a stack whose first page shows the
// category description above the tile view. Catalogue pages derive from it, create their scene on
// collectionView() with collectionStyle() and hand it over with setScene. A page made with `OnFirstShow` makes
// its widgets, and through makeContent() its scene, when it is first shown or first asked for them.
class CollectionWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int filtersBlockWidth READ filtersBlockWidth WRITE setFiltersBlockWidth)
    Q_PROPERTY(bool nameFilterEnabled READ nameFilterEnabled WRITE setNameFilterEnabled)
    Q_PROPERTY(bool filterEnabled READ filterEnabled WRITE setFilterEnabled)

public:
    enum Making { Now, OnFirstShow };

    explicit CollectionWidget(QWidget* parent = nullptr, Making making = Now);
    ~CollectionWidget() override;

    // Makes the widgets and the content of a page made `OnFirstShow`, if not made yet.
    void make();
    bool isMade() const { return ui != nullptr; }

    // Takes the scene over (it goes with the widget) and follows its signals; the list fills when the
    // scene reports its categories.
    void setScene(EditorCollection::CollectionSceneBase* scene);
    EditorCollection::CollectionSceneBase* scene() const { return m_scene; }

    // Effective at the next rebuild of the list.
    void enableCategoryAll(bool enabled);
    // Adds "Favorites" after "All", with the text key shown as its description, and rebuilds the list.
    void enableFavorites(std::string const& descriptionKey);

    CollectionView* collectionView() const;
    CollectionStyle const* collectionStyle() const;
    // The name a screen reader gives the tile view: a source text of this class (QT_TRANSLATE_NOOP),
    // translated now and on every change of language.
    void setTilesName(char const* sourceText);

    // Pages of the stack beside the tiles; showWidget(nullptr) shows the tiles.
    void addWidget(QWidget* widget);
    void removeWidget(QWidget* widget);
    void showWidget(QWidget* widget);

    // The id of the first selected row; empty for none, "All" and "Favorites".
    std::string selectedCategory() const;

    bool filtersExpanded() const { return m_filtersExpanded; }
    int filtersBlockWidth() const { return m_filtersBlockWidth; }
    void setFiltersBlockWidth(int width);
    bool nameFilterEnabled() const { return m_nameFilterEnabled; }
    void setNameFilterEnabled(bool enabled);
    bool filterEnabled() const { return m_filterEnabled; }
    void setFilterEnabled(bool enabled);

public slots:
    virtual void updateCategoryFilter();
    virtual void updateNameFilter(QString const& text);
    void selectCategory(QString const& id);
    void selectDefaultCategory();
    void highlightItem(QGraphicsItem* item);
    void updateCategoriesList();
    void switchFilters();
    void setDescription(QString const& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The page's own part of make(), once the widgets are there.
    virtual void makeContent() { }
    // The scene goes before the rest of the page.
    void deleteScene();

private:
    void makeWidgets();
    void updateView();
    void startFiltersBoxAnimation();

    Ui_CollectionWidget* ui = nullptr;
    bool m_filtersExpanded = true;
    int m_filtersBlockWidth = 50;
    bool m_nameFilterEnabled = true;
    bool m_filterEnabled = true;
    bool m_categoryAllEnabled = true;
    bool m_favoritesEnabled = false;
    std::string m_favoritesDescription;
    char const* m_tilesName = nullptr;
    QPropertyAnimation* m_filtersBoxAnimation = nullptr;
    EditorCollection::CollectionSceneBase* m_scene = nullptr;
};
