#include "State/Object.h"

#include "Serialize/Archive.h"
#include "Timeline/Object.h"
#include "Types/String.h"

namespace State {

template <class T> Object<T>::Object() = default;

template <class T> Object<T>::Object(Object const& other) = default;

template <class T> Object<T>& Object<T>::operator=(Object const& other) = default;

template <class T> Object<T>::~Object() = default;

template <class T> template <class Archive> void Object<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "target", target);
        Serialize::field(archive, "savePath", savePath);
        Serialize::field(archive, "autoSavePath", autoSavePath);
        Serialize::field(archive, "canUndo", canUndo);
        Serialize::field(archive, "canRedo", canRedo);
        Serialize::field(archive, "canPaste", canPaste);
        Serialize::field(archive, "isSaved", isSaved);
        Serialize::field(archive, "isAutoSaved", isAutoSaved);
    } else {
        (void)archive;
    }
}

SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(template <class T>, Object<T>, "State")

template <>
Serialize::Registrator Object<Timeline::Object>::s_registrator("State", new Object<Timeline::Object>::Creator);

template class Object<Timeline::Object>;

} // namespace State
