#include "Collection/CollectionWidget.h"

#include "Collection/CategoryItemDelegate.h"
#include "Collection/CollectionSceneBase.h"
#include "Collection/CollectionView.h"
#include "ExpandClickFilter.h"
#include "Translation/Translator.h"
#include "libVQtUtil/HoverGroup.h"
#include "ui_CollectionWidget.h"

#include <QEvent>
#include <QGraphicsItem>
#include <QLayout>
#include <QListWidget>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

CollectionWidget::CollectionWidget(QWidget* parent, Making making)
    : QWidget(parent)
{
    if (making == Now)
        makeWidgets();
}

void CollectionWidget::make()
{
    if (ui)
        return;
    makeWidgets();
    makeContent();
    // Widgets made on a page that shows already show at once, laid out, as the form's own would.
    if (!isVisible())
        return;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
    if (layout())
        layout()->activate();
}

void CollectionWidget::makeWidgets()
{
    ui = new Ui_CollectionWidget;
    ui->setupUi(this);
    if (m_tilesName)
        setTilesName(m_tilesName);
    ui->widgetStack->takePages();
    ui->categories->setItemDelegate(new CategoryItemDelegate(ui->categories, collectionStyle()));
    m_filtersBoxAnimation = new QPropertyAnimation(ui->filtersBox, "maximumWidth", this);
    auto* hover = new Vorlix::Util::HoverGroup(this);
    hover->addItem(ui->switchFilters);
    hover->addItem(ui->switchFiltersFrame);
    // A press anywhere on the strip folds or opens the box.
    new ExpandClickFilter(ui->switchFilters, ui->switchFiltersFrame);
    updateView();
}

CollectionWidget::~CollectionWidget()
{
    deleteScene();
    delete ui;
}

void CollectionWidget::deleteScene()
{
    // The scene saves its favourites as it goes; it must go before the view it shows on.
    delete m_scene;
    m_scene = nullptr;
}

void CollectionWidget::setScene(EditorCollection::CollectionSceneBase* scene)
{
    m_scene = scene;
    if (!scene)
        return;
    connect(scene, &EditorCollection::CollectionSceneBase::categoriesUpdated, this,
        &CollectionWidget::updateCategoriesList);
    connect(scene, &EditorCollection::CollectionSceneBase::descriptionUpdated, this, &CollectionWidget::setDescription);
    connect(scene, &EditorCollection::CollectionSceneBase::categoryRequested, this, &CollectionWidget::selectCategory);
    connect(
        scene, &EditorCollection::CollectionSceneBase::itemHighlightRequested, this, &CollectionWidget::highlightItem);
}

void CollectionWidget::enableCategoryAll(bool enabled)
{
    m_categoryAllEnabled = enabled;
}

void CollectionWidget::enableFavorites(std::string const& descriptionKey)
{
    m_favoritesEnabled = true;
    m_favoritesDescription = descriptionKey;
    updateCategoriesList();
}

CollectionView* CollectionWidget::collectionView() const
{
    const_cast<CollectionWidget*>(this)->make();
    return ui->collectionView;
}

CollectionStyle const* CollectionWidget::collectionStyle() const
{
    return collectionView();
}

void CollectionWidget::setTilesName(char const* sourceText)
{
    m_tilesName = sourceText;
    if (ui)
        ui->collectionView->setAccessibleName(sourceText ? tr(sourceText) : QString());
}

void CollectionWidget::addWidget(QWidget* widget)
{
    make();
    if (widget)
        ui->widgetStack->addWidget(widget);
}

void CollectionWidget::removeWidget(QWidget* widget)
{
    make();
    if (widget)
        ui->widgetStack->removeWidget(widget);
}

void CollectionWidget::showWidget(QWidget* widget)
{
    make();
    ui->widgetStack->setCurrentWidget(widget ? widget : ui->collectionPage);
}

std::string CollectionWidget::selectedCategory() const
{
    if (!ui)
        return {};
    QList<QListWidgetItem*> const selected = ui->categories->selectedItems();
    if (selected.isEmpty())
        return {};
    return selected.first()->data(CategoryRole::Id).toString().toStdString();
}

void CollectionWidget::setFiltersBlockWidth(int width)
{
    m_filtersBlockWidth = width;
    updateView();
}

void CollectionWidget::setNameFilterEnabled(bool enabled)
{
    m_nameFilterEnabled = enabled;
    updateView();
}

void CollectionWidget::setFilterEnabled(bool enabled)
{
    m_filterEnabled = enabled;
    updateView();
}

