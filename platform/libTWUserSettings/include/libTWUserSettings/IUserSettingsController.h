#pragma once

#include <memory>

namespace Vorlix::Tarnwell {

class ConvertationSettings;
class HotkeySettings;
class IUiSettings;
class PathsSettings;
class ProductSettings;

// The one live object of each user settings kind. GUI thread only.
class IUserSettingsController
{
public:
    virtual ~IUserSettingsController() = default;

    virtual std::shared_ptr<ConvertationSettings> GetConvertationSettings() const = 0;
    virtual std::shared_ptr<HotkeySettings> GetHotkeySettings() const = 0;
    virtual std::shared_ptr<PathsSettings> GetPathsSettings() const = 0;
    virtual std::shared_ptr<ProductSettings> GetProductSettings() const = 0;
    virtual std::shared_ptr<IUiSettings> GetUiSettings() const = 0;
};

} // namespace Vorlix::Tarnwell
