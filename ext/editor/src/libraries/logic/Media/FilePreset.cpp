#include "Media/FilePreset.h"

#include "Serialize/Archive.h"

namespace FilePreset {

Serialize::Registrator Preset::s_registrator("FilePreset::Preset", new Preset::Creator);

Preset::Preset() = default;

Preset::Preset(Preset const& other)
    : Serialize::ISerializable(other)
    , video2info(other.video2info)
    , audio2info(other.audio2info)
{ }

Preset& Preset::operator=(Preset const& other)
{
    video2info = other.video2info;
    audio2info = other.audio2info;
    return *this;
}

Preset::~Preset() = default;

template <class Archive> void Preset::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "video2info", video2info);
        Serialize::field(archive, "audio2info", audio2info);
    }
}

SERIALIZE_RECORD_DEFINITIONS(Preset, "FilePreset::Preset")

SERIALIZE_INSTANTIATE_BODY(Preset);

} // namespace FilePreset
