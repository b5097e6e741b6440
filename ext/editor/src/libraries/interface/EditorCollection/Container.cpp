#include "EditorCollection/Container.h"

#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Serialize/Archive.h"
#include "Serialize/ObjectFactory.h"
#include "Transition/Object.h"
#include "Types/Image.h"

#include <algorithm>

namespace EditorCollection {

template <> std::string Container<Transition::Object>::GetNameInArchive() const
{
    return "TransitionCollection";
}
template <> std::string Container<Effect::Object>::GetNameInArchive() const
{
    return "EffectCollection";
}
template <> std::string Container<Overlay::Preset>::GetNameInArchive() const
{
    return "OverlayCollection";
}
template <> std::string Container<Import::Object>::GetNameInArchive() const
{
    return "ImportCollection";
}
template <> std::string Container<Media::File>::GetNameInArchive() const
{
    return "FileCollection";
}

namespace {

template <class T> class Creator : public Serialize::BaseCreator
{
public:
    Serialize::ISerializable* CreateObject() const override { return new Container<T>; }
};

Serialize::Registrator const s_transitions("TransitionCollection", new Creator<Transition::Object>);
Serialize::Registrator const s_effects("EffectCollection", new Creator<Effect::Object>);
Serialize::Registrator const s_overlays("OverlayCollection", new Creator<Overlay::Preset>);
Serialize::Registrator const s_imports("ImportCollection", new Creator<Import::Object>);
Serialize::Registrator const s_files("FileCollection", new Creator<Media::File>);

} // namespace

template <class T> Container<T>& Container<T>::operator=(Container&& other)
{
    items = std::move(other.items);
    collectionId = std::move(other.collectionId);
    defaultCategory = std::move(other.defaultCategory);
    categories = std::move(other.categories);
    category2desc = std::move(other.category2desc);
    item2categories = std::move(other.item2categories);
    item2preview = std::move(other.item2preview);
    item2status = std::move(other.item2status);
    newCategories = std::move(other.newCategories);
    return *this;
}

// Only the text log sees the fields; the archive holds the header.
template <class T> template <class Archive> void Container<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "items", items);
        Serialize::field(archive, "collectionId", collectionId);
        Serialize::field(archive, "item2categories", item2categories);
        Serialize::field(archive, "category2desc", category2desc);
        Serialize::field(archive, "item2status", item2status);
        Serialize::field(archive, "newCategories", newCategories);
    } else {
        (void)archive;
    }
}

SERIALIZE_TEMPLATE_RECORD_VISITS(template <class T>, Container<T>)

template <class T>
Container<T>& Container<T>::addItem(
    T const* item, Types::Image const* preview, std::set<std::string> const& itemCategories)
{
    items.push_back(item);
    item2preview[item] = preview;
    item2categories[item] = itemCategories;
    return *this;
}

template <class T> Container<T>& Container<T>::addCategories(std::deque<std::string> const& newOnes)
{
    std::deque<std::string> const listed = categories;
    for (std::string const& category : newOnes) {
        if (std::find(listed.begin(), listed.end(), category) == listed.end())
            categories.push_back(category);
    }
    return *this;
}

template <class T> Container<T>& Container<T>::removeItem(T const* item)
{
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    item2categories.erase(item);
    item2preview.erase(item);
    item2status.erase(item);
    return *this;
}

template <class T> bool Container<T>::hasCategory(T const* item, std::string const& category) const
{
    if (std::find(items.begin(), items.end(), item) == items.end())
        return false;
    auto it = item2categories.find(item);
    return it != item2categories.end() && it->second.count(category) != 0;
}

template <class T>
ItemRegistration<T> ItemRegistration<T>::file(Container<T>& container, T const* item, Types::Image const* preview,
    std::set<std::string> const& categories, int status)
{
    ItemRegistration changes;
    changes.item = item;
    changes.wasListed = std::find(container.items.begin(), container.items.end(), item) != container.items.end();
    auto const listed = container.item2categories.find(item);
    if (listed != container.item2categories.end())
        changes.categories = listed->second;
    auto const shown = container.item2preview.find(item);
    if (shown != container.item2preview.end())
        changes.preview = shown->second;
    auto const flags = container.item2status.find(item);
    if (flags != container.item2status.end())
        changes.status = flags->second;
    container.addItem(item, preview, categories);
    container.item2status[item] = status;
    return changes;
}

template <class T> void ItemRegistration<T>::undo(Container<T>& container) const
{
    if (!container.items.empty() && container.items.back() == item)
        container.items.pop_back();
    if (preview)
        container.item2preview[item] = *preview;
    else
        container.item2preview.erase(item);
    if (categories)
        container.item2categories[item] = *categories;
    else
        container.item2categories.erase(item);
    if (status)
        container.item2status[item] = *status;
    else
        container.item2status.erase(item);
}

template <class T> bool ItemRegistration<T>::statusChanged(Container<T> const& after) const
{
    auto const now = after.item2status.find(item);
    return !status || now == after.item2status.end() || now->second != *status;
}

template <class T> bool ItemRegistration<T>::categoriesChanged(Container<T> const& after) const
{
    auto const now = after.item2categories.find(item);
    return !categories || now == after.item2categories.end() || now->second != *categories;
}

template class Container<Transition::Object>;
template class Container<Effect::Object>;
template class Container<Overlay::Preset>;
template class Container<Import::Object>;
template class Container<Media::File>;
template struct ItemRegistration<Transition::Object>;
template struct ItemRegistration<Effect::Object>;
template struct ItemRegistration<Overlay::Preset>;
template struct ItemRegistration<Import::Object>;
template struct ItemRegistration<Media::File>;

} // namespace EditorCollection
