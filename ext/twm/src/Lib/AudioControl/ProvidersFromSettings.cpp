#include "AudioControl/ProvidersFromSettings.h"

#include <glog/logging.h>

#include <libTWUtilCommon/DeviceMonitor.h>
#include <libTWUtilCommon/ScreenGrabber.h>

#include "AudioControl/AudioController.h"

namespace Vorlix::Tarnwell {

namespace {

long long overlap(const QRect& a, const QRect& b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

Provider screenProvider(const QRect& area, double scale, const std::vector<Util::MonitorInfo>& monitors)
{
    Provider provider(area);
    provider.scaleFactor = scale;
    const Util::MonitorInfo* best = nullptr;
    long long bestOverlap = 0;
    for (const Util::MonitorInfo& monitor : monitors) {
        const long long covered = overlap(monitor.geometry, area);
        if (covered > bestOverlap) {
            best = &monitor;
            bestOverlap = covered;
        }
    }
    if (best) {
        provider.id = best->id;
        provider.name = best->name;
        provider.uid = best->name;
    }
    return provider;
}

} // namespace

std::vector<Provider> CreateProvidersFromSettings(const CaptureSettings& settings,
    const std::shared_ptr<AudioController>& audioController, const std::shared_ptr<DeviceMonitor>& deviceMonitor,
    double scale)
{
    return CreateProvidersFromSettings(settings, audioController, deviceMonitor, scale, Util::ListMonitors());
}

std::vector<Provider> CreateProvidersFromSettings(const CaptureSettings& settings,
    const std::shared_ptr<AudioController>& audioController, const std::shared_ptr<DeviceMonitor>& deviceMonitor,
    double scale, const std::vector<Util::MonitorInfo>& monitors)
{
    std::vector<Provider> providers;
    providers.push_back(screenProvider(settings.area, scale, monitors));

    if (audioController) {
        if (settings.audio.sysEn) {
            const AudioDeviceInfoEx system = audioController->GetGrabber();
            if (system.IsValid())
                providers.emplace_back(system, settings.audio.sysVol);
            else
                LOG(WARNING) << __PRETTY_FUNCTION__ << ": no system sound input; recording without it";
        }
        for (const std::string& uid : settings.audio.uids) {
            AudioDeviceInfoEx microphone = audioController->FindDeviceByUid(uid);
            if (!microphone.HasFlag(AudIO::AudioDeviceInfo::FlagMicrophone)) {
                LOG(WARNING) << __PRETTY_FUNCTION__ << ": microphone " << uid << " is gone; recording without it";
                continue;
            }
            providers.emplace_back(microphone, settings.audio.micVol);
        }
    }

    if (settings.webCamera.enabled && deviceMonitor) {
        RefPtr<CaptuRE::ICaptureDevice> camera;
        if (const auto devices = deviceMonitor->GetDeviceMonitor()) {
            for (const auto& device : devices->availableDevices(CaptuRE::CaptureTypeVideo)) {
                if (device && device->GetID() == settings.webCamera.uid) {
                    camera = device;
                    break;
                }
            }
        }
        if (camera)
            providers.emplace_back(camera);
        else
            LOG(WARNING) << __PRETTY_FUNCTION__ << ": web camera " << settings.webCamera.uid
                         << " is gone; recording without it";
    }
    return providers;
}

} // namespace Vorlix::Tarnwell
