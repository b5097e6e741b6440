#include "libTWCaptureSettings/CaptureGeneralSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

CaptureGeneralSettings::CaptureGeneralSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_streamsWriteMode.Load(m_manager.get());
    m_indicatorVisible.Load(m_manager.get());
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

bool CaptureGeneralSettings::IsIndicatorVisible() const
{
    return m_indicatorVisible.Get();
}

void CaptureGeneralSettings::SetIndicatorVisible(bool value)
{
    if (m_indicatorVisible.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&ICaptureGeneralSettingsObserver::OnIndicatorVisibleChanged, value);
}

} // namespace Vorlix::Tarnwell
