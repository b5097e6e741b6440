#include "libTWCaptureSettings/CaptureAudioSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureAudioSettings::CaptureAudioSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_audioQuality.Load(m_manager.get());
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

} // namespace Vorlix::Tarnwell
