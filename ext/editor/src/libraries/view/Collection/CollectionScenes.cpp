#include "CollectionScenes.h"

#include "EditorCollection/CollectionID.h"

namespace EditorCollection {

EffectScene::EffectScene(QGraphicsView* view, CollectionStyle const* style, Effect::Type type)
    : PubSub::Agent("EffectScene")
    , TCollectionScene(view, style, type == Effect::Video ? CollectionID::EFFECTS_VIDEO : CollectionID::EFFECTS_AUDIO)
    , m_type(type)
{ }

EffectScene::EffectScene(
    QGraphicsView* view, CollectionStyle const* style, ContainerType const* held, std::string const& collectionId)
    : PubSub::Agent("EffectScene")
    , TCollectionScene(view, style, collectionId, held)
    , m_type(collectionId == CollectionID::EFFECTS_AUDIO ? Effect::Audio : Effect::Video)
{ }

EffectScene::~EffectScene() = default;

QString EffectScene::mimeType() const
{
    return m_type == Effect::Video ? Effect::Object::videoMimeType : Effect::Object::audioMimeType;
}

ImportScene::ImportScene(QGraphicsView* view, CollectionStyle const* style)
    : PubSub::Agent("ImportScene")
    , TCollectionScene(view, style, CollectionID::IMPORTS)
{ }

ImportScene::~ImportScene() = default;

QString ImportScene::mimeType() const
{
    return Import::Object::mimeType;
}

TitleScene::TitleScene(QGraphicsView* view, CollectionStyle const* style, std::string const& collectionId)
    : PubSub::Agent("TitleScene")
    , TCollectionScene(view, style, collectionId)
{ }

TitleScene::TitleScene(
    QGraphicsView* view, CollectionStyle const* style, ContainerType const* held, std::string const& collectionId)
    : PubSub::Agent("TitleScene")
    , TCollectionScene(view, style, collectionId, held)
{ }

TitleScene::~TitleScene() = default;

QString TitleScene::mimeType() const
{
    return Overlay::Preset::mimeType;
}

TransitionScene::TransitionScene(QGraphicsView* view, CollectionStyle const* style)
    : PubSub::Agent("TransitionScene")
    , TCollectionScene(view, style, CollectionID::TRANSITIONS)
{ }

TransitionScene::TransitionScene(
    QGraphicsView* view, CollectionStyle const* style, ContainerType const* held, std::string const& collectionId)
    : PubSub::Agent("TransitionScene")
    , TCollectionScene(view, style, collectionId, held)
{ }

TransitionScene::~TransitionScene() = default;

QString TransitionScene::mimeType() const
{
    return Transition::Object::mimeType;
}

} // namespace EditorCollection
