#include "libTWUserSettings/UserSettingsController.h"

#include <corebase/NotNull.h>

namespace Vorlix::Tarnwell {

namespace {
template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> pointer)
{
    return NotNull<std::shared_ptr<T>>(std::move(pointer)).get();
}
} // namespace

UserSettingsController::UserSettingsController(std::shared_ptr<ConvertationSettings> convertation,
    std::shared_ptr<HotkeySettings> hotkeys, std::shared_ptr<PathsSettings> paths,
    std::shared_ptr<ProductSettings> product, std::shared_ptr<IUiSettings> ui)
    : m_convertation(checked(std::move(convertation)))
    , m_hotkeys(checked(std::move(hotkeys)))
    , m_paths(checked(std::move(paths)))
    , m_product(checked(std::move(product)))
    , m_ui(checked(std::move(ui)))
{ }

} // namespace Vorlix::Tarnwell
