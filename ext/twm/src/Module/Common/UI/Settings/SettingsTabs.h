#pragma once

// The pages of the settings dialog. They only keep what the dialog hands them for now; their controls come later.

#include "Module/Common/Predeclare.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <QWidget>

#include <memory>

namespace Vorlix::Tarnwell::UI {

// What every page shares: the settings watcher and the two tab operations.
class SettingsTabBase : public QWidget, public ISettingsTab
{
public:
    explicit SettingsTabBase(QWidget* parent = nullptr);
    ~SettingsTabBase() override;

    // Null throws std::logic_error.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);
    std::shared_ptr<ISettingsWatcher> GetSettingsWatcher() const { return m_watcher; }

    bool ValidateSettings() override { return true; }
    void RestoreSettings() override { }

private:
    std::shared_ptr<ISettingsWatcher> m_watcher;
};

} // namespace Vorlix::Tarnwell::UI
