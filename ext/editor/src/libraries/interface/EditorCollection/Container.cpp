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

template class Container<Transition::Object>;
template class Container<Effect::Object>;
template class Container<Overlay::Preset>;
template class Container<Import::Object>;
template class Container<Media::File>;

} // namespace EditorCollection
