#include "Package/Resource.h"

#include "Serialize/Archive.h"

namespace Package {

Resource::Resource() = default;

Resource::Resource(Resource const& other) = default;

Resource& Resource::operator=(Resource const& other) = default;

Resource::~Resource() = default;

template <class Archive> void Resource::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "id", id);
    Serialize::field(archive, "file", file);
}

SERIALIZE_RECORD_DEFINITIONS(Resource, "Package::Resource")

} // namespace Package
