#include "Module/Common/UI/Settings/SettingsTabs.h"

#include <corebase/NotNull.h>

namespace Vorlix::Tarnwell::UI {

namespace {
template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}
} // namespace

SettingsTabBase::SettingsTabBase(QWidget* parent)
    : QWidget(parent)
{ }

SettingsTabBase::~SettingsTabBase() = default;

void SettingsTabBase::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = checked(watcher);
}

} // namespace Vorlix::Tarnwell::UI
