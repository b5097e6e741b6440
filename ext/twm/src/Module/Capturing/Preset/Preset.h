#pragma once

#include "Module/Capturing/Preset/AbstractPreset.h"

#include <QRect>

#include <functional>
#include <memory>
#include <string>

namespace Vorlix::Tarnwell {
struct CaptureSettings;
}

namespace Vorlix::TW::Module::Capturing {

class IPresetHandler;

// A way to start the capturing module, run by the module's preset handler. The preset never keeps the
// handler alive: once it is gone the preset still answers, but activating it reports false.
class Preset : public PresetAction::AbstractPreset
{
public:
    struct Area
    {
        enum Flag : int {
            // Show (configuring) or record (capturing) the rectangle.
            UseRect = 1,
            // Let the user select a region first; used when UseRect is clear.
            SelectRegion = 2,
            // With SelectRegion: show the selection prompt first.
            PromptBeforeSelection = 4,
        };
        int flags = 0;
        QRect rect;
    };

    // Who handles the preset; other values are handled by nobody.
    enum Act : int {
        Configure = 0,
        Capture = 1,
    };

    Preset(std::string const& id, std::function<std::string()> const& name,
        std::shared_ptr<IPresetHandler> const& handler);
    ~Preset() override;

    Preset(Preset const&) = delete;
    Preset& operator=(Preset const&) = delete;

    std::string GetType() const override;
    bool IsAvailable() const override;
    // Asks the handler to run the preset, then tells the on-activate callback how that went.
    bool Activate() const override;

    void SetArea(Area const& area);
    // The stored area, its rectangle replaced by the static rectangle when that one is valid.
    Area GetArea() const;
    void SetAct(Act const& act);
    Act GetAct() const;
    void SetSilent(bool silent);
    bool IsSilent() const;
    void SetHidden(bool hidden);
    bool IsHidden() const;

    void SetStaticRectGetter(std::function<QRect()> const& getter);
    void SetCaptureSettingsGetter(std::function<Tarnwell::CaptureSettings()> const& getter);
    void SetOnActivateCallback(std::function<void(bool)> const& callback);
    void SetIsAvailableChecker(std::function<bool()> const& checker);

    // Default settings when no getter is set.
    Tarnwell::CaptureSettings GetCaptureSettings() const;

    // Tells the observers that what the preset shows may have changed.
    void NotifyPresetChanged() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
