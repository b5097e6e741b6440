#pragma once

namespace Vorlix::TW::Module::Capturing {

class Preset;

// Runs a preset for the module: configuring presets open the configuring state, capture presets the
// capturing state.
class IPresetHandler
{
public:
    virtual ~IPresetHandler() = default;
    // False when the preset was not run.
    virtual bool Handle(Preset const& preset) = 0;
};

} // namespace Vorlix::TW::Module::Capturing
