#include "Types/ClipInfo.h"

#include "Serialize/Archive.h"

namespace Types {

Serialize::Registrator ClipInfo::s_registrator("Types::ClipInfo", new ClipInfo::Creator);

ClipInfo::ClipInfo() = default;

ClipInfo::ClipInfo(ClipInfo const& other) = default;

ClipInfo& ClipInfo::operator=(ClipInfo const& other) = default;

ClipInfo::~ClipInfo() = default;

template <class Archive> void ClipInfo::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "type", type);
        Serialize::field(archive, "trackLevel", trackLevel);
        Serialize::field(archive, "position", position);
        Serialize::field(archive, "pipScale", pipScale);
    }
}

SERIALIZE_RECORD_DEFINITIONS(ClipInfo, "Types::ClipInfo")

SERIALIZE_INSTANTIATE_BODY(ClipInfo);

} // namespace Types
