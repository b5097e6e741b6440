#include "Collection/CataloguePages.h"

#include "Collection/CollectionView.h"

#include <QVariant>

// The typed scenes are created here once they exist; until then the pages show no tiles.

namespace {

void nameView(CollectionWidget* page, char const* tutorialId)
{
    page->collectionView()->setProperty("tutorialID", QString::fromLatin1(tutorialId));
}

} // namespace

ImportCollectionWidget::ImportCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    enableCategoryAll(false);
}

ImportCollectionWidget::~ImportCollectionWidget() = default;

void ImportCollectionWidget::registerWidget(std::string const& category, QWidget* widget)
{
    auto const earlier = m_widgets.find(category);
    if (earlier != m_widgets.end())
        removeWidget(earlier.value());
    m_widgets[category] = widget;
    addWidget(widget);
}

void ImportCollectionWidget::updateCategoryFilter()
{
    std::string const category = selectedCategory();
    QWidget* const widget = category.empty() ? nullptr : m_widgets.value(category, nullptr);
    showWidget(widget);
    CollectionWidget::updateCategoryFilter();
}

TransitionCollectionWidget::TransitionCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    nameView(this, "transitionCollectionWidget");
    enableFavorites("favorite transitions descr");
}

TitleCollectionWidget::TitleCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    nameView(this, "titleCollectionWidget");
    enableFavorites("favorite titles descr");
}

CalloutCollectionWidget::CalloutCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    nameView(this, "calloutCollectionWidget");
    enableFavorites("favorite callouts descr");
}

StickerCollectionWidget::StickerCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    nameView(this, "stickerCollectionWidget");
    enableFavorites("favorite sticker descr");
}

EffectCollectionWidget::EffectCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    nameView(this, "effectCollectionWidget");
    enableFavorites("favorite effects descr");
}
