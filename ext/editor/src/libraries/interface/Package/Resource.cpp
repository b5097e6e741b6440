#include "Package/Resource.h"

#include "Serialize/Archive.h"

namespace Package {

Resource::Resource() = default;

Resource::Resource(Resource const& other) = default;

Resource& Resource::operator=(Resource const& other) = default;

Resource::~Resource() = default;

std::string Resource::GetNameInArchive() const
{
    return "Package::Resource";
}

template <class Archive> void Resource::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "id", id);
    Serialize::field(archive, "file", file);
}

void Resource::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Resource::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Resource::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Package
