#pragma once

namespace Vorlix::Tarnwell {
class VolumeSlider;
}

namespace Vorlix::Tarnwell::UI {

// Takes the volume sliders of a panel to drive them: their values and the levels they show. The sliders
// belong to the panel; the visualiser follows their destruction.
class IVolumeSliderVisualizer
{
public:
    virtual ~IVolumeSliderVisualizer() = default;
    virtual void SetSystemAudioSlider(VolumeSlider* slider) = 0;
    virtual void SetMicrophoneSlider(VolumeSlider* slider) = 0;
};

} // namespace Vorlix::Tarnwell::UI
