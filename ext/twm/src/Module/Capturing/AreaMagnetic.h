#pragma once

#include <memory>

class QWidget;

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::TW::Service::AreaSelector {
class ISelector;
}

namespace Vorlix::TW::Module::Capturing {

// Keeps the configuring panel next to the capture area while the user adjusts it: each change of the area moves
// a panel that is near it (or was last placed by us) to a fixed place beside it, wholly on one screen. A panel
// dragged away stays put. Whether the panel was attached at the end is remembered in the settings.
// GUI thread only.
class AreaMagnetic
{
public:
    static const char* const AREA_MAGNETIC_SETTINGS_KEY; // "is_video_panel_magnetized", default true

    // The panel is not owned; it may be destroyed first.
    AreaMagnetic(QWidget* panel, std::shared_ptr<App::ISettingsManager> const& settings);
    AreaMagnetic(QWidget* panel, std::shared_ptr<App::ISettingsManager> const& settings,
        std::shared_ptr<Service::AreaSelector::ISelector> const& selector);
    ~AreaMagnetic();

    AreaMagnetic(AreaMagnetic const&) = delete;
    AreaMagnetic& operator=(AreaMagnetic const&) = delete;

    void SetAreaSelector(std::shared_ptr<Service::AreaSelector::ISelector> const& selector);

    // Places the panel at the selected area now, and again at the next change of the area whatever its distance.
    void Update();

    bool IsRespectPreviousPosition() const;
    void SetRespectPreviousPosition(bool respect);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
