#pragma once

#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsTransform.h>

#include "mediahub/IEffect.h"

namespace Vorlix::Proc {

class FrameAV;

// Hands frames to the picture processor; on this platform that is the processor itself, so the
// frames pass unchanged (SettingsFrameUploader).
class FrameUploaderEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsFrameUploader::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>&) override { }
};

// Moves or crops premultiplied BGRA pictures with a 3 x 3 transform and an opacity
// (SettingsEffectTransform); with a function, both follow the effect's progress.
class TransformEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsEffectTransform::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;

private:
    SettingsEffectTransform m_settings;
};

// Multiplies the picture's opacity by the effect's progress, clamped to [0, 1]
// (SettingsEffectVideoAlphaEnvelope).
class AlphaEnvelopeEffect final : public RefCountImpl<IEffectVideo>
{
public:
    unsigned GetClassId() const override { return SettingsEffectVideoAlphaEnvelope::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataVideo>& frame) override;
};

// Multiplies every sample by the effect's progress at its time (SettingsEffectAudioVolumeEnvelope).
class AudioVolumeEnvelopeEffect final : public RefCountImpl<IEffectAudio>
{
public:
    unsigned GetClassId() const override { return SettingsEffectAudioVolumeEnvelope::CLASS_ID; }
    void SetSettings(const Settings& settings) override;
    void Process(RefPtr<IDataAudio>& block) override;
};

namespace ClipPixels {

// A new BGRA frame whose pixels are left as they come, for a caller that writes every one. Throws
// FilterException without memory.
RefPtr<FrameAV> allocateBgra(int width, int height, int aspectX, int aspectY);
// A new premultiplied BGRA frame of one colour, filled with plain stores (the generic fill works
// component by component and is slow on large pictures). Throws FilterException without memory.
RefPtr<FrameAV> allocateBgra(int width, int height, int aspectX, int aspectY, const Color& color);

// The frame as premultiplied BGRA (converted when it is not).
void toBgra(RefPtr<IDataVideo>& frame);
// Draws `source` (premultiplied BGRA) through the pixel transform `sampling` (a target pixel
// times it gives the source pixel, row vectors) into a new transparent frame of the same size,
// multiplied by `opacity`.
RefPtr<IDataVideo> resample(const IDataVideo& source, const Matrix3x3& sampling, double opacity);

} // namespace ClipPixels

} // namespace Vorlix::Proc
