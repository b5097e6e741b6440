#include "Collection/CataloguePages.h"

#include "Collection/CollectionHolder.h"
#include "Collection/CollectionScenes.h"
#include "Collection/CollectionView.h"
#include "EditorCollection/CollectionID.h"

#include <QVariant>

ImportCollectionWidget::ImportCollectionWidget(QWidget* parent)
    : CollectionWidget(parent)
    , m_scene(new EditorCollection::ImportScene(collectionView(), collectionStyle()))
{
    setTilesName(QT_TRANSLATE_NOOP("CollectionWidget", "Media"));
    setScene(m_scene);
    enableCategoryAll(false);
}

ImportCollectionWidget::~ImportCollectionWidget() = default;

void ImportCollectionWidget::followPreview(Preview::Object<Import::Object> const* preview)
{
    EditorCollection::followPreview(m_scene, preview);
}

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


template <class Scene, class Item>
HeldCataloguePage<Scene, Item>::HeldCataloguePage(QWidget* parent, std::string const& collectionId,
    char const* tilesName, char const* tutorialId, std::string favoritesKey)
    : CollectionWidget(parent, OnFirstShow)
    , m_collectionId(collectionId)
    , m_tutorialId(tutorialId)
    , m_favoritesKey(std::move(favoritesKey))
    , m_holder(std::make_unique<EditorCollection::CollectionHolder<Scene>>(collectionId, [this] { make(); }))
{
    setTilesName(tilesName);
}

template <class Scene, class Item> HeldCataloguePage<Scene, Item>::~HeldCataloguePage()
{
    deleteScene();
}

template <class Scene, class Item> Scene* HeldCataloguePage<Scene, Item>::heldScene() const
{
    const_cast<HeldCataloguePage*>(this)->make();
    return m_holder->scene();
}

template <class Scene, class Item>
void HeldCataloguePage<Scene, Item>::followPreview(Preview::Object<Item> const* preview)
{
    m_holder->follow(preview);
}

// The scene on the page's view and the held container, then the list of its categories.
template <class Scene, class Item> void HeldCataloguePage<Scene, Item>::makeContent()
{
    collectionView()->setProperty("tutorialID", QString::fromLatin1(m_tutorialId));
    auto* scene = new Scene(collectionView(), collectionStyle(), m_holder->container(), m_collectionId);
    setScene(scene);
    m_holder->setScene(scene);
    enableFavorites(m_favoritesKey);
}

template class HeldCataloguePage<EditorCollection::TransitionScene, Transition::Object>;
template class HeldCataloguePage<EditorCollection::TitleScene, Overlay::Preset>;
template class HeldCataloguePage<EditorCollection::EffectScene, Effect::Object>;

TransitionCollectionWidget::TransitionCollectionWidget(QWidget* parent)
    : HeldCataloguePage(parent, EditorCollection::CollectionID::TRANSITIONS,
          QT_TRANSLATE_NOOP("CollectionWidget", "Transitions"), "transitionCollectionWidget",
          "favorite transitions descr")
{ }

TitleCollectionWidget::TitleCollectionWidget(QWidget* parent)
    : HeldCataloguePage(parent, EditorCollection::CollectionID::TITLES, QT_TRANSLATE_NOOP("CollectionWidget", "Titles"),
          "titleCollectionWidget", "favorite titles descr")
{ }

CalloutCollectionWidget::CalloutCollectionWidget(QWidget* parent)
    : HeldCataloguePage(parent, EditorCollection::CollectionID::CALLOUTS,
          QT_TRANSLATE_NOOP("CollectionWidget", "Callouts"), "calloutCollectionWidget", "favorite callouts descr")
{ }

StickerCollectionWidget::StickerCollectionWidget(QWidget* parent)
    : HeldCataloguePage(parent, EditorCollection::CollectionID::STICKERS,
          QT_TRANSLATE_NOOP("CollectionWidget", "Stickers"), "stickerCollectionWidget", "favorite sticker descr")
{ }

EffectCollectionWidget::EffectCollectionWidget(QWidget* parent)
    : HeldCataloguePage(parent, EditorCollection::CollectionID::EFFECTS_VIDEO,
          QT_TRANSLATE_NOOP("CollectionWidget", "Effects"), "effectCollectionWidget", "favorite effects descr")
{ }
