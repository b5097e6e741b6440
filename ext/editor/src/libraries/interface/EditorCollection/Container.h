#pragma once

#include "Message/ChangeSet.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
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

// What filing one item did to a container, told to its observers in place of a copy of the previous
// state: a catalogue registers its items one by one, and a copy per item would make that quadratic.
template <class T> struct ItemRegistration
{
    T const* item = nullptr;
    // Listed before: the registration listed it once more at the end.
    bool wasListed = false;
    // The entries the registration replaced; empty where the item had none.
    std::optional<Types::Image const*> preview;
    std::optional<std::set<std::string>> categories;
    std::optional<int> status;

    // Files the item at the end of `container`, as addItem does, with its status.
    static ItemRegistration file(Container<T>& container, T const* item, Types::Image const* preview,
        std::set<std::string> const& categories, int status);
    // Gives `container`, which holds the result, its state from before.
    void undo(Container<T>& container) const;
    bool statusChanged(Container<T> const& after) const;
    bool categoriesChanged(Container<T> const& after) const;
};

} // namespace EditorCollection

namespace Message {

template <class T> struct ChangeSetOf<EditorCollection::Container<T>>
{
    using type = EditorCollection::ItemRegistration<T>;
    static void withBefore(EditorCollection::Container<T> const& after, type const& changes,
        std::function<void(EditorCollection::Container<T> const*)> const& use)
    {
        EditorCollection::Container<T> before(after);
        changes.undo(before);
        use(&before);
    }
};

} // namespace Message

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
extern template struct ItemRegistration<Transition::Object>;
extern template struct ItemRegistration<Effect::Object>;
extern template struct ItemRegistration<Overlay::Preset>;
extern template struct ItemRegistration<Import::Object>;
extern template struct ItemRegistration<Media::File>;
} // namespace EditorCollection
