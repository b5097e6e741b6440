#pragma once

#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <libTWUtilCommon/VFrame.h>

#include <memory>

namespace Vorlix::Tarnwell {
class SocialSettings;
}

namespace Vorlix::Tarnwell::UI {

// The sharing page: no controls, no reports, never refuses. It takes no settings watcher.
class SocialTabWidget : public VFrame, public ISettingsTab
{
    Q_OBJECT
public:
    explicit SocialTabWidget(QWidget* parent = nullptr);
    ~SocialTabWidget() override;

    // Kept, not read; may be empty.
    void SetSocialSettings(std::shared_ptr<SocialSettings> const& settings);

    bool ValidateSettings() override { return true; }
    void RestoreSettings() override { }

private:
    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<SocialSettings> m_social;
};

} // namespace Vorlix::Tarnwell::UI
