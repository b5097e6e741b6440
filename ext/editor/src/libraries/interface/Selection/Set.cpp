#include "Selection/Set.h"

#include "Serialize/Archive.h"

namespace Selection {

template <>
Serialize::Registrator Set<Timeline::Clip>::s_registrator("ClipSelectionSet", new Set<Timeline::Clip>::Creator);

// Nothing but the header in the archive; the text log shows the items as untyped pointers.
template <class T> template <class Archive> void Set<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        std::set<void const*> const pointers(items.begin(), items.end());
        Serialize::field(archive, "items", pointers);
    }
}

SERIALIZE_TEMPLATE_RECORD_DEFINITIONS(template <>, Set<Timeline::Clip>, "ClipSelectionSet")

template class Set<Timeline::Clip>;

} // namespace Selection
