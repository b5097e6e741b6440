#include "Timeline/AudioCrossfade.h"

#include "Serialize/Archive.h"

namespace Transition {

Serialize::Registrator AudioCrossfade::s_registrator("Transition::AudioCrossfade", new AudioCrossfade::Creator);

Serialize::ISerializable* AudioCrossfade::Creator::CreateObject() const
{
    return new AudioCrossfade;
}

AudioCrossfade::AudioCrossfade()
{
    id = ID;
    strategy = Smart;
}

std::string AudioCrossfade::GetNameInArchive() const
{
    return "Transition::AudioCrossfade";
}

template <class Archive> void AudioCrossfade::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Transition::Object>(archive, *this);
}

void AudioCrossfade::Serialize(Serialize::ISerializer& serializer) const
{
    Serialize::SerializeRecord(*this, serializer);
}

void AudioCrossfade::Deserialize(Serialize::IDeserializer& deserializer)
{
    Serialize::DeserializeRecord(*this, deserializer);
}

void AudioCrossfade::Logging(Serialize::ILogger& logger) const
{
    Serialize::LogRecord(*this, logger);
}

} // namespace Transition
