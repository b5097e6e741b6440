#pragma once

#include "TCollectionScene.h"

#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "Transition/Object.h"

#include <string>

class CollectionView;

namespace EditorCollection {

// How a tile names its object: the record's "tag" and "description" text keys.
struct EffectDescriber
{
    static std::string const& tagOf(Effect::Object const& object) { return object.tag; }
    static std::string const& descriptionOf(Effect::Object const& object) { return object.description; }
};

struct ImportDescriber
{
    static std::string const& tagOf(Import::Object const& object) { return object.tag; }
    static std::string const& descriptionOf(Import::Object const& object) { return object.description; }
};

struct TitleDescriber
{
    static std::string const& tagOf(Overlay::Preset const& object) { return object.tag; }
    static std::string const& descriptionOf(Overlay::Preset const& object) { return object.description; }
};

struct TransitionDescriber
{
    static std::string const& tagOf(Transition::Object const& object) { return object.tag; }
    static std::string const& descriptionOf(Transition::Object const& object) { return object.description; }
};

// Video effects ("Effects") or audio effects ("EffectsAudio").
class EffectScene : public TCollectionScene<Effect::Object, EffectDescriber>
{
    Q_OBJECT

public:
    EffectScene(QGraphicsView* view, CollectionStyle const* style, Effect::Type type);
    // On a container made before the scene; the collection id chooses the type.
    EffectScene(QGraphicsView* view, CollectionStyle const* style, ContainerType const* held,
        std::string const& collectionId);
    ~EffectScene() override;

    Effect::Type type() const { return m_type; }
    // By the scene's kind, whatever the dragged object's class.
    QString mimeType() const override;

private:
    Effect::Type m_type;
};

class ImportScene : public TCollectionScene<Import::Object, ImportDescriber>
{
    Q_OBJECT

public:
    ImportScene(QGraphicsView* view, CollectionStyle const* style);
    ~ImportScene() override;

    QString mimeType() const override;
};

// Titles, callouts or stickers: the collection id chooses.
class TitleScene : public TCollectionScene<Overlay::Preset, TitleDescriber>
{
    Q_OBJECT

public:
    TitleScene(QGraphicsView* view, CollectionStyle const* style, std::string const& collectionId);
    // On a container made before the scene.
    TitleScene(QGraphicsView* view, CollectionStyle const* style, ContainerType const* held,
        std::string const& collectionId);
    ~TitleScene() override;

    QString mimeType() const override;
};

class TransitionScene : public TCollectionScene<Transition::Object, TransitionDescriber>
{
    Q_OBJECT

public:
    TransitionScene(QGraphicsView* view, CollectionStyle const* style);
    // On a container made before the scene.
    TransitionScene(QGraphicsView* view, CollectionStyle const* style, ContainerType const* held,
        std::string const& collectionId);
    ~TransitionScene() override;

    QString mimeType() const override;
};

} // namespace EditorCollection
