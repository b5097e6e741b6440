#include "Selection/Set.h"

#include "Serialize/Archive.h"

namespace Selection {

template <>
Serialize::Registrator Set<Timeline::Clip>::s_registrator("ClipSelectionSet", new Set<Timeline::Clip>::Creator);

template <> std::string Set<Timeline::Clip>::GetNameInArchive() const
{
    return "ClipSelectionSet";
}

// Nothing but the header in the archive; the text log shows the items as untyped pointers.
template <class T> template <class Archive> void Set<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        std::set<void const*> const pointers(items.begin(), items.end());
        Serialize::field(archive, "items", pointers);
    }
}

template <> void Set<Timeline::Clip>::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

template <> void Set<Timeline::Clip>::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

template <> void Set<Timeline::Clip>::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

template class Set<Timeline::Clip>;

} // namespace Selection
