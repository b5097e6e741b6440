#include "Collection/CataloguePages.h"

#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"
#include "EditorCollection/CollectionID.h"

#include <QVariant>

namespace {

void nameView(CollectionWidget* page, char const* tutorialId)
{
    page->collectionView()->setProperty("tutorialID", QString::fromLatin1(tutorialId));
}

} // namespace

ImportCollectionWidget::ImportCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
    , m_scene(new EditorCollection::ImportScene(collectionView(), collectionStyle()))
{
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Media"));
    setScene(m_scene);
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
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Transitions"));
    nameView(this, "transitionCollectionWidget");
    m_scene = new EditorCollection::TransitionScene(collectionView(), collectionStyle());
    setScene(m_scene);
    enableFavorites("favorite transitions descr");
}

TitleCollectionWidget::TitleCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Titles"));
    nameView(this, "titleCollectionWidget");
    m_scene
        = new EditorCollection::TitleScene(collectionView(), collectionStyle(), EditorCollection::CollectionID::TITLES);
    setScene(m_scene);
    enableFavorites("favorite titles descr");
}

CalloutCollectionWidget::CalloutCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Callouts"));
    nameView(this, "calloutCollectionWidget");
    m_scene = new EditorCollection::TitleScene(
        collectionView(), collectionStyle(), EditorCollection::CollectionID::CALLOUTS);
    setScene(m_scene);
    enableFavorites("favorite callouts descr");
}

StickerCollectionWidget::StickerCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Stickers"));
    nameView(this, "stickerCollectionWidget");
    m_scene = new EditorCollection::TitleScene(
        collectionView(), collectionStyle(), EditorCollection::CollectionID::STICKERS);
    setScene(m_scene);
    enableFavorites("favorite sticker descr");
}

EffectCollectionWidget::EffectCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
{
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Effects"));
    nameView(this, "effectCollectionWidget");
    m_scene = new EditorCollection::EffectScene(collectionView(), collectionStyle(), Effect::Video);
    setScene(m_scene);
    enableFavorites("favorite effects descr");
}
