#pragma once

#include <QRect>

#include <memory>

namespace Vorlix::TW::PresetAction {
class IPreset;
}

namespace Vorlix::TW::Module::Capturing {

class IPresetContext;
class IPresetHandler;

// Makes the module's presets, a new one on every call. The presets read the factory's context and the
// stored last-record rectangle, so the factory outlives them. GUI thread only.
class PresetFactory
{
public:
    // A null handler throws std::logic_error. The context is not owned.
    PresetFactory(std::shared_ptr<IPresetHandler> const& handler, IPresetContext const* context);
    ~PresetFactory();

    PresetFactory(PresetFactory const&) = delete;
    PresetFactory& operator=(PresetFactory const&) = delete;

    // The configuring panel on the last recorded rectangle; unavailable until one was stored.
    std::shared_ptr<PresetAction::IPreset> CreateMainConfiguration() const;
    std::shared_ptr<PresetAction::IPreset> CreateRepeatLastConfiguration() const;
    std::shared_ptr<PresetAction::IPreset> CreateHiddenMainConfiguration() const;
    // Records the user's chosen area with the current settings; a successful start stores the area.
    std::shared_ptr<PresetAction::IPreset> CreateMainCapture() const;
    std::shared_ptr<PresetAction::IPreset> CreateSilentCapture() const;
    // The primary screen, or a region selected first, with the plain capture settings.
    std::shared_ptr<PresetAction::IPreset> CreateFullscreenCapture() const;
    std::shared_ptr<PresetAction::IPreset> CreateRegionCapture() const;

    // Stores the rectangle as the last recorded one and tells the configuration presets. An invalid
    // (empty) rectangle or the one already stored changes nothing.
    void SaveLastArea(QRect const& rect);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::TW::Module::Capturing
