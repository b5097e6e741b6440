#include "Types/ClipInfo.h"

#include "Serialize/Archive.h"

namespace Types {

Serialize::Registrator ClipInfo::s_registrator("Types::ClipInfo", new ClipInfo::Creator);

Serialize::ISerializable* ClipInfo::Creator::CreateObject() const
{
    return new ClipInfo;
}

ClipInfo::ClipInfo() = default;

ClipInfo::ClipInfo(ClipInfo const& other) = default;

ClipInfo& ClipInfo::operator=(ClipInfo const& other) = default;

ClipInfo::~ClipInfo() = default;

std::string ClipInfo::GetNameInArchive() const
{
    return "Types::ClipInfo";
}

template <class Archive> void ClipInfo::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "type", type);
        Serialize::field(archive, "trackLevel", trackLevel);
        Serialize::field(archive, "position", position);
        Serialize::field(archive, "pipScale", pipScale);
    }
}

void ClipInfo::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void ClipInfo::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void ClipInfo::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(ClipInfo);

} // namespace Types
