#pragma once

#include "Capture/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <string>

namespace Types {
class String;
}

namespace Capture {

// A voice-over recording. Run-time state: the archive holds its header only, the text log its
// fields.
class Audio : public Capture::Object<Audio>, public Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Audio);

    enum State : int { Idle = 0, Recording = 1, Failed = 2, Preparing = 3 };

    int state = Idle;
    std::string deviceId; // audio input device
    Types::String const* filePath = nullptr; // file recorded to
    Types::String const* errorString = nullptr;
    long long duration = 0; // ms recorded
    int quality = 5;
    int volume = 100; // input volume
    double peakValue = 0.0; // current input level
    bool metering = true; // the level and the volume are read back (the page shows them)

    static Serialize::Registrator s_registrator;
};

} // namespace Capture
