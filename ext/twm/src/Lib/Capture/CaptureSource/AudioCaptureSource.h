#pragma once

#include <memory>

#include <timekit/Clock.h>

#include "Capture/CaptureSource/CaptureSourceBase.h"

namespace Vorlix::Tarnwell {

// One audio input (a microphone or the system sound) as a capture source, over a reader that the
// registered audio reader factory makes at SetSettings. Without a reader every operation is inert.
class AudioCaptureSource final : public RefCountImpl<CaptureSourceBase<IAudioCaptureSource>>
{
public:
    explicit AudioCaptureSource(const std::shared_ptr<Time::IChronometer>& chronometer);

    // Throws InitializationException "Can't create reader" when the factory gives none.
    void SetSettings(const CaptureSettings& settings, const Provider& provider) override;
    void StartCapture() override;
    void StopCapture() override;
    bool IsCapturing() const override;
    // Throws ReadException "Can't read audio data" when the reader fails.
    RefPtr<Proc::IDataAudio> Read() override;
    long long GetDuration() const override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    ~AudioCaptureSource() override;

    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
