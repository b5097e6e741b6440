#pragma once

#include <memory>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

// The user's sharing settings, for the settings dialog's Sharing page; it keeps them in the settings manager
// when one is given.
class SocialSettings
{
public:
    explicit SocialSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~SocialSettings();

    std::shared_ptr<App::ISettingsManager> GetSettingsManager() const { return m_manager; }

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
};

} // namespace Vorlix::Tarnwell
