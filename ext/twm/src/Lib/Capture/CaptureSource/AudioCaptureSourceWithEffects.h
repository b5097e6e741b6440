#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "Capture/CaptureClock.h"
#include "Capture/CaptureSource/CaptureSourceProxy.h"

namespace Vorlix::Tarnwell {

// Adds a press sound and a release sound into the audio of the source it wraps wherever a mouse
// button of the desktop went down and up during the recording. Packets are 16-bit interleaved PCM
// in the format of the audio quality; press, release and packet times are all on the recording
// clock's time line. Clicks are heard from construction on; those before the clock's start are
// ignored.
class AudioCaptureSourceWithEffects final : public RefCountImpl<CaptureSourceProxy<IAudioCaptureSource>>
{
public:
    AudioCaptureSourceWithEffects(const SP<IAudioCaptureSource>& source, const std::shared_ptr<ICaptureClock>& clock);

    // Configures the wrapped source, then loads the sounds (the custom one, or "clickdown.wav" and
    // "clickup.wav" of the program's sounds folder) at the recording's rate.
    void SetSettings(const CaptureSettings& settings, const Provider& provider) override;
    RefPtr<Proc::IDataAudio> Read() override;

    // The sounds folder beside the program.
    static QString SoundsFolder();
    // Decodes a local sound file into mono 16-bit samples at the rate, at most 10 s of them. False
    // (and an error line) when the file cannot be read, decoded or converted.
    static bool LoadWaveFile(const QString& path, int sampleRate, std::vector<std::int16_t>& samples);

    class Impl;

private:
    ~AudioCaptureSourceWithEffects() override;

    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
