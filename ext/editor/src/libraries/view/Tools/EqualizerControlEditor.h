#pragma once

#include "Effect/AudioEqualizer.h"
#include "Tools/AbstractTimelineAudioTool.h"

#include <deque>
#include <memory>

class Ui_EqualizerControlPanel;
class Ui_EqualizerBand;
class QWidget;

namespace Statistics {
template <class T> class BroadcastingHelper;
}

// The ten-band equalizer of one audio clip: a preset from the combo box or one gain slider per band,
// written as one Effect::AudioEqualizer. A hand-moved slider shows "Custom". The preset applied last
// is reported once, when the tool is switched off.
class EqualizerControlEditor : public AbstractTimelineAudioTool
{
    Q_OBJECT
public:
    explicit EqualizerControlEditor(QWidget* parent = nullptr);
    ~EqualizerControlEditor() override;

    void retranslate() override;
    bool isApplied() const override;
    void load() override;
    void apply() override;
    // Shows the "Flat" preset; writes nothing.
    void reset() override;

    // The equalizer last loaded, applied or reset to; null when none.
    Effect::AudioEqualizer const* cachedEqualizer() const { return m_cached.get(); }
    // True when the equalizer equals the cached one (nothing to reload); otherwise caches a copy of it
    // (none for null) and returns false.
    bool validateCache(Effect::AudioEqualizer const* equalizer) const;

    // A band slider's value in hundredths of a dB and the gain it stands for.
    static double gainOf(int sliderValue);
    static int sliderValueOf(double gain);

public slots:
    void clear() override;

private:
    struct Band;

    void updatePresets();
    void syncLabels();
    void loadEffect(Effect::AudioEqualizer const& equalizer);
    void addBand();
    void presetChosen();
    void bandMoved(Band const& band, int value);
    void activityToggled(bool on);
    Effect::AudioEqualizer const* equalizerOf(Timeline::Clip const* clip) const;

    std::unique_ptr<Ui_EqualizerControlPanel> m_panel;
    // Left to right; only ever added to.
    std::deque<std::shared_ptr<Band>> m_bands;
    mutable std::unique_ptr<Effect::AudioEqualizer> m_cached;
    bool m_loading = false;
    std::unique_ptr<Statistics::BroadcastingHelper<Effect::AudioEqualizer::Preset>> m_broadcaster;
};
