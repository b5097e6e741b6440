#include "libTWCaptureSettings/CaptureAudioSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureAudioSettings::CaptureAudioSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_audioQuality.Load(m_manager.get());
    m_systemAudioEnabled.Load(m_manager.get());
    m_audioDeviceEnabled.Load(m_manager.get());
    m_audioDeviceUids.Load(m_manager.get());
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

} // namespace Vorlix::Tarnwell
