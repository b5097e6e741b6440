#include "Capture/Provider.h"

namespace Vorlix::Tarnwell {

AudioDeviceInfoEx::AudioDeviceInfoEx() = default;

AudioDeviceInfoEx::AudioDeviceInfoEx(DeviceTypeId type, const std::string& name)
    : AudIO::AudioDeviceInfo(0, std::string(), name, 0)
    , type(type)
{ }

AudioDeviceInfoEx::AudioDeviceInfoEx(const AudIO::AudioDeviceInfo& info, DeviceTypeId type)
    : AudIO::AudioDeviceInfo(info)
    , type(type)
{ }

Provider::Provider() = default;

Provider::Provider(const QRect& area)
    : type(DeviceType::Screen)
    , captureArea(area)
{ }

Provider::Provider(const AudioDeviceInfoEx& info, double volume)
    : type(info.type)
    , id(info.id)
    , uid(info.uid)
    , name(info.name)
    , audioVolume(volume)
{ }

Provider::Provider(RefPtr<CaptuRE::ICaptureDevice> device)
    : device(std::move(device))
    , type(DeviceType::WebCamera)
{
    if (this->device) {
        uid = this->device->GetID();
        name = this->device->GetDisplayName();
    }
}

std::ostream& operator<<(std::ostream& stream, const Provider& provider)
{
    const DeviceTypeId type = provider.type;
    if (type == DeviceType::Invalid)
        return stream << "Provider is INVALID";
    if (type == DeviceType::Screen || type == DeviceType::Window) {
        const QRect& area = provider.captureArea;
        return stream << (type == DeviceType::Screen ? "Provider for screen id=" : "Provider for window id=")
                      << provider.id << " with name=" << provider.name << " uid=" << provider.uid
                      << " captureArea=" << area.left() << "," << area.top() << ":" << area.width() << "x"
                      << area.height() << " scaleFactor=" << provider.scaleFactor;
    }
    if (type == DeviceType::WebCamera)
        return stream << "Provider for web-camera uid=" << provider.uid << " name=" << provider.name;
    if ((type & DeviceType::AudioCategory) != 0) {
        return stream << "Provider for audio type=" << type << " uid=" << provider.uid << " name=" << provider.name
                      << " audioVolume=" << provider.audioVolume;
    }
    return stream;
}

} // namespace Vorlix::Tarnwell
