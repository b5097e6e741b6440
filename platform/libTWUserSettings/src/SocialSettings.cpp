#include "libTWUserSettings/SocialSettings.h"

#include <libApplication/ISettingsManager.h>

namespace Vorlix::Tarnwell {

SocialSettings::SocialSettings(std::shared_ptr<App::ISettingsManager> manager)
    : m_manager(std::move(manager))
{ }

SocialSettings::~SocialSettings() = default;

} // namespace Vorlix::Tarnwell
