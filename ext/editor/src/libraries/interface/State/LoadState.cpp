#include "State/LoadState.h"

#include "Serialize/Archive.h"
#include "Timeline/Object.h"
#include "Types/String.h"

namespace State {

template <class T> LoadState<T>::LoadState() = default;

template <class T> LoadState<T>::LoadState(LoadState const& other) = default;

template <class T> LoadState<T>& LoadState<T>::operator=(LoadState const& other) = default;

template <class T> LoadState<T>::~LoadState() = default;

template <class T> template <class Archive> void LoadState<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "target", target);
        Serialize::field(archive, "path", path);
        Serialize::field(archive, "isStarted", isStarted);
        Serialize::field(archive, "isFinished", isFinished);
        Serialize::field(archive, "isAborted", isAborted);
        Serialize::field(archive, "isFailed", isFailed);
        Serialize::field(archive, "isObsolete", isObsolete);
        Serialize::field(archive, "isAdapted", isAdapted);
        Serialize::field(archive, "isStabilizedMissing", isStabilizedMissing);
        Serialize::field(archive, "invalidPath2updatedPath", invalidPath2updatedPath);
    } else {
        (void)archive;
    }
}

SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(template <class T>, LoadState<T>, "LoadState")

template <>
Serialize::Registrator LoadState<Timeline::Object>::s_registrator(
    "LoadState", new LoadState<Timeline::Object>::Creator);

template class LoadState<Timeline::Object>;

} // namespace State
