#pragma once

#include <libTWUserSettings/IUserSettingsController.h>

namespace Vorlix::Tarnwell {

// Hands out the settings objects it was built with; any null one throws std::logic_error.
class UserSettingsController : public IUserSettingsController
{
public:
    UserSettingsController(std::shared_ptr<ConvertationSettings> convertation, std::shared_ptr<HotkeySettings> hotkeys,
        std::shared_ptr<PathsSettings> paths, std::shared_ptr<ProductSettings> product,
        std::shared_ptr<IUiSettings> ui);

    std::shared_ptr<ConvertationSettings> GetConvertationSettings() const override { return m_convertation; }
    std::shared_ptr<HotkeySettings> GetHotkeySettings() const override { return m_hotkeys; }
    std::shared_ptr<PathsSettings> GetPathsSettings() const override { return m_paths; }
    std::shared_ptr<ProductSettings> GetProductSettings() const override { return m_product; }
    std::shared_ptr<IUiSettings> GetUiSettings() const override { return m_ui; }

private:
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<HotkeySettings> m_hotkeys;
    std::shared_ptr<PathsSettings> m_paths;
    std::shared_ptr<ProductSettings> m_product;
    std::shared_ptr<IUiSettings> m_ui;
};

} // namespace Vorlix::Tarnwell
