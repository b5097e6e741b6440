#include "libTWCaptureSettings/CaptureGeneralSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureGeneralSettings::CaptureGeneralSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_streamsWriteMode, m_indicatorVisible);
}

CaptureGeneralSettings::~CaptureGeneralSettings() = default;

StreamsWriteMode CaptureGeneralSettings::GetStreamsWriteMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streamsWriteMode.Get();
}

void CaptureGeneralSettings::SetStreamsWriteMode(StreamsWriteMode value)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_streamsWriteMode.Set(m_manager.get(), value);
    }
    if (changed)
        m_eventHandlers.PerformForEachEventHandler(&ICaptureGeneralSettingsObserver::OnStreamsWriteModeChanged, value);
}

} // namespace Vorlix::Tarnwell
