#pragma once

#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

#include <deque>
#include <map>
#include <set>
#include <string>

namespace Types {
class Image;
}

namespace EditorCollection {

// The items of one catalogue, in display order, with their categories, previews and status. The
// container a controller stores owns its items and previews; copies own nothing. Its archive body
// is empty: catalogues are rebuilt at every start.
template <class T> class Container : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    Container() = default;
    Container(Container const& other) = default;
    Container(Container&& other) = default;
    Container& operator=(Container const& other) = default;
    // Fields only: the target keeps its own id.
    Container& operator=(Container&& other);
    ~Container() override = default;

    SERIALIZE_RECORD_OPERATIONS;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // Appends without looking for an earlier occurrence; preview and categories replace earlier ones.
    Container& addItem(T const* item, Types::Image const* preview, std::set<std::string> const& itemCategories);
    // Appends the categories that were not listed before the call, in the given order.
    Container& addCategories(std::deque<std::string> const& newOnes);
    // Removes every occurrence and the item's entries; deletes nothing.
    Container& removeItem(T const* item);
    bool hasCategory(T const* item, std::string const& category) const;

    std::deque<T const*> items;
    std::string collectionId;
    std::string defaultCategory;
    std::deque<std::string> categories;
    std::map<std::string, std::string> category2desc;
    std::map<T const*, std::set<std::string>> item2categories;
    std::map<T const*, Types::Image const*> item2preview;
    std::map<T const*, int> item2status;
    std::set<std::string> newCategories;
};

} // namespace EditorCollection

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
namespace Media {
class File;
}

namespace EditorCollection {
template <> std::string Container<Transition::Object>::GetNameInArchive() const;
template <> std::string Container<Effect::Object>::GetNameInArchive() const;
template <> std::string Container<Overlay::Preset>::GetNameInArchive() const;
template <> std::string Container<Import::Object>::GetNameInArchive() const;
template <> std::string Container<Media::File>::GetNameInArchive() const;
extern template class Container<Transition::Object>;
extern template class Container<Effect::Object>;
extern template class Container<Overlay::Preset>;
extern template class Container<Import::Object>;
extern template class Container<Media::File>;
} // namespace EditorCollection
