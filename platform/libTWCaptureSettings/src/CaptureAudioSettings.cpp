#include "libTWCaptureSettings/CaptureAudioSettings.h"

#include <libApplication/ISettingsManager.h>

#include <algorithm>
#include <cmath>

namespace Vorlix::Tarnwell {

namespace {

double volume(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

CaptureAudioSettings::CaptureAudioSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_audioQuality, m_systemAudioEnabled, m_audioDeviceEnabled, m_audioDeviceUids,
        m_systemAudioVolume, m_audioDeviceVolume);
    // A stored value from elsewhere is kept within range too (not written back).
    m_systemAudioVolume.Set(nullptr, volume(m_systemAudioVolume.Get()));
    m_audioDeviceVolume.Set(nullptr, volume(m_audioDeviceVolume.Get()));
}

CaptureAudioSettings::~CaptureAudioSettings() = default;

void CaptureAudioSettings::SetSystemAudioVolume(double value)
{
    m_systemAudioVolume.Set(
        m_manager.get(), volume(value), m_eventHandlers, &ICaptureAudioSettingsObserver::OnSystemAudioVolumeChanged);
}

void CaptureAudioSettings::SetAudioDeviceVolume(double value)
{
    m_audioDeviceVolume.Set(
        m_manager.get(), volume(value), m_eventHandlers, &ICaptureAudioSettingsObserver::OnAudioDeviceVolumeChanged);
}

} // namespace Vorlix::Tarnwell
