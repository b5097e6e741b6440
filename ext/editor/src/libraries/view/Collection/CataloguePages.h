#pragma once

#include "Collection/CollectionWidget.h"

#include <QMap>

#include <memory>
#include <string>

namespace EditorCollection {
class EffectScene;
class ImportScene;
class TitleScene;
class TransitionScene;
template <class Scene> class CollectionHolder;
} // namespace EditorCollection
namespace Preview {
template <class T> class Object;
}
namespace Effect {
class Object;
}
namespace Import {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Transition {
class Object;
}

// The catalogue pages of the workspace: each creates the scene of its catalogue on its view and keeps
// it (the workspace binds it to its preview object). All but the import page offer favourites.

// Import content. Chosen categories show a widget of their own in place of the tiles.
class ImportCollectionWidget : public CollectionWidget
{
    Q_OBJECT
public:
    explicit ImportCollectionWidget(QWidget* parent = nullptr);
    ~ImportCollectionWidget() override;

    EditorCollection::ImportScene* importScene() const { return m_scene; }
    void followPreview(Preview::Object<Import::Object> const* preview);

    // The widget joins the page stack (not shown yet); one registered earlier for the category leaves
    // the stack but is not deleted.
    void registerWidget(std::string const& category, QWidget* widget);

public slots:
    void updateCategoryFilter() override;

private:
    EditorCollection::ImportScene* m_scene = nullptr;
    QMap<std::string, QWidget*> m_widgets;
};

// A catalogue page that makes its collection's container at once, so that registrations find it, and its
// widgets and scene when first shown or asked for the scene, which then follows the last preview handed in.
template <class Scene, class Item> class HeldCataloguePage : public CollectionWidget
{
public:
    Scene* heldScene() const;
    void followPreview(Preview::Object<Item> const* preview);

protected:
    // `tilesName`: a source text of CollectionWidget; `tutorialId` names the tile view.
    HeldCataloguePage(QWidget* parent, std::string const& collectionId, char const* tilesName, char const* tutorialId,
        std::string favoritesKey);
    ~HeldCataloguePage() override;
    void makeContent() override;

private:
    std::string m_collectionId;
    char const* m_tutorialId;
    std::string m_favoritesKey;
    std::unique_ptr<EditorCollection::CollectionHolder<Scene>> m_holder;
};

class TransitionCollectionWidget : public HeldCataloguePage<EditorCollection::TransitionScene, Transition::Object>
{
    Q_OBJECT
public:
    explicit TransitionCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TransitionScene* transitionScene() const { return heldScene(); }
};

class TitleCollectionWidget : public HeldCataloguePage<EditorCollection::TitleScene, Overlay::Preset>
{
    Q_OBJECT
public:
    explicit TitleCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TitleScene* titleScene() const { return heldScene(); }
};

class CalloutCollectionWidget : public HeldCataloguePage<EditorCollection::TitleScene, Overlay::Preset>
{
    Q_OBJECT
public:
    explicit CalloutCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TitleScene* titleScene() const { return heldScene(); }
};

class StickerCollectionWidget : public HeldCataloguePage<EditorCollection::TitleScene, Overlay::Preset>
{
    Q_OBJECT
public:
    explicit StickerCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::TitleScene* titleScene() const { return heldScene(); }
};

// Video effects.
class EffectCollectionWidget : public HeldCataloguePage<EditorCollection::EffectScene, Effect::Object>
{
    Q_OBJECT
public:
    explicit EffectCollectionWidget(QWidget* parent = nullptr);

    EditorCollection::EffectScene* effectScene() const { return heldScene(); }
};
