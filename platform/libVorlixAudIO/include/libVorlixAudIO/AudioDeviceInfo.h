#pragma once

#include <cstdint>
#include <string>

namespace Vorlix::AudIO {

// One audio device as the device manager lists it.
struct AudioDeviceInfo
{
    // Bits of `flags`.
    enum Flag : int {
        // Offered for recording a voice: every input that is not the monitor of an output.
        FlagMicrophone = 0x1,
        // Not backed by sound hardware: monitors, generated, remapped and network sources. Lists of
        // microphones put these after the hardware inputs.
        FlagVirtual = 0x2,
        // The monitor of an output, through which the sound the system plays is recorded.
        FlagGrabber = 0x4,
    };

    AudioDeviceInfo() = default;
    AudioDeviceInfo(std::int64_t id, std::string uid, std::string name, int flags);

    // The sound server's number for the device; valid while the device exists.
    std::int64_t id = 0;
    // The device's stable name; empty for "no device".
    std::string uid;
    // Display name, UTF-8.
    std::string name;
    int flags = 0;

    bool IsValid() const { return !uid.empty(); }
    bool IsGrabber() const { return (flags & FlagGrabber) != 0; }
    bool HasFlag(Flag flag) const { return (flags & flag) != 0; }

    bool operator==(const AudioDeviceInfo& other) const;
    bool operator!=(const AudioDeviceInfo& other) const { return !(*this == other); }
};

} // namespace Vorlix::AudIO
