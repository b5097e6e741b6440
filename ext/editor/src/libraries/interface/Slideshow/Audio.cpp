#include "Slideshow/Audio.h"

#include "Media/File.h"
#include "Serialize/Archive.h"

namespace Slideshow {

Serialize::Registrator Audio::s_registrator("Slideshow::Audio", new Audio::Creator);

Serialize::ISerializable* Audio::Creator::CreateObject() const
{
    return new Audio;
}

Audio::Audio() = default;

Audio::Audio(Audio const& other) = default;

Audio& Audio::operator=(Audio const& other) = default;

Audio::~Audio() = default;

std::string Audio::GetNameInArchive() const
{
    return "Slideshow::Audio";
}

template <class Archive> void Audio::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "name", name);
    Serialize::field(archive, "file", file);
    Serialize::field(archive, "startPosition", startPosition);
    Serialize::field(archive, "endPosition", endPosition);
    Serialize::field(archive, "isBroken", isBroken);
}

void Audio::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void Audio::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void Audio::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

SERIALIZE_INSTANTIATE_BODY(Audio);

} // namespace Slideshow
