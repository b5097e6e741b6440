#pragma once

#include <QObject>
#include <QPointer>

#include <libTWUiWidgets/IVolumeSliderVisualizer.h>

#include <memory>

namespace Vorlix::Tarnwell {

class AudioController;
class CaptureAudioSettings;
class VolumeSlider;

// Binds a panel's system-sound and microphone sliders to the recording volumes in the audio settings, both
// ways, and shows along each the level its input would be recorded at, refreshed while the slider is shown.
// Owned by its Qt parent; the sliders may go first.
class VolumeSlidersMediator : public QObject, public UI::IVolumeSliderVisualizer
{
    Q_OBJECT

public:
    VolumeSlidersMediator(const std::shared_ptr<AudioController>& audioController,
        const std::shared_ptr<CaptureAudioSettings>& audioSettings, QObject* parent);
    ~VolumeSlidersMediator() override;

    void SetSystemAudioSlider(VolumeSlider* slider) override;
    void SetMicrophoneSlider(VolumeSlider* slider) override;

    // Reads the inputs' levels once; the timer calls it.
    void UpdateLevels();

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
