#include "Media/Audio.h"

#include "Serialize/Archive.h"

namespace Media {

Serialize::Registrator Audio::s_registrator("Audio", new Audio::Creator);

Serialize::ISerializable* Audio::Creator::CreateObject() const
{
    return new Audio;
}

Audio::Audio() = default;

Audio::Audio(Audio const& other) = default;

Audio::Audio(Audio&& other) = default;

Audio& Audio::operator=(Audio const& other)
{
    Media::Object::operator=(other);
    channelLayout = other.channelLayout;
    sampleRate = other.sampleRate;
    sampleFormat = other.sampleFormat;
    return *this;
}

Audio& Audio::operator=(Audio&& other)
{
    return *this = static_cast<Audio const&>(other);
}

Audio::~Audio() = default;

std::string Audio::GetNameInArchive() const
{
    return "Audio";
}

template <class Archive> void Audio::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "channelLayout", channelLayout);
    Serialize::field(archive, "sampleRate", sampleRate);
    Serialize::field(archive, "sampleFormat", sampleFormat);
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

} // namespace Media
