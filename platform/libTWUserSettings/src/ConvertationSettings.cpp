#include "libTWUserSettings/ConvertationSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

ConvertationSettings::ConvertationSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    m_swiftmereEnabled.Load(m_manager.get());
    m_deleteProjectAfterConversion.Load(m_manager.get());
    m_convertationFinishAction.Load(m_manager.get());
}

ConvertationSettings::~ConvertationSettings() = default;

bool ConvertationSettings::IsSwiftmereEnabled() const
{
    return m_swiftmereEnabled.Get();
}

void ConvertationSettings::SetSwiftmereEnabled(bool value)
{
    if (m_swiftmereEnabled.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IConvertationSettingsObserver::OnSwiftmereEnabledChanged, value);
}

bool ConvertationSettings::IsDeleteProjectAfterConversion() const
{
    return m_deleteProjectAfterConversion.Get();
}

void ConvertationSettings::SetDeleteProjectAfterConversion(bool value)
{
    if (m_deleteProjectAfterConversion.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IConvertationSettingsObserver::OnDeleteProjectAfterConversionChanged, value);
}

ConvertationFinishAction ConvertationSettings::GetConvertationFinishAction() const
{
    return m_convertationFinishAction.Get();
}

void ConvertationSettings::SetConvertationFinishAction(ConvertationFinishAction value)
{
    if (m_convertationFinishAction.Set(m_manager.get(), value))
        m_eventHandlers.PerformForEachEventHandler(&IConvertationSettingsObserver::OnConvertationFinishActionChanged, value);
}

} // namespace Vorlix::Tarnwell