void CollectionWidget::updateView()
{
    // The values the style sheet sets before the widgets are made wait for them.
    if (!ui)
        return;
    ui->filtersBox->setMaximumWidth(m_filtersExpanded ? m_filtersBlockWidth : 0);
    ui->nameFilterWidget->setVisible(m_nameFilterEnabled);
    ui->description->setVisible(!ui->description->text().isEmpty());
    ui->filtersBox->setVisible(m_filterEnabled);
    ui->switchFilters->setVisible(m_filterEnabled);
}

void CollectionWidget::updateCategoryFilter()
{
    if (!m_scene || !ui)
        return;
    m_scene->applyCategoryFilter(selectedCategory());
    ui->collectionView->verticalScrollBar()->setValue(0);
    if (!m_favoritesEnabled)
        return;
    QList<QListWidgetItem*> const selected = ui->categories->selectedItems();
    bool const favorites = !selected.isEmpty() && selected.first()->data(CategoryRole::Favorites).toBool();
    m_scene->applyFavoritesFilter(favorites);
    if (favorites) {
        ui->description->setText(Translator::translate(m_favoritesDescription));
        updateView();
    }
}

void CollectionWidget::updateNameFilter(QString const& text)
{
    if (m_scene)
        m_scene->applyNameFilter(text);
}

void CollectionWidget::selectCategory(QString const& id)
{
    make();
    for (int row = 0; row < ui->categories->count(); ++row) {
        QListWidgetItem* item = ui->categories->item(row);
        if (item->data(CategoryRole::Id).isValid() && item->data(CategoryRole::Id).toString() == id) {
            item->setSelected(true);
            return;
        }
    }
}

void CollectionWidget::selectDefaultCategory()
{
    make();
    for (int row = 0; row < ui->categories->count(); ++row) {
        QListWidgetItem* item = ui->categories->item(row);
        if (item->data(CategoryRole::Default).toBool()) {
            item->setSelected(true);
            return;
        }
    }
}

void CollectionWidget::highlightItem(QGraphicsItem* item)
{
    if (!item)
        return;
    make();
    ui->collectionView->ensureVisible(item, 50, 50);
    if (QGraphicsScene* scene = item->scene())
        scene->clearSelection();
    item->setSelected(true);
}

void CollectionWidget::updateCategoriesList()
{
    if (!m_scene || !ui)
        return;
    auto const categories = m_scene->categories();
    auto const newCategories = m_scene->newCategories();
    std::string const defaultCategory = m_scene->defaultCategory();

    QList<int> selectedRows;
    for (QModelIndex const& index : ui->categories->selectionModel()->selectedRows(0))
        selectedRows.append(index.row());
    ui->categories->clear();

    if (m_categoryAllEnabled) {
        auto* all = new QListWidgetItem(tr("All"), ui->categories);
        all->setData(CategoryRole::All, true);
    }
    if (m_favoritesEnabled) {
        auto* favorites = new QListWidgetItem(tr("Favorites"), ui->categories);
        favorites->setData(CategoryRole::Favorites, true);
    }
    for (std::string const& id : categories) {
        auto* row = new QListWidgetItem(Translator::translate(id), ui->categories);
        row->setData(CategoryRole::Id, QString::fromStdString(id));
        row->setData(CategoryRole::New, newCategories.count(id) > 0);
        row->setData(CategoryRole::Default, id == defaultCategory);
    }

    if (selectedRows.isEmpty()) {
        selectDefaultCategory();
        return;
    }
    for (int row : selectedRows)
        if (QListWidgetItem* item = ui->categories->item(row))
            item->setSelected(true);
}

void CollectionWidget::switchFilters()
{
    make();
    m_filtersExpanded = !m_filtersExpanded;
    ui->switchFilters->setProperty("styleHint", m_filtersExpanded ? "hide" : "show");
    ui->switchFilters->style()->unpolish(ui->switchFilters);
    ui->switchFilters->style()->polish(ui->switchFilters);
    startFiltersBoxAnimation();
}

void CollectionWidget::startFiltersBoxAnimation()
{
    m_filtersBoxAnimation->stop();
    m_filtersBoxAnimation->setDuration(300);
    m_filtersBoxAnimation->setStartValue(ui->filtersBox->width());
    m_filtersBoxAnimation->setEndValue(m_filtersExpanded ? m_filtersBlockWidth : 0);
    m_filtersBoxAnimation->start();
}

void CollectionWidget::setDescription(QString const& text)
{
    make();
    ui->description->setText(text);
    updateView();
}

void CollectionWidget::changeEvent(QEvent* event)
{
    // Widgets made later are made in the language then chosen.
    if (event->type() == QEvent::LanguageChange && ui) {
        if (m_scene)
            m_scene->retranslate();
        ui->retranslateUi(this);
        setTilesName(m_tilesName);
    }
    QWidget::changeEvent(event);
}

void CollectionWidget::showEvent(QShowEvent* event)
{
    make();
    QWidget::showEvent(event);
}
