#include "PersistentCollection/PersistentItem.h"

#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "Serialize/Archive.h"
#include "Serialize/ObjectFactory.h"
#include "Transition/Object.h"
#include "Types/Image.h"

namespace EditorCollection {

template <> std::string PersistentItem<Transition::Object>::GetNameInArchive() const
{
    return "Collection::PersistentItem::Transition::Object";
}
template <> std::string PersistentItem<Effect::Object>::GetNameInArchive() const
{
    return "Collection::PersistentItem::Effect::Object";
}
template <> std::string PersistentItem<Overlay::Preset>::GetNameInArchive() const
{
    return "Collection::PersistentItem::Overlay::Preset";
}
template <> std::string PersistentItem<Import::Object>::GetNameInArchive() const
{
    return "Collection::PersistentItem::Import::Object";
}

namespace {

template <class T> class Creator : public Serialize::BaseCreator
{
public:
    Serialize::ISerializable* CreateObject() const override { return new PersistentItem<T>; }
};

Serialize::Registrator const s_transitions(
    "Collection::PersistentItem::Transition::Object", new Creator<Transition::Object>);
Serialize::Registrator const s_effects("Collection::PersistentItem::Effect::Object", new Creator<Effect::Object>);
Serialize::Registrator const s_overlays("Collection::PersistentItem::Overlay::Preset", new Creator<Overlay::Preset>);
Serialize::Registrator const s_imports("Collection::PersistentItem::Import::Object", new Creator<Import::Object>);

} // namespace

template <class T> template <class Archive> void PersistentItem<T>::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "item", item);
    Serialize::field(archive, "preview", preview);
    Serialize::field(archive, "categories", categories);
    Serialize::field(archive, "collectionId", collectionId);
    Serialize::field(archive, "customStrings", customStrings);
}

SERIALIZE_TEMPLATE_RECORD_VISITS(template <class T>, PersistentItem<T>)

template class PersistentItem<Transition::Object>;
template class PersistentItem<Effect::Object>;
template class PersistentItem<Overlay::Preset>;
template class PersistentItem<Import::Object>;

} // namespace EditorCollection
