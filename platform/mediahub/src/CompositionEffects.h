#pragma once

#include <memory>

#include <libSettings/SettingsComposition.h>

#include "mediahub/ILayerEffect.h"

namespace Vorlix::Proc {

// Composites every layer into one, source-over (SettingsEffectImageBlender).
class ImageBlenderEffect final : public RefCountImpl<IEffectVideoLayers>
{
public:
    unsigned GetClassId() const override { return SettingsEffectImageBlender::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long localTime) override;
    bool IsAnimated() const override { return false; }
};

// A video transition: replaces the two topmost layers (the lower outgoing, the upper incoming) by
// their mix at the effect's progress, clamped to 0..1. One layer alone is left as it is.
class TransitionEffect : public RefCountImpl<IEffectVideoLayers>
{
public:
    explicit TransitionEffect(std::unique_ptr<Settings> settings);
    ~TransitionEffect() override;

    unsigned GetClassId() const override { return m_settings->GetClassId(); }
    void SetSettings(const Settings& settings) override;
    void ProcessLayers(std::vector<RefPtr<IDataVideo>>& layers, long long localTime) override;
    bool IsAnimated() const override { return true; }

    // The mix of two BGRA frames of one size at progress 0..1.
    virtual RefPtr<IDataVideo> mix(
        const RefPtr<IDataVideo>& outgoing, const RefPtr<IDataVideo>& incoming, double progress) const = 0;

protected:
    const Settings& settings() const { return *m_settings; }

private:
    std::unique_ptr<Settings> m_settings;
};

// The transition of a settings record's class id; null for a class id that is no transition.
RefPtr<TransitionEffect> createTransition(unsigned classId);

// Sums every layer of the block into one (SettingsEffectAudioMixer).
class AudioMixerEffect final : public RefCountImpl<IEffectAudioLayers>
{
public:
    unsigned GetClassId() const override { return SettingsEffectAudioMixer::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void ProcessLayers(std::vector<Layer>& layers, long long localStart, long long localEnd) override;
};

// Ramps the two topmost layers against each other (SettingsEffectAudioCrossfade): the lower one
// from full to silence, the upper one from silence to full.
class AudioCrossfadeEffect final : public RefCountImpl<IEffectAudioLayers>
{
public:
    unsigned GetClassId() const override { return SettingsEffectAudioCrossfade::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void ProcessLayers(std::vector<Layer>& layers, long long localStart, long long localEnd) override;

private:
    SettingsEffectAudioCrossfade m_settings;
};

} // namespace Vorlix::Proc
