#pragma once

#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"

#include <libApplication/CustomizationManager.h>
#include <libTWUserSettings/IUiSettings.h>

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace VideoPanelTest {

// An edition that may also change controls when asked to adjust them.
class Customization : public Vorlix::App::CustomizationManager
{
public:
    Customization()
        : CustomizationManager(std::map<std::string, std::string> {{"ApplicationTitle", "Panel Title"}})
    { }

    void UpdateControls(QObject* object) override
    {
        ++updates;
        if (onUpdate)
            onUpdate(object);
    }

    int updates = 0;
    std::function<void(QObject*)> onUpdate;
};

struct PanelParts
{
    std::shared_ptr<Customization> customization = std::make_shared<Customization>();
    std::shared_ptr<Vorlix::Tarnwell::UiSettings> settings = std::make_shared<Vorlix::Tarnwell::UiSettings>();

    std::unique_ptr<Vorlix::TW::Module::Capturing::UI::VideoPanel> Make() const
    {
        return std::make_unique<Vorlix::TW::Module::Capturing::UI::VideoPanel>(customization, settings, nullptr);
    }
};

} // namespace VideoPanelTest
