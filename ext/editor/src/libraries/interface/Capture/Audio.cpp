#include "Capture/Audio.h"

#include "Serialize/Archive.h"
#include "Types/String.h"

namespace Capture {

Serialize::Registrator Audio::s_registrator("Capture::Audio", new Audio::Creator);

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
    return "Capture::Audio";
}

template <class Archive> void Audio::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "state", state);
        Serialize::field(archive, "deviceId", deviceId);
        Serialize::field(archive, "filePath", filePath);
        Serialize::field(archive, "errorString", errorString);
        Serialize::field(archive, "duration", duration);
        Serialize::field(archive, "quality", quality);
        Serialize::field(archive, "volume", volume);
        Serialize::field(archive, "peakValue", peakValue);
    } else {
        (void)archive;
    }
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

} // namespace Capture
