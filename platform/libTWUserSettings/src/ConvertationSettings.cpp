#include "libTWUserSettings/ConvertationSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

ConvertationSettings::ConvertationSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{
    Detail::LoadAll(m_manager.get(), m_swiftmereEnabled, m_deleteProjectAfterConversion, m_convertationFinishAction);
}

ConvertationSettings::~ConvertationSettings() = default;

} // namespace Vorlix::Tarnwell
