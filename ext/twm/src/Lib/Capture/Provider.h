#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include <QMetaType>
#include <QRect>

#include <corebase/RefCountable.h>
#include <grabbase/ICaptureDevice.h>
#include <libVorlixAudIO/AudioDeviceInfo.h>

namespace Vorlix::Tarnwell {

// Kind of a capture input: bit 0x1000 marks pictures, bit 0x2000 sound.
using DeviceTypeId = std::int32_t;

namespace DeviceType {
inline constexpr DeviceTypeId Invalid = 0;
inline constexpr DeviceTypeId VideoCategory = 0x1000;
inline constexpr DeviceTypeId AudioCategory = 0x2000;
inline constexpr DeviceTypeId Screen = 0x1001;
inline constexpr DeviceTypeId Window = 0x1002;
inline constexpr DeviceTypeId WebCamera = 0x1004;
inline constexpr DeviceTypeId Microphone = 0x2010;
inline constexpr DeviceTypeId SystemAudio = 0x2020;
} // namespace DeviceType

// An audio device as the capture program's device lists show it.
class AudioDeviceInfoEx : public AudIO::AudioDeviceInfo
{
public:
    // No device: empty, a microphone.
    AudioDeviceInfoEx();
    AudioDeviceInfoEx(DeviceTypeId type, const std::string& name);
    AudioDeviceInfoEx(const AudIO::AudioDeviceInfo& info, DeviceTypeId type);

    DeviceTypeId type = DeviceType::Microphone;
};

// One capture input: a screen, a window, a web camera, a microphone or the system audio.
class Provider
{
public:
    // Invalid (type 0).
    Provider();
    // A screen recorded over `area`.
    explicit Provider(const QRect& area);
    Provider(const AudioDeviceInfoEx& info, double volume);
    // A web camera.
    explicit Provider(RefPtr<CaptuRE::ICaptureDevice> device);

    // Providers name the same input when type and uid agree.
    bool IsSameInput(const Provider& other) const { return type == other.type && uid == other.uid; }

    RefPtr<CaptuRE::ICaptureDevice> device;
    DeviceTypeId type = DeviceType::Invalid;
    std::int64_t id = 0;
    std::string uid;
    std::string name;
    QRect captureArea;
    // Sizes given in points (such as the cursor highlight) are multiplied by it.
    double scaleFactor = 1.0;
    double audioVolume = 1.0;
};

// The text of log lines.
std::ostream& operator<<(std::ostream& stream, const Provider& provider);

} // namespace Vorlix::Tarnwell

Q_DECLARE_METATYPE(Vorlix::Tarnwell::AudioDeviceInfoEx)
