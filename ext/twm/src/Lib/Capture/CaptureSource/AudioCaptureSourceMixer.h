#pragma once

#include <corebase/PropagateConstPtr.h>

#include "Capture/CaptureSource/CaptureSourceBase.h"

namespace Vorlix::Proc {
class IFilterFactory;
}

namespace Vorlix::Tarnwell {

// One capture source made of several: reads only through the platform's audio join filter, which
// reads each input as it needs. Sources are added before the graph runs and never removed.
class AudioCaptureSourceMixer final : public RefCountImpl<CaptureSourceBase<IAudioCaptureSource>>
{
public:
    explicit AudioCaptureSourceMixer(const SP<Proc::IFilterFactory>& factory);

    // `level` is the join filter's per-input level: 100 leaves the input unchanged.
    void AddSource(const SP<IAudioCaptureSource>& source, int level);

    // Start and stop every source in the order they were added.
    void StartCapture() override;
    void StopCapture() override;
    // The mixer's own state, whatever its sources do.
    bool IsCapturing() const override;
    // Each source was configured by its own chain.
    void SetSettings(const CaptureSettings& settings, const Provider& provider) override;

    long long GetDuration() const override;
    bool IsTerminated() const override;
    void Terminate() override;
    RefPtr<Proc::IDataAudio> Read() override;
    // The first source's format, null without sources.
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    ~AudioCaptureSourceMixer() override;

    struct Impl;
    PropagateConstPtr<Impl, UniquePtr> m_impl;
};

} // namespace Vorlix::Tarnwell
