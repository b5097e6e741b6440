#include "Package/CollectionAddOn.h"

#include "Serialize/Archive.h"

namespace Package {

CollectionAddOn::CollectionAddOn() = default;

CollectionAddOn::CollectionAddOn(CollectionAddOn const& other) = default;

CollectionAddOn& CollectionAddOn::operator=(CollectionAddOn const& other) = default;

CollectionAddOn::~CollectionAddOn() = default;

template <class Archive> void CollectionAddOn::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "contentPath", contentPath);
    Serialize::field(archive, "translationDir", translationDir);
    Serialize::field(archive, "category2collection", category2collection);
    Serialize::field(archive, "resources", resources);
}

SERIALIZE_RECORD_DEFINITIONS(CollectionAddOn, "Package::CollectionAddOn")

} // namespace Package
