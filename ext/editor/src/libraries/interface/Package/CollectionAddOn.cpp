#include "Package/CollectionAddOn.h"

#include "Serialize/Archive.h"

namespace Package {

CollectionAddOn::CollectionAddOn() = default;

CollectionAddOn::CollectionAddOn(CollectionAddOn const& other) = default;

CollectionAddOn& CollectionAddOn::operator=(CollectionAddOn const& other) = default;

CollectionAddOn::~CollectionAddOn() = default;

std::string CollectionAddOn::GetNameInArchive() const
{
    return "Package::CollectionAddOn";
}

template <class Archive> void CollectionAddOn::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "contentPath", contentPath);
    Serialize::field(archive, "translationDir", translationDir);
    Serialize::field(archive, "category2collection", category2collection);
    Serialize::field(archive, "resources", resources);
}

void CollectionAddOn::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void CollectionAddOn::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void CollectionAddOn::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Package
