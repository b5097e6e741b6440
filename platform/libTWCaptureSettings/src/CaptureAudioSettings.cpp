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
    m_audioQuality.Load(m_manager.get());
    m_systemAudioEnabled.Load(m_manager.get());
    m_audioDeviceEnabled.Load(m_manager.get());
    m_audioDeviceUids.Load(m_manager.get());
    m_systemAudioVolume.Load(m_manager.get());
    m_audioDeviceVolume.Load(m_manager.get());
    // A stored value from elsewhere is kept within range too (not written back).
    m_systemAudioVolume.Set(nullptr, volume(m_systemAudioVolume.Get()));
    m_audioDeviceVolume.Set(nullptr, volume(m_audioDeviceVolume.Get()));
}

CaptureAudioSettings::~CaptureAudioSettings() = default;

AudIO::AudioQuality CaptureAudioSettings::GetAudioQuality() const
{
    return m_audioQuality.Get();
}

void CaptureAudioSettings::SetAudioQuality(AudIO::AudioQuality value)
{
    if (m_audioQuality.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureAudioSettingsObserver::OnAudioQualityChanged, value);
}

bool CaptureAudioSettings::IsSystemAudioEnabled() const
{
    return m_systemAudioEnabled.Get();
}

void CaptureAudioSettings::SetSystemAudioEnabled(bool value)
{
    if (m_systemAudioEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureAudioSettingsObserver::OnSystemAudioEnabledChanged, value);
}

bool CaptureAudioSettings::IsAudioDeviceEnabled() const
{
    return m_audioDeviceEnabled.Get();
}

void CaptureAudioSettings::SetAudioDeviceEnabled(bool value)
{
    if (m_audioDeviceEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureAudioSettingsObserver::OnAudioDeviceEnabledChanged, value);
}

QStringList CaptureAudioSettings::GetAudioDeviceUids() const
{
    return m_audioDeviceUids.Get();
}

void CaptureAudioSettings::SetAudioDeviceUids(const QStringList& value)
{
    if (m_audioDeviceUids.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureAudioSettingsObserver::OnAudioDeviceUidsChanged, value);
}

double CaptureAudioSettings::GetSystemAudioVolume() const
{
    return m_systemAudioVolume.Get();
}

void CaptureAudioSettings::SetSystemAudioVolume(double value)
{
    value = volume(value);
    if (m_systemAudioVolume.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureAudioSettingsObserver::OnSystemAudioVolumeChanged, value);
}

double CaptureAudioSettings::GetAudioDeviceVolume() const
{
    return m_audioDeviceVolume.Get();
}

void CaptureAudioSettings::SetAudioDeviceVolume(double value)
{
    value = volume(value);
    if (m_audioDeviceVolume.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureAudioSettingsObserver::OnAudioDeviceVolumeChanged, value);
}

} // namespace Vorlix::Tarnwell
