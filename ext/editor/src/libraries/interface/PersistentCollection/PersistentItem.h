#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

#include <map>
#include <set>
#include <string>

namespace Types {
class Image;
}
namespace Transition {
class Object;
}
namespace Effect {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Import {
class Object;
}

namespace EditorCollection {

// A catalogue item kept on disk as a preset bundle, with what its collection needs to register it
// again and the texts it brings for the model translator. Owns neither the item nor the preview;
// a copy shares both.
template <class T> class PersistentItem : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    PersistentItem() = default;
    PersistentItem(PersistentItem const& other) = default;
    PersistentItem& operator=(PersistentItem const& other) = default;
    ~PersistentItem() override = default;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    T const* item = nullptr;
    Types::Image const* preview = nullptr;
    std::set<std::string> categories;
    std::string collectionId;
    std::map<std::string, std::string> customStrings; // model text key to text (UTF-8)
};

template <> std::string PersistentItem<Transition::Object>::GetNameInArchive() const;
template <> std::string PersistentItem<Effect::Object>::GetNameInArchive() const;
template <> std::string PersistentItem<Overlay::Preset>::GetNameInArchive() const;
template <> std::string PersistentItem<Import::Object>::GetNameInArchive() const;
extern template class PersistentItem<Transition::Object>;
extern template class PersistentItem<Effect::Object>;
extern template class PersistentItem<Overlay::Preset>;
extern template class PersistentItem<Import::Object>;

} // namespace EditorCollection
