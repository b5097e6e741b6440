#include "Capture/Audio.h"

#include "Serialize/Archive.h"
#include "Types/String.h"

namespace Capture {

Serialize::Registrator Audio::s_registrator("Capture::Audio", new Audio::Creator);

Audio::Audio() = default;

Audio::Audio(Audio const& other) = default;

Audio& Audio::operator=(Audio const& other) = default;

Audio::~Audio() = default;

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
        Serialize::field(archive, "metering", metering);
    } else {
        (void)archive;
    }
}

SERIALIZE_RECORD_DEFINITIONS(Audio, "Capture::Audio")

} // namespace Capture
